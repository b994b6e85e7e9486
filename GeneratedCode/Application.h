/*
 * Unit Application: the root of the demo program, its home screen with the
 * row of demo tiles, the six demo screens, and the automatic tour through
 * them after 30 seconds without touch.
 */
#ifndef GENERATED_APPLICATION_H
#define GENERATED_APPLICATION_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Views.h"
#include "Galvora.h"
#include "Accelerator.h"
#include "BrickGame.h"
#include "Climate.h"
#include "Cutter.h"
#include "Washer.h"
#include "Waveform.h"

/*------------------------------------------------------------------------------
 * Home screen
 *----------------------------------------------------------------------------*/

/* The red home page: a sliding row of six demo tiles with fades at its
   edges, arrows, a page indicator, a caption and a footer that opens the
   information screen. The members are added in their order, the first at
   the bottom. */
struct ApplicationHomeScreen {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsRectangle BottomBar;
  ViewsRectangle TopBar;
  CoreSlideTouchHandler SlideTouchHandler;
  CoreHorizontalList HorizontalList;
  EffectsInt32Effect ScrollEffect;        /* glides the list's ScrollOffset  */
  ViewsImage FaderLeft;
  ViewsImage FaderRight;
  GalvoraNavigationButton ButtonLeft;
  GalvoraNavigationButton ButtonRight;
  GalvoraPaginationBar PaginationBar;
  CoreSimpleTouchHandler InfoTouchHandler;/* the footer                       */
  ViewsImage Logo;
  ViewsText InfoText;
  ViewsText WebText;
  ViewsImage InfoIcon;
  ViewsText Caption;
  GalvoraHomeButton QuitButton;           /* hidden and disabled             */
  VnSlot InfoSlot;                        /* the root's slots, set by it     */
  VnSlot QuitSlot;
  VnSlot ClimateSlot;
  VnSlot WasherSlot;
  VnSlot CutterSlot;
  VnSlot WaveformSlot;
  VnSlot AcceleratorSlot;
  VnSlot BrickGameSlot;
};

VN_DECLARE_CLASS(ApplicationHomeScreen, CoreGroup);

/* The arrows and the tour: the tile row glides in 200 ms to the next tile
   to the left, the next to the right, or the first. */
void ApplicationHomeScreen_OnLeft(ApplicationHomeScreen* _this, XObject* aSender);
void ApplicationHomeScreen_OnRight(ApplicationHomeScreen* _this, XObject* aSender);
void ApplicationHomeScreen_OnReset(ApplicationHomeScreen* _this, XObject* aSender);

/* The page of the list's ScrollOffset: the indicator's Selection, the left
   arrow enabled past the first page, the right arrow before the last. */
void ApplicationHomeScreen_onUpdatePage(ApplicationHomeScreen* _this, XObject* aSender);

/* The list's item loader: caption, icon and select slot of tiles 0 to 5. */
void ApplicationHomeScreen_OnLoadItem(ApplicationHomeScreen* _this, XObject* aSender);

/* The footer and the quit button: post InfoSlot and QuitSlot. */
void ApplicationHomeScreen_onInfo(ApplicationHomeScreen* _this, XObject* aSender);
void ApplicationHomeScreen_onQuit(ApplicationHomeScreen* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * Demo screens
 *
 * Each is a GalvoraDemoScreen with its demo on top, at (0,0)-(480,272); its
 * OnSetAutoDemo switches the demo's own automatic script.
 *----------------------------------------------------------------------------*/

struct ApplicationClimaticScreen {
  GalvoraDemoScreen _Super;
  ClimateClimate Climate;
};

struct ApplicationWasherScreen {
  GalvoraDemoScreen _Super;
  WasherWasher Washer;
};

struct ApplicationCutterScreen {
  GalvoraDemoScreen _Super;
  CutterCutter Cutter;
};

struct ApplicationWaveformScreen {
  GalvoraDemoScreen _Super;
  WaveformWaveform Waveform;
};

/* Also sets the accelerator demo's six scene item counts to 6. */
struct ApplicationAcceleratorScreen {
  GalvoraDemoScreen _Super;
  AcceleratorAccelerator Accelerator;
};

struct ApplicationBrickGame {
  GalvoraDemoScreen _Super;
  BrickGameBrickGame BrickGame;
};

VN_DECLARE_CLASS(ApplicationClimaticScreen, GalvoraDemoScreen);
VN_DECLARE_CLASS(ApplicationWasherScreen, GalvoraDemoScreen);
VN_DECLARE_CLASS(ApplicationCutterScreen, GalvoraDemoScreen);
VN_DECLARE_CLASS(ApplicationWaveformScreen, GalvoraDemoScreen);
VN_DECLARE_CLASS(ApplicationAcceleratorScreen, GalvoraDemoScreen);
VN_DECLARE_CLASS(ApplicationBrickGame, GalvoraDemoScreen);

/* Slot 26 of each: a changed value is stored and passed to the demo's
   AutoDemoTimer (climate, washer, cutter), SweepEffect (waveform),
   SceneTimer (accelerator) or AutoPlayTimer (brick game). */
void ApplicationClimaticScreen_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue);
void ApplicationWasherScreen_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue);
void ApplicationCutterScreen_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue);
void ApplicationWaveformScreen_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue);
void ApplicationAcceleratorScreen_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue);
void ApplicationBrickGame_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue);

