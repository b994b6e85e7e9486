/*
 * Graphics engine: rounded rectangles, rounded borders, rounded shadows and
 * nine-part bitmap frames, and the cache of rounded-corner and shadow
 * images.
 *
 * The straight parts are fills, borders and tiles; only the corners (and
 * the blurred edge of a shadow) come from an Alpha8 image rendered from a
 * path. Each operation takes its image out of the cache (or renders it),
 * draws with it and stores it again, so the list stays ordered by use.
 */
#include "vnerrors.h"
#include "vngfx.h"
#include "vnminmax.h"

// Head of the doubly linked list of cached corner and shadow images. CacheRoundedRectangleBitmap
// puts each new entry here, so a search from the head meets the most recently stored images first.
VnRoundedRectangleCacheEntry* VnRoundedRectangleBitmapCacheHead = nullptr;
// Tail of the same list. Unlink keeps it on the last entry, and it is null exactly when the head
// is.
VnRoundedRectangleCacheEntry* VnRoundedRectangleBitmapCacheTail = nullptr;

namespace {

// Bytes of one entry, both allocated and counted with VnCountResourcesMemory. FreeEntry subtracts
// the same amount, so the count balances for each entry.
const int32_t kEntrySize = (int32_t)sizeof(VnRoundedRectangleCacheEntry);
// VnDrawRoundedShadow clamps the blur to this before building the key, so blurs of 64 and 100
// share one cached image.
const int32_t kMaxShadowBlur = 64;

/* The geometry an image is cached under. */
struct Key {
  // Width and height are the image's size: 2R x 2R for corners, W x H for a shadow. BorderWidth is
  // 0 for fills and shadows, and BlurRadius is 0 for corners, so fill, border and shadow images
  // never match one another's keys.
  int32_t Width;
  int32_t Height;
  int32_t BorderWidth;
  int32_t Radius[4];
  int32_t BlurRadius;
};

// All eight fields must be exactly equal, with no tolerance. Radii that differ by one pixel make
// separate images.
bool Matches(const VnRoundedRectangleCacheEntry* aEntry, const Key& aKey) {
  return aEntry->Width == aKey.Width && aEntry->Height == aKey.Height &&
         aEntry->BorderWidth == aKey.BorderWidth && aEntry->Radius1 == aKey.Radius[0] &&
         aEntry->Radius2 == aKey.Radius[1] && aEntry->Radius3 == aKey.Radius[2] &&
         aEntry->Radius4 == aKey.Radius[3] && aEntry->BlurRadius == aKey.BlurRadius;
}

// Moves the head or tail when the entry was at an end, then clears the entry's links.
void Unlink(VnRoundedRectangleCacheEntry* aEntry) {
  if (aEntry->Prev)
    aEntry->Prev->Next = aEntry->Next;
  else
    VnRoundedRectangleBitmapCacheHead = aEntry->Next;
  if (aEntry->Next)
    aEntry->Next->Prev = aEntry->Prev;
  else
    VnRoundedRectangleBitmapCacheTail = aEntry->Prev;
  aEntry->Next = nullptr;
  aEntry->Prev = nullptr;
}

// Releases the list entry only and leaves its surface alone: the caller has either taken the
// surface over or is the surface's discard callback.
void FreeEntry(VnRoundedRectangleCacheEntry* aEntry) {
  Unlink(aEntry);
  VnFree(aEntry);
  VnCountResourcesMemory(-kEntrySize);
}

// On a hit the entry leaves the cache, and the caller owns the bitmap until it hands it to
// StoreImage. Returns null when nothing matches or no bitmap can be made.
VnBitmap* FindImage(const Key& aKey) {
  return FindCachedRoundedRectangleBitmap(aKey.Width, aKey.Height, aKey.BorderWidth,
                                          aKey.Radius[0], aKey.Radius[1], aKey.Radius[2],
                                          aKey.Radius[3], aKey.BlurRadius);
}

// The cache frees the bitmap in every case, keeping only its first frame's surface when an entry
// can be made, so the caller must not use the bitmap afterwards.
void StoreImage(VnBitmap* aBitmap, const Key& aKey) {
  CacheRoundedRectangleBitmap(aBitmap, aKey.Width, aKey.Height, aKey.BorderWidth, aKey.Radius[0],
                              aKey.Radius[1], aKey.Radius[2], aKey.Radius[3], aKey.BlurRadius);
}

/* Rectangle helpers; coordinates wrap rather than overflow. */
int32_t Add(int32_t aA, int32_t aB) { return (int32_t)((uint32_t)aA + (uint32_t)aB); }
// Works in unsigned arithmetic, so an out-of-range result wraps: Sub(INT32_MIN, 1) gives
// INT32_MAX.
int32_t Sub(int32_t aA, int32_t aB) { return (int32_t)((uint32_t)aA - (uint32_t)aB); }
using vngfx::Max;
using vngfx::Min;

/* x2 - x1 (or y2 - y1) without overflow; very large extents saturate. */
int32_t Extent(int32_t aLow, int32_t aHigh) {
  // X1 = -2^31 and X2 = 2^31 - 1 give 2^32 - 1, which saturates to INT32_MAX. A reversed rectangle
  // stays negative, and the callers' side < 1 tests reject it.
  int64_t d = (int64_t)aHigh - aLow;
  return d > INT32_MAX ? INT32_MAX : (int32_t)d;
}

// Touching edges count as empty, so a zero-width clip draws nothing.
bool IsEmpty(const VnRect& aRect) { return aRect.X1 >= aRect.X2 || aRect.Y1 >= aRect.Y2; }

// The result is empty (X1 >= X2) when the rectangles do not overlap, and it is passed on to the
// drawing calls unchanged.
VnRect Intersect(const VnRect& aA, const VnRect& aB) {
  return VnRect{Max(aA.X1, aB.X1), Max(aA.Y1, aB.Y1), Min(aA.X2, aB.X2), Min(aA.Y2, aB.Y2)};
}

VnRect Rect(int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) {
  return VnRect{aX1, aY1, aX2, aY2};
}

VnPoint Point(int32_t aX, int32_t aY) { return VnPoint{aX, aY}; }

bool AllTransparent(VnColor aColor1, VnColor aColor2, VnColor aColor3, VnColor aColor4) {
  return aColor1.Alpha == 0 && aColor2.Alpha == 0 && aColor3.Alpha == 0 && aColor4.Alpha == 0;
}

bool SameColor(VnColor aA, VnColor aB) {
  return aA.Red == aB.Red && aA.Green == aB.Green && aA.Blue == aB.Blue && aA.Alpha == aB.Alpha;
}

/* Each radius clamped to 0 .. half the smaller side; returns the largest. */
int32_t ClampRadii(int32_t aSide, int32_t* aRadius) {
  // Clamps in place, and half is rounded down. Example: side 30 and radii {-5, 10, 40, 15} give
  // {0, 10, 15, 15} and return 15, so corner squares of size R never overlap along the smaller
  // side.
  int32_t half = aSide >> 1;
  int32_t largest = 0;
  for (int32_t i = 0; i < 4; i++) {
    aRadius[i] = aRadius[i] < 0 ? 0 : Min(aRadius[i], half);
    largest = Max(largest, aRadius[i]);
  }
  return largest;
}

/* Segments of a quarter circle of radius r: one per angle step at which
   the chord stays within half a pixel of the circle. */
int32_t CornerSegments(int32_t aRadius) {
  // The step a is the arc cosine rounded to an integer, and 90 / a + 1 treats it as degrees: a
  // step of 20 gives 5 segments. The a == 0 case avoids a division by zero.
  int32_t a = VnFloatToInt32(VnMathArcCos(1.0f - 0.5f / ((float)aRadius + 1.0f)));
  return a == 0 ? 1 : 90 / a + 1;
}

/* Adds the closed outline of four quarter circles to the path's sub-path:
   the centres (aCx[i], aCy[i]) and radii in the order bottom-right,
   bottom-left, top-left, top-right (clockwise from 0 degrees). */
bool AddCorners(VnPath* aPath, int32_t aSubPathNo, const float* aCx, const float* aCy,
                const int32_t* aRadius) {
  // Reserves room for every arc's segments plus 5 more edges. If VnInitSubPath fails, false
  // reaches the caller, which frees the path and makes no image.
  int32_t edges = 5;
  for (int32_t i = 0; i < 4; i++) edges += CornerSegments(aRadius[i]);
  if (!VnInitSubPath(aPath, aSubPathNo, edges)) return false;
  // Arc i spans 90 x i to 90 x (i + 1) degrees with the segment count reserved above, so the four
  // arcs follow one another around the outline.
  for (int32_t i = 0; i < 4; i++) {
    float r = (float)aRadius[i];
    VnAddSubPathArc(aPath, aSubPathNo, aCx[i], aCy[i], r, r, 90.0f * (float)i,
                    90.0f * (float)(i + 1), CornerSegments(aRadius[i]));
  }
  VnCloseSubPath(aPath, aSubPathNo);
  return true;
}

/* The corner image of a fill (aBorder 0) or a border: 2R x 2R, the shape's
   centre at (R, R); null when it cannot be made. */
VnBitmap* RenderCorners(int32_t aR, int32_t aBorder, const int32_t* aRadius) {
  // An inner outline is added only for a border thinner than R. A border of R or more reaches the
  // centre from every side, so the filled shape is drawn.
  bool ring = aBorder > 0 && aBorder < aR;
  VnPath* path = VnCreatePath(ring ? 2 : 1);
  if (path == nullptr) return nullptr;
  float R = (float)aR;
  /* Bottom-right, bottom-left, top-left, top-right. */
  const int32_t outer[4] = {aRadius[2], aRadius[3], aRadius[0], aRadius[1]};
  // Centres are relative to the shape's centre, which the fill places at (R, R). With R = 10 and a
  // top-left radius of 4, the centre is (-6, -6) and the arc reaches -10, the image's left and top
  // edges.
  float cx[4] = {R - (float)outer[0], (float)outer[1] - R, (float)outer[2] - R,
                 R - (float)outer[3]};
  float cy[4] = {R - (float)outer[0], R - (float)outer[1], (float)outer[2] - R,
                 (float)outer[3] - R};
  bool built = AddCorners(path, 0, cx, cy, outer);
  if (built && ring) {
    /* The inner outline: radii reduced by the border, inset by it. */
    int32_t inner[4];
    // The inner outline is the outer one inset by the border: half-size R - border, and radii
    // reduced by the border but never below 0. Example: R = 10, border 3 and radius 2 give inner
    // radius 0 and offset 7, a square corner at (±7, ±7).
    float edge = R - (float)aBorder;
    for (int32_t i = 0; i < 4; i++) {
      inner[i] = Max(outer[i] - aBorder, 0);
      float offset = edge - (float)inner[i];
      // The right arcs (0 and 3) get +offset in x, and the bottom arcs (0 and 1) get +offset in y.
      cx[i] = (i == 0 || i == 3) ? offset : -offset;
      cy[i] = (i == 0 || i == 1) ? offset : -offset;
    }
    built = AddCorners(path, 1, cx, cy, inner);
  }
  VnBitmap* image = built ? VnGetBitmapFromFillPath(2 * aR, 2 * aR, path, 0, aR, aR, 1, 0)
                          : nullptr;
  // The path is freed whether or not the image was made.
  VnFreePath(path);
  return image;
}

/* The corner image of the key, from the cache or rendered. */
VnBitmap* CornerImage(const Key& aKey, int32_t aR, const int32_t* aRadius) {
  // A hit removes the entry, so the image belongs to the caller until it goes back through
  // StoreImage.
  VnBitmap* image = FindImage(aKey);
  if (image == nullptr) image = RenderCorners(aR, aKey.BorderWidth, aRadius);
  return image;
}

/* The four quadrants of a corner image, each copied into its corner square
   of the destination rectangle. */
void CopyCorners(VnBitmap* aDst, int32_t aFrameNo, const VnRect& aClip, const VnRect& aRect,
                 VnBitmap* aImage, int32_t aR, int32_t aWidth, int32_t aHeight, VnColor aColor1,
                 VnColor aColor2, VnColor aColor3, VnColor aColor4, VnBool aBlend) {
  const VnRect& d = aRect;
  int32_t x2 = Sub(d.X2, aR);
  int32_t y2 = Sub(d.Y2, aR);
  // These offsets shift the image so its right and bottom halves meet the rectangle's right and
  // bottom edges. Width 100 and R = 10 give 20 - 100 = -80, so image column 10 lands on rectangle
  // column 90.
  int32_t sx2 = Sub(2 * aR, aWidth);
  int32_t sy2 = Sub(2 * aR, aHeight);
  // The squares are top-left, top-right, bottom-left and bottom-right, each R x R. Since 2R is at
  // most each side, they do not overlap.
  const VnRect squares[4] = {Rect(d.X1, d.Y1, Add(d.X1, aR), Add(d.Y1, aR)),
                             Rect(x2, d.Y1, d.X2, Add(d.Y1, aR)),
                             Rect(d.X1, y2, Add(d.X1, aR), d.Y2), Rect(x2, y2, d.X2, d.Y2)};
  const VnPoint positions[4] = {Point(0, 0), Point(sx2, 0), Point(0, sy2), Point(sx2, sy2)};
  // Each quadrant only narrows the clip; the whole rectangle is passed as the destination, as it
  // is for the bands.
  for (int32_t i = 0; i < 4; i++)
    VnCopyBitmap(aDst, aImage, aFrameNo, 0, Intersect(aClip, squares[i]), aRect, positions[i],
                 aColor1, aColor2, aColor3, aColor4, aBlend);
}

/* The bands between the corners: top, middle (full width), bottom. */
void Bands(const VnRect& aClip, const VnRect& aRect, int32_t aR, VnRect* aBands) {
  const VnRect& d = aRect;
  // Example: the rectangle (0, 0, 100, 40) with R = 10 gives (10, 0, 90, 10), (0, 10, 100, 30) and
  // (10, 30, 90, 40). Together with the corner squares these cover each pixel once, so blended
  // pixels are not drawn twice.
  aBands[0] = Intersect(aClip, Rect(Add(d.X1, aR), d.Y1, Sub(d.X2, aR), Add(d.Y1, aR)));
  aBands[1] = Intersect(aClip, Rect(d.X1, Add(d.Y1, aR), d.X2, Sub(d.Y2, aR)));
  aBands[2] = Intersect(aClip, Rect(Add(d.X1, aR), Sub(d.Y2, aR), Sub(d.X2, aR), d.Y2));
}

/* The shadow image of w' x h' grown by the blur radius on every side. */
VnBitmap* RenderShadow(int32_t aInnerWidth, int32_t aInnerHeight, int32_t aBlur,
                       const int32_t* aRadius) {
  VnPath* path = VnCreatePath(1);
  if (path == nullptr) return nullptr;
  float w = (float)aInnerWidth;
  float h = (float)aInnerHeight;
  /* Bottom-right, bottom-left, top-left, top-right. */
  const int32_t r[4] = {aRadius[2], aRadius[3], aRadius[0], aRadius[1]};
  // The outline spans (0, 0)..(w, h), and the fill moves it by the blur on both axes. This leaves
  // a margin of u on every side: inner 48 x 48 with u = 8 gives a 64 x 64 image.
  const float cx[4] = {w - (float)r[0], (float)r[1], (float)r[2], w - (float)r[3]};
  const float cy[4] = {h - (float)r[0], h - (float)r[1], (float)r[2], (float)r[3]};
  VnBitmap* image = nullptr;
  if (AddCorners(path, 0, cx, cy, r))
    image = VnGetBlurredBitmapFromFillPath(aInnerWidth + 2 * aBlur, aInnerHeight + 2 * aBlur, path,
                                           0, aBlur, aBlur, 1, 0, aBlur);
  VnFreePath(path);
  return image;
}

/* The sizes of the two corner parts of a shadow along one axis (side of
   the destination, k, rendered inner size): both start at min(side / 2, k)
   and, in two rounds, grow by one while they do not cover the inner size,
   aGrowFirst before aGrowSecond. */
void ShadowParts(int32_t aSide, int32_t aK, int32_t aInner, int32_t* aGrowFirst,
                 int32_t* aGrowSecond) {
  // Example: side 100, k 20 and inner 48 start both parts at 20 and end them at 22 and 22. Side 7,
  // k 20 and inner 7 start both at 3; the first grows to 4 and the second stays 3, so an odd
  // side's extra pixel goes to the first part.
  int32_t a = Min(aSide / 2, aK);
  int32_t b = a;
  for (int32_t round = 0; round < 2; round++) {
    if (a + b < aInner) a++;
    if (a + b < aInner) b++;
  }
  *aGrowFirst = a;
  *aGrowSecond = b;
}

/* The rendered size of a shadow along one axis: twice its corner part and
   a few pixels of the middle, at most the side. */
int32_t ShadowInner(int32_t aSide, int32_t aK) {
  // Computed in 64 bits because side / 2 near INT32_MAX / 2, plus 8, would overflow 32 bits. Side
  // 100 with k 20 gives 48; side 30 gives 38, capped at 30.
  int64_t inner = (int64_t)2 * Min(aSide / 2, aK) + 8;
  return inner < aSide ? (int32_t)inner : aSide;
}

}  // namespace

