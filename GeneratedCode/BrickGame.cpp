/*
 * Unit BrickGame: the game's data, the brick rows, the number display and
 * the game itself.
 */
#include "BrickGame.h"

#include "BrickGameStrings.h"
#include "VnUnitHelpers.h"

using namespace VnUnit;

/* Grey of the displays and captions. */
static const VnColor CaptionGrey = {0xCC, 0xCC, 0xCC, 0xFF};
// Opaque white is the digits' initial colour; InitDisplayAndLabel later replaces it with
// CaptionGrey.
static const VnColor OpaqueWhite = {0xFF, 0xFF, 0xFF, 0xFF};
static const VnColor OpaqueBlack = {0x00, 0x00, 0x00, 0xFF};

/* Bounds of a view with its size kept and its left edge at aX. */
static void PlaceLeftEdge(CoreRectView* aView, int32_t aX) {
  // VnSetRectX keeps width and height, so only the horizontal position changes. Both the digit
  // layout and the paddle movement depend on this.
  CoreRectView__OnSetBounds(aView, VnSetRectX(aView->Bounds, aX));
}

/*------------------------------------------------------------------------------
 * The game's data
 *----------------------------------------------------------------------------*/

void BrickGameDataClass__Init(BrickGameDataClass* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // Level starts at 1, which PrepareLevel maps to pattern row 1 of LevelPatterns.
  _this->Level = 1;
}

void BrickGameDataClass__ReInit(BrickGameDataClass* _this) { VnReInitSuper(_this); }

