// Every kind of task the engine records, cut by an opaque cover drawn over
// it: the table of SceneTest::ExpectCoveredTasksSameWhenFlushed.
//
// Elimination cuts an older task down to the pieces that stick out of a
// newer opaque task over it, or drops it when it is hidden whole; each piece
// must draw what the whole task draws there. Each case draws one task, then
// one cover placed by the task's recorded area, once as usual (both in one
// issue, so that elimination meets them) and once with every surface
// flushed after every call, and compares the pixels.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/vnscene.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vngfx_core.h"
#include "vngfx_internal.h"

namespace vnscene {

namespace {

const VnRect kNoClip = {-2000, -2000, 2000, 2000};

void FlushAll() {
  while (VnIssuesUsed.Tail) VnFlushTasks(nullptr);
}

VnRect Intersect(const VnRect& aA, const VnRect& aB) {
  return VnRect{aA.X1 > aB.X1 ? aA.X1 : aB.X1, aA.Y1 > aB.Y1 ? aA.Y1 : aB.Y1, aA.X2 < aB.X2 ? aA.X2 : aB.X2,
                aA.Y2 < aB.Y2 ? aA.Y2 : aB.Y2};
}
VnRect Union(const VnRect& aA, const VnRect& aB) {
  return VnRect{aA.X1 < aB.X1 ? aA.X1 : aB.X1, aA.Y1 < aB.Y1 ? aA.Y1 : aB.Y1, aA.X2 > aB.X2 ? aA.X2 : aB.X2,
                aA.Y2 > aB.Y2 ? aA.Y2 : aB.Y2};
}
bool IsEmpty(const VnRect& aRect) { return aRect.X1 >= aRect.X2 || aRect.Y1 >= aRect.Y2; }
VnRect Grown(const VnRect& aRect, int32_t aBy) {
  return VnRect{aRect.X1 - aBy, aRect.Y1 - aBy, aRect.X2 + aBy, aRect.Y2 + aBy};
}

std::string RectText(const VnRect& aRect) {
  char text[64];
  std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", aRect.X1, aRect.Y1, aRect.X2, aRect.Y2);
  return text;
}

// The area of a frame as bytes, row by row (read through a lock, which
// first completes what is pending for the surface).
std::vector<uint8_t> Read(VnBitmap* aBitmap, const VnRect& aArea, int32_t* aBytesPerPixel) {
  std::vector<uint8_t> bytes;
  VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, aArea, 1, 0);
  if (lock == nullptr) return bytes;
  *aBytesPerPixel = lock->PitchX1;
  const int32_t w = aArea.X2 - aArea.X1;
  for (int32_t y = 0; y < aArea.Y2 - aArea.Y1; y++) {
    const uint8_t* row = static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1;
    bytes.insert(bytes.end(), row, row + w * lock->PitchX1);
  }
  VnUnlockBitmap(lock);
  return bytes;
}

void Write(VnBitmap* aBitmap, const VnRect& aArea, const std::vector<uint8_t>& aBytes) {
  VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, aArea, 0, 1);
  if (lock == nullptr) return;
  const int32_t rowBytes = (aArea.X2 - aArea.X1) * lock->PitchX1;
  for (int32_t y = 0; y < aArea.Y2 - aArea.Y1; y++)
    std::memcpy(static_cast<uint8_t*>(lock->Pixel1) + y * lock->PitchY1, aBytes.data() + y * rowBytes,
                static_cast<size_t>(rowBytes));
  VnUnlockBitmap(lock);
}

// The union of the areas of the tasks the surface's open issue holds.
VnRect RecordedArea(VnBitmap* aBitmap) {
  VnRect area = {0, 0, 0, 0};
  VnBitmapFrame* frame = MapBitmapFrame(aBitmap, 0);
  if (frame == nullptr || frame->Surface == nullptr || frame->Surface->Issue == nullptr) return area;
  bool first = true;
  for (const VnTask* t = frame->Surface->Issue->Tasks; t; t = t->Next) {
    const VnRect r = {t->X1 - frame->OriginX, t->Y1 - frame->OriginY, t->X2 - frame->OriginX,
                      t->Y2 - frame->OriginY};
    area = first ? r : Union(area, r);
    first = false;
  }
  return area;
}