/*******************************************************************************
 * The image cache
 ******************************************************************************/

VnBitmap* FindCachedRoundedRectangleBitmap(int32_t aWidth, int32_t aHeight, int32_t aBorderWidth,
                                           int32_t aRadius1, int32_t aRadius2, int32_t aRadius3,
                                           int32_t aRadius4, int32_t aBlurRadius) {
  const Key key = {aWidth, aHeight, aBorderWidth, {aRadius1, aRadius2, aRadius3, aRadius4},
                   aBlurRadius};
  VnRoundedRectangleCacheEntry* entry = VnRoundedRectangleBitmapCacheHead;
  while (entry && !Matches(entry, key)) entry = entry->Next;
  if (entry == nullptr) return nullptr;
  // A new Alpha8 bitmap of the cached size takes the surface. If the bitmap cannot be made, the
  // entry stays cached and the caller renders the image anew.
  VnBitmap* bitmap = InitBitmap(VnSurfaceFormatAlpha8, aWidth, aHeight, 0, 1, 1, 0, 0, 1, 0, 0);
  if (bitmap == nullptr) return nullptr;
  VnSurface* surface = entry->Surface;
  // The entry's hold on the surface passes to the bitmap, and UseCount and RefCount stay as they
  // are.
  bitmap->Surfaces[0] = surface;
  bitmap->Frames[0].Surface = surface;
  // The tags are cleared before the entry is freed, so a later discard of the surface cannot call
  // back with a freed entry.
  VnSetSurfaceCacheTags(surface, 0, 0, nullptr);
  FreeEntry(entry);
  return bitmap;
}

