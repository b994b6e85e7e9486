/*
 * Unit BrickGame: a small action game on the 480 x 272 screen. A ball
 * bounces between the walls, five rows of eight bricks and a paddle; bricks
 * break when hit and score, clearing every breakable brick starts the next
 * level with a faster ball, a ball that falls past the paddle is lost and
 * costs points. The paddle follows a finger in the bottom strip (or the
 * left and right keys); an automatic player moves it under the ball until
 * the first touch or key. Score, level and lost balls live in the auto
 * object BrickGameData and are shown by three seven-segment displays.
 *
 * Coordinates of the game are its own (its Bounds start at (0,0)); integer
 * divisions truncate toward zero, a zero divisor gives 0.
 */
#ifndef GENERATED_BRICKGAME_H
#define GENERATED_BRICKGAME_H

#include "vnrte.h"
#include "Core.h"
#include "Resources.h"
#include "Templates.h"
#include "Views.h"

/* The key codes the game reacts to. */
enum : int32_t {
  BrickGameKeyLeft = 6,
  BrickGameKeyRight = 7,
  BrickGameKeyStart = 131
};

/* Bitmaps of the unit (VnLoadResourceOf<ResourcesBitmap>): the ball
   (24 x 24), ten brick kinds (60 x 24, frame = kind), the landscape
   silhouette (540 x 36), the paddle (90 x 24), all RGBA8888; the
   seven-segment digits 0 to 9 and the minus sign (17 x 24, 11 frames,
   Alpha8, tinted by the display); the star field (600 x 228, RGB565). */
extern const VnVariantTable BrickGameBall;
extern const VnVariantTable BrickGameBricks;
extern const VnVariantTable BrickGameLandscape;
extern const VnVariantTable BrickGameLcdNumbers;
extern const VnVariantTable BrickGamePaddle;
extern const VnVariantTable BrickGameStars;

/* The font of the three captions: ascent 13, descent 3, leading 0, 4-bit
   glyphs, the default glyph and U+0020 to U+007E, U+00A0 to U+00FF. */
extern const VnVariantTable BrickGameDescrFont;

/*------------------------------------------------------------------------------
 * The game's data
 *----------------------------------------------------------------------------*/

/* Score, lost balls and level of the game, kept while the auto object
   lives. Each setter stores a changed value and notifies the observers of
   the property's reference. */
struct BrickGameDataClass {
  TemplatesDeviceClass _Super;
  int32_t Score;  /* default 0, never below 0 */
  int32_t Lost;   /* default 0 */
  int32_t Level;  /* default 1 */
};

VN_DECLARE_CLASS(BrickGameDataClass, TemplatesDeviceClass);

/* Negative values become 0. */
void BrickGameDataClass_OnSetScore(BrickGameDataClass* _this, int32_t aValue);
int32_t BrickGameDataClass_OnGetScore(BrickGameDataClass* _this);
void BrickGameDataClass_OnSetLost(BrickGameDataClass* _this, int32_t aValue);
int32_t BrickGameDataClass_OnGetLost(BrickGameDataClass* _this);
void BrickGameDataClass_OnSetLevel(BrickGameDataClass* _this, int32_t aValue);
int32_t BrickGameDataClass_OnGetLevel(BrickGameDataClass* _this);

/* The one instance: VnAutoObject<BrickGameDataClass>(&BrickGameData). Its
   init and re-init procedures do nothing. */
extern const VnAutoObjectDescriptor BrickGameData;
void BrickGameData__Init(XObject* aObject);
void BrickGameData__ReInit(XObject* aObject);

/* The state of the ball handed to the collision checks: its area and its
   speed in pixels per millisecond before the game's speed factor. */
struct BrickGameBallPosition {
  XObject _Super;
  VnRect Position;
  float SpeedX;
  float SpeedY;
};

VN_DECLARE_CLASS(BrickGameBallPosition, XObject);

/*------------------------------------------------------------------------------
 * A row of bricks
 *----------------------------------------------------------------------------*/

/* Brick kinds (frames of BrickGameBricks): 0 to 4 and 8 break at the first
   hit and score frame + 1; 5 breaks and scores 6; 6 becomes 5; 7 becomes
   6; 9 never breaks and is not counted. */