/*******************************************************************************
 * The table: tasks, covers and where the covers go
 ******************************************************************************/

// What a case draws with.
struct Stage {
  VnBitmap* Screen;
  VnBitmap* Picture;  // a native bitmap, for tasks that read their own destination
  VnFont* Font;
  const SceneBitmaps* Bitmaps;
};

// A task drawn into aDst (the screen or the picture).
using Draw = std::function<void(const Stage& aStage, VnBitmap* aDst)>;

struct Task {
  std::string Name;
  bool OnPicture;  // drawn into the picture rather than the screen
  Draw Drawing;
};

// Colours of a task: one, along one axis or four corners; blending tasks
// take translucent ones (an opaque colour would let the engine drop the
// blending of most kinds).
struct Colours {
  const char* Name;
  VnColor C[4];
};
Colours ColoursOf(int32_t aKind, bool aBlend) {
  const uint8_t a = aBlend ? 170 : 255;
  const VnColor red = Rgba(230, 60, 40, a), green = Rgba(40, 200, 90, a), blue = Rgba(50, 70, 230, a),
                yellow = Rgba(240, 220, 30, a), white = Rgba(255, 255, 255, a);
  switch (aKind) {
    case 0: return {"white", {white, white, white, white}};
    case 1: return {"solid", {red, red, red, red}};
    case 2: return {"across", {red, blue, blue, red}};
    case 3: return {"down", {green, green, yellow, yellow}};
    default: return {"corners", {red, green, blue, yellow}};
  }
}
const char* BlendName(bool aBlend) { return aBlend ? "blending" : "overwriting"; }

// The sources of the copying kinds, by name.
struct Source {
  const char* Name;
  VnBitmap* (*Of)(const Stage& aStage);
};
const Source kSources[] = {
    {"photo", [](const Stage& s) { return s.Bitmaps->Photo; }},
    {"badge", [](const Stage& s) { return s.Bitmaps->Badge; }},
    {"bricks", [](const Stage& s) { return s.Bitmaps->Bricks; }},
    {"pennant", [](const Stage& s) { return s.Bitmaps->Pennant; }},
    {"glow", [](const Stage& s) { return s.Bitmaps->Glow; }},
    {"its own destination", [](const Stage& s) { return s.Picture; }},
};
constexpr int32_t kOwnDestination = 5;

std::string Name(const char* aKind, const std::string& aVariant, const Colours& aColours, bool aBlend) {
  return std::string(aKind) + " " + aVariant + (aVariant.empty() ? "" : ", ") + aColours.Name + ", " +
         BlendName(aBlend);
}

void AddFills(std::vector<Task>* aTasks) {
  for (int32_t c = 1; c < 5; c++)
    for (bool blend : {false, true}) {
      const Colours k = ColoursOf(c, blend);
      aTasks->push_back({Name("fill", "", k, blend), false, [k, blend](const Stage&, VnBitmap* aDst) {
                           VnFillRectangle(aDst, 0, kNoClip, VnRect{130, 70, 250, 160}, k.C[0], k.C[1], k.C[2],
                                           k.C[3], blend);
                         }});
    }
}

void AddLines(std::vector<Task>* aTasks) {
  for (int32_t c : {1, 4})
    for (bool blend : {false, true}) {
      const Colours k = ColoursOf(c, blend);
      aTasks->push_back({Name("line", "", k, blend), false, [k, blend](const Stage&, VnBitmap* aDst) {
                           VnDrawLine(aDst, 0, kNoClip, VnPoint{120, 70}, VnPoint{260, 165}, k.C[0], k.C[2],
                                      blend);
                         }});
    }
}

