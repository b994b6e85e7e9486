// Scenes reduced from drawing that differed when flushed after every call:
// a task cut by a cover drew otherwise in the piece left than the whole task
// draws there, or a cover hid drawing that a task of the same issue reads.
#include "support/vnscene.h"
#include "vngfx.h"
#include "vngfx_core.h"

namespace vnscene {

namespace {

const VnRect kAll = {-2000, -2000, 2000, 2000};

void Fill(VnBitmap* aDst, VnRect aRect, VnColor aColor) {
  VnFillRectangle(aDst, 0, kAll, aRect, aColor, aColor, aColor, aColor, 0);
}

const VnColor kWhite = Rgba(255, 255, 255);

}  // namespace

// Text turned by 90, 180 and 270 degrees in a four-corner gradient,
// blending and not, then an opaque fill over part of it: the glyphs the
// fill cuts keep the colours the whole text gives them.
const int32_t kNoOfRotatedTextCases = 7;

void RotatedGradientTextThenOpaqueFill(VnBitmap* aScreen, DeferredRun& aRun, VnFont* aFont, int32_t aCase) {
  static const struct {
    const char16_t* Text;
    int32_t Orientation;
    VnPoint Origin;
    VnBool Blend;
  } kCases[kNoOfRotatedTextCases] = {
      {u"Deferred", 270, VnPoint{-8, -17}, 1}, {u"Deferred", 270, VnPoint{-6, -17}, 1},
      {u"Deferred", 180, VnPoint{-10, -20}, 1}, {u"Deferred", 180, VnPoint{-4, -5}, 1},
      {u"Wq", 90, VnPoint{-2, -20}, 1},         {u"Wq", 90, VnPoint{0, -17}, 1},
      {u"Wq", 90, VnPoint{-2, -20}, 0},
  };
  const auto& c = kCases[aCase];
  Fill(aScreen, VnRect{140, 0, 260, 80}, Rgba(30, 30, 60));
  aRun.Next();
  VnDrawText(aScreen, aFont, c.Text, -1, 0, kAll, VnRect{164, -6, 203, 57}, c.Origin, 0, c.Orientation,
             Rgba(255, 20, 20), Rgba(20, 255, 20), Rgba(20, 20, 255), Rgba(250, 250, 20), c.Blend);
  aRun.Next();
  Fill(aScreen, VnRect{184, 28, 233, 68}, Rgba(200, 200, 200));
  aRun.Next();
}

// A blur that overwrites, from an Alpha8 source whose rows begin below the
// blur's top rows, then an opaque fill over its left part: the top rows of
// the piece left of the fill see no source row and are written as the whole
// blur writes them.
void BlurWithRowsAboveItsSourceThenOpaqueFill(VnBitmap* aScreen, DeferredRun& aRun, const SceneBitmaps& aBitmaps) {
  Fill(aScreen, VnRect{0, 0, 300, 200}, Rgba(200, 60, 90));
  aRun.Next();
  VnFilterBitmap(aScreen, aBitmaps.Glow, nullptr, 0, 0.0f, kAll, VnRect{105, 45, 279, 172}, VnPoint{15, -11},
                 VnPoint{0, 0}, 0, 0, 11, 1, 0, kWhite, 5, 0);
  aRun.Next();
  Fill(aScreen, VnRect{-2, 46, 128, 146}, Rgba(40, 160, 220));
  aRun.Next();
}

// A tile of a picture into the whole picture, from a tile inside it, then
// an opaque fill over its top-left: the tile reads what it wrote itself, so
// what it draws outside the fill depends on what it drew under it.
void TileIntoItsOwnPictureThenOpaqueFill(VnBitmap*, DeferredRun& aRun) {
  VnBitmap* picture = PatternBitmap(VnSurfaceFormatNative, 60, 40, 1, 41);
  aRun.Compared = {picture};
  VnTileBitmap(picture, picture, 0, 0, kAll, VnRect{0, 0, 60, 40}, VnRect{4, 4, 10, 10}, VnPoint{0, 0}, kWhite,
               kWhite, kWhite, kWhite, 0);
  aRun.Next();
  Fill(picture, VnRect{0, 0, 20, 20}, Rgba(40, 160, 220));
  aRun.Next();
}

// A copy of a picture onto itself ten rows down, then an opaque fill inside
// it: the rows below the fill copy what the copy wrote under the fill.
void CopyOntoItselfThenOpaqueFill(VnBitmap*, DeferredRun& aRun) {
  VnBitmap* picture = PatternBitmap(VnSurfaceFormatNative, 60, 40, 1, 42);
  aRun.Compared = {picture};
  VnCopyBitmap(picture, picture, 0, 0, kAll, VnRect{0, 10, 60, 40}, VnPoint{0, 0}, kWhite, kWhite, kWhite, kWhite,
               0);
  aRun.Next();
  Fill(picture, VnRect{10, 12, 40, 30}, Rgba(40, 160, 220));
  aRun.Next();
}

// A fill, a copy of part of it to elsewhere in the same picture, then an
// opaque fill over the first: the copy reads the first fill, which the
// second one hides.
void FillCopiedWithinItsPictureThenHidden(VnBitmap*, DeferredRun& aRun) {
  VnBitmap* picture = PatternBitmap(VnSurfaceFormatNative, 80, 40, 1, 43);
  aRun.Compared = {picture};
  Fill(picture, VnRect{0, 0, 40, 40}, Rgba(220, 40, 40));
  aRun.Next();
  VnCopyBitmap(picture, picture, 0, 0, kAll, VnRect{50, 5, 70, 25}, VnPoint{5, 5}, kWhite, kWhite, kWhite, kWhite,
               0);
  aRun.Next();
  Fill(picture, VnRect{0, 0, 40, 40}, Rgba(40, 160, 220));
  aRun.Next();
}

// A fill, then an opaque copy within the same picture that reads the fill
// and overwrites part of it: the part it hides is what it reads.
void FillThenCopyOverItFromItself(VnBitmap*, DeferredRun& aRun) {
  VnBitmap* picture = PatternBitmap(VnSurfaceFormatNative, 80, 40, 1, 44);
  aRun.Compared = {picture};
  Fill(picture, VnRect{0, 0, 40, 40}, Rgba(220, 40, 40));
  aRun.Next();
  VnCopyBitmap(picture, picture, 0, 0, kAll, VnRect{10, 10, 40, 40}, VnPoint{0, 0}, kWhite, kWhite, kWhite, kWhite,
               0);
  aRun.Next();
}

// A fill, a stroke of a star too long for an issue (recorded in an issue
// of its own, sized for it), a blending fill over part of it in that
// issue, then an opaque fill across the star's middle: the stroke is cut
// above and below the cover and each piece draws what the whole draws.
void LongStrokeBetweenFillsThenOpaqueFill(VnBitmap* aScreen, DeferredRun& aRun) {
  Fill(aScreen, VnRect{0, 0, 300, 220}, Rgba(30, 30, 60));
  aRun.Next();
  VnPath* star = LongStar(3000, 150, 110, 100);
  const VnColor yellow = Rgba(240, 220, 30);
  VnStrokePath(aScreen, star, 0, kAll, VnRect{0, 0, 300, 220}, 0, VnPoint{0, 0}, 1.5f, 0, 4.0f, yellow, yellow,
               yellow, yellow, 0, 1);
  VnFreePath(star);
  aRun.Next();
  const VnColor glass = Rgba(200, 40, 40, 120);
  VnFillRectangle(aScreen, 0, kAll, VnRect{20, 20, 120, 200}, glass, glass, glass, glass, 1);
  aRun.Next();
  Fill(aScreen, VnRect{-5, 90, 260, 130}, Rgba(40, 160, 220));
  aRun.Next();
}

}  // namespace vnscene