void CacheRoundedRectangleBitmap(VnBitmap* aBitmap, int32_t aWidth, int32_t aHeight,
                                 int32_t aBorderWidth, int32_t aRadius1, int32_t aRadius2,
                                 int32_t aRadius3, int32_t aRadius4, int32_t aBlurRadius) {
  if (aBitmap == nullptr) return;
  // Only the first frame's surface is cached; a bitmap without frames is just freed.
  VnSurface* surface = aBitmap->NoOfFrames > 0 ? aBitmap->Frames[0].Surface : nullptr;
  VnRoundedRectangleCacheEntry* entry = nullptr;
  if (surface) {
    // After each failed allocation it asks for memory to be reclaimed and tries again. Once
    // reclaiming returns 0, the error is reported and the bitmap is freed without caching.
    while ((entry = static_cast<VnRoundedRectangleCacheEntry*>(VnAlloc(kEntrySize))) == nullptr) {
      if (VnImmediateReclaimMemory(kErrorNoRoundedCacheMemory) == 0) break;
    }
    if (entry == nullptr) VnError(kErrorNoRoundedCacheMemory);
  }
  if (entry == nullptr) {
    VnFreeBitmap(aBitmap);
    return;
  }
  VnCountResourcesMemory(kEntrySize);
  entry->Width = aWidth;
  entry->Height = aHeight;
  entry->BorderWidth = aBorderWidth;
  entry->Radius1 = aRadius1;
  entry->Radius2 = aRadius2;
  entry->Radius3 = aRadius3;
  entry->Radius4 = aRadius4;
  entry->BlurRadius = aBlurRadius;
  entry->Surface = surface;
  entry->Prev = nullptr;
  // New entries go to the head, and the first entry also becomes the tail.
  entry->Next = VnRoundedRectangleBitmapCacheHead;
  if (VnRoundedRectangleBitmapCacheHead)
    VnRoundedRectangleBitmapCacheHead->Prev = entry;
  else
    VnRoundedRectangleBitmapCacheTail = entry;
  VnRoundedRectangleBitmapCacheHead = entry;
  /* The entry keeps the hold that the bitmap gives back. */
  surface->UseCount++;
  surface->RefCount++;
  VnFreeBitmap(aBitmap);
  // The entry's address goes in the first tag, so when the surface is discarded the callback below
  // drops the entry from the list.
  VnSetSurfaceCacheTags(surface, reinterpret_cast<uintptr_t>(entry), 0,
                        OnDiscardRoundedRectangleSurfaceProc);
}