void BrickGameDataClass__Done(BrickGameDataClass* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(BrickGameDataClass, "BrickGame::DataClass", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

void BrickGameDataClass_OnSetScore(BrickGameDataClass* _this, int32_t aValue) {
  // Score never goes below zero. Example: a lost ball at score 60 gives 60 - 100 = -40, which is
  // stored as 0.
  if (aValue < 0) aValue = 0;
  // An unchanged value returns early, so observers such as the score display are not signalled for
  // no change.
  if (aValue == _this->Score) return;
  _this->Score = aValue;
  // Observers attached to this getter/setter ref are notified. LcdDisplay_OnSetOutlet attaches
  // outletSlot to exactly such a ref.
  VnNotifyRefObservers(
      VN_REF(_this, BrickGameDataClass_OnGetScore, BrickGameDataClass_OnSetScore).Untyped(), 0);
}

int32_t BrickGameDataClass_OnGetScore(BrickGameDataClass* _this) { return _this->Score; }

void BrickGameDataClass_OnSetLost(BrickGameDataClass* _this, int32_t aValue) {
  // Unlike Score, Lost has no lower bound; only the equality check stops repeated notifications.
  if (aValue == _this->Lost) return;
  _this->Lost = aValue;
  VnNotifyRefObservers(
      VN_REF(_this, BrickGameDataClass_OnGetLost, BrickGameDataClass_OnSetLost).Untyped(), 0);
}

int32_t BrickGameDataClass_OnGetLost(BrickGameDataClass* _this) { return _this->Lost; }

void BrickGameDataClass_OnSetLevel(BrickGameDataClass* _this, int32_t aValue) {
  if (aValue == _this->Level) return;
  _this->Level = aValue;
  VnNotifyRefObservers(
      VN_REF(_this, BrickGameDataClass_OnGetLevel, BrickGameDataClass_OnSetLevel).Untyped(), 0);
}

int32_t BrickGameDataClass_OnGetLevel(BrickGameDataClass* _this) { return _this->Level; }

void BrickGameData__Init(XObject* aObject) { (void)aObject; }
void BrickGameData__ReInit(XObject* aObject) { (void)aObject; }

static const VnAutoObjectProcs BrickGameDataProcs = {BrickGameData__Init, BrickGameData__ReInit};

const VnAutoObjectDescriptor BrickGameData = {&BrickGameDataProcs, 1, nullptr};

// Every caller gets the one shared data object. BrickGame stores it in Device, and its displays
// observe it.
static BrickGameDataClass* Data() { return VnAutoObject<BrickGameDataClass>(&BrickGameData); }

/* The ball's state */

void BrickGameBallPosition__Init(BrickGameBallPosition* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void BrickGameBallPosition__ReInit(BrickGameBallPosition* _this) { VnReInitSuper(_this); }

void BrickGameBallPosition__Done(BrickGameBallPosition* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(BrickGameBallPosition, "BrickGame::BallPosition", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * A row of bricks
 *----------------------------------------------------------------------------*/

static const int32_t BricksPerRow = 8;

/* The bricks from left to right. */
using RowBrick = ViewsImage BrickGameBrickRow::*;
// These member pointers let one loop create, reinitialise, finalise, place and update all eight
// bricks in left-to-right order.
static const RowBrick RowBricks[BricksPerRow] = {
    &BrickGameBrickRow::Brick1, &BrickGameBrickRow::Brick2, &BrickGameBrickRow::Brick3,
    &BrickGameBrickRow::Brick4, &BrickGameBrickRow::Brick5, &BrickGameBrickRow::Brick6,
    &BrickGameBrickRow::Brick7, &BrickGameBrickRow::Brick8};

/* The patterns: the kind of each brick, left to right, and the number of
   breakable ones. */
struct BrickPattern {
  // Each value is a frame number of the bricks bitmap, one per brick.
  int8_t Frames[BricksPerRow];
  // This is the count of bricks that the row reports as still standing after PrepareBricks.
  // Example: pattern 8 lists eight bricks but counts 6, and pattern 13 counts 2.
  int32_t NoOfBricks;
};

static const BrickPattern BrickPatterns[] = {
    {{0, 0, 0, 0, 0, 0, 0, 0}, 0}, /* 0: no bricks (frames unchanged) */
    {{0, 0, 0, 0, 0, 0, 0, 0}, 8}, {{1, 1, 1, 1, 1, 1, 1, 1}, 8}, {{2, 2, 2, 2, 2, 2, 2, 2}, 8},
    {{3, 3, 3, 3, 3, 3, 3, 3}, 8}, {{4, 4, 4, 4, 4, 4, 4, 4}, 8}, {{7, 7, 7, 7, 7, 7, 7, 7}, 8},
    {{8, 0, 8, 0, 0, 8, 0, 8}, 8}, {{0, 9, 0, 0, 0, 0, 9, 0}, 6}, {{9, 0, 0, 9, 9, 0, 0, 9}, 4},
    {{2, 1, 2, 1, 2, 1, 2, 1}, 8}, {{4, 8, 4, 8, 8, 4, 8, 4}, 8}, {{1, 2, 1, 2, 1, 2, 1, 2}, 8},
    {{9, 9, 9, 7, 7, 9, 9, 9}, 2}};

// There are 14 patterns, indexed 0 to 13. PrepareBricks sets the count of any other index to 0.
static const int32_t NoOfBrickPatterns =
    static_cast<int32_t>(sizeof(BrickPatterns) / sizeof(BrickPatterns[0]));

void BrickGameBrickRow__Init(BrickGameBrickRow* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  for (RowBrick brick : RowBricks) VnInitMember(&(_this->*brick), _this);
  // The row is 480 by 24. Each brick i covers 60*i to 60*i+60, so eight bricks fill the 480 px
  // exactly.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 480, 24));
  ResourcesBitmap* bricks = VnLoadResourceOf<ResourcesBitmap>(&BrickGameBricks);
  for (int32_t i = 0; i < BricksPerRow; i++) {
    ViewsImage* brick = &(_this->*RowBricks[i]);
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(brick), VnNewRect(60 * i, 0, 60 * i + 60, 24));
    ViewsImage_OnSetAutoSize(brick, 1);
    ViewsImage_OnSetFrameNumber(brick, 0);
    ViewsImage_OnSetBitmap(brick, bricks);
    CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(brick), 0);
  }
  // A row counts all eight bricks until PrepareBricks gives it a pattern.
  _this->NoOfBricks = BricksPerRow;
}

void BrickGameBrickRow__ReInit(BrickGameBrickRow* _this) {
  VnReInitSuper(_this);
  for (RowBrick brick : RowBricks) VnReInitMember(&(_this->*brick));
}

void BrickGameBrickRow__Done(BrickGameBrickRow* _this) {
  VnDoneObjectClass(_this);
  for (RowBrick brick : RowBricks) VnDoneMember(&(_this->*brick));
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(BrickGameBrickRow, "BrickGame::BrickRow",
                VN_EMBEDDED(Brick1, Brick2, Brick3, Brick4, Brick5, Brick6, Brick7, Brick8),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());

void BrickGameBrickRow_PrepareBricks(BrickGameBrickRow* _this, int32_t aPattern) {
  // Visibility depends only on whether aPattern is zero, and it is set before the range check.
  // Pattern 0 hides all eight bricks.
  for (RowBrick brick : RowBricks) ViewsImage_OnSetVisible(&(_this->*brick), aPattern != 0);
  if (aPattern < 0 || aPattern >= NoOfBrickPatterns) {
    _this->NoOfBricks = 0;
    return;
  }
  const BrickPattern& pattern = BrickPatterns[aPattern];
  // Pattern 0 leaves the frames as they were, because its bricks are hidden anyway.
  if (aPattern != 0)
    for (int32_t i = 0; i < BricksPerRow; i++)
      ViewsImage_OnSetFrameNumber(&(_this->*RowBricks[i]), pattern.Frames[i]);
  // The count comes from the table, not from the frames, so it can be lower than the number of
  // visible bricks.
  _this->NoOfBricks = pattern.NoOfBricks;
}

/* The ball's speed reflected off the brick's area R (the overlap I of ball
   B and brick): off a side when I is narrower than it is high, else off
   the top or bottom. */
static void ReflectOffBrick(BrickGameBallPosition* aBall, VnRect aBrick) {
  const VnRect b = aBall->Position;
  const VnRect overlap = VnIntersectRect(b, aBrick);
  // The overlap decides which face was hit. Example: with a 24 px ball entering a brick from the
  // left, an overlap 3 wide and 20 high is narrower than it is high, so the ball bounces off the
  // side.
  if (VnGetRectW(overlap) < VnGetRectH(overlap)) {
    // A speed is flipped only while it still points into the brick. The overlap can last over
    // several steps, and without this check the ball would flip back and forth.
    if (b.X1 < aBrick.X1 && aBall->SpeedX > 0.0f) aBall->SpeedX = -aBall->SpeedX;
    if (b.X2 > aBrick.X2 && aBall->SpeedX < 0.0f) aBall->SpeedX = -aBall->SpeedX;
  } else {
    if (b.Y1 < aBrick.Y1 && aBall->SpeedY > 0.0f) aBall->SpeedY = -aBall->SpeedY;
    if (b.Y2 > aBrick.Y2 && aBall->SpeedY < 0.0f) aBall->SpeedY = -aBall->SpeedY;
  }
}

int32_t BrickGameBrickRow_CheckCollision(BrickGameBrickRow* _this, BrickGameBallPosition* aBall) {
  const VnRect rowBounds = VnBase<CoreRectView>(_this)->Bounds;
  const VnRect ball = aBall->Position;
  // If the ball is outside the row's band, the per-brick tests are skipped and the current count
  // is returned unchanged.
  if (VnIsRectEmpty(VnIntersectRect(ball, rowBounds))) return _this->NoOfBricks;
  const VnPoint origin = VnNewPoint(rowBounds.X1, rowBounds.Y1);
  for (RowBrick member : RowBricks) {
    ViewsImage* brick = &(_this->*member);
    if (!ViewsImage_OnGetVisible(brick)) continue;
    // Brick bounds are relative to the row, so they are moved by the row's origin into game
    // coordinates, the same space as the ball's Position.
    const VnRect area = VnMoveRectPos(VnBase<CoreRectView>(brick)->Bounds, origin);
    if (VnIsRectEmpty(VnIntersectRect(ball, area))) continue;
    // The ball reflects off any visible brick it touches, including ones that never break.
    ReflectOffBrick(aBall, area);
    const int32_t frame = brick->FrameNumber;
    // A hit brick goes Armoured to Dented to Cracked. A brick in any other frame except Steel is
    // hidden and scored. A Steel brick only reflects the ball.
    if (frame == BrickGameBrickArmoured) {
      ViewsImage_OnSetFrameNumber(brick, BrickGameBrickDented);
    } else if (frame == BrickGameBrickDented) {
      ViewsImage_OnSetFrameNumber(brick, BrickGameBrickCracked);
    } else if (frame != BrickGameBrickSteel) {
      BrickGameDataClass* data = Data();
      // The score gain is frame + 1. Example: a brick in frame 4 adds 5.
      BrickGameDataClass_OnSetScore(data, data->Score + frame + 1);
      ViewsImage_OnSetVisible(brick, 0);
      _this->NoOfBricks--;
    }
    // Only the first visible brick that overlaps the ball is handled per call. A ball spanning two
    // bricks affects the second on a later step.
    return _this->NoOfBricks;
  }
  return _this->NoOfBricks;
}

/*------------------------------------------------------------------------------
 * The seven-segment number display
 *----------------------------------------------------------------------------*/

static const int32_t DisplayDigits = 6;
// For a negative value, every digit shows this frame.
static const int32_t MinusFrame = 10;

/* The digits from the least significant one. */
using DisplayDigit = ViewsImage BrickGameLcdDisplay::*;
// Index k is the digit for 10^k, so Digit0 is the units digit.
static const DisplayDigit DisplayDigitMembers[DisplayDigits] = {
    &BrickGameLcdDisplay::Digit0, &BrickGameLcdDisplay::Digit1, &BrickGameLcdDisplay::Digit2,
    &BrickGameLcdDisplay::Digit3, &BrickGameLcdDisplay::Digit4, &BrickGameLcdDisplay::Digit5};

void BrickGameLcdDisplay__Init(BrickGameLcdDisplay* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  for (DisplayDigit digit : DisplayDigitMembers) VnInitMember(&(_this->*digit), _this);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 100, 30));
  // All six digits are shown until OnSetNoOfDigits lowers the count; UpdateViewState applies it.
  _this->NoOfDigits = DisplayDigits;
  _this->TextColor = OpaqueWhite;
  ResourcesBitmap* numbers = VnLoadResourceOf<ResourcesBitmap>(&BrickGameLcdNumbers);
  for (int32_t k = 0; k < DisplayDigits; k++) {
    ViewsImage* digit = &(_this->*DisplayDigitMembers[k]);
    // The first layout places Digit5 at x = 0 and Digit0 at x = 75, with 17 px wide digits
    // overlapping by 2 px. UpdateViewState places them anew.
    const int32_t x = 75 - 15 * k;
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(digit), VnNewRect(x, 0, x + 17, 24));
    ViewsImage_OnSetAutoSize(digit, 1);
    ViewsImage_OnSetColor(digit, _this->TextColor);
    ViewsImage_OnSetBitmap(digit, numbers);
    CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(digit), 0);
  }
}