// Copies and tiles of every source. From the picture into itself: a copy
// shifted down and right over its own pixels, a tile of a part of itself
// over most of it; each row reads other rows than it writes.
void Copy(VnBitmap* aDst, VnBitmap* aSrc, bool aOwn, const Colours& aColours, bool aBlend) {
  const VnRect rect = aOwn ? VnRect{20, 30, 150, 95} : VnRect{140, 80, 188, 128};
  const VnColor* c = aColours.C;
  VnCopyBitmap(aDst, aSrc, 0, 0, kNoClip, rect, aOwn ? VnPoint{6, 10} : VnPoint{0, 0}, c[0], c[1], c[2], c[3],
               aBlend);
}

void Tile(VnBitmap* aDst, VnBitmap* aSrc, bool aOwn, const Colours& aColours, bool aBlend) {
  const VnRect tile = aOwn ? VnRect{40, 30, 58, 47} : VnRect{3, 2, aSrc->FrameSize.X - 4, aSrc->FrameSize.Y - 5};
  const VnRect rect = aOwn ? VnRect{4, 6, 156, 96} : VnRect{130, 70, 230, 150};
  const VnColor* c = aColours.C;
  VnTileBitmap(aDst, aSrc, 0, 0, kNoClip, rect, tile, VnPoint{7, -5}, c[0], c[1], c[2], c[3], aBlend);
}

void AddCopiesAndTiles(std::vector<Task>* aTasks) {
  for (int32_t s = 0; s < 6; s++)
    for (int32_t c : {0, 1, 4})
      for (bool blend : {false, true}) {
        const Colours k = ColoursOf(c, blend);
        const Source source = kSources[s];
        const bool own = s == kOwnDestination;
        const std::string from = std::string("from ") + source.Name;
        aTasks->push_back({Name("copy", from, k, blend), own, [=](const Stage& aStage, VnBitmap* aDst) {
                             Copy(aDst, source.Of(aStage), own, k, blend);
                           }});
        aTasks->push_back({Name("tile", from, k, blend), own, [=](const Stage& aStage, VnBitmap* aDst) {
                             Tile(aDst, source.Of(aStage), own, k, blend);
                           }});
      }
}

// The three warp forms (perspective, affine, scaling), filtered or not;
// from the picture into itself a part of it spread over most of it.
void Warp(VnBitmap* aDst, VnBitmap* aSrc, bool aOwn, int32_t aForm, bool aFilter, const Colours& aColours,
          bool aBlend) {
  const float ox = aOwn ? 30.0f : 122.0f, oy = aOwn ? 18.0f : 64.0f;
  float x[4] = {ox, ox + 96, ox + 96, ox}, y[4] = {oy, oy, oy + 64, oy + 64};
  float w[4] = {1, 1, 1, 1};
  if (aForm < 2) {
    x[0] += 9.5f, x[1] -= 3.25f, y[1] += 6.75f, y[2] -= 4.5f, x[3] += 2.5f;
  }
  if (aForm == 0) w[1] = 0.6f, w[2] = 0.8f;
  const VnRect srcRect = aOwn ? VnRect{30, 20, 90, 70} : VnRect{0, 0, aSrc->FrameSize.X, aSrc->FrameSize.Y};
  const VnColor* c = aColours.C;
  VnWarpBitmap(aDst, aSrc, 0, 0, x[0], y[0], w[0], x[1], y[1], w[1], x[2], y[2], w[2], x[3], y[3], w[3], kNoClip,
               srcRect, c[0], c[1], c[2], c[3], aBlend, aFilter);
}