void OnDiscardRoundedRectangleSurfaceProc(VnSurface* aSurface, uintptr_t aTag1, uintptr_t aTag2) {
  (void)aSurface;
  (void)aTag2;
  VnRoundedRectangleCacheEntry* entry = reinterpret_cast<VnRoundedRectangleCacheEntry*>(aTag1);
  // A null tag frees nothing.
  if (entry) FreeEntry(entry);
}

VnColor InterpolateColor(VnColor aColorA, VnColor aColorB, int32_t aPos, int32_t aLength) {
  const uint8_t a[4] = {aColorA.Red, aColorA.Green, aColorA.Blue, aColorA.Alpha};
  const uint8_t b[4] = {aColorB.Red, aColorB.Green, aColorB.Blue, aColorB.Alpha};
  uint8_t out[4];
  // Each channel moves from a toward b by pos / length of the way, and the difference may be
  // negative. Example: 100 toward 200 at pos 1 of 4 gives 125. The callers pass a length of at
  // least 1.
  for (int32_t i = 0; i < 4; i++)
    out[i] = (uint8_t)(a[i] + VnDivInt64((int64_t)(b[i] - a[i]) * aPos, aLength));
  return VnColor{out[0], out[1], out[2], out[3]};
}

/*******************************************************************************
 * Rounded rectangles and borders
 ******************************************************************************/