enum : int32_t {
  BrickGameBrickCracked = 5,
  BrickGameBrickDented = 6,
  BrickGameBrickArmoured = 7,
  BrickGameBrickSteel = 9
};

/* Eight bricks of 60 x 24 side by side, (0,0)-(480,24); NoOfBricks counts
   the breakable ones still standing. */
struct BrickGameBrickRow {
  CoreGroup _Super;
  ViewsImage Brick1;
  ViewsImage Brick2;
  ViewsImage Brick3;
  ViewsImage Brick4;
  ViewsImage Brick5;
  ViewsImage Brick6;
  ViewsImage Brick7;
  ViewsImage Brick8;
  int32_t NoOfBricks; /* initial 8 */
};

VN_DECLARE_CLASS(BrickGameBrickRow, CoreGroup);

/* Sets the row to pattern 0 to 13: pattern 0 hides all bricks, any other
   shows them; then the frames of the pattern and NoOfBricks. A pattern
   outside 0 to 13 keeps the frames and sets NoOfBricks to 0. */
void BrickGameBrickRow_PrepareBricks(BrickGameBrickRow* _this, int32_t aPattern);

/* The ball against the row: reflects it off the first visible brick it
   overlaps (left to right; a side hit when the overlap is narrower than it
   is high), breaks or weakens that brick (scoring through BrickGameData)
   and returns NoOfBricks. Only one brick of the row is handled. */
int32_t BrickGameBrickRow_CheckCollision(BrickGameBrickRow* _this, BrickGameBallPosition* aBall);

/*------------------------------------------------------------------------------
 * The seven-segment number display
 *----------------------------------------------------------------------------*/

/* Up to six digits of an int32 property (Outlet), (0,0)-(100,30). Digit 0
   is the least significant and always shown; leading zeros are shown; a
   negative value shows the minus mark in every digit. */
struct BrickGameLcdDisplay {
  CoreGroup _Super;
  ViewsImage Digit0;
  ViewsImage Digit1;
  ViewsImage Digit2;
  ViewsImage Digit3;
  ViewsImage Digit4;
  ViewsImage Digit5;
  VnRefOf<int32_t> Outlet;  /* the value shown, null by default           */
  int32_t NoOfDigits;       /* digits shown, 1..6, default 6              */
  int32_t Value;            /* the last value read from Outlet            */
  VnColor TextColor;        /* tint of the digits, default white          */
};

VN_DECLARE_CLASS(BrickGameLcdDisplay, CoreGroup);

/* Frames and layout of the digits from Value and NoOfDigits (the digits
   run from the left, overlapping by 2 pixels). */
void BrickGameLcdDisplay_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(BrickGameLcdDisplay, m.UpdateViewState = BrickGameLcdDisplay_UpdateViewState;);

/* Stores a changed value and requests an UpdateViewState. */
void BrickGameLcdDisplay_OnSetNoOfDigits(BrickGameLcdDisplay* _this, int32_t aValue);
/* Moves outletSlot from the old property's observers to the new one's
   (nothing when the reference is the same) and posts it once. */
void BrickGameLcdDisplay_OnSetOutlet(BrickGameLcdDisplay* _this, VnRefOf<int32_t> aValue);
/* Stores a changed colour and tints the six digits with it. */
void BrickGameLcdDisplay_OnSetTextColor(BrickGameLcdDisplay* _this, VnColor aValue);
/* Reads the Outlet (nothing for a null one); a new value is stored and
   shown. */
