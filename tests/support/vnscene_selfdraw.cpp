// Copies and tiles whose source is their own destination (see
// vnscene_selfdraw.h).
#include "support/vnscene_selfdraw.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "vngfx.h"
#include "vngfx_internal.h"

namespace vnscene {

// The 160 x 100 drawings of the two named tests with blending and with a
// gradient; copies to the left, to the right, whole rows up and down (the
// rows below reading what the rows above wrote); rows longer than the
// part of a row the engine sets aside at once.
const SelfDrawing kSelfDrawings[] = {
    {"tile, blending", true, {160, 100}, {0, 0, 160, 100}, {20, 0, 100, 100}, {0, 0}, false, 1},
    {"tile, gradient", true, {160, 100}, {0, 0, 160, 100}, {20, 0, 100, 100}, {0, 0}, true, 0},
    {"tile, gradient, blending", true, {160, 100}, {0, 0, 160, 100}, {20, 0, 100, 100}, {0, 0}, true, 1},
    {"tile from the right, gradient", true, {160, 100}, {10, 0, 150, 100}, {30, 0, 160, 100}, {7, 0}, true, 0},
    {"copy, blending", false, {160, 100}, {0, 0, 140, 100}, {}, {20, 0}, false, 1},
    {"copy, gradient", false, {160, 100}, {0, 0, 140, 100}, {}, {20, 0}, true, 0},
    {"copy, gradient, blending", false, {160, 100}, {0, 0, 140, 100}, {}, {20, 0}, true, 1},
    {"copy to the right", false, {160, 100}, {20, 0, 160, 100}, {}, {0, 0}, false, 0},
    {"copy to the right, gradient, blending", false, {160, 100}, {20, 0, 160, 100}, {}, {0, 0}, true, 1},
    {"copy onto the same place, gradient, blending", false, {160, 100}, {5, 5, 150, 90}, {}, {5, 5}, true, 1},
    {"copy of whole rows ten down", false, {160, 100}, {0, 10, 160, 100}, {}, {0, 0}, false, 0},
    {"copy of whole rows ten down, blending", false, {160, 100}, {0, 10, 160, 100}, {}, {0, 0}, false, 1},
    {"copy of whole rows ten up", false, {160, 100}, {0, 0, 160, 90}, {}, {0, 10}, false, 0},
    {"copy ten rows down and to the right, gradient", false, {160, 100}, {3, 10, 160, 100}, {}, {0, 0}, true, 0},
    {"long rows to the left", false, {700, 6}, {0, 0, 660, 6}, {}, {40, 0}, false, 0},
    {"long rows to the right, gradient, blending", false, {700, 6}, {40, 0, 700, 6}, {}, {0, 0}, true, 1},
    {"tile of long rows", true, {700, 6}, {0, 0, 700, 6}, {3, 0, 603, 6}, {0, 0}, false, 0},
};
const int kNoOfSelfDrawings = sizeof(kSelfDrawings) / sizeof(kSelfDrawings[0]);

namespace {

constexpr VnRect kAll = {-32768, -32768, 32767, 32767};

void FlushAll() {
  while (VnIssuesUsed.Tail) VnFlushTasks(nullptr);
}

// The pixels of frame 0, row by row.
struct Picture {
  int32_t Width = 0, Height = 0, Bytes = 0;  // Bytes of a pixel
  std::vector<uint8_t> Pixels;
  uint8_t* At(int32_t aX, int32_t aY) { return &Pixels[(static_cast<size_t>(aY) * Width + aX) * Bytes]; }
  const uint8_t* At(int32_t aX, int32_t aY) const {
    return &Pixels[(static_cast<size_t>(aY) * Width + aX) * Bytes];
  }
};

Picture Read(VnBitmap* aBitmap) {
  Picture picture;
  picture.Width = aBitmap->FrameSize.X;
  picture.Height = aBitmap->FrameSize.Y;
  VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, VnRect{0, 0, picture.Width, picture.Height}, 1, 0);
  if (lock == nullptr) return picture;
  picture.Bytes = lock->PitchX1;
  for (int32_t y = 0; y < picture.Height; y++) {
    const uint8_t* row = static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1;
    picture.Pixels.insert(picture.Pixels.end(), row, row + picture.Width * picture.Bytes);
  }
  VnUnlockBitmap(lock);
  return picture;
}

void Write(VnBitmap* aBitmap, const Picture& aPicture) {
  VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, VnRect{0, 0, aPicture.Width, aPicture.Height}, 0, 1);
  if (lock == nullptr) return;
  const size_t rowBytes = static_cast<size_t>(aPicture.Width) * aPicture.Bytes;
  for (int32_t y = 0; y < aPicture.Height; y++)
    std::memcpy(static_cast<uint8_t*>(lock->Pixel1) + y * lock->PitchY1, &aPicture.Pixels[y * rowBytes], rowBytes);
  VnUnlockBitmap(lock);
}