void VnFillRoundedRectangle(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnRect aRect,
                            int32_t aRadius1, int32_t aRadius2, int32_t aRadius3,
                            int32_t aRadius4, VnColor aColor1, VnColor aColor2,
                            VnColor aColor3, VnColor aColor4, VnBool aBlend) {
  if (aBlend && AllTransparent(aColor1, aColor2, aColor3, aColor4)) return;
  int32_t width = Extent(aRect.X1, aRect.X2);
  int32_t height = Extent(aRect.Y1, aRect.Y2);
  int32_t side = Min(width, height);
  // side < 1 rejects empty and reversed rectangles, and an empty clip returns before any image is
  // made.
  if (side < 1 || IsEmpty(aClip)) return;
  int32_t radius[4] = {aRadius1, aRadius2, aRadius3, aRadius4};
  int32_t R = ClampRadii(side, radius);
  // When every clamped radius is 0, a plain rectangle fill is done without an image.
  if (R == 0) {
    VnFillRectangle(aDst, aFrameNo, aClip, aRect, aColor1, aColor2, aColor3, aColor4, aBlend);
    return;
  }
  // The key holds the clamped radii, so requests whose radii clamp to the same values share one
  // image.
  const Key key = {2 * R, 2 * R, 0, {radius[0], radius[1], radius[2], radius[3]}, 0};
  VnBitmap* image = CornerImage(key, R, radius);
  // Without an image nothing is drawn, not even the bands.
  if (image == nullptr) return;
  VnRect bands[3];
  Bands(aClip, aRect, R, bands);
  for (int32_t i = 0; i < 3; i++)
    VnFillRectangle(aDst, aFrameNo, bands[i], aRect, aColor1, aColor2, aColor3, aColor4, aBlend);
  CopyCorners(aDst, aFrameNo, aClip, aRect, image, R, width, height, aColor1, aColor2, aColor3,
              aColor4, aBlend);
  // The image goes back to the head of the cache even when no corner lay inside the clip.
  StoreImage(image, key);
}