void BrickGameLcdDisplay__ReInit(BrickGameLcdDisplay* _this) {
  VnReInitSuper(_this);
  for (DisplayDigit digit : DisplayDigitMembers) VnReInitMember(&(_this->*digit));
}

void BrickGameLcdDisplay__Done(BrickGameLcdDisplay* _this) {
  VnDoneObjectClass(_this);
  for (DisplayDigit digit : DisplayDigitMembers) VnDoneMember(&(_this->*digit));
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(BrickGameLcdDisplay, "BrickGame::LcdDisplay",
                VN_EMBEDDED(Digit0, Digit1, Digit2, Digit3, Digit4, Digit5), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(Outlet), VN_STRINGS());

void BrickGameLcdDisplay_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  BrickGameLcdDisplay* _this = VnDown<BrickGameLcdDisplay>(aThis);
  // The base update runs first; the digits' frames and positions are then derived from Value and
  // NoOfDigits.
  CoreGroup_UpdateViewState(aThis, aState);
  const int32_t value = _this->Value;
  const int32_t shown = _this->NoOfDigits;
  for (int32_t k = 0; k < DisplayDigits; k++) {
    // The power is computed as a float and then converted, giving 1, 10, up to 100000 for k = 0 to
    // 5.
    const int32_t power = VnFloatToInt32(VnMathPow(10.0f, static_cast<float>(k)));
    // Example: value 1234 at k = 2 gives 1234 / 100 = 12, and 12 mod 10 = 2. Digits above the
    // number's length show 0.
    const int32_t frame = value < 0 ? MinusFrame : VnModInt32(VnDivInt32(value, power), 10);
    ViewsImage_OnSetFrameNumber(&(_this->*DisplayDigitMembers[k]), frame);
  }
  int32_t x = 0;
  // Digits from the most significant down to Digit1 are hidden unless NoOfDigits exceeds their
  // index. Visible ones are placed left to right, each advancing by its width minus 2. Example:
  // with 2 digits and 17 px wide digits, Digit1 goes to x = 0 and Digit0 to x = 15.
  for (int32_t k = DisplayDigits - 1; k >= 1; k--) {
    ViewsImage* digit = &(_this->*DisplayDigitMembers[k]);
    const bool visible = shown > k;
    ViewsImage_OnSetVisible(digit, visible);
    if (!visible) continue;
    CoreRectView* view = VnBase<CoreRectView>(digit);
    PlaceLeftEdge(view, x);
    x += VnGetRectW(view->Bounds) - 2;
  }
  // Digit0 is always visible and always placed last, even when NoOfDigits is 0 or less.
  ViewsImage_OnSetVisible(&_this->Digit0, 1);
  PlaceLeftEdge(VnBase<CoreRectView>(&_this->Digit0), x);
}

void BrickGameLcdDisplay_OnSetNoOfDigits(BrickGameLcdDisplay* _this, int32_t aValue) {
  if (aValue == _this->NoOfDigits) return;
  _this->NoOfDigits = aValue;
  // Invalidating the view state makes UpdateViewState run again, which redraws the digits and lays
  // them out anew.
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(_this));
}

void BrickGameLcdDisplay_OnSetOutlet(BrickGameLcdDisplay* _this, VnRefOf<int32_t> aValue) {
  // VnCompRef is nonzero when the refs differ, so assigning the same outlet does nothing.
  if (!VnCompRef(_this->Outlet.Untyped(), aValue.Untyped())) return;
  const VnSlot observer = VN_SLOT(_this, BrickGameLcdDisplay_outletSlot);
  // The display stops observing the old property before it switches, so a change to that property
  // no longer reaches this display.
  if (_this->Outlet.Object) VnDetachRefObserver(observer, _this->Outlet.Untyped(), 0);
  _this->Outlet = aValue;
  if (aValue.Object) VnAttachRefObserver(observer, aValue.Untyped(), 0);
  // The posted signal makes outletSlot read the new property once, so the display shows its value
  // before any change is notified.
  VnPostSignal(observer, VnObj(_this));
}