void AddWarps(std::vector<Task>* aTasks) {
  static const char* const kForms[] = {"perspective", "affine", "scaling"};
  for (int32_t s : {0, 4, kOwnDestination})
    for (int32_t form = 0; form < 3; form++)
      for (bool filter : {false, true})
        for (int32_t c : {0, 4})
          for (bool blend : {false, true}) {
            const Colours k = ColoursOf(c, blend);
            const Source source = kSources[s];
            const bool own = s == kOwnDestination;
            const std::string variant =
                std::string(kForms[form]) + (filter ? " filtered" : "") + " from " + source.Name;
            aTasks->push_back({Name("warp", variant, k, blend), own,
                               [=](const Stage& aStage, VnBitmap* aDst) {
                                 Warp(aDst, source.Of(aStage), own, form, filter, k, blend);
                               }});
          }
}

// Filters: tint alone, mask alone, blur alone (bounded by the source's
// frame or not), blur with a mask before or after it, blur with a tint;
// each over an area that reaches the radius beyond its source, where rows
// see no source row.
struct FilterForm {
  const char* Name;
  int32_t Radius;
  bool Mask, MaskFirst, Bounded;
  float Factor;
  int32_t TintMode, Opacity;
};
const FilterForm kFilterForms[] = {
    {"tint", 0, false, false, false, 0.5f, 1, 255},
    {"mask", 0, true, false, false, 0.0f, 0, 200},
    {"mask and tint", 0, true, false, false, 0.6f, 2, 255},
    {"blur", 11, false, false, false, 0.0f, 0, 255},
    {"bounded blur", 11, false, false, true, 0.0f, 0, 5},
    {"blur, then mask", 6, true, false, false, 0.0f, 0, 255},
    {"mask, then blur", 6, true, true, true, 0.0f, 0, 180},
    {"blur and tint", 5, false, false, false, 0.7f, 3, 255},
};

void Filter(const Stage& aStage, VnBitmap* aDst, VnBitmap* aSrc, bool aOwn, const FilterForm& aForm, bool aBlend) {
  const int32_t r = aForm.Radius;
  // From another bitmap: an area reaching the radius and some beyond the
  // source. From the picture into itself: most of it, shifted.
  const VnRect rect = aOwn ? VnRect{12, 10, 148, 90}
                           : VnRect{150, 80, 150 + aSrc->FrameSize.X + 2 * r + 12, 80 + aSrc->FrameSize.Y + 2 * r + 10};
  const VnPoint at = aOwn ? VnPoint{4, 2} : VnPoint{-r - 6, -r - 4};
  VnFilterBitmap(aDst, aSrc, aForm.Mask ? aStage.Bitmaps->Glow : nullptr, 0, aForm.Factor, kNoClip, rect, at,
                 VnPoint{-3, -2}, 0, aForm.MaskFirst, r, aForm.Bounded, aForm.TintMode, Rgba(200, 40, 160),
                 aForm.Opacity, aBlend);
}

void AddFilters(std::vector<Task>* aTasks) {
  for (const FilterForm& form : kFilterForms)
    for (int32_t s : {0, 3, 4, kOwnDestination})
      for (bool blend : {false, true}) {
        const Source source = kSources[s];
        const bool own = s == kOwnDestination;
        char variant[160];
        std::snprintf(variant, sizeof variant, "%s from %s, opacity %d, %s", form.Name, source.Name, form.Opacity,
                      BlendName(blend));
        aTasks->push_back({std::string("filter ") + variant, own, [=](const Stage& aStage, VnBitmap* aDst) {
                             Filter(aStage, aDst, source.Of(aStage), own, form, blend);
                           }});
      }
}

const char16_t kText[] = u"Hidden task 0123";

// Text in each orientation, the upright ones in a wide rectangle, the
// turned ones in a tall one.
void Text(const Stage& aStage, VnBitmap* aDst, int32_t aOrientation, const Colours& aColours, bool aBlend) {
  const bool upright = aOrientation == 0 || aOrientation == 180;
  const VnRect rect = upright ? VnRect{110, 90, 300, 150} : VnRect{160, 40, 220, 230};
  const VnColor* c = aColours.C;
  VnDrawText(aDst, aStage.Font, kText, -1, 0, kNoClip, rect, VnPoint{-3, -aStage.Font->Ascent}, 0, aOrientation,
             c[0], c[1], c[2], c[3], aBlend);
}