void VnDrawRoundedBorder(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnRect aRect,
                         int32_t aBorderWidth, int32_t aRadius1, int32_t aRadius2,
                         int32_t aRadius3, int32_t aRadius4, VnColor aColor1, VnColor aColor2,
                         VnColor aColor3, VnColor aColor4, VnBool aBlend) {
  if (aBlend && AllTransparent(aColor1, aColor2, aColor3, aColor4)) return;
  int32_t width = Extent(aRect.X1, aRect.X2);
  int32_t height = Extent(aRect.Y1, aRect.Y2);
  int32_t side = Min(width, height);
  if (side < 1 || aBorderWidth < 1 || IsEmpty(aClip)) return;
  int32_t radius[4] = {aRadius1, aRadius2, aRadius3, aRadius4};
  int32_t R = ClampRadii(side, radius);
  if (R == 0) {
    VnDrawBorder(aDst, aFrameNo, aClip, aRect, aBorderWidth, aColor1, aColor2, aColor3, aColor4,
                 aBlend);
    return;
  }
  /* The border meets itself: the whole shape is covered. */
  if ((int64_t)2 * aBorderWidth >= width || (int64_t)2 * aBorderWidth >= height) {
    VnFillRoundedRectangle(aDst, aFrameNo, aClip, aRect, radius[0], radius[1], radius[2],
                           radius[3], aColor1, aColor2, aColor3, aColor4, aBlend);
    return;
  }
  // The border width is part of the key, so border corners never reuse a fill's image with the
  // same radii.
  const Key key = {2 * R, 2 * R, aBorderWidth, {radius[0], radius[1], radius[2], radius[3]}, 0};
  VnBitmap* image = CornerImage(key, R, radius);
  if (image == nullptr) return;
  VnRect bands[3];
  Bands(aClip, aRect, R, bands);
  // Each band clips a border drawn around the whole rectangle, so only the straight border pieces
  // inside the band appear; in the middle band these are the left and right strips.
  for (int32_t i = 0; i < 3; i++)
    VnDrawBorder(aDst, aFrameNo, bands[i], aRect, aBorderWidth, aColor1, aColor2, aColor3,
                 aColor4, aBlend);
  CopyCorners(aDst, aFrameNo, aClip, aRect, image, R, width, height, aColor1, aColor2, aColor3,
              aColor4, aBlend);
  StoreImage(image, key);
}

/*******************************************************************************
 * Shadows
 ******************************************************************************/

void VnDrawRoundedShadow(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnRect aRect,
                         int32_t aRadius1, int32_t aRadius2, int32_t aRadius3, int32_t aRadius4,
                         int32_t aBlurRadius, VnColor aColor, VnBool aBlend) {
  if (aBlend && aColor.Alpha == 0) return;
  int32_t width = Extent(aRect.X1, aRect.X2);
  int32_t height = Extent(aRect.Y1, aRect.Y2);
  int32_t side = Min(width, height);
  if (side < 1 || IsEmpty(aClip)) return;
  // A blur of 0 or less gives a sharp shadow: a rounded rectangle in the single colour.
  if (aBlurRadius <= 0) {
    VnFillRoundedRectangle(aDst, aFrameNo, aClip, aRect, aRadius1, aRadius2, aRadius3, aRadius4,
                           aColor, aColor, aColor, aColor, aBlend);
    return;
  }
  int32_t u = Min(aBlurRadius, kMaxShadowBlur);
  int32_t radius[4] = {aRadius1, aRadius2, aRadius3, aRadius4};
  // k is a corner part's extent inside the rectangle, the clamped blur plus the largest clamped
  // radius: blur 8 with radius 12 gives 20.
  int32_t k = u + ClampRadii(side, radius);

  /* Only a few pixels of the middle are rendered; the rest is tiled. */
  int32_t innerWidth = ShadowInner(width, k);
  int32_t innerHeight = ShadowInner(height, k);
  // Width 100 with k 20 gives inner 48 and W = 64. Every width above 2k + 8 renders the same inner
  // size, so such shadows share one image.
  int32_t W = innerWidth + 2 * u;
  int32_t H = innerHeight + 2 * u;
  const Key key = {W, H, 0, {radius[0], radius[1], radius[2], radius[3]}, u};
  VnBitmap* image = FindImage(key);
  if (image == nullptr) image = RenderShadow(innerWidth, innerHeight, u, radius);
  if (image == nullptr) return;

  // L and Rt are the widths of the left and right corner columns inside the rectangle, and T and B
  // the heights of the top and bottom rows. Outside the rectangle each corner part reaches u
  // further.
  int32_t L, Rt, T, B;
  // Right and top take the first growth, so an odd size puts the extra pixel on the right or at
  // the top.
  ShadowParts(width, k, innerWidth, &Rt, &L);
  ShadowParts(height, k, innerHeight, &T, &B);

  const int32_t x1 = aRect.X1, y1 = aRect.Y1, x2 = aRect.X2, y2 = aRect.Y2;
  const VnPoint origin = Point(0, 0);
  const VnColor v = aColor;
  /* Edges. */
  VnTileBitmap(aDst, image, aFrameNo, 0, aClip, Rect(x1 + L, y1 - u, x2 - Rt, y1 + T),
               Rect(L + u, 0, W - u - Rt, T + u), origin, v, v, v, v, aBlend);
  // The edges tile the image's middle strip, which is inner - L - Rt pixels wide. Width 100 gives
  // a 4-pixel strip repeated over 56 pixels.
  VnTileBitmap(aDst, image, aFrameNo, 0, aClip, Rect(x1 + L, y2 - B, x2 - Rt, y2 + u),
               Rect(L + u, H - u - B, W - u - Rt, H), origin, v, v, v, v, aBlend);
  VnTileBitmap(aDst, image, aFrameNo, 0, aClip, Rect(x1 - u, y1 + T, x1 + L, y2 - B),
               Rect(0, T + u, L + u, H - u - B), origin, v, v, v, v, aBlend);
  VnTileBitmap(aDst, image, aFrameNo, 0, aClip, Rect(x2 - Rt, y1 + T, x2 + u, y2 - B),
               Rect(W - u - Rt, T + u, W, H - u - B), origin, v, v, v, v, aBlend);
  /* Corners. */
  VnCopyBitmap(aDst, image, aFrameNo, 0, aClip, Rect(x1 - u, y1 - u, x1 + L, y1 + T),
               Point(0, 0), v, v, v, v, aBlend);
  // Each corner is copied once, with its blur margin outside the rectangle. The source points put
  // the right and bottom parts at W - u - Rt and H - u - B.
  VnCopyBitmap(aDst, image, aFrameNo, 0, aClip, Rect(x2 - Rt, y1 - u, x2 + u, y1 + T),
               Point(W - u - Rt, 0), v, v, v, v, aBlend);
  VnCopyBitmap(aDst, image, aFrameNo, 0, aClip, Rect(x1 - u, y2 - B, x1 + L, y2 + u),
               Point(0, H - u - B), v, v, v, v, aBlend);
  VnCopyBitmap(aDst, image, aFrameNo, 0, aClip, Rect(x2 - Rt, y2 - B, x2 + u, y2 + u),
               Point(W - u - Rt, H - u - B), v, v, v, v, aBlend);
  /* Interior. */
  VnFillRectangle(aDst, aFrameNo, aClip, Rect(x1 + L, y1 + T, x2 - Rt, y2 - B), v, v, v, v,
                  aBlend);
  // The interior was filled solidly in the colour; the image now goes back to the cache.
  StoreImage(image, key);
}