void BrickGameLcdDisplay_OnSetTextColor(BrickGameLcdDisplay* _this, VnColor aValue) {
  // An unchanged colour returns early without touching the six digits.
  if (!VnCompColor(_this->TextColor, aValue)) return;
  _this->TextColor = aValue;
  for (DisplayDigit digit : DisplayDigitMembers) ViewsImage_OnSetColor(&(_this->*digit), aValue);
}

void BrickGameLcdDisplay_outletSlot(BrickGameLcdDisplay* _this, XObject* aSender) {
  (void)aSender;
  // With no outlet, Value keeps its last value.
  if (!_this->Outlet.Object) return;
  const int32_t value = VnOnGet(_this->Outlet);
  // An unchanged value skips the re-layout.
  if (value == _this->Value) return;
  _this->Value = value;
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(_this));
}

/*------------------------------------------------------------------------------
 * The game
 *----------------------------------------------------------------------------*/

/* The rows from the top. */
using GameRow = BrickGameBrickRow BrickGameBrickGame::*;
static const GameRow GameRows[] = {&BrickGameBrickGame::Row1, &BrickGameBrickGame::Row2,
                                   &BrickGameBrickGame::Row3, &BrickGameBrickGame::Row4,
                                   &BrickGameBrickGame::Row5};

// There are five rows, which is also the width of each line of LevelPatterns.
static const int32_t NoOfRows = static_cast<int32_t>(sizeof(GameRows) / sizeof(GameRows[0]));

/* The patterns of rows 1 to 5 for Level mod 10; index 0 also serves the
   negative remainders. */
static const int8_t LevelPatterns[10][NoOfRows] = {
    {7, 9, 11, 1, 13}, {1, 0, 2, 0, 1}, {1, 2, 3, 4, 5}, {7, 0, 6, 2, 0},   {7, 0, 6, 2, 8},
    {1, 0, 9, 0, 9},   {7, 8, 4, 0, 9}, {6, 6, 0, 8, 9}, {11, 7, 11, 0, 9}, {10, 12, 10, 12, 13}};

// Speeds are in pixels per millisecond before SpeedFactor scales them. At the start, a 15 ms step
// moves 15 * -1.0 * 0.15 = -2.25 px vertically.
static const float StartSpeedX = 0.2f;
static const float StartSpeedY = -1.0f;
// SpeedFactor starts at 0.15 and rises by this step for each level reached up to 24. Levels 2 to
// 24 give 23 steps, ending at 0.265.
static const float SpeedFactorStep = 0.005f;
static const int32_t FastestLevel = 24;

static CoreRectView* RectOf(ViewsImage* aImage) { return VnBase<CoreRectView>(aImage); }

// After InitSettings the game width is 480. The walls, the paddle limits and the key step are all
// derived from this width.
static int32_t GameWidth(BrickGameBrickGame* _this) {
  return VnGetRectW(VnBase<CoreRectView>(_this)->Bounds);
}

/* The member's settings, then the view added on top of the game. */
static void AddView(BrickGameBrickGame* _this, CoreView* aView) {
  CoreGroup__Add(VnBase<CoreGroup>(_this), aView, 0);
}

static void SetBounds(CoreRectView* aView, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) {
  CoreRectView__OnSetBounds(aView, VnNewRect(aX1, aY1, aX2, aY2));
}

static void InitDisplayAndLabel(BrickGameLcdDisplay* aDisplay, VnRect aDisplayBounds,
                                int32_t aDigits, ViewsText* aLabel, VnRect aLabelBounds,
                                const VnStringConstant* aCaption) {
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aDisplay), aDisplayBounds);
  // The digit count is set before the colour. Score gets 5 digits, Level and Lost get 2, so level
  // 123 would show 23.
  BrickGameLcdDisplay_OnSetNoOfDigits(aDisplay, aDigits);
  BrickGameLcdDisplay_OnSetTextColor(aDisplay, CaptionGrey);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aLabel), aLabelBounds);
  // The caption is right-aligned, so its text ends at the label's right edge, 5 px left of its
  // display.
  ViewsText_OnSetAlignment(aLabel, ViewsTextAlignHorzRight | ViewsTextAlignVertTop);
  ViewsText_OnSetString(aLabel, VnLoadString(aCaption));
  ViewsText_OnSetColor(aLabel, CaptionGrey);
}

/* Members in memory order, then their settings. */
static void InitMembers(BrickGameBrickGame* _this) {
  VnInitMember(&_this->AnimationTimer, _this);
  VnInitMember(&_this->Ball, _this);
  VnInitMember(&_this->Ground, _this);
  VnInitMember(&_this->StarsImage, _this);
  VnInitMember(&_this->LandscapeImage, _this);
  for (GameRow row : GameRows) VnInitMember(&(_this->*row), _this);
  VnInitMember(&_this->TouchArea, _this);
  VnInitMember(&_this->BallImage, _this);
  VnInitMember(&_this->PaddleImage, _this);
  VnInitMember(&_this->LeftKeyHandler, _this);
  VnInitMember(&_this->RightKeyHandler, _this);
  VnInitMember(&_this->StartKeyHandler, _this);
  VnInitMember(&_this->KeyTimer, _this);
  VnInitMember(&_this->ScoreDisplay, _this);
  VnInitMember(&_this->ScoreLabel, _this);
  VnInitMember(&_this->LevelDisplay, _this);
  VnInitMember(&_this->LevelLabel, _this);
  VnInitMember(&_this->LostDisplay, _this);
  VnInitMember(&_this->LostLabel, _this);
  VnInitMember(&_this->AutoPlayTimer, _this);
}

