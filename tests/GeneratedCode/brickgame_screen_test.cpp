// The brick game running on a 480 x 272 root in virtual time: its bitmaps
// and font, the screen at the start and in the middle of an automatic
// game (goldens), touches in the bottom strip, a lost ball resting until a
// release, a second game view continuing with the data, and five virtual
// minutes of the automatic player.
#include "support/core/brickgame_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BrickGame.h"
#include "BrickGameBall.h"
#include "BrickGameBricks.h"
#include "BrickGameDescrFont.h"
#include "BrickGameLandscape.h"
#include "BrickGameLcdNumbers.h"
#include "BrickGamePaddle.h"
#include "BrickGameStars.h"
#include "support/vngolden.h"

namespace {

using vntest::BrickGameScreen;
using vntest::RootScreen;

class BrickGamePlay : public BrickGameScreen {
 protected:
  // The random generator in a known state (after the runtime's own seeding
  // from the clock), so that the automatic player's draws repeat.
  static void SeedRandom() { vntest::SeedRandom(20261216u); }
  int32_t Standing() {
    int32_t n = 0;
    for (int i = 1; i <= 5; i++) n += Row(i)->NoOfBricks;
    return n;
  }
};

// Sizes, frames and formats of the unit's bitmaps; the caption font's
// metrics and glyph count.
TEST_F(BrickGamePlay, BitmapsAndFont) {
  struct Case {
    const char* Name;
    const VnBitmapResource* Resource;
    int32_t Format, Width, Height, Frames;
  };
  const Case cases[] = {
      {"ball", &BrickGameBall_Descriptor, VnColorFormatRGBA8888, 24, 24, 1},
      {"bricks", &BrickGameBricks_Descriptor, VnColorFormatRGBA8888, 60, 24, 10},
      {"landscape", &BrickGameLandscape_Descriptor, VnColorFormatRGBA8888, 540, 36, 1},
      {"digits", &BrickGameLcdNumbers_Descriptor, VnColorFormatAlpha8, 17, 24, 11},
      {"paddle", &BrickGamePaddle_Descriptor, VnColorFormatRGBA8888, 90, 24, 1},
      {"stars", &BrickGameStars_Descriptor, VnColorFormatRGB565, 600, 228, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Resource->Format, c.Format) << c.Name;
    EXPECT_EQ(c.Resource->FrameWidth, c.Width) << c.Name;
    EXPECT_EQ(c.Resource->FrameHeight, c.Height) << c.Name;
    EXPECT_EQ(c.Resource->NoOfFrames, c.Frames) << c.Name;
  }
  EXPECT_EQ(BrickGameDescrFont_Descriptor.Ascent, 13);
  EXPECT_EQ(BrickGameDescrFont_Descriptor.Descent, 3);
  EXPECT_EQ(BrickGameDescrFont_Descriptor.Leading, 0);
  EXPECT_EQ(BrickGameDescrFont_Descriptor.PixelEncoding, 16);
  EXPECT_EQ(BrickGameDescrFont_Descriptor.NoOfGlyphs, 192);
  ResourcesFont* font = game_->ScoreLabel.Font;
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Ascent, 13);
  EXPECT_EQ(font->Descent, 3);
  ResourcesBitmap* stars = game_->StarsImage.Bitmap;
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->FrameSize.X, 600);
}

// The seven-segment digits as the displays set them side by side (each
// digit overlapping the previous one by 2 pixels): between the lit segments
// of one digit and those of the next at least two clear columns, whichever
// digits meet; the 1 lit in the right segments of its cell only, where a
// seven-segment 1 sits. Lit means more than half coverage (the unlit
// segments show faintly).
TEST_F(BrickGamePlay, DigitsKeepClearOfTheirNeighbours) {
  ResourcesBitmap* digits = game_->ScoreDisplay.Digit0.Bitmap;
  ASSERT_NE(digits, nullptr);
  VnBitmap* bitmap = ResourcesBitmapHandle(digits);
  ASSERT_EQ(bitmap->Format, VnSurfaceFormatAlpha8);
  const VnPoint size = bitmap->FrameSize;
  const int32_t pitch = VnBase<CoreRectView>(&game_->ScoreDisplay.Digit0)->Bounds.X1 -
                        VnBase<CoreRectView>(&game_->ScoreDisplay.Digit1)->Bounds.X1;
  ASSERT_EQ(pitch, size.X - 2);
  int32_t left[11], right[11];
  for (int32_t frame = 0; frame < 11; frame++) {
    left[frame] = size.X;
    right[frame] = -1;
    VnBitmapLock* lock = VnLockBitmap(bitmap, frame, VnRect{0, 0, size.X, size.Y}, 1, 0);
    ASSERT_NE(lock, nullptr);
    for (int32_t y = 0; y < size.Y; y++) {
      const uint8_t* row = static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1;
      for (int32_t x = 0; x < size.X; x++)
        if (row[x] > 128) left[frame] = std::min(left[frame], x), right[frame] = std::max(right[frame], x);
    }
    VnUnlockBitmap(lock);
    ASSERT_GE(right[frame], 0) << "frame " << frame << " lights a segment";
  }
  for (int32_t a = 0; a < 11; a++)
    for (int32_t b = 0; b < 11; b++)
      EXPECT_GE(pitch + left[b] - right[a] - 1, 2) << "frame " << a << " followed by frame " << b;
  EXPECT_GE(left[1], size.X / 2) << "the 1 in the right half of its cell";
  EXPECT_EQ(right[1], right[8]) << "the 1 in the right segments, as the 8's";
}