void AddTexts(std::vector<Task>* aTasks) {
  for (int32_t orientation : {0, 90, 180, 270})
    for (int32_t c = 1; c < 5; c++)
      for (bool blend : {false, true}) {
        const Colours k = ColoursOf(c, blend);
        const std::string variant = "turned " + std::to_string(orientation);
        aTasks->push_back({Name("text", variant, k, blend), false, [=](const Stage& aStage, VnBitmap* aDst) {
                             Text(aStage, aDst, orientation, k, blend);
                           }});
      }
}

// Filled (even-odd, plain; non-zero, anti-aliased) and stroked stars.
void Polygon(VnBitmap* aDst, int32_t aForm, const Colours& aColours, bool aBlend) {
  VnPath* path = VnCreatePath(1);
  if (path == nullptr) return;
  static const float kStar[][2] = {{70, 0}, {110, 95}, {5, 30}, {135, 30}, {30, 95}};
  VnInitSubPath(path, 0, 6);
  VnBeginSubPath(path, 0, kStar[0][0], kStar[0][1]);
  for (int i = 1; i < 5; i++) VnAddSubPathLine(path, 0, kStar[i][0], kStar[i][1]);
  VnCloseSubPath(path, 0);
  const VnRect rect = {120, 65, 260, 165};
  const VnColor* c = aColours.C;
  if (aForm < 2)
    VnFillPath(aDst, path, 0, kNoClip, rect, 0, VnPoint{0, 0}, c[0], c[1], c[2], c[3], aBlend, aForm == 1, aForm == 1);
  else
    VnStrokePath(aDst, path, 0, kNoClip, rect, 0, VnPoint{0, 0}, 5.5f, VN_PATH_JOIN(VN_PATH_JOIN_ROUND), 4.0f, c[0],
                 c[1], c[2], c[3], aBlend, 1);
  VnFreePath(path);
}

// A star of more edges than an issue holds, filled (non-zero,
// anti-aliased): recorded in an issue of its own, which the cover joins.
void LongPolygon(VnBitmap* aDst, const Colours& aColours, bool aBlend) {
  VnPath* path = LongStar(2000, 70, 50, 48);
  const VnColor* c = aColours.C;
  VnFillPath(aDst, path, 0, kNoClip, VnRect{120, 65, 260, 165}, 0, VnPoint{0, 0}, c[0], c[1], c[2], c[3], aBlend, 1, 1);
  VnFreePath(path);
}

void AddPolygons(std::vector<Task>* aTasks) {
  static const char* const kForms[] = {"filled even-odd", "filled non-zero anti-aliased", "stroked"};
  for (int32_t form = 0; form < 3; form++)
    for (int32_t c : {1, 4})
      for (bool blend : {false, true}) {
        const Colours k = ColoursOf(c, blend);
        aTasks->push_back({Name("polygon", kForms[form], k, blend), false,
                           [=](const Stage&, VnBitmap* aDst) { Polygon(aDst, form, k, blend); }});
      }
  for (bool blend : {false, true}) {
    const Colours k = ColoursOf(4, blend);
    aTasks->push_back({Name("polygon", "of 2,000 edges", k, blend), false,
                       [=](const Stage&, VnBitmap* aDst) { LongPolygon(aDst, k, blend); }});
  }
}

std::vector<Task> Tasks() {
  std::vector<Task> tasks;
  AddFills(&tasks);
  AddLines(&tasks);
  AddCopiesAndTiles(&tasks);
  AddWarps(&tasks);
  AddFilters(&tasks);
  AddTexts(&tasks);
  AddPolygons(&tasks);
  return tasks;
}