static void InitSettings(BrickGameBrickGame* _this) {
  SetBounds(VnBase<CoreRectView>(_this), 0, 0, 480, 272);
  // The animation period is set here, but the timer stays off until the first UpdateViewState
  // enables it.
  CoreTimer_OnSetPeriod(&_this->AnimationTimer, 15);
  SetBounds(VnBase<CoreRectView>(&_this->Ground), 0, 228, 480, 272);
  ViewsRectangle_OnSetColor(&_this->Ground, OpaqueBlack);
  SetBounds(RectOf(&_this->StarsImage), 0, 0, 480, 228);
  ViewsImage_OnSetAlignment(&_this->StarsImage, 0x11);
  ViewsImage_OnSetVisible(&_this->StarsImage, 1);
  SetBounds(RectOf(&_this->LandscapeImage), 0, 192, 480, 228);
  ViewsImage_OnSetAlignment(&_this->LandscapeImage, 0x09);
  ViewsImage_OnSetVisible(&_this->LandscapeImage, 1);
  for (int32_t n = 0; n < NoOfRows; n++)
    SetBounds(VnBase<CoreRectView>(&(_this->*GameRows[n])), 0, 40 + 24 * n, 480, 64 + 24 * n);
  // The touch area is a full-width band from Y 200 to 272 over the bottom of the screen, which
  // includes the paddle.
  CoreQuadView* touch = VnBase<CoreQuadView>(&_this->TouchArea);
  CoreQuadView__OnSetPoint1(touch, VnNewPoint(0, 272));
  CoreQuadView__OnSetPoint2(touch, VnNewPoint(480, 272));
  CoreQuadView__OnSetPoint3(touch, VnNewPoint(480, 200));
  CoreQuadView__OnSetPoint4(touch, VnNewPoint(0, 200));
  // The ball is 24 by 24. TouchesPaddleEnd takes this width as the radius of the paddle ends.
  SetBounds(RectOf(&_this->BallImage), 120, 220, 144, 244);
  SetBounds(RectOf(&_this->PaddleImage), 200, 230, 290, 254);
  ViewsImage_OnSetAutoSize(&_this->PaddleImage, 1);
  _this->LeftKeyHandler.KeyCode = BrickGameKeyLeft;
  _this->RightKeyHandler.KeyCode = BrickGameKeyRight;
  _this->StartKeyHandler.KeyCode = BrickGameKeyStart;
  // While an arrow key is held, the paddle target moves once every 15 ms.
  CoreTimer_OnSetPeriod(&_this->KeyTimer, 15);
  InitDisplayAndLabel(&_this->ScoreDisplay, VnNewRect(200, 5, 340, 30), 5, &_this->ScoreLabel,
                      VnNewRect(143, 4, 195, 24), &BrickGameScoreCaption);  // "Score:" is 51 wide
  InitDisplayAndLabel(&_this->LevelDisplay, VnNewRect(60, 5, 120, 30), 2, &_this->LevelLabel,
                      VnNewRect(5, 4, 55, 24), &BrickGameLevelCaption);
  InitDisplayAndLabel(&_this->LostDisplay, VnNewRect(370, 5, 430, 30), 2, &_this->LostLabel,
                      VnNewRect(315, 4, 365, 24), &BrickGameLostCaption);
  // Autoplay steers the paddle every 10 ms from the end of Init until the first touch or arrow
  // key.
  CoreTimer_OnSetPeriod(&_this->AutoPlayTimer, 10);
  CoreTimer_OnSetBegin(&_this->AutoPlayTimer, 0);
  _this->SpeedFactor = 0.15f;
  // InPlay starts at 1, so the ball moves as soon as the animation timer starts.
  _this->InPlay = 1;
  // The paddle target of 400 is replaced by the paddle's own centre in the first UpdateViewState.
  _this->PaddlePos = 400;
}

static void AddViews(BrickGameBrickGame* _this) {
  // Views are stacked in this order: ground and scenery at the bottom, then the rows, the touch
  // area, the ball, the paddle, and the displays with their labels on top.
  AddView(_this, VnBase<CoreView>(&_this->Ground));
  AddView(_this, VnBase<CoreView>(&_this->StarsImage));
  AddView(_this, VnBase<CoreView>(&_this->LandscapeImage));
  for (GameRow row : GameRows) AddView(_this, VnBase<CoreView>(&(_this->*row)));
  AddView(_this, VnBase<CoreView>(&_this->TouchArea));
  AddView(_this, VnBase<CoreView>(&_this->BallImage));
  AddView(_this, VnBase<CoreView>(&_this->PaddleImage));
  AddView(_this, VnBase<CoreView>(&_this->ScoreDisplay));
  AddView(_this, VnBase<CoreView>(&_this->ScoreLabel));
  AddView(_this, VnBase<CoreView>(&_this->LevelDisplay));
  AddView(_this, VnBase<CoreView>(&_this->LevelLabel));
  AddView(_this, VnBase<CoreView>(&_this->LostDisplay));
  AddView(_this, VnBase<CoreView>(&_this->LostLabel));
}

static void ConnectSlots(BrickGameBrickGame* _this) {
  _this->AnimationTimer.OnTrigger = VN_SLOT(_this, BrickGameBrickGame_Animate);
  // Press and drag both move the paddle target, and release starts the ball. The start key also
  // starts the ball, while both arrow keys stop repeating on release.
  _this->TouchArea.OnPress = VN_SLOT(_this, BrickGameBrickGame_onDragPaddle);
  _this->TouchArea.OnDrag = VN_SLOT(_this, BrickGameBrickGame_onDragPaddle);
  _this->TouchArea.OnRelease = VN_SLOT(_this, BrickGameBrickGame_onStartBall);
  _this->LeftKeyHandler.OnPress = VN_SLOT(_this, BrickGameBrickGame_leftKeyDown);
  _this->LeftKeyHandler.OnRelease = VN_SLOT(_this, BrickGameBrickGame_keyUpHandler);
  _this->RightKeyHandler.OnPress = VN_SLOT(_this, BrickGameBrickGame_rightKeyDown);
  _this->RightKeyHandler.OnRelease = VN_SLOT(_this, BrickGameBrickGame_keyUpHandler);
  _this->StartKeyHandler.OnPress = VN_SLOT(_this, BrickGameBrickGame_onStartBall);
  _this->KeyTimer.OnTrigger = VN_SLOT(_this, BrickGameBrickGame_updatePaddle);
  _this->AutoPlayTimer.OnTrigger = VN_SLOT(_this, BrickGameBrickGame_AutoDemoSlot);
}