// The first frame: level 1's bricks, the ball leaving the paddle, the
// captions and the zeroed displays over the night sky and landscape.
TEST_F(BrickGamePlay, GoldenAtStart) {
  screen_.Run(1);
  ASSERT_GT(screen_.Frames(), 0);
  vntest::ExpectGolden("brickgame_start", screen_.Front(), RootScreen::kWidth, RootScreen::kHeight,
                       RootScreen::kWidth);
}

// Twenty seconds of the automatic player: broken bricks, a score, the ball
// on its way, the paddle under it.
TEST_F(BrickGamePlay, GoldenMidGame) {
  SeedRandom();
  screen_.Run(20000);
  EXPECT_GT(data_->Score, 0);
  vntest::ExpectGolden("brickgame_mid_game", screen_.Front(), RootScreen::kWidth,
                       RootScreen::kHeight, RootScreen::kWidth);
}

// A press in the bottom strip stops the automatic player and aims the
// paddle at the finger, a drag follows it (limited to the screen), the
// paddle closes in halfway per step; a press above the strip does nothing.
TEST_F(BrickGamePlay, TouchMovesThePaddle) {
  screen_.Run(100);
  screen_.Touch(0, 240, 150, 1);
  screen_.Touch(0, 240, 150, 3);
  EXPECT_TRUE(game_->AutoPlayTimer.Enabled) << "above the strip";
  const std::vector<bool> handled = screen_.RunTouchScript(
      "0 0 100 250 down\n"
      "300 0 470 240 move\n"
      "600 0 470 240 up\n");
  EXPECT_EQ(handled, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(game_->AutoPlayTimer.Enabled);
  EXPECT_EQ(game_->PaddlePos, 470);
  EXPECT_EQ(VnGetRectCenter(PaddleBounds()).X, 469) << "closed in on the finger";
}

// A ball lost during automatic play rests on the paddle and follows it
// while the automatic player runs on; a release in the strip launches it.
TEST_F(BrickGamePlay, LostBallRestsUntilARelease) {
  screen_.Run(100);
  PlaceBall(VnRect{400, 250, 424, 274}, 0.0f, 1.0f);
  game_->PaddlePos = 100;
  screen_.Run(200);
  ASSERT_FALSE(game_->InPlay);
  EXPECT_EQ(data_->Lost, 1);
  screen_.Run(5000);
  EXPECT_FALSE(game_->InPlay);
  EXPECT_TRUE(game_->AutoPlayTimer.Enabled);
  const VnRect paddle = PaddleBounds();
  EXPECT_EQ(BallBounds().Y2, paddle.Y1);
  EXPECT_EQ(VnGetRectCenter(BallBounds()).X, VnGetRectCenter(paddle).X);
  const int32_t top = BallBounds().Y1;
  screen_.RunTouchScript(
      "0 0 200 260 down\n"
      "50 0 200 260 up\n");
  EXPECT_TRUE(game_->InPlay);
  screen_.Run(100);
  EXPECT_LT(BallBounds().Y1, top) << "launched upward";
}

// A game view made while the data lives continues with it.
TEST_F(BrickGamePlay, SecondGameContinuesWithTheData) {
  BrickGameDataClass_OnSetScore(data_, 321);
  BrickGameDataClass_OnSetLevel(data_, 7);
  BrickGameBrickGame* second = VnNew<BrickGameBrickGame>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(second), VnRect{0, 0, 480, 272});
  CoreGroup__Add(VnBase<CoreGroup>(screen_.Root()), VnBase<CoreView>(second), 0);
  screen_.Iterate(true);
  VnProcessSignals();
  EXPECT_EQ(second->Device, data_);
  EXPECT_EQ(Digits(&second->ScoreDisplay), "00321");
  EXPECT_EQ(Digits(&second->LevelDisplay), "07");
  EXPECT_EQ(Bricks(&second->Row1), "77777777") << "level 7: pattern 6 in the first row";
}

// Five virtual minutes of the automatic player: no panic, no console
// output, a sound heap at every step, levels cleared with the speed factor
// following them, a frame for every animation step.
TEST_F(BrickGamePlay, AutomaticPlayerForFiveMinutes) {
  SeedRandom();
  int32_t levels = 0;
  bool panicked = vntest::Panics([&] {
    for (int second = 0; second < 300; second++) {
      const int32_t level = data_->Level;
      screen_.Run(1000);
      levels += data_->Level - level;
      const VnRect ball = BallBounds();
      ASSERT_LT(ball.Y1, 272 + 24) << "second " << second;
      ASSERT_GE(Standing(), 0);
    }
  });
  EXPECT_FALSE(panicked);
  EXPECT_GE(data_->Level, 2) << "levels cleared and laid out anew";
  EXPECT_GT(data_->Score, 0);
  EXPECT_NEAR(game_->SpeedFactor, 0.15f + 0.005f * float(levels), 1e-4f);
  EXPECT_GE(screen_.Frames(), 300000 / 15);
}

}  // namespace