// Where a cover goes, from the area the task recorded: over one side, a
// corner (two sides), a middle strip (the two sides across), part of one
// edge (three sides), the middle (four pieces), all but a rim of one pixel
// (four thin pieces), or the whole. Each edge lies at a part of the task's width or height (in
// sixtieths) from its left or top, and some pixels further; beyond the task
// a cover reaches kReach pixels, so that it is at least 16 x 16.
constexpr int32_t kReach = 16;
struct Edge {
  int32_t Sixtieths, Pixels;
};
struct Placement {
  const char* Name;
  Edge X1, Y1, X2, Y2;
};
const Placement kPlacements[] = {
    {"over its left", {0, -kReach}, {0, -kReach}, {24, 0}, {60, kReach}},
    {"over its top", {0, -kReach}, {0, -kReach}, {60, kReach}, {24, 0}},
    {"over its right", {36, 0}, {0, -kReach}, {60, kReach}, {60, kReach}},
    {"over its bottom", {0, -kReach}, {36, 0}, {60, kReach}, {60, kReach}},
    {"over its top-left", {0, -kReach}, {0, -kReach}, {30, 0}, {30, 0}},
    {"over its bottom-right", {30, 0}, {30, 0}, {60, kReach}, {60, kReach}},
    {"down its middle", {20, 0}, {0, -kReach}, {40, 0}, {60, kReach}},
    {"across its middle", {0, -kReach}, {20, 0}, {60, kReach}, {40, 0}},
    {"over the middle of its bottom", {20, 0}, {30, 0}, {40, 0}, {60, kReach}},
    {"in its middle", {15, 0}, {15, 0}, {45, 0}, {45, 0}},
    {"inside a rim of one pixel", {0, 1}, {0, 1}, {60, -1}, {60, -1}},
    {"over it whole", {0, -kReach}, {0, -kReach}, {60, kReach}, {60, kReach}},
};
int32_t W(const VnRect& aRect) { return aRect.X2 - aRect.X1; }
int32_t H(const VnRect& aRect) { return aRect.Y2 - aRect.Y1; }
VnRect Place(const Placement& aPlacement, const VnRect& aArea) {
  auto x = [&aArea](const Edge& aEdge) { return aArea.X1 + W(aArea) * aEdge.Sixtieths / 60 + aEdge.Pixels; };
  auto y = [&aArea](const Edge& aEdge) { return aArea.Y1 + H(aArea) * aEdge.Sixtieths / 60 + aEdge.Pixels; };
  VnRect cover = {x(aPlacement.X1), y(aPlacement.Y1), x(aPlacement.X2), y(aPlacement.Y2)};
  // Over a small task a cover grows about its middle to 16 x 16.
  if (W(cover) < 16) cover.X1 -= (16 - W(cover)) / 2, cover.X2 = cover.X1 + 16;
  if (H(cover) < 16) cover.Y1 -= (16 - H(cover)) / 2, cover.Y2 = cover.Y1 + 16;
  return cover;
}