void BrickGameBrickGame__Init(BrickGameBrickGame* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this);
  InitSettings(_this);
  AddViews(_this);
  ConnectSlots(_this);
  // Bitmaps are set after the bounds. The paddle has AutoSize set, so its size can follow its
  // bitmap.
  ViewsImage_OnSetBitmap(&_this->StarsImage, VnLoadResourceOf<ResourcesBitmap>(&BrickGameStars));
  ViewsImage_OnSetBitmap(&_this->LandscapeImage,
                         VnLoadResourceOf<ResourcesBitmap>(&BrickGameLandscape));
  ViewsImage_OnSetBitmap(&_this->BallImage, VnLoadResourceOf<ResourcesBitmap>(&BrickGameBall));
  ViewsImage_OnSetBitmap(&_this->PaddleImage, VnLoadResourceOf<ResourcesBitmap>(&BrickGamePaddle));
  BrickGameDataClass* data = Data();
  // Device holds the shared data object that NextLevel, CheckCollision and PrepareLevel update.
  _this->Device = data;
  // Each display observes one property of the shared data: Score, Level or Lost.
  BrickGameLcdDisplay_OnSetOutlet(&_this->ScoreDisplay, VN_REF(data, BrickGameDataClass_OnGetScore,
                                                               BrickGameDataClass_OnSetScore));
  BrickGameLcdDisplay_OnSetOutlet(&_this->LevelDisplay, VN_REF(data, BrickGameDataClass_OnGetLevel,
                                                               BrickGameDataClass_OnSetLevel));
  BrickGameLcdDisplay_OnSetOutlet(&_this->LostDisplay, VN_REF(data, BrickGameDataClass_OnGetLost,
                                                              BrickGameDataClass_OnSetLost));
  ResourcesFont* font = VnLoadResourceOf<ResourcesFont>(&BrickGameDescrFont);
  ViewsText_OnSetFont(&_this->ScoreLabel, font);
  ViewsText_OnSetFont(&_this->LevelLabel, font);
  ViewsText_OnSetFont(&_this->LostLabel, font);
  // Autoplay is enabled last, after every slot is connected.
  CoreTimer_OnSetEnabled(&_this->AutoPlayTimer, 1);
}

void BrickGameBrickGame__ReInit(BrickGameBrickGame* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->AnimationTimer);
  VnReInitMember(&_this->Ball);
  VnReInitMember(&_this->Ground);
  VnReInitMember(&_this->StarsImage);
  VnReInitMember(&_this->LandscapeImage);
  for (GameRow row : GameRows) VnReInitMember(&(_this->*row));
  VnReInitMember(&_this->TouchArea);
  VnReInitMember(&_this->BallImage);
  VnReInitMember(&_this->PaddleImage);
  VnReInitMember(&_this->LeftKeyHandler);
  VnReInitMember(&_this->RightKeyHandler);
  VnReInitMember(&_this->StartKeyHandler);
  VnReInitMember(&_this->KeyTimer);
  VnReInitMember(&_this->ScoreDisplay);
  VnReInitMember(&_this->ScoreLabel);
  VnReInitMember(&_this->LevelDisplay);
  VnReInitMember(&_this->LevelLabel);
  VnReInitMember(&_this->LostDisplay);
  VnReInitMember(&_this->LostLabel);
  VnReInitMember(&_this->AutoPlayTimer);
}

void BrickGameBrickGame__Done(BrickGameBrickGame* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->AnimationTimer);
  VnDoneMember(&_this->Ball);
  VnDoneMember(&_this->Ground);
  VnDoneMember(&_this->StarsImage);
  VnDoneMember(&_this->LandscapeImage);
  for (GameRow row : GameRows) VnDoneMember(&(_this->*row));
  VnDoneMember(&_this->TouchArea);
  VnDoneMember(&_this->BallImage);
  VnDoneMember(&_this->PaddleImage);
  VnDoneMember(&_this->LeftKeyHandler);
  VnDoneMember(&_this->RightKeyHandler);
  VnDoneMember(&_this->StartKeyHandler);
  VnDoneMember(&_this->KeyTimer);
  VnDoneMember(&_this->ScoreDisplay);
  VnDoneMember(&_this->ScoreLabel);
  VnDoneMember(&_this->LevelDisplay);
  VnDoneMember(&_this->LevelLabel);
  VnDoneMember(&_this->LostDisplay);
  VnDoneMember(&_this->LostLabel);
  VnDoneMember(&_this->AutoPlayTimer);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(BrickGameBrickGame, "BrickGame::BrickGame",
                VN_EMBEDDED(AnimationTimer, Ball, Ground, StarsImage, LandscapeImage, Row1, Row2,
                            Row3, Row4, Row5, TouchArea, BallImage, PaddleImage, LeftKeyHandler,
                            RightKeyHandler, StartKeyHandler, KeyTimer, ScoreDisplay, ScoreLabel,
                            LevelDisplay, LevelLabel, LostDisplay, LostLabel, AutoPlayTimer),
                VN_OBJECTS(Device), VN_SLOTS(), VN_REFS(), VN_STRINGS());

/* The resting ball: centred on the paddle, its bottom on the paddle's
   top; the ball's state takes over its area. */
static void RestBallOnPaddle(BrickGameBrickGame* _this) {
  CoreRectView* ball = RectOf(&_this->BallImage);
  const VnRect paddle = RectOf(&_this->PaddleImage)->Bounds;
  VnRect area = ball->Bounds;
  // The ball is centred on the paddle and sits on top of it. Example: paddle X 200 to 290 has
  // centre 245, so the 24 px ball gets X1 = 233 and Y1 = 230 - 24 = 206.
  area = VnSetRectX(area, VnGetRectCenter(paddle).X - VnDivInt32(VnGetRectW(area), 2));
  area = VnSetRectY(area, paddle.Y1 - VnGetRectH(area));
  CoreRectView__OnSetBounds(ball, area);
  // Position is copied from the view's bounds, so the collision tests use exactly what is drawn.
  _this->Ball.Position = ball->Bounds;
}

/* Whether the game has started: the animation runs from the first
   UpdateViewState on and is never stopped. */
static bool IsStarted(BrickGameBrickGame* _this) { return _this->AnimationTimer.Enabled != 0; }

