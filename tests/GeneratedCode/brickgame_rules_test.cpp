// The rules of the brick game on a root in virtual time, with time standing
// still unless a test runs it: the brick patterns and levels, what a hit
// does to each brick kind, reflections off bricks, walls and the paddle
// (the exact-edge fall-through included), two rows hit in one step, the
// lost ball, the next level and the speed factor, the number display, the
// controls, movement scaled by the time between steps, and a game that an
// embedding screen enables, disables, hides or refocuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BrickGame.h"
#include "support/core/brickgame_screen.h"
#include "support/vnclass_census.h"
#include "support/vncore_viewtest.h"

namespace {

using vntest::BrickGameScreen;

using vncoretest::R;
std::string Rect(VnRect r) {
  return "(" + std::to_string(r.X1) + "," + std::to_string(r.Y1) + "," + std::to_string(r.X2) +
         "," + std::to_string(r.Y2) + ")";
}

// The brick patterns as the game documents them, bricks 1 to 8.
const char* const kPatterns[14] = {"........", "00000000", "11111111", "22222222", "33333333",
                                   "44444444", "77777777", "80800808", "09000090", "90099009",
                                   "21212121", "48488484", "12121212", "99977999"};

// Breakable bricks of a pattern: every visible one but the steel kind 9.
int32_t Breakable(const std::string& aBricks) {
  int32_t n = 0;
  for (char c : aBricks) n += (c != '.' && c != '9');
  return n;
}

class BrickGameRules : public BrickGameScreen {
 protected:
  void SetUp() override {
    BrickGameScreen::SetUp();
    Freeze();
  }
  // One key event of aCode sent to the game.
  void Key(int32_t aCode, bool aDown) {
    CoreKeyEvent* event = VnNew<CoreKeyEvent>();
    event->Code = aCode;
    event->Down = aDown;
    CoreGroup__DispatchEvent(VnBase<CoreGroup>(game_), VnBase<CoreEvent>(event));
    VnProcessSignals();
  }
};

TEST_F(BrickGameRules, Census) {
  vntest::ClassCensus({VN_CENSUS(BrickGameDataClass), VN_CENSUS(BrickGameBallPosition),
                       VN_CENSUS(BrickGameBrickRow), VN_CENSUS(BrickGameLcdDisplay),
                       VN_CENSUS(BrickGameBrickGame)});
}

// The first showing starts level 1: the ball on the paddle's centre with
// the speed (0.2, -1.0) and in play, the paddle aiming at its own centre,
// the animation and the automatic player running, the displays at 0, 1, 0.
TEST_F(BrickGameRules, FirstShowingStartsLevelOne) {
  EXPECT_EQ(Rect(PaddleBounds()), Rect(R(200, 230, 290, 254)));
  EXPECT_EQ(Rect(BallBounds()), Rect(R(233, 206, 257, 230)));
  EXPECT_EQ(Rect(game_->Ball.Position), Rect(BallBounds()));
  EXPECT_FLOAT_EQ(game_->Ball.SpeedX, 0.2f);
  EXPECT_FLOAT_EQ(game_->Ball.SpeedY, -1.0f);
  EXPECT_FLOAT_EQ(game_->SpeedFactor, 0.15f);
  EXPECT_TRUE(game_->InPlay);
  EXPECT_EQ(game_->PaddlePos, 245);
  EXPECT_TRUE(game_->AnimationTimer.Enabled);
  EXPECT_EQ(game_->AnimationTimer.Period, 15);
  EXPECT_EQ(game_->LastTime, game_->AnimationTimer.Time);
  EXPECT_EQ(game_->Device, VnAutoObject<BrickGameDataClass>(&BrickGameData));
  const char* rows[] = {kPatterns[1], kPatterns[0], kPatterns[2], kPatterns[0], kPatterns[1]};
  for (int n = 1; n <= 5; n++) EXPECT_EQ(Bricks(Row(n)), rows[n - 1]) << "row " << n;
  EXPECT_EQ(Digits(&game_->ScoreDisplay), "00000");
  EXPECT_EQ(Digits(&game_->LevelDisplay), "01");
  EXPECT_EQ(Digits(&game_->LostDisplay), "00");
  EXPECT_EQ(vntest::Utf8(game_->ScoreLabel.String), "Score:");
  EXPECT_EQ(vntest::Utf8(game_->LevelLabel.String), "Level:");
  EXPECT_EQ(vntest::Utf8(game_->LostLabel.String), "Lost:");
}

// Every pattern: pattern 0 hides the bricks and keeps their frames; a
// pattern outside 0..13 shows them with their frames and counts none.
TEST_F(BrickGameRules, BrickPatterns) {
  BrickGameBrickRow* row = Row(1);
  for (int32_t pattern = 1; pattern <= 13; pattern++) {
    BrickGameBrickRow_PrepareBricks(row, pattern);
    EXPECT_EQ(Bricks(row), kPatterns[pattern]) << "pattern " << pattern;
    EXPECT_EQ(row->NoOfBricks, Breakable(kPatterns[pattern])) << "pattern " << pattern;
  }
  BrickGameBrickRow_PrepareBricks(row, 7);
  BrickGameBrickRow_PrepareBricks(row, 0);
  EXPECT_EQ(Bricks(row), "........");
  EXPECT_EQ(row->NoOfBricks, 0);
  for (int32_t pattern : {14, -1, 1000}) {
    BrickGameBrickRow_PrepareBricks(row, 0);
    BrickGameBrickRow_PrepareBricks(row, pattern);
    EXPECT_EQ(Bricks(row), kPatterns[7]) << "pattern " << pattern << ": frames of pattern 7 kept";
    EXPECT_EQ(row->NoOfBricks, 0) << "pattern " << pattern;
  }
}

// The rows of each level: Level mod 10, the remainders 0 and below sharing
// one set (levels 10, 20, 0, -7), level 11 again as level 1.
TEST_F(BrickGameRules, LevelPatterns) {
  struct Case {
    int32_t Level;
    int Rows[5];
  };
  const Case cases[] = {{1, {1, 0, 2, 0, 1}},    {2, {1, 2, 3, 4, 5}},    {3, {7, 0, 6, 2, 0}},
                        {4, {7, 0, 6, 2, 8}},    {5, {1, 0, 9, 0, 9}},    {6, {7, 8, 4, 0, 9}},
                        {7, {6, 6, 0, 8, 9}},    {8, {11, 7, 11, 0, 9}},  {9, {10, 12, 10, 12, 13}},
                        {10, {7, 9, 11, 1, 13}}, {20, {7, 9, 11, 1, 13}}, {0, {7, 9, 11, 1, 13}},
                        {-7, {7, 9, 11, 1, 13}}, {11, {1, 0, 2, 0, 1}}};
  for (const Case& c : cases) {
    data_->Level = c.Level;
    BrickGameBrickGame_PrepareLevel(game_, nullptr);
    for (int n = 1; n <= 5; n++) {
      EXPECT_EQ(Bricks(Row(n)), kPatterns[c.Rows[n - 1]]) << "level " << c.Level << " row " << n;
      EXPECT_EQ(Row(n)->NoOfBricks, Breakable(kPatterns[c.Rows[n - 1]]));
    }
  }
}

// Hits on the first brick of a row of one kind until it breaks (at most
// five): the frames it passes through, the score it gives, and the count
// of standing bricks, which drops only when a breakable brick breaks.
TEST_F(BrickGameRules, HitsPerBrickKind) {
  struct Case {
    int32_t Kind;
    const char* Frames;  // the frame before each hit, then '.' once broken
    int32_t Score;
  };
  const Case cases[] = {{0, "0.", 1}, {1, "1.", 2},  {2, "2.", 3},   {3, "3.", 4}, {4, "4.", 5},
                        {5, "5.", 6}, {6, "65.", 6}, {7, "765.", 6}, {8, "8.", 9}, {9, "99999", 0}};
  BrickGameBrickRow* row = Row(1);
  for (const Case& c : cases) {
    BrickGameBrickRow_PrepareBricks(row, 1);
    ViewsImage* brick = Brick(row, 0);
    ViewsImage_OnSetFrameNumber(brick, c.Kind);
    BrickGameDataClass_OnSetScore(data_, 0);
    std::string frames;
    int32_t standing = 8;
    for (int hit = 0; hit < 5 && ViewsImage_OnGetVisible(brick); hit++) {
      frames += char('0' + brick->FrameNumber);
      // From below, moving up, over the middle of brick 1 (0,40)-(60,64).
      PlaceBall(R(18, 58, 42, 82), 0.2f, -1.0f);
      standing = BrickGameBrickRow_CheckCollision(row, &game_->Ball);
      EXPECT_FLOAT_EQ(game_->Ball.SpeedY, 1.0f) << "kind " << c.Kind << ": reflected at each hit";
    }
    if (!ViewsImage_OnGetVisible(brick)) frames += '.';
    EXPECT_EQ(frames, c.Frames) << "kind " << c.Kind;
    EXPECT_EQ(data_->Score, c.Score) << "kind " << c.Kind;
    EXPECT_EQ(standing, c.Kind == 9 ? 8 : 7) << "kind " << c.Kind;
    EXPECT_EQ(Bricks(row).substr(1), "0000000") << "kind " << c.Kind << ": one brick per hit";
  }
}

// The reflection off brick 2 of row 1, (60,40)-(120,64) (brick 1 hidden):
// off a side where the overlap is narrower than high, off the top or
// bottom otherwise, and only toward the brick; the brick breaks either way.
TEST_F(BrickGameRules, ReflectionOffABrick) {
  struct Case {
    const char* Name;
    VnRect Ball;
    float SpeedX, SpeedY;
    float AfterX, AfterY;
    bool Hit;
  };
  const Case cases[] = {
      {"from below, moving up", R(70, 60, 94, 84), 0.3f, -1.0f, 0.3f, 1.0f, true},
      {"from above, moving down", R(70, 20, 94, 44), 0.3f, 1.0f, 0.3f, -1.0f, true},
      {"from below, moving down", R(70, 60, 94, 84), 0.3f, 1.0f, 0.3f, 1.0f, true},
      {"left side, moving right", R(38, 42, 62, 66), 0.3f, -1.0f, -0.3f, -1.0f, true},
      {"right side, moving left", R(118, 42, 142, 66), -0.3f, -1.0f, 0.3f, -1.0f, true},
      {"left side, moving left", R(38, 42, 62, 66), -0.3f, -1.0f, -0.3f, -1.0f, true},
      {"touching the bottom edge", R(70, 64, 94, 88), 0.3f, -1.0f, 0.3f, -1.0f, false},
      {"in the row over the hidden brick", R(10, 42, 34, 66), 0.3f, -1.0f, 0.3f, -1.0f, false},
      {"below the row", R(70, 100, 94, 124), 0.3f, -1.0f, 0.3f, -1.0f, false},
  };
  BrickGameBrickRow* row = Row(1);
  for (const Case& c : cases) {
    BrickGameBrickRow_PrepareBricks(row, 1);
    ViewsImage_OnSetVisible(Brick(row, 0), 0);
    BrickGameDataClass_OnSetScore(data_, 0);
    PlaceBall(c.Ball, c.SpeedX, c.SpeedY);
    BrickGameBrickRow_CheckCollision(row, &game_->Ball);
    EXPECT_FLOAT_EQ(game_->Ball.SpeedX, c.AfterX) << c.Name;
    EXPECT_FLOAT_EQ(game_->Ball.SpeedY, c.AfterY) << c.Name;
    EXPECT_EQ(Bricks(row), c.Hit ? "..000000" : ".0000000") << c.Name;
    EXPECT_EQ(data_->Score, c.Hit ? 1 : 0) << c.Name;
  }
}

// A ball across the border of rows 1 and 2 (level 2) is reflected by both
// rows in the same step: the two reversals cancel, both bricks break.
TEST_F(BrickGameRules, TwoRowsInOneStepCancelTheFlip) {
  data_->Level = 2;
  BrickGameBrickGame_PrepareLevel(game_, nullptr);
  PlaceBall(R(70, 52, 94, 76), 0.3f, -1.0f);
  BrickGameBrickGame_CheckCollision(game_, &game_->Ball);
  EXPECT_FLOAT_EQ(game_->Ball.SpeedY, -1.0f);
  EXPECT_FLOAT_EQ(game_->Ball.SpeedX, 0.3f);
  EXPECT_EQ(Bricks(Row(1)), "0.000000");
  EXPECT_EQ(Bricks(Row(2)), "1.111111");
  EXPECT_EQ(data_->Score, 1 + 2);
}

// The paddle (200,230)-(290,254) against balls of 24 x 24: strictly
// between its edges, over either rounded end (within the ball's width of
// the corner and in the paddle's upper half), exactly at an edge (falls
// through), moving up, or outside the paddle's height.
TEST_F(BrickGameRules, PaddleBounce) {
  struct Case {
    const char* Name;
    int32_t X1, Y2;
    float SpeedY;
    bool Bounce;
  };
  const Case cases[] = {
      {"between the edges", 210, 235, 1.0f, true},
      {"left edge exactly at the paddle's left edge", 200, 235, 1.0f, false},
      {"right edge exactly at the paddle's right edge", 266, 235, 1.0f, false},
      {"over the left end, shallow", 190, 235, 1.0f, true},
      {"over the left end, d 23 e 5", 199, 235, 1.0f, true},
      {"over the left end, d 23 e 11: beyond the ball's width", 199, 241, 1.0f, false},
      {"over the left end, in the lower half (e 12)", 190, 242, 1.0f, false},
      {"over the right end, shallow", 280, 235, 1.0f, true},
      {"over the right end, in the lower half", 280, 243, 1.0f, false},
      {"between the edges, moving up", 210, 235, -1.0f, false},
      {"bottom on the paddle's top", 210, 230, 1.0f, false},
      {"bottom on the paddle's bottom", 210, 254, 1.0f, false},
      {"beside the paddle", 100, 240, 1.0f, false},
  };
  for (const Case& c : cases) {
    PlaceBall(R(c.X1, c.Y2 - 24, c.X1 + 24, c.Y2), 0.1f, c.SpeedY);
    BrickGameBrickGame_CheckCollision(game_, &game_->Ball);
    const float expectedX = c.Bounce ? 0.1f + float(c.X1 + 12 - 245) / 90.0f : 0.1f;
    EXPECT_FLOAT_EQ(game_->Ball.SpeedY, c.Bounce ? -c.SpeedY : c.SpeedY) << c.Name;
    EXPECT_FLOAT_EQ(game_->Ball.SpeedX, expectedX) << c.Name;
    EXPECT_TRUE(game_->InPlay) << c.Name;
  }
}

// The walls: left and right only toward them (at or beyond the edge), the
// top likewise; there is no bottom wall.
TEST_F(BrickGameRules, Walls) {
  struct Case {
    const char* Name;
    VnRect Ball;
    float SpeedX, SpeedY;
    float AfterX, AfterY;
  };
  const Case cases[] = {
      {"left wall", R(0, 170, 24, 194), -0.5f, 1.0f, 0.5f, 1.0f},
      {"beyond the left wall", R(-3, 170, 21, 194), -0.5f, 1.0f, 0.5f, 1.0f},
      {"left wall, moving away", R(0, 170, 24, 194), 0.5f, 1.0f, 0.5f, 1.0f},
      {"one pixel from the left wall", R(1, 170, 25, 194), -0.5f, 1.0f, -0.5f, 1.0f},
      {"right wall", R(456, 170, 480, 194), 0.5f, 1.0f, -0.5f, 1.0f},
      {"beyond the right wall", R(461, 170, 485, 194), 0.5f, 1.0f, -0.5f, 1.0f},
      {"right wall, moving away", R(456, 170, 480, 194), -0.5f, 1.0f, -0.5f, 1.0f},
      {"top", R(300, 0, 324, 24), 0.5f, -1.0f, 0.5f, 1.0f},
      {"top, moving away", R(300, 0, 324, 24), 0.5f, 1.0f, 0.5f, 1.0f},
      {"top-left corner", R(-2, -2, 22, 22), -0.5f, -1.0f, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    PlaceBall(c.Ball, c.SpeedX, c.SpeedY);
    BrickGameBrickGame_CheckCollision(game_, &game_->Ball);
    EXPECT_FLOAT_EQ(game_->Ball.SpeedX, c.AfterX) << c.Name;
    EXPECT_FLOAT_EQ(game_->Ball.SpeedY, c.AfterY) << c.Name;
  }
}

// A ball whose top reaches the bottom edge (272) is lost: it rests, Lost
// counts it and the score drops by 100, never below 0. One pixel above it
// is still in play. The two-digit display shows the last two digits.
TEST_F(BrickGameRules, LostBall) {
  struct Case {
    int32_t Score;
    int32_t After;
  };
  const Case cases[] = {{50, 0}, {100, 0}, {250, 150}, {0, 0}};
  int32_t lost = 0;
  for (const Case& c : cases) {
    BrickGameDataClass_OnSetScore(data_, c.Score);
    game_->InPlay = 1;
    PlaceBall(R(100, 271, 124, 295), 0.2f, 1.0f);
    BrickGameBrickGame_CheckCollision(game_, &game_->Ball);
    EXPECT_TRUE(game_->InPlay) << "top at 271";
    PlaceBall(R(100, 272, 124, 296), 0.2f, 1.0f);
    BrickGameBrickGame_CheckCollision(game_, &game_->Ball);
    EXPECT_FALSE(game_->InPlay);
    EXPECT_EQ(data_->Lost, ++lost);
    EXPECT_EQ(data_->Score, c.After) << "from " << c.Score;
  }
  VnProcessSignals();
  EXPECT_EQ(Digits(&game_->LostDisplay), "04");
  EXPECT_EQ(Digits(&game_->ScoreDisplay), "00000");
  BrickGameDataClass_OnSetLost(data_, 105);
  VnProcessSignals();
  EXPECT_EQ(Digits(&game_->LostDisplay), "05");
}

// The score never goes below 0; observers learn of changes only.
TEST_F(BrickGameRules, ScoreSetterClampsAndNotifiesOnChange) {
  BrickGameDataClass_OnSetScore(data_, 1234);
  VnProcessSignals();
  EXPECT_EQ(Digits(&game_->ScoreDisplay), "01234");
  BrickGameDataClass_OnSetScore(data_, -5);
  EXPECT_EQ(data_->Score, 0);
  VnProcessSignals();
  EXPECT_EQ(Digits(&game_->ScoreDisplay), "00000");
  BrickGameDataClass_OnSetScore(data_, -1);
  EXPECT_EQ(VnProcessSignals(), 0) << "no change, nothing posted";
}

// Clearing the last breakable brick: 50 points, the next level laid out in
// the signal step, and 0.005 more speed up to level 24 (0.265), no more
// after it. Steel bricks left standing do not hold the level.
TEST_F(BrickGameRules, NextLevelAndSpeedFactor) {
  // The last breakable brick hit while steel bricks stand.
  ClearRows();
  BrickGameBrickRow_PrepareBricks(Row(3), 8);
  for (int i = 2; i < 6; i++) ViewsImage_OnSetVisible(Brick(Row(3), i), 0);
  ViewsImage_OnSetVisible(Brick(Row(3), 7), 0);
  Row(3)->NoOfBricks = 1;
  ASSERT_EQ(Bricks(Row(3)), "09....9.");
  PlaceBall(R(18, 82, 42, 106), 0.2f, -1.0f);
  BrickGameBrickGame_CheckCollision(game_, &game_->Ball);
  EXPECT_EQ(data_->Level, 2);
  EXPECT_EQ(data_->Score, 1 + 50);
  EXPECT_NEAR(game_->SpeedFactor, 0.155f, 1e-6f);
  VnProcessSignals();
  EXPECT_EQ(Bricks(Row(3)), kPatterns[3]) << "level 2 laid out";

  for (int32_t level = 2; level < 30; level++) {
    ClearRows();
    const int32_t score = data_->Score;
    PlaceBall(R(100, 170, 124, 194), 0.2f, -1.0f);
    BrickGameBrickGame_CheckCollision(game_, &game_->Ball);
    EXPECT_EQ(data_->Level, level + 1);
    EXPECT_EQ(data_->Score, score + 50);
    const int32_t steps = (level + 1 <= 24 ? level + 1 : 24) - 1;
    EXPECT_NEAR(game_->SpeedFactor, 0.15f + 0.005f * float(steps), 1e-5f) << "level " << level + 1;
    VnProcessSignals();
    EXPECT_GT(Row(1)->NoOfBricks + Row(2)->NoOfBricks + Row(3)->NoOfBricks + Row(4)->NoOfBricks +
                  Row(5)->NoOfBricks,
              0)
        << "level " << level + 1 << " laid out";
  }
  EXPECT_NEAR(game_->SpeedFactor, 0.265f, 1e-5f);
  EXPECT_EQ(Digits(&game_->LevelDisplay), "30");
}

// The display of an int32 property: leading zeros, the last digits of a
// longer value, the mark of a negative value in every shown digit, the
// digits laid out from the left 15 pixels apart; a null outlet shows what
// it showed.
TEST_F(BrickGameRules, NumberDisplay) {
  BrickGameLcdDisplay* display = VnNew<BrickGameLcdDisplay>();
  CoreGroup__Add(VnBase<CoreGroup>(screen_.Root()), VnBase<CoreView>(display), 0);
  BrickGameDataClass* source = VnNew<BrickGameDataClass>();
  BrickGameLcdDisplay_OnSetOutlet(
      display, VN_REF(source, BrickGameDataClass_OnGetLevel, BrickGameDataClass_OnSetLevel));
  struct Case {
    int32_t Value, Digits;
    const char* Shown;
  };
  const Case cases[] = {{123, 5, "00123"},     {123456, 5, "23456"}, {123456, 6, "123456"},
                        {99999, 5, "99999"},   {7, 2, "07"},         {105, 2, "05"},
                        {0, 1, "0"},           {9, 1, "9"},          {-42, 3, "---"},
                        {-1, 6, "------"},     {INT32_MIN, 2, "--"}, {INT32_MAX, 6, "483647"},
                        {1000000, 6, "000000"}};
  for (const Case& c : cases) {
    BrickGameLcdDisplay_OnSetNoOfDigits(display, c.Digits);
    BrickGameDataClass_OnSetLevel(source, c.Value);
    VnProcessSignals();
    EXPECT_EQ(Digits(display), c.Shown) << c.Value << " on " << c.Digits;
  }
  BrickGameLcdDisplay_OnSetNoOfDigits(display, 6);
  VnProcessSignals();
  EXPECT_EQ(Digits(display, true), "0@0 0@15 0@30 0@45 0@60 0@75 ");
  BrickGameLcdDisplay_OnSetNoOfDigits(display, 2);
  VnProcessSignals();
  EXPECT_EQ(Digits(display, true), "0@0 0@15 ");
  BrickGameLcdDisplay_OnSetOutlet(display, VnRefOf<int32_t>{});
  BrickGameDataClass_OnSetLevel(source, 42);
  VnProcessSignals();
  EXPECT_EQ(Digits(display), "00");
  EXPECT_EQ(display->Value, 1000000);
  const VnColor tint = {10, 20, 30, 255};
  BrickGameLcdDisplay_OnSetTextColor(display, tint);
  EXPECT_FALSE(VnCompColor(display->Digit5.Color, tint));
  EXPECT_FALSE(VnCompColor(game_->ScoreDisplay.Digit0.Color, VnColor{0xCC, 0xCC, 0xCC, 0xFF}));
}

// The left and right keys stop the automatic player and step PaddlePos at
// once by 7, kept within 0..480, then every 15 ms until the release; the
// start key launches a resting ball.
TEST_F(BrickGameRules, Keys) {
  struct Case {
    int32_t Code, From, After;
  };
  const Case cases[] = {{BrickGameKeyLeft, 245, 238},  {BrickGameKeyLeft, 3, 0},
                        {BrickGameKeyLeft, 0, 0},      {BrickGameKeyRight, 245, 252},
                        {BrickGameKeyRight, 478, 480}, {BrickGameKeyRight, 480, 480}};
  CoreTimer_OnSetEnabled(&game_->AutoPlayTimer, 1);
  for (const Case& c : cases) {
    game_->PaddlePos = c.From;
    Key(c.Code, true);
    EXPECT_EQ(game_->PaddlePos, c.After) << c.Code << " from " << c.From;
    EXPECT_FALSE(game_->AutoPlayTimer.Enabled);
    EXPECT_TRUE(game_->KeyTimer.Enabled);
    Key(c.Code, false);
    EXPECT_FALSE(game_->KeyTimer.Enabled);
  }
  game_->PaddlePos = 245;
  Key(BrickGameKeyRight, true);
  const int32_t pressed = game_->PaddlePos;
  screen_.Run(150);
  Key(BrickGameKeyRight, false);
  EXPECT_EQ(game_->PaddlePos - pressed, 10 * 7) << "a step every 15 ms";
  const int32_t released = game_->PaddlePos;
  screen_.Run(100);
  EXPECT_EQ(game_->PaddlePos, released);

  game_->InPlay = 0;
  game_->Ball.SpeedX = 3.0f;
  game_->Ball.SpeedY = 1.0f;
  Key(BrickGameKeyStart, true);
  EXPECT_TRUE(game_->InPlay);
  EXPECT_FLOAT_EQ(game_->Ball.SpeedX, 1.0f);
  game_->Ball.SpeedX = 3.0f;
  Key(BrickGameKeyStart, false);
  Key(BrickGameKeyStart, true);
  EXPECT_FLOAT_EQ(game_->Ball.SpeedX, 3.0f) << "a flying ball keeps its speed";
}

// Launching limits the horizontal speed to the vertical one's magnitude;
// the automatic player aims at the ball and shakes the speed by at most
// 0.01, but never launches.
TEST_F(BrickGameRules, LaunchAndAutomaticPlayer) {
  struct Case {
    float SpeedX, SpeedY, Limited;
  };
  const Case cases[] = {
      {3.0f, 1.0f, 1.0f}, {-3.0f, -0.5f, -0.5f}, {0.25f, -1.0f, 0.25f}, {-0.7f, 0.7f, -0.7f}};
  for (const Case& c : cases) {
    game_->InPlay = 0;
    game_->Ball.SpeedX = c.SpeedX;
    game_->Ball.SpeedY = c.SpeedY;
    BrickGameBrickGame_onStartBall(game_, nullptr);
    EXPECT_TRUE(game_->InPlay);
    EXPECT_FLOAT_EQ(game_->Ball.SpeedX, c.Limited);

    game_->InPlay = 0;
    PlaceBall(R(288, 100, 312, 124), c.SpeedX, c.SpeedY);
    BrickGameBrickGame_AutoDemoSlot(game_, nullptr);
    EXPECT_EQ(game_->PaddlePos, 300);
    EXPECT_NEAR(game_->Ball.SpeedX, c.Limited, 0.01f);
    EXPECT_FALSE(game_->InPlay);
  }
}

// Movement follows the time stamps of the animation timer, not the number
// of steps: 450 ms in steps of 15 ms or of 45 ms move the ball equally far
// (speed 0.8 x 0.25 px/ms), also across the wrap-around of the tick.
TEST_F(BrickGameRules, TravelScalesWithTimeBetweenSteps) {
  for (int32_t period : {15, 45}) {
    PlaceBall(R(100, 170, 124, 194), 0.8f, 0.0f);
    game_->SpeedFactor = 0.25f;
    game_->PaddlePos = 245;
    CoreTimer_OnSetPeriod(&game_->AnimationTimer, period);
    game_->LastTime = vntest::Ticks();
    screen_.Run(450);
    EXPECT_EQ(Rect(BallBounds()), Rect(R(190, 170, 214, 194))) << period << " ms";
  }
  struct Case {
    uint32_t Last, Now;
  };
  const Case cases[] = {{1000, 1045}, {0xFFFFFFF0u, 29}};
  for (const Case& c : cases) {
    PlaceBall(R(100, 170, 124, 194), 0.8f, -0.4f);
    game_->LastTime = c.Last;
    game_->AnimationTimer.Time = c.Now;
    BrickGameBrickGame_Animate(game_, VnObj(&game_->AnimationTimer));
    EXPECT_EQ(Rect(BallBounds()), Rect(R(109, 166, 133, 190))) << c.Last << " to " << c.Now;
    EXPECT_EQ(game_->LastTime, c.Now);
  }
}

// Speeds whose movement in one step is a fraction of a pixel: the fraction
// is kept for the next step, so 450 ms travel the speed times the time
// (within a pixel) in steps of 15 ms and of 45 ms alike. At the start speed
// (0.2, 1.0) x 0.15 a 15 ms step is 0.45 pixels sideways and 2.25 down;
// rounded each step alone, the ball went straight down. The ball flies
// clear of bricks, walls and paddle.
TEST_F(BrickGameRules, FractionsOfAPixelAddUpOverSteps) {
  struct Case {
    float SpeedX, SpeedY, Factor;
  };
  const Case cases[] = {{0.2f, 1.0f, 0.15f}, {-0.2f, 1.0f, 0.15f}, {0.05f, 0.1f, 0.265f}};
  for (const Case& c : cases) {
    for (int32_t period : {15, 45}) {
      SCOPED_TRACE(std::to_string(c.SpeedX) + ", " + std::to_string(c.SpeedY) + " x " +
                   std::to_string(c.Factor) + " in steps of " + std::to_string(period) + " ms");
      PlaceBall(R(350, 170, 374, 194), c.SpeedX, c.SpeedY);
      game_->SpeedFactor = c.Factor;
      game_->PaddlePos = 245;
      CoreTimer_OnSetPeriod(&game_->AnimationTimer, period);
      game_->LastTime = vntest::Ticks();
      const uint32_t start = vntest::Ticks();
      screen_.Run(450);
      const float time = static_cast<float>(game_->LastTime - start);
      ASSERT_EQ(time, 450.0f) << "the last step at the end of the run";
      EXPECT_NEAR(BallBounds().X1 - 350, c.SpeedX * c.Factor * time, 1.0f);
      EXPECT_NEAR(BallBounds().Y1 - 170, c.SpeedY * c.Factor * time, 1.0f);
    }
  }
}

// Each animation step moves the paddle halfway toward PaddlePos, the half
// truncated toward zero in both directions; a resting ball rides on it,
// placed before the paddle's move.
TEST_F(BrickGameRules, PaddleFollowsItsTarget) {
  struct Case {
    int32_t Target;
    int32_t Centres[9];
  };
  const Case cases[] = {{100, {173, 137, 119, 110, 105, 103, 102, 101, 101}},
                        {400, {322, 361, 380, 390, 395, 397, 398, 399, 399}}};
  game_->InPlay = 0;
  for (const Case& c : cases) {
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(&game_->PaddleImage), R(200, 230, 290, 254));
    game_->PaddlePos = c.Target;
    int32_t before = 245;
    for (int32_t centre : c.Centres) {
      game_->AnimationTimer.Time = game_->LastTime + 15;
      BrickGameBrickGame_Animate(game_, nullptr);
      EXPECT_EQ(Rect(PaddleBounds()), Rect(R(centre - 45, 230, centre + 45, 254))) << c.Target;
      // Placed before the paddle moves: on the paddle as the step found it.
      EXPECT_EQ(Rect(BallBounds()), Rect(R(before - 12, 206, before + 12, 230))) << c.Target;
      before = centre;
    }
  }
}

// A running game inside a screen group, as the application embeds it: the
// screen disabled and enabled again (the game loses and regains Active),
// hidden and shown, the game's own Enabled and Visible switched, the focus
// moved away and back, the automatic player off and on. Each updates the
// game's view state; none lays out the level or the ball anew: bricks,
// ball, paddle, speeds and score stay as they were.
TEST_F(BrickGameRules, ShellStateChangesKeepTheGame) {
  CoreGroup* root = VnBase<CoreGroup>(screen_.Root());
  CoreGroup* game = VnBase<CoreGroup>(game_);
  CoreGroup* shell = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(shell), R(0, 0, 480, 272));
  CoreGroup__Remove(root, VnBase<CoreView>(game_));
  CoreGroup__Add(root, VnBase<CoreView>(shell), 0);
  CoreGroup__Add(shell, VnBase<CoreView>(game_), 0);
  CoreTimer_OnSetEnabled(&game_->AutoPlayTimer, 1);
  screen_.Run(8000);
  ASSERT_GT(data_->Score, 0) << "the automatic player broke bricks";
  ASSERT_TRUE(game_->InPlay);
  Freeze();
  auto state = [&] {
    std::string s;
    for (int n = 1; n <= 5; n++) s += Bricks(Row(n)) + " ";
    s += Rect(BallBounds()) + Rect(PaddleBounds()) + " " + std::to_string(game_->Ball.SpeedX) +
         " " + std::to_string(game_->Ball.SpeedY) + " " + std::to_string(data_->Score) + " " +
         std::to_string(game_->InPlay);
    return s;
  };
  const std::string before = state();
  struct Step {
    const char* Name;
    void (*Change)(CoreGroup* aRoot, CoreGroup* aShell, CoreGroup* aGame, bool aOn);
    bool GameStateChanges;  // hiding the screen leaves the game's own state
  };
  const Step steps[] = {
      {"screen enabled",
       [](CoreGroup*, CoreGroup* s, CoreGroup*, bool on) { CoreGroup_OnSetEnabled(s, on); }, true},
      {"screen visible",
       [](CoreGroup*, CoreGroup* s, CoreGroup*, bool on) { CoreGroup_OnSetVisible(s, on); }, false},
      {"game enabled",
       [](CoreGroup*, CoreGroup*, CoreGroup* g, bool on) { CoreGroup_OnSetEnabled(g, on); }, true},
      {"game visible",
       [](CoreGroup*, CoreGroup*, CoreGroup* g, bool on) { CoreGroup_OnSetVisible(g, on); }, true},
      {"focus",
       [](CoreGroup* r, CoreGroup* s, CoreGroup*, bool on) {
         CoreGroup__OnSetFocus(r, on ? VnBase<CoreView>(s) : nullptr);
       },
       true},
  };
  for (const Step& step : steps) {
    const VnSet stateBefore = VnBase<CoreView>(game)->ViewState;
    step.Change(root, shell, game, false);
    VnProcessSignals();
    if (step.GameStateChanges)
      EXPECT_NE(VnBase<CoreView>(game)->ViewState & ~CoreViewStateViewStatePending,
                stateBefore & ~CoreViewStateViewStatePending)
          << step.Name << ": the game's view state changed";
    step.Change(root, shell, game, true);
    VnProcessSignals();
    EXPECT_EQ(state(), before) << step.Name;
  }
  CoreTimer_OnSetEnabled(&game_->AutoPlayTimer, 1);
  CoreTimer_OnSetEnabled(&game_->AutoPlayTimer, 0);
  VnProcessSignals();
  EXPECT_EQ(state(), before) << "automatic player";
}

}  // namespace