VN_CLASS_SLOTS(ApplicationClimaticScreen, m.OnSetAutoDemo = ApplicationClimaticScreen_OnSetAutoDemo;);
VN_CLASS_SLOTS(ApplicationWasherScreen, m.OnSetAutoDemo = ApplicationWasherScreen_OnSetAutoDemo;);
VN_CLASS_SLOTS(ApplicationCutterScreen, m.OnSetAutoDemo = ApplicationCutterScreen_OnSetAutoDemo;);
VN_CLASS_SLOTS(ApplicationWaveformScreen, m.OnSetAutoDemo = ApplicationWaveformScreen_OnSetAutoDemo;);
VN_CLASS_SLOTS(ApplicationAcceleratorScreen,
               m.OnSetAutoDemo = ApplicationAcceleratorScreen_OnSetAutoDemo;);
VN_CLASS_SLOTS(ApplicationBrickGame, m.OnSetAutoDemo = ApplicationBrickGame_OnSetAutoDemo;);

/*------------------------------------------------------------------------------
 * Application root
 *----------------------------------------------------------------------------*/

/* The root object (VnApplicationClass): the home screen at the bottom and,
   above it, the demo or information screen in CurrentScreen. Every touch
   restarts the 30-second delay of the automatic tour, and no step of the
   tour runs while a finger is down. */
struct ApplicationApplication {
  CoreRoot _Super;
  ApplicationHomeScreen HomeScreen;
  EffectsRectEffect InfoEffect;    /* slides the information screen        */
  CoreTimer AutoDemoTimer;         /* Begin 30000 ms, then every 1000 ms    */
  CoreGroup* CurrentScreen;        /* demo or information screen, or null   */
  int32_t AutoDemoStep;            /* > 0 while the tour runs               */
  uint32_t FingersDown;            /* the fingers on the screen, 1 << finger */
};

VN_DECLARE_CLASS(ApplicationApplication, CoreRoot);

/* Slot 7: keeps FingersDown, idle-signals ResetAutoDemo, then the base's
   handling. Every press, movement and release reaches it (the root hears
   each one, whether a view took it or not), so every touch restarts the
   inactivity delay. A press also stops the tour at once (ResetAutoDemo
   called directly), so that no step due in the pass that read it runs. */
XObject* ApplicationApplication_HandleEvent(CoreView* aThis, CoreEvent* aEvent);

VN_CLASS_SLOTS(ApplicationApplication, m.HandleEvent = ApplicationApplication_HandleEvent;);

/* Stops the tour: step 0, the current demo's script off, the timer's
   30-second delay started again, or stopped while a finger is down (the
   finger's release starts it). */
void ApplicationApplication_ResetAutoDemo(ApplicationApplication* _this, XObject* aSender);

/* Open a demo screen (its AutoDemo on while the tour runs). A screen that
   is current already is removed first, so the newest request wins. */
void ApplicationApplication_goClima(ApplicationApplication* _this, XObject* aSender);
void ApplicationApplication_goWasher(ApplicationApplication* _this, XObject* aSender);
void ApplicationApplication_goCutter(ApplicationApplication* _this, XObject* aSender);
void ApplicationApplication_goWaveform(ApplicationApplication* _this, XObject* aSender);
void ApplicationApplication_goAccelerator(ApplicationApplication* _this, XObject* aSender);
void ApplicationApplication_goBrickGame(ApplicationApplication* _this, XObject* aSender);

/* Removes the current screen and shows the home screen again. */
void ApplicationApplication_goHome(ApplicationApplication* _this, XObject* aSender);

/* Slide the information screen up over the home screen and down again
   (the latter only while it is current). Showing it removes a screen that
   is current already. */
void ApplicationApplication_onShowInfo(ApplicationApplication* _this, XObject* aSender);
void ApplicationApplication_onHideInfo(ApplicationApplication* _this, XObject* aSender);

/* A trace line "Goodbye...". */
void ApplicationApplication_goQuit(ApplicationApplication* _this, XObject* aSender);

/* One step of the automatic tour (a trigger of AutoDemoTimer). */
void ApplicationApplication_AutoDemoSlot(ApplicationApplication* _this, XObject* aSender);

#endif