// A native picture of translucent and opaque pixels that differ along
// every row and down every column, drawn by the engine so that every build
// holds pixels of its own format.
VnBitmap* PatternedPicture(VnPoint aSize) {
  VnBitmap* bitmap = VnCreateBitmap(VnSurfaceFormatNative, aSize, 0, 1);
  if (bitmap == nullptr) return nullptr;
  const VnRect all = {0, 0, aSize.X, aSize.Y};
  VnFillRectangle(bitmap, 0, kAll, all, Rgba(255, 0, 0), Rgba(0, 160, 0, 128), Rgba(0, 0, 255, 200),
                  Rgba(250, 250, 250, 60), 0);
  for (int32_t x = 0; x < aSize.X; x += 7)
    VnFillRectangle(bitmap, 0, kAll, VnRect{x, 0, x + 3, aSize.Y}, Rgba(255, 255, 0, 255),
                    Rgba(0, 255, 255, 100), Rgba(40, 40, 40, 255), Rgba(255, 0, 255, 30), 0);
  for (int32_t y = 1; y < aSize.Y; y += 5)
    VnFillRectangle(bitmap, 0, kAll, VnRect{0, y, aSize.X, y + 2}, Rgba(0, 0, 0, 0), Rgba(200, 100, 0, 255),
                    Rgba(0, 0, 0, 0), Rgba(200, 100, 0, 255), 0);
  FlushAll();
  return bitmap;
}

void Draw(const SelfDrawing& aDrawing, VnBitmap* aDst, VnBitmap* aSrc, VnRect aClip) {
  const VnColor white = Rgba(255, 255, 255);
  const VnColor c[4] = {aDrawing.Gradient ? Rgba(255, 0, 0, 230) : white,
                        aDrawing.Gradient ? Rgba(0, 255, 0, 90) : white,
                        aDrawing.Gradient ? Rgba(0, 0, 255, 160) : white,
                        aDrawing.Gradient ? Rgba(255, 255, 255, 20) : white};
  if (aDrawing.Tile)
    VnTileBitmap(aDst, aSrc, 0, 0, aClip, aDrawing.Rect, aDrawing.TileRect, aDrawing.Pos, c[0], c[1], c[2], c[3],
                 aDrawing.Blend);
  else
    VnCopyBitmap(aDst, aSrc, 0, 0, aClip, aDrawing.Rect, aDrawing.Pos, c[0], c[1], c[2], c[3], aDrawing.Blend);
}

int32_t Mod(int32_t aValue, int32_t aModulus) {
  const int32_t r = aValue % aModulus;
  return r < 0 ? r + aModulus : r;
}

// The pieces of every row, in the order they are drawn: the row's part of
// the destination rectangle within the picture, a tile's cut where the tile
// begins again.
std::vector<std::pair<int32_t, int32_t>> PiecesOf(const SelfDrawing& aDrawing, VnPoint aSize) {
  const int32_t x1 = aDrawing.Rect.X1 > 0 ? aDrawing.Rect.X1 : 0;
  const int32_t x2 = aDrawing.Rect.X2 < aSize.X ? aDrawing.Rect.X2 : aSize.X;
  std::vector<std::pair<int32_t, int32_t>> pieces;
  if (!aDrawing.Tile) {
    pieces.push_back({x1, x2});
    return pieces;
  }
  const int32_t tileW = aDrawing.TileRect.X2 - aDrawing.TileRect.X1;
  for (int32_t x = x1; x < x2;) {
    const int32_t inTile = Mod(x - aDrawing.Rect.X1 + aDrawing.Pos.X, tileW);
    const int32_t end = x + (tileW - inTile) < x2 ? x + (tileW - inTile) : x2;
    pieces.push_back({x, end});
    x = end;
  }
  return pieces;
}

