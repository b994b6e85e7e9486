// A brick game on a 480 x 272 root in virtual time: the game created as the
// application's screen creates it (bounds (0,0)-(480,272) set after
// construction), added to the root and started by the first signal step.
// Helpers place the ball, read the rows and the displays, and drive the
// game's collision check the way an animation step does.
#ifndef VNTEST_CORE_BRICKGAME_SCREEN_H
#define VNTEST_CORE_BRICKGAME_SCREEN_H

#include <gtest/gtest.h>

#include <string>

#include "BrickGame.h"
#include "support/core/screen_test.h"
#include "support/vntest.h"

namespace vntest {

class BrickGameScreen : public ScreenTest {
 protected:
  void SetUpScreen() override {
    game_ = Place(VnNew<BrickGameBrickGame>(), VnRect{0, 0, 480, 272});
    screen_.Iterate(true);
    data_ = game_->Device;
  }
  void TearDownScreen() override {
    game_ = nullptr;
    data_ = nullptr;
  }

  BrickGameBrickRow* Row(int aNumber) {
    BrickGameBrickRow* rows[] = {&game_->Row1, &game_->Row2, &game_->Row3, &game_->Row4,
                                 &game_->Row5};
    return rows[aNumber - 1];
  }
  static ViewsImage* Brick(BrickGameBrickRow* aRow, int aIndex) {
    ViewsImage* bricks[] = {&aRow->Brick1, &aRow->Brick2, &aRow->Brick3, &aRow->Brick4,
                            &aRow->Brick5, &aRow->Brick6, &aRow->Brick7, &aRow->Brick8};
    return bricks[aIndex];
  }
  // The row as eight characters: the frame of each visible brick, '.' for
  // an invisible one.
  static std::string Bricks(BrickGameBrickRow* aRow) {
    std::string text;
    for (int i = 0; i < 8; i++) {
      ViewsImage* brick = Brick(aRow, i);
      text += ViewsImage_OnGetVisible(brick) ? char('0' + brick->FrameNumber) : '.';
    }
    return text;
  }
  // Every row empty (the level then counts as cleared at the next check).
  void ClearRows() {
    for (int n = 1; n <= 5; n++) BrickGameBrickRow_PrepareBricks(Row(n), 0);
  }
  // The digits shown, most significant first: '0'..'9', '-' for the mark of
  // a negative value; with their left edges when aPositions.
  static std::string Digits(BrickGameLcdDisplay* aDisplay, bool aPositions = false) {
    ViewsImage* digits[] = {&aDisplay->Digit5, &aDisplay->Digit4, &aDisplay->Digit3,
                            &aDisplay->Digit2, &aDisplay->Digit1, &aDisplay->Digit0};
    std::string text;
    for (ViewsImage* digit : digits) {
      if (!ViewsImage_OnGetVisible(digit)) continue;
      text += digit->FrameNumber == 10 ? '-' : char('0' + digit->FrameNumber);
      if (aPositions) text += "@" + std::to_string(VnBase<CoreRectView>(digit)->Bounds.X1) + " ";
    }
    return text;
  }
  // The ball's image and state at aArea with the speed (aSpeedX, aSpeedY).
  void PlaceBall(VnRect aArea, float aSpeedX, float aSpeedY) {
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(&game_->BallImage), aArea);
    game_->Ball.Position = aArea;
    game_->Ball.SpeedX = aSpeedX;
    game_->Ball.SpeedY = aSpeedY;
    game_->CarryX = 0.0f;  // a ball placed anew carries no fraction of a pixel
    game_->CarryY = 0.0f;
  }
  VnRect PaddleBounds() { return VnBase<CoreRectView>(&game_->PaddleImage)->Bounds; }
  VnRect BallBounds() { return VnBase<CoreRectView>(&game_->BallImage)->Bounds; }
  // The automatic player stopped; while time stands still (signals run by
  // VnProcessSignals alone) the state changes only by what a test does.
  void Freeze() { CoreTimer_OnSetEnabled(&game_->AutoPlayTimer, 0); }

  BrickGameBrickGame* game_ = nullptr;
  BrickGameDataClass* data_ = nullptr;
};

}  // namespace vntest

#endif