// Opaque drawing that sets every pixel of its area without blending.
struct Cover {
  const char* Name;
  void (*Drawing)(const Stage& aStage, VnBitmap* aDst, const VnRect& aRect);
};
const VnColor kOpaque = {90, 160, 210, 255};
const VnColor kWhite = {255, 255, 255, 255};
const Cover kCovers[] = {
    {"fill", [](const Stage&, VnBitmap* aDst, const VnRect& r) {
       VnFillRectangle(aDst, 0, kNoClip, r, kOpaque, kOpaque, kOpaque, kOpaque, 0);
     }},
    {"tile", [](const Stage& s, VnBitmap* aDst, const VnRect& r) {
       VnTileBitmap(aDst, s.Bitmaps->Photo, 0, 0, kNoClip, r, VnRect{4, 4, 40, 40}, VnPoint{0, 0}, kWhite, kWhite,
                    kWhite, kWhite, 0);
     }},
    {"scaling warp", [](const Stage& s, VnBitmap* aDst, const VnRect& r) {
       VnWarpBitmap(aDst, s.Bitmaps->Photo, 0, 0, (float)r.X1, (float)r.Y1, 1, (float)r.X2, (float)r.Y1, 1,
                    (float)r.X2, (float)r.Y2, 1, (float)r.X1, (float)r.Y2, 1, kNoClip, VnRect{0, 0, 40, 40}, kWhite,
                    kWhite, kWhite, kWhite, 0, 0);
     }},
    {"rounded shadow", [](const Stage&, VnBitmap* aDst, const VnRect& r) {
       VnDrawRoundedShadow(aDst, 0, kNoClip, Grown(r, -3), 6, 6, 6, 6, 3, kOpaque, 0);
     }},
    {"nine-part frame", [](const Stage& s, VnBitmap* aDst, const VnRect& r) {
       // Corners a third of the source: no larger than half the cover, so
       // that the frame stays inside it.
       const VnRect source = {0, 0, W(r) < 48 ? W(r) : 48, H(r) < 48 ? H(r) : 48};
       VnDrawBitmapFrame(aDst, s.Bitmaps->Photo, 0, 0, kNoClip, r, source, 1, 1, 1, 1, 1, kWhite, kWhite, kWhite,
                         kWhite, 0);
     }},
};

}  // namespace

/*******************************************************************************
 * Drawing the cases
 ******************************************************************************/

namespace {

// The surfaces of the cases and their pixels before any case.
struct Grounds {
  Stage Where;
  VnRect WholeScreen, WholePicture;
  std::vector<uint8_t> Screen, Picture;
  int32_t ScreenBytes;  // per pixel
};

// Puts the area of the screen, or the whole picture, back as it was
// before any case.
void Restore(const Grounds& aGrounds, bool aOnPicture, const VnRect& aArea) {
  if (aOnPicture) {
    Write(aGrounds.Where.Picture, aGrounds.WholePicture, aGrounds.Picture);
    return;
  }
  std::vector<uint8_t> part;
  const int32_t bytes = aGrounds.ScreenBytes, rowBytes = W(aArea) * bytes;
  for (int32_t y = aArea.Y1; y < aArea.Y2; y++) {
    const uint8_t* row = aGrounds.Screen.data() + (y * kWidth + aArea.X1) * bytes;
    part.insert(part.end(), row, row + rowBytes);
  }
  Write(aGrounds.Where.Screen, aArea, part);
}

// Draws the task and the cover placed over it as usual, then again with
// every surface flushed after each call; empty when both give the same
// pixels, else what differs.
std::string DrawCase(const Grounds& aGrounds, const Task& aTask, const Placement& aPlacement, const Cover& aCover) {
  const Stage& stage = aGrounds.Where;
  VnBitmap* dst = aTask.OnPicture ? stage.Picture : stage.Screen;
  std::vector<uint8_t> pixels[2];
  VnRect area = {0, 0, 0, 0}, cover = area, compared = area;
  int32_t bytes = 0;
  for (int run = 0; run < 2; run++) {
    aTask.Drawing(stage, dst);
    if (run == 0) {
      area = RecordedArea(dst);
      cover = Place(aPlacement, area);
      const VnRect& whole = aTask.OnPicture ? aGrounds.WholePicture : aGrounds.WholeScreen;
      compared = Intersect(Grown(Union(area, cover), 2), whole);
    } else {
      FlushAll();
    }
    if (IsEmpty(area)) return "the task recorded nothing";
    aCover.Drawing(stage, dst, cover);
    FlushAll();
    pixels[run] = Read(dst, compared, &bytes);
    Restore(aGrounds, aTask.OnPicture, compared);
  }
  if (pixels[0] == pixels[1]) return "";
  int32_t count = 0;
  VnRect where = {0, 0, 0, 0};
  for (size_t p = 0; p * bytes < pixels[0].size(); p++) {
    if (std::memcmp(&pixels[0][p * bytes], &pixels[1][p * bytes], static_cast<size_t>(bytes)) == 0) continue;
    const int32_t x = compared.X1 + static_cast<int32_t>(p) % W(compared);
    const int32_t y = compared.Y1 + static_cast<int32_t>(p) / W(compared);
    const VnRect one = {x, y, x + 1, y + 1};
    where = count++ == 0 ? one : Union(where, one);
  }
  return "task " + RectText(area) + ", cover " + RectText(cover) + ": " + std::to_string(count) +
         " pixels differ in " + RectText(where);
}

}  // namespace