// What the drawing gives when every row of every piece reads its source
// from a separate copy of the picture as it was just before that row.
Picture FromCopies(const SelfDrawing& aDrawing, const Picture& aBefore) {
  VnBitmap* picture = VnCreateBitmap(VnSurfaceFormatNative, aDrawing.Size, 0, 1);
  VnBitmap* copy = VnCreateBitmap(VnSurfaceFormatNative, aDrawing.Size, 0, 1);
  Picture result;
  if (picture != nullptr && copy != nullptr) {
    Write(picture, aBefore);
    const int32_t y1 = aDrawing.Rect.Y1 > 0 ? aDrawing.Rect.Y1 : 0;
    const int32_t y2 = aDrawing.Rect.Y2 < aDrawing.Size.Y ? aDrawing.Rect.Y2 : aDrawing.Size.Y;
    for (int32_t y = y1; y < y2; y++)
      for (const auto& piece : PiecesOf(aDrawing, aDrawing.Size)) {
        Write(copy, Read(picture));
        Draw(aDrawing, picture, copy, VnRect{piece.first, y, piece.second, y + 1});
        FlushAll();
      }
    result = Read(picture);
  }
  VnFreeBitmap(copy);
  VnFreeBitmap(picture);
  return result;
}

// What a plain drawing (opaque white, no blending) gives: every pixel the
// source pixel as it was before its row and piece were drawn.
Picture Moved(const SelfDrawing& aDrawing, Picture aPicture) {
  const int32_t y1 = aDrawing.Rect.Y1 > 0 ? aDrawing.Rect.Y1 : 0;
  const int32_t y2 = aDrawing.Rect.Y2 < aPicture.Height ? aDrawing.Rect.Y2 : aPicture.Height;
  const VnRect& tile = aDrawing.TileRect;
  for (int32_t y = y1; y < y2; y++)
    for (const auto& piece : PiecesOf(aDrawing, VnPoint{aPicture.Width, aPicture.Height})) {
      const Picture before = aPicture;
      for (int32_t x = piece.first; x < piece.second; x++) {
        int32_t sx = x - aDrawing.Rect.X1 + aDrawing.Pos.X, sy = y - aDrawing.Rect.Y1 + aDrawing.Pos.Y;
        if (aDrawing.Tile) {
          sx = tile.X1 + Mod(sx, tile.X2 - tile.X1);
          sy = tile.Y1 + Mod(sy, tile.Y2 - tile.Y1);
        }
        if (sx < 0 || sy < 0 || sx >= aPicture.Width || sy >= aPicture.Height) continue;
        std::memcpy(aPicture.At(x, y), before.At(sx, sy), static_cast<size_t>(aPicture.Bytes));
      }
    }
  return aPicture;
}

// Empty when both are the same, else how many pixels differ and the first.
std::string Compare(const char* aWhat, const Picture& aGot, const Picture& aExpected) {
  if (aGot.Pixels.size() != aExpected.Pixels.size() || aGot.Pixels.empty()) return std::string(aWhat) + ": no picture";
  int32_t differ = 0, firstX = 0, firstY = 0;
  for (int32_t y = 0; y < aGot.Height; y++)
    for (int32_t x = 0; x < aGot.Width; x++)
      if (std::memcmp(aGot.At(x, y), aExpected.At(x, y), static_cast<size_t>(aGot.Bytes)) != 0 && differ++ == 0) {
        firstX = x;
        firstY = y;
      }
  if (differ == 0) return "";
  char text[160];
  std::snprintf(text, sizeof text, "%s: %d pixels differ, the first at (%d,%d)", aWhat, differ, firstX, firstY);
  return text;
}

}  // namespace

std::string SelfDrawingDiffers(const SelfDrawing& aDrawing) {
  VnBitmap* picture = PatternedPicture(aDrawing.Size);
  if (picture == nullptr) return "no picture";
  Picture before = Read(picture);
  Draw(aDrawing, picture, picture, kAll);
  FlushAll();
  Picture got = Read(picture);
  VnFreeBitmap(picture);
  Picture fromCopies = FromCopies(aDrawing, before);
  std::string differs = Compare("against the drawing from copies", got, fromCopies);
  if (differs.empty() && !aDrawing.Gradient && !aDrawing.Blend) {
    Picture moved = Moved(aDrawing, before);
    differs = Compare("against the pixels moved", got, moved);
  }
  return differs;
}

}  // namespace vnscene