void BrickGameBrickGame_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  BrickGameBrickGame* _this = VnDown<BrickGameBrickGame>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  /* A view state updated again (the embedding screen enabled, disabled,
     shown or focused) must not lay out the bricks and the ball anew in the
     middle of a game. */
  if (IsStarted(_this)) return;
  // The rows are laid out by a posted signal, not directly inside this view state update.
  VnPostSignal(VN_SLOT(_this, BrickGameBrickGame_PrepareLevel), VnObj(_this));
  RestBallOnPaddle(_this);
  _this->Ball.SpeedX = StartSpeedX;
  _this->Ball.SpeedY = StartSpeedY;
  _this->CarryX = 0.0f;
  _this->CarryY = 0.0f;
  CoreTimer_OnSetEnabled(&_this->AnimationTimer, 1);
  // LastTime starts at the timer's current time, so the first Animate step only measures time
  // since the game began.
  _this->LastTime = _this->AnimationTimer.Time;
  // The paddle target is set to the paddle's current centre, so Animate does not move the paddle
  // until there is input.
  _this->PaddlePos = VnGetRectCenter(RectOf(&_this->PaddleImage)->Bounds).X;
}

void BrickGameBrickGame_PrepareLevel(BrickGameBrickGame* _this, XObject* aSender) {
  (void)aSender;
  // Example: Level 1 gives pattern set 1 {1, 0, 2, 0, 1}, leaving rows 2 and 4 empty with 24
  // bricks standing. Level 11 repeats it.
  int32_t r = VnModInt32(_this->Device->Level, 10);
  if (r < 0) r = 0;
  for (int32_t n = 0; n < NoOfRows; n++)
    BrickGameBrickRow_PrepareBricks(&(_this->*GameRows[n]), LevelPatterns[r][n]);
}

/* All breakable bricks cleared: the bonus, the next level (laid out in the
   signal step) and, up to level 24, a faster ball. */
static void NextLevel(BrickGameBrickGame* _this) {
  BrickGameDataClass* data = _this->Device;
  // Clearing a level earns a 50 point bonus.
  BrickGameDataClass_OnSetScore(data, data->Score + 50);
  // Level is written directly and observers are notified explicitly. Unlike the setter, this
  // always notifies.
  data->Level = data->Level + 1;
  VnNotifyRefObservers(
      VN_REF(data, BrickGameDataClass_OnGetLevel, BrickGameDataClass_OnSetLevel).Untyped(), 0);
  // The new bricks are laid out after the current collision pass, not during it.
  VnPostSignal(VN_SLOT(_this, BrickGameBrickGame_PrepareLevel), VnObj(_this));
  if (data->Level <= FastestLevel) _this->SpeedFactor += SpeedFactorStep;
}

static void BounceOffWalls(BrickGameBrickGame* _this, BrickGameBallPosition* aBall) {
  const VnRect b = aBall->Position;
  // Each wall reflects the ball only if it moves towards that wall. There is no floor bounce; a
  // ball leaving the bottom is handled in CheckCollision.
  if (b.X1 <= 0 && aBall->SpeedX < 0.0f)
    aBall->SpeedX = -aBall->SpeedX;
  else if (b.X2 >= GameWidth(_this) && aBall->SpeedX > 0.0f)
    aBall->SpeedX = -aBall->SpeedX;
  if (b.Y1 <= 0 && aBall->SpeedY < 0.0f) aBall->SpeedY = -aBall->SpeedY;
}

/* A ball over one of the paddle's rounded ends bounces while its corner
   (d, e) into the paddle lies within the ball's width and the ball is in
   the paddle's upper half. */
static bool TouchesPaddleEnd(int32_t aD, int32_t aE, VnRect aBall, VnRect aPaddle) {
  const int32_t w = VnGetRectW(aBall);
  // The test is d² + e² < w² and e below half the paddle height. Example: a 24 px ball with d = 10
  // and e = 5 gives 125 < 576 and 5 < 12, so it bounces. With d = 20 and e = 20 it gives 800 and
  // no bounce.
  return aD * aD + aE * aE < w * w && aE < VnDivInt32(VnGetRectH(aPaddle), 2);
}

static void BounceOffPaddle(BrickGameBrickGame* _this, BrickGameBallPosition* aBall) {
  const VnRect b = aBall->Position;
  const VnRect p = RectOf(&_this->PaddleImage)->Bounds;
  // The paddle only acts while the ball falls and its bottom lies strictly between the paddle's
  // top and bottom.
  if (!(p.Y1 < b.Y2 && b.Y2 < p.Y2 && aBall->SpeedY > 0.0f)) return;
  bool bounce = false;
  // The ball may straddle the left end, straddle the right end, or lie fully between the ends.
  // Each case is tested separately.
  if (b.X1 < p.X1 && b.X2 > p.X1)
    bounce = TouchesPaddleEnd(b.X2 - p.X1, b.Y2 - p.Y1, b, p);
  else if (b.X2 > p.X2 && b.X1 < p.X2)
    bounce = TouchesPaddleEnd(p.X2 - b.X1, b.Y2 - p.Y1, b, p);
  else if (p.X1 < b.X1 && b.X2 < p.X2)
    bounce = true;
  if (!bounce) return;
  aBall->SpeedY = -aBall->SpeedY;
  const int32_t offset = VnGetRectCenter(b).X - VnGetRectCenter(p).X;
  // Where the ball hits sets its new sideways speed. Example: a ball centred 30 px right of a 90
  // px paddle's centre gains 30 / 90 = 0.33.
  aBall->SpeedX += static_cast<float>(offset) / static_cast<float>(VnGetRectW(p));
}

void BrickGameBrickGame_CheckCollision(BrickGameBrickGame* _this, BrickGameBallPosition* aBall) {
  int32_t standing = 0;
  // Every row is checked and their standing counts are summed. A sum of zero means the level is
  // cleared.
  for (GameRow row : GameRows) standing += BrickGameBrickRow_CheckCollision(&(_this->*row), aBall);
  if (standing == 0) NextLevel(_this);
  BounceOffWalls(_this, aBall);
  BounceOffPaddle(_this, aBall);
  // A ball whose top passes the game's bottom edge is lost: Lost goes up by one and the score
  // drops by 100, floored at 0. InPlay 0 makes Animate keep the ball on the paddle, so the loss is
  // counted only once.
  if (aBall->Position.Y1 >= VnBase<CoreRectView>(_this)->Bounds.Y2) {
    BrickGameDataClass* data = _this->Device;
    _this->InPlay = 0;
    data->Lost = data->Lost + 1;
    VnNotifyRefObservers(
        VN_REF(data, BrickGameDataClass_OnGetLost, BrickGameDataClass_OnSetLost).Untyped(), 0);
    BrickGameDataClass_OnSetScore(data, data->Score - 100);
  }
}