void BrickGameLcdDisplay_outletSlot(BrickGameLcdDisplay* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * The game
 *----------------------------------------------------------------------------*/

/* The game, (0,0)-(480,272). The views in the order they are stacked
   (bottom to top) are the ground, the stars, the landscape, the five brick
   rows, the touch area over the bottom strip (y 200 to 272), the ball and
   the paddle, then the score, level and lost displays with their
   captions. */
struct BrickGameBrickGame {
  CoreGroup _Super;
  CoreTimer AnimationTimer;           /* 15 ms, runs from the first UpdateViewState */
  BrickGameBallPosition Ball;
  ViewsRectangle Ground;
  ViewsImage StarsImage;
  ViewsImage LandscapeImage;
  BrickGameBrickRow Row1;
  BrickGameBrickRow Row2;
  BrickGameBrickRow Row3;
  BrickGameBrickRow Row4;
  BrickGameBrickRow Row5;
  CoreSimpleTouchHandler TouchArea;
  ViewsImage BallImage;
  ViewsImage PaddleImage;
  CoreKeyPressHandler LeftKeyHandler;
  CoreKeyPressHandler RightKeyHandler;
  CoreKeyPressHandler StartKeyHandler;
  CoreTimer KeyTimer;                 /* 15 ms while a left or right key is down    */
  BrickGameLcdDisplay ScoreDisplay;
  ViewsText ScoreLabel;
  BrickGameLcdDisplay LevelDisplay;
  ViewsText LevelLabel;
  BrickGameLcdDisplay LostDisplay;
  ViewsText LostLabel;
  CoreTimer AutoPlayTimer;            /* 10 ms, the automatic player; the embedding
                                         screen switches it                          */
  BrickGameDataClass* Device;         /* the BrickGameData auto object             */
  uint32_t LastTime;                  /* AnimationTimer's time at the last step    */
  float CarryX;                       /* the fractions of a pixel of the movement  */
  float CarryY;                       /* not made yet, kept for the next step      */
  float SpeedFactor;                  /* 0.15, +0.005 per level reached up to 24   */
  int32_t PaddleStep;                 /* paddle movement per key step: -7 or 7     */
  int32_t PaddlePos;                  /* x the paddle's centre moves toward, 400   */
  VnBool InPlay;                      /* the ball flies; false: it rests on the paddle */
};

VN_DECLARE_CLASS(BrickGameBrickGame, CoreGroup);

/* The first call (when the game is first shown) starts the game: the level
   is prepared (posted), the ball placed on the paddle with the speed
   (0.2, -1.0), the animation started and the paddle's target set to its
   centre. Later calls (a change of Enabled, Visible, focus or activity)
   leave the running game alone. */
void BrickGameBrickGame_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(BrickGameBrickGame, m.UpdateViewState = BrickGameBrickGame_UpdateViewState;);

/* Slot: the brick patterns of the rows for Level mod 10 (0 and negative
   remainders share one set). */
void BrickGameBrickGame_PrepareLevel(BrickGameBrickGame* _this, XObject* aSender);

/* Bricks, walls, paddle and loss, in this order. Clearing the last
   breakable brick scores 50, raises the level (PrepareLevel posted) and,
   up to level 24, the speed factor by 0.005; a lost ball rests on the
   paddle, counts in Lost and costs 100 points. A ball whose left edge is
   exactly at the paddle's left edge (or right at right) falls through. */
void BrickGameBrickGame_CheckCollision(BrickGameBrickGame* _this, BrickGameBallPosition* aBall);

/* AnimationTimer's slot: the ball moves by the time since the last step
   times its speed and the speed factor (or rests on the paddle), and the
   paddle moves halfway toward PaddlePos. */
void BrickGameBrickGame_Animate(BrickGameBrickGame* _this, XObject* aSender);
/* Release in the touch area or the start key: a resting ball is launched,
   its horizontal speed limited to the vertical one. */
void BrickGameBrickGame_onStartBall(BrickGameBrickGame* _this, XObject* aSender);
/* Press and drag in the touch area: the automatic player stops; PaddlePos
   becomes the finger's x, limited to the game's width. */
void BrickGameBrickGame_onDragPaddle(BrickGameBrickGame* _this, XObject* aSender);
/* Left and right keys: the automatic player stops; the paddle steps at once
   and then every 15 ms until the key's release (keyUpHandler). */
void BrickGameBrickGame_leftKeyDown(BrickGameBrickGame* _this, XObject* aSender);
void BrickGameBrickGame_rightKeyDown(BrickGameBrickGame* _this, XObject* aSender);
void BrickGameBrickGame_keyUpHandler(BrickGameBrickGame* _this, XObject* aSender);
/* One key step of PaddlePos, kept within 0 to the game's width. */
void BrickGameBrickGame_updatePaddle(BrickGameBrickGame* _this, XObject* aSender);
/* AutoPlayTimer's slot: PaddlePos follows the ball's centre; the horizontal
   speed is limited to the vertical one and shaken by a random -0.01 to
   0.01. Never launches a resting ball. */
void BrickGameBrickGame_AutoDemoSlot(BrickGameBrickGame* _this, XObject* aSender);

#endif