/*******************************************************************************
 * Nine-part frames
 ******************************************************************************/

void VnDrawBitmapFrame(VnBitmap* aDst, VnBitmap* aSrc, int32_t aDstFrameNo, int32_t aSrcFrameNo,
                       VnRect aClip, VnRect aRect, VnRect aSrcRect, VnBool aLeft, VnBool aTop,
                       VnBool aRight, VnBool aBottom, VnBool aInterior, VnColor aColor1,
                       VnColor aColor2, VnColor aColor3, VnColor aColor4, VnBool aBlend) {
  int32_t dw = Extent(aRect.X1, aRect.X2);
  int32_t dh = Extent(aRect.Y1, aRect.Y2);
  // Nothing is drawn for an empty or reversed destination.
  if (dw < 1 || dh < 1) return;
  int32_t sw = Extent(aSrcRect.X1, aSrcRect.X2);
  int32_t sh = Extent(aSrcRect.Y1, aSrcRect.Y2);
  // The source splits into thirds, with the middle taking the remainder: 10 pixels give 3, 4 and
  // 3. A source under 3 pixels on either axis has no middle, so nothing is drawn.
  int32_t tw = sw / 3;
  int32_t mw = sw - 2 * tw;
  int32_t th = sh / 3;
  int32_t mh = sh - 2 * th;
  if (mw < 1 || mh < 1) return;
  const VnPoint noOrigin = Point(0, 0);
  // When every part is drawn at the source's own size, a single tile of the whole source gives the
  // same result.
  if (aLeft && aTop && aRight && aBottom && aInterior && dw == sw && dh == sh) {
    VnTileBitmap(aDst, aSrc, aDstFrameNo, aSrcFrameNo, aClip, aRect, aSrcRect, noOrigin, aColor1,
                 aColor2, aColor3, aColor4, aBlend);
    return;
  }

  /* Colours where the parts meet: along the top and bottom edges at the
     left and right boundary columns, along the left and right edges at the
     top and bottom boundary rows, and at the interior's corners. */
  VnColor topL = aColor1, bottomL = aColor4, topR = aColor2, bottomR = aColor3;
  // Colours are in the order top-left, top-right, bottom-right, bottom-left, as the tile calls
  // pass them. When all four are the same, the defaults stay unchanged.
  VnColor leftT = aColor1, rightT = aColor2, leftB = aColor4, rightB = aColor3;
  VnColor inTL = aColor1, inTR = aColor2, inBR = aColor3, inBL = aColor4;
  bool uniform = SameColor(aColor1, aColor2) && SameColor(aColor1, aColor3) &&
                 SameColor(aColor1, aColor4);
  if (!uniform) {
    if (aLeft) {
      // topL is the colour tw pixels in along the top edge. With dw 100 and tw 10 it is a tenth of
      // the way from colour 1 to colour 2; bottomL is the same along the bottom edge, from colour
      // 4.
      topL = InterpolateColor(aColor1, aColor2, tw, dw);
      bottomL = InterpolateColor(aColor4, aColor3, tw, dw);
    }
    if (aRight) {
      topR = InterpolateColor(aColor2, aColor1, tw, dw);
      bottomR = InterpolateColor(aColor3, aColor4, tw, dw);
    }
    if (aTop) {
      leftT = InterpolateColor(aColor1, aColor4, th, dh);
      rightT = InterpolateColor(aColor2, aColor3, th, dh);
    }
    if (aBottom) {
      // The bottom boundary row lies dh - th pixels from the top.
      leftB = InterpolateColor(aColor1, aColor4, dh - th, dh);
      rightB = InterpolateColor(aColor2, aColor3, dh - th, dh);
    }
    // With both left and top drawn, the interior's top-left lies on the left boundary column at
    // row th. With only one of them drawn, the interior reaches the other edge and takes that
    // edge's boundary colour; with neither, it is the rectangle's corner.
    inTL = aLeft && aTop ? InterpolateColor(topL, bottomL, th, dh)
           : aLeft       ? topL
           : aTop        ? leftT
                         : aColor1;
    inTR = aRight && aTop ? InterpolateColor(topR, bottomR, th, dh)
           : aRight       ? topR
           : aTop         ? rightT
                          : aColor2;
    inBR = aRight && aBottom ? InterpolateColor(topR, bottomR, dh - th, dh)
           : aRight          ? bottomR
           : aBottom         ? rightB
                             : aColor3;
    inBL = aLeft && aBottom ? InterpolateColor(topL, bottomL, dh - th, dh)
           : aLeft          ? bottomL
           : aBottom        ? leftB
                            : aColor4;
  }

  /* Tiles line up with the right or bottom corner when only that one is
     drawn. */
  int32_t originX = aRight && !aLeft ? tw - dw : 0;
  // dw 100 and tw 10 give -90; this offset applies to the top, bottom and interior tiles.
  int32_t originY = aBottom && !aTop ? th - dh : 0;

  const int32_t x1 = aRect.X1, y1 = aRect.Y1, x2 = aRect.X2, y2 = aRect.Y2;
  const int32_t sx1 = aSrcRect.X1, sy1 = aSrcRect.Y1, sx2 = aSrcRect.X2, sy2 = aSrcRect.Y2;
  /* Boundaries of the destination's and the source's parts. */
  const int32_t dxl = x1 + tw, dxr = x2 - tw, dyt = y1 + th, dyb = y2 - th;
  // Each destination part takes its ninth of the source rectangle.
  const int32_t sxl = sx1 + tw, sxr = sx2 - tw, syt = sy1 + th, syb = sy2 - th;
  /* The edges and the interior reach as far as the corners present. */
  const int32_t ex1 = aLeft ? dxl : x1, ex2 = aRight ? dxr : x2;
  // Where a corner is missing, its edges and the interior run to the rectangle's edge: with aLeft
  // clear they start at x1.
  const int32_t ey1 = aTop ? dyt : y1, ey2 = aBottom ? dyb : y2;

  // Each part is tiled, so a destination part larger than its source ninth repeats it.
  auto tile = [&](VnRect aPart, VnRect aSource, VnPoint aOrigin, VnColor aC1, VnColor aC2,
                  VnColor aC3, VnColor aC4) {
    VnTileBitmap(aDst, aSrc, aDstFrameNo, aSrcFrameNo, aClip, aPart, aSource, aOrigin, aC1, aC2,
                 aC3, aC4, aBlend);
  };

  // A corner is drawn only when both its edges are, with the rectangle's corner colour and the
  // boundary colours around it.
  if (aLeft && aTop)
    tile(Rect(x1, y1, dxl, dyt), Rect(sx1, sy1, sxl, syt), noOrigin, aColor1, topL, inTL, leftT);
  if (aRight && aTop)
    tile(Rect(dxr, y1, x2, dyt), Rect(sxr, sy1, sx2, syt), noOrigin, topR, aColor2, rightT, inTR);
  if (aRight && aBottom)
    tile(Rect(dxr, dyb, x2, y2), Rect(sxr, syb, sx2, sy2), noOrigin, inBR, rightB, aColor3,
         bottomR);
  if (aLeft && aBottom)
    tile(Rect(x1, dyb, dxl, y2), Rect(sx1, syb, sxl, sy2), noOrigin, leftB, inBL, bottomL,
         aColor4);
  // Side edges span between the rows present. Their outer colours fall back to the rectangle's
  // corner colours where the adjacent corner is missing.
  if (aLeft)
    tile(Rect(x1, ey1, dxl, ey2), Rect(sx1, syt, sxl, syb), Point(0, originY),
         aTop ? leftT : aColor1, inTL, inBL, aBottom ? leftB : aColor4);
  if (aRight)
    tile(Rect(dxr, ey1, x2, ey2), Rect(sxr, syt, sx2, syb), Point(0, originY), inTR,
         aTop ? rightT : aColor2, aBottom ? rightB : aColor3, inBR);
  if (aTop)
    tile(Rect(ex1, y1, ex2, dyt), Rect(sxl, sy1, sxr, syt), Point(originX, 0),
         aLeft ? topL : aColor1, aRight ? topR : aColor2, inTR, inTL);
  if (aBottom)
    tile(Rect(ex1, dyb, ex2, y2), Rect(sxl, syb, sxr, sy2), Point(originX, 0), inBL, inBR,
         aRight ? bottomR : aColor3, aLeft ? bottomL : aColor4);
  if (aInterior)
    tile(Rect(ex1, ey1, ex2, ey2), Rect(sxl, syt, sxr, syb), Point(originX, originY), inTL, inTR,
         inBR, inBL);
}