void BrickGameBrickGame_Animate(BrickGameBrickGame* _this, XObject* aSender) {
  (void)aSender;
  const uint32_t now = _this->AnimationTimer.Time;
  // Unsigned subtraction gives the right elapsed time even when the timer's counter wraps around.
  const uint32_t dt = now - _this->LastTime;
  _this->LastTime = now;
  CoreRectView* ball = RectOf(&_this->BallImage);
  if (_this->InPlay) {
    /* Whole pixels are moved, the rest is carried to the next step, so that
       the travel is the speed times the time however the steps fall (at the
       start speed a 15 ms step is 0.45 pixels sideways). */
    const float time = static_cast<float>(dt);
    const float x = time * _this->Ball.SpeedX * _this->SpeedFactor + _this->CarryX;
    const float y = time * _this->Ball.SpeedY * _this->SpeedFactor + _this->CarryY;
    // Example at the start speed, sideways: 0.45 rounds to 0 and carries 0.45. Then 0.9 rounds to
    // 1 and carries -0.1. Then 0.35 rounds to 0.
    const int32_t dx = VnFloatToInt32(VnMathRound(x));
    const int32_t dy = VnFloatToInt32(VnMathRound(y));
    _this->CarryX = x - static_cast<float>(dx);
    _this->CarryY = y - static_cast<float>(dy);
    CoreRectView__OnSetBounds(ball, VnMoveRectPos(ball->Bounds, VnNewPoint(dx, 0)));
    CoreRectView__OnSetBounds(ball, VnMoveRectPos(ball->Bounds, VnNewPoint(0, dy)));
    _this->Ball.Position = ball->Bounds;
    BrickGameBrickGame_CheckCollision(_this, &_this->Ball);
  } else {
    // While the ball is not in play it follows the paddle, and the carries are cleared so a new
    // start begins from whole pixels.
    RestBallOnPaddle(_this);
    _this->CarryX = 0.0f;
    _this->CarryY = 0.0f;
  }
  CoreRectView* paddle = RectOf(&_this->PaddleImage);
  // Each tick the paddle moves by about half its remaining distance to PaddlePos, so it eases in.
  // Example: centre 245 and target 400 gives a step of about -77, which moves the left edge right
  // by about 77.
  const int32_t step = VnDivInt32(VnGetRectCenter(paddle->Bounds).X - _this->PaddlePos, 2);
  PlaceLeftEdge(paddle, paddle->Bounds.X1 - step);
}

/* The horizontal speed limited to the vertical one's magnitude. */
static void LimitSpeedX(BrickGameBallPosition* aBall) {
  // Example: with SpeedY -1.0 the sideways speed is kept within -1.0 to 1.0, so the ball never
  // moves more sideways than vertically.
  const float limit = aBall->SpeedY < 0.0f ? -aBall->SpeedY : aBall->SpeedY;
  aBall->SpeedX = Clamp(aBall->SpeedX, -limit, limit);
}

void BrickGameBrickGame_onStartBall(BrickGameBrickGame* _this, XObject* aSender) {
  (void)aSender;
  // The limit applies only when a resting ball is started, not to a ball already in play.
  if (!_this->InPlay) LimitSpeedX(&_this->Ball);
  _this->InPlay = 1;
}

void BrickGameBrickGame_onDragPaddle(BrickGameBrickGame* _this, XObject* aSender) {
  (void)aSender;
  // Any touch turns autoplay off. Only Init enables it, so it stays off afterwards.
  CoreTimer_OnSetEnabled(&_this->AutoPlayTimer, 0);
  // The paddle's centre target follows the touch, clamped to 0 to 480.
  _this->PaddlePos = Clamp(_this->TouchArea.CurrentPos.X, 0, GameWidth(_this));
}

static void StartKeySteps(BrickGameBrickGame* _this, int32_t aStep) {
  CoreTimer_OnSetEnabled(&_this->AutoPlayTimer, 0);
  _this->PaddleStep = aStep;
  // The immediate signal moves the paddle once even for a key released before the first timer
  // expiry.
  VnSignal(VN_SLOT(_this, BrickGameBrickGame_updatePaddle), VnObj(_this));
  CoreTimer_OnSetEnabled(&_this->KeyTimer, 1);
}

void BrickGameBrickGame_leftKeyDown(BrickGameBrickGame* _this, XObject* aSender) {
  (void)aSender;
  // The key step is 480 / 64 = 7 px per repeat.
  StartKeySteps(_this, -VnDivInt32(GameWidth(_this), 64));
}

void BrickGameBrickGame_rightKeyDown(BrickGameBrickGame* _this, XObject* aSender) {
  (void)aSender;
  StartKeySteps(_this, VnDivInt32(GameWidth(_this), 64));
}

void BrickGameBrickGame_keyUpHandler(BrickGameBrickGame* _this, XObject* aSender) {
  (void)aSender;
  CoreTimer_OnSetEnabled(&_this->KeyTimer, 0);
}

void BrickGameBrickGame_updatePaddle(BrickGameBrickGame* _this, XObject* aSender) {
  (void)aSender;
  const int32_t width = GameWidth(_this);
  // The step is applied only while the target is not past the edge it moves towards. The clamp
  // then catches overshoot: 476 + 7 = 483 is stored as 480.
  if ((_this->PaddlePos > 0 && _this->PaddleStep < 0) ||
      (_this->PaddlePos < width && _this->PaddleStep > 0))
    _this->PaddlePos += _this->PaddleStep;
  _this->PaddlePos = Clamp(_this->PaddlePos, 0, width);
}

void BrickGameBrickGame_AutoDemoSlot(BrickGameBrickGame* _this, XObject* aSender) {
  (void)aSender;
  // Autoplay aims the paddle under the ball's centre and adds up to ±0.01 to the sideways speed
  // every 10 ms, so the ball's path varies.
  _this->PaddlePos = VnGetRectCenter(_this->Ball.Position).X;
  LimitSpeedX(&_this->Ball);
  _this->Ball.SpeedX += VnMathRandFloat(-0.01f, 0.01f);
}