void SceneTest::ExpectCoveredTasksSameWhenFlushed() {
  VnBitmap* screen = Begin();
  ASSERT_NE(screen, nullptr);
  VnBitmap* picture = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{160, 100}, 0, 1);
  ASSERT_NE(picture, nullptr);
  // Varied pixels under every case, so that what blends shows what it
  // blends over and what reads its own destination shows where it reads.
  for (VnBitmap* ground : {screen, picture}) {
    VnTileBitmap(ground, bitmaps_.Photo, 0, 0, kNoClip, VnRect{0, 0, kWidth, kHeight}, VnRect{0, 0, 37, 29},
                 VnPoint{5, 3}, kWhite, kWhite, kWhite, kWhite, 0);
    VnFillRectangle(ground, 0, kNoClip, VnRect{0, 0, kWidth, kHeight}, Rgba(250, 40, 40, 120),
                    Rgba(40, 250, 40, 40), Rgba(40, 40, 250, 160), Rgba(250, 250, 40, 90), 1);
    VnTileBitmap(ground, bitmaps_.Badge, 0, 0, kNoClip, VnRect{0, 0, kWidth, kHeight}, VnRect{0, 0, 48, 48},
                 VnPoint{11, 17}, kWhite, kWhite, kWhite, kWhite, 1);
  }
  FlushAll();
  Grounds grounds = {{screen, picture, font_, &bitmaps_}, {0, 0, kWidth, kHeight}, {0, 0, 160, 100}, {}, {}, 0};
  int32_t pictureBytes = 0;
  grounds.Screen = Read(screen, grounds.WholeScreen, &grounds.ScreenBytes);
  grounds.Picture = Read(picture, grounds.WholePicture, &pictureBytes);

  // Every task under every placement, covered by a fill and by one of the
  // other covers in turn.
  const std::vector<Task> tasks = Tasks();
  constexpr size_t kPlaces = sizeof kPlacements / sizeof kPlacements[0];
  constexpr size_t kOthers = sizeof kCovers / sizeof kCovers[0] - 1;
  std::vector<std::string> differing;
  int32_t cases = 0;
  for (size_t t = 0; t < tasks.size(); t++)
    for (size_t p = 0; p < kPlaces; p++)
      for (const Cover* cover : {&kCovers[0], &kCovers[1 + (t + p) % kOthers]}) {
        const std::string differs = DrawCase(grounds, tasks[t], kPlacements[p], *cover);
        cases++;
        if (!differs.empty())
          differing.push_back(tasks[t].Name + " / " + cover->Name + " " + kPlacements[p].Name + ": " + differs);
      }
  VnFreeBitmap(picture);
  VnEndUpdate(viewport_, VnRect{0, 0, kWidth, kHeight});
  std::printf("%d of %d tasks cut by a cover differ when flushed after every call\n",
              static_cast<int>(differing.size()), cases);
  std::string list;
  for (const std::string& line : differing) list += "  " + line + "\n";
  EXPECT_TRUE(differing.empty()) << list;
  EXPECT_EQ(vntest::TakeConsole(), "");
}

}  // namespace vnscene
