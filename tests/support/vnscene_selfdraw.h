// Copies and tiles whose source is their own destination, in every
// frame-buffer build: each row reads its source as it was before the row is
// written, the rows from the top (so that a row reads what the rows above it
// wrote) and a tile's pieces from the left. Each drawing is compared with
// the same call drawn row by row, and piece by piece, from a separate copy of
// the picture taken just before; the plain copies besides with the pixels
// moved as the call says.
#ifndef VNSCENE_SELFDRAW_H
#define VNSCENE_SELFDRAW_H

#include <gtest/gtest.h>

#include <string>

#include "support/vnscene.h"

namespace vnscene {

// A drawing of a native picture into itself.
struct SelfDrawing {
  const char* Name;
  bool Tile;        // VnTileBitmap, else VnCopyBitmap
  VnPoint Size;     // of the picture
  VnRect Rect;      // destination rectangle
  VnRect TileRect;  // the tile (tiles only)
  VnPoint Pos;      // source position of a copy, origin of a tile
  bool Gradient;    // four translucent corner colours, else four opaque white
  VnBool Blend;
};

// Draws the drawing into a patterned picture as usual; empty when it gives
// the pixels of the reference (and, for a plain copy or tile, of the pixels
// moved), else what differs.
std::string SelfDrawingDiffers(const SelfDrawing& aDrawing);

// The drawings of the table test.
extern const SelfDrawing kSelfDrawings[];
extern const int kNoOfSelfDrawings;

}  // namespace vnscene

// The tests every frame-buffer build runs on its scene fixture.
#define VN_SELF_DRAWING_TESTS(aFixture)                                                                  \
  TEST_F(aFixture, TileOntoItselfReadsEachPieceAsItWasBefore) {                                          \
    EXPECT_EQ(vnscene::SelfDrawingDiffers({"tile", true, {160, 100}, {0, 0, 160, 100}, {20, 0, 100, 100}, \
                                           {0, 0}, false, 0}),                                           \
              "");                                                                                       \
  }                                                                                                      \
  TEST_F(aFixture, CopyOntoItselfReadsEachRowAsItWasBefore) {                                            \
    EXPECT_EQ(vnscene::SelfDrawingDiffers({"copy", false, {160, 100}, {0, 0, 140, 100}, {}, {20, 0},      \
                                           false, 0}),                                                   \
              "");                                                                                       \
  }                                                                                                      \
  TEST_F(aFixture, CopiesAndTilesOntoThemselvesDrawAsFromACopyTakenBefore) {                             \
    for (int i = 0; i < vnscene::kNoOfSelfDrawings; i++)                                                 \
      EXPECT_EQ(vnscene::SelfDrawingDiffers(vnscene::kSelfDrawings[i]), "")                              \
          << vnscene::kSelfDrawings[i].Name;                                                             \
  }

#endif  // VNSCENE_SELFDRAW_H
