/*
 * Unit Galvora: the frame every demo shares. The demo-screen base class
 * with its home button, the arrow button and the tile of the home screen's
 * list, the page indicator and the information screen; the shell's
 * colours, bitmaps, fonts and the information text.
 */
#ifndef GENERATED_GALVORA_H
#define GENERATED_GALVORA_H

#include "vnrte.h"
#include "Core.h"
#include "Resources.h"
#include "Views.h"

struct GalvoraDemoScreen;
struct GalvoraHomeButton;
struct GalvoraNavigationButton;
struct GalvoraListItem;
struct GalvoraPaginationBar;
struct GalvoraInfoScreen;

/*------------------------------------------------------------------------------
 * Colours, bitmaps and fonts of the unit
 *----------------------------------------------------------------------------*/

/* The shell's colours (opaque). */
inline constexpr VnColor GalvoraVntrRed = {0xD7, 0x3D, 0x32, 0xFF};
inline constexpr VnColor GalvoraVntrGray = {0x40, 0x43, 0x48, 0xFF};
inline constexpr VnColor GalvoraVntrWhite = {0xFF, 0xFF, 0xFF, 0xFF};
/* Icon, border and caption of a tile that is not enabled. */
inline constexpr VnColor GalvoraDisabledTileColor = {0x44, 0x44, 0x44, 0xFF};

/* Bitmaps (load with VnLoadResourceOf<ResourcesBitmap>(&GalvoraHome)):
   the demo icons, 42 x 42, 15 frames; the tile row's edge fades, 30 x 150,
   2 frames (left, right); the home button, 36 x 36, 4 frames (frame 1 home,
   frame 0 home pressed); a laptop, 172 x 159; the logo, 142 x 32; the
   navigation symbols, 20 x 20, 4 frames (0 the info footer's, 2 left,
   3 right); the page dots, 9 x 9, 2 frames (1 the current page). */
extern const VnVariantTable GalvoraAppIcons;
extern const VnVariantTable GalvoraFader;
extern const VnVariantTable GalvoraHome;
extern const VnVariantTable GalvoraLaptop;
extern const VnVariantTable GalvoraLogo;
extern const VnVariantTable GalvoraNavigation;
extern const VnVariantTable GalvoraPagination;

/* Fonts: the captions of the home and information screens, and every
   other text of the shell. */
extern const VnVariantTable GalvoraCaptionFont;
extern const VnVariantTable GalvoraDescriptionFont;

/*------------------------------------------------------------------------------
 * Home and navigation buttons
 *
 * A touch handler and an image. The button idle-signals PressSlot (the
 * button as sender) when the finger is released inside the handler, so in
 * the main-loop iteration after the release.
 *----------------------------------------------------------------------------*/

/* 36 x 36: the handler over the top 31 rows, the image at the top right;
   the image shows ImageIndex XOR 1 while the finger is down inside. */
struct GalvoraHomeButton {
  CoreGroup _Super;
  CoreSimpleTouchHandler TouchHandler;
  ViewsImage Image;       /* bitmap GalvoraHome                            */
  VnSlot PressSlot;
  int32_t ImageIndex;     /* frame shown while not pressed, default 0      */
};

VN_DECLARE_CLASS(GalvoraHomeButton, CoreGroup);

void GalvoraHomeButton_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(GalvoraHomeButton, m.UpdateViewState = GalvoraHomeButton_UpdateViewState;);

/* Stores ImageIndex and shows that frame. */
void GalvoraHomeButton_OnSetImageIndex(GalvoraHomeButton* _this, int32_t aValue);

/* Slots of the handler: enter and leave request an update of the look;
   press and release fire PressSlot on a release inside. */
void GalvoraHomeButton_enterLeaveSlot(GalvoraHomeButton* _this, XObject* aSender);
void GalvoraHomeButton_pressReleaseSlot(GalvoraHomeButton* _this, XObject* aSender);

/* 60 x 60: handler and image over the whole button; the image is white
   while the button is enabled, grey while it is not. */
struct GalvoraNavigationButton {
  CoreGroup _Super;
  CoreSimpleTouchHandler TouchHandler;
  ViewsImage Image;       /* bitmap GalvoraNavigation                      */
  VnSlot PressSlot;
  int32_t ImageIndex;     /* frame shown, default 0                        */
};

VN_DECLARE_CLASS(GalvoraNavigationButton, CoreGroup);

void GalvoraNavigationButton_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(GalvoraNavigationButton,
               m.UpdateViewState = GalvoraNavigationButton_UpdateViewState;);

void GalvoraNavigationButton_OnSetImageIndex(GalvoraNavigationButton* _this, int32_t aValue);
void GalvoraNavigationButton_enterLeaveSlot(GalvoraNavigationButton* _this, XObject* aSender);
void GalvoraNavigationButton_pressReleaseSlot(GalvoraNavigationButton* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * Demo screen
 *----------------------------------------------------------------------------*/

/* The full-screen base of every demo screen: a home button at the top
   right that signals HomeSlot, and the AutoDemo flag that derived screens
   pass on to their demo (slot 26). */
struct GalvoraDemoScreen {
  CoreGroup _Super;
  GalvoraHomeButton HomeButton;
  VnSlot HomeSlot;        /* where the home button leads                   */
  VnBool AutoDemo;        /* the embedded demo runs its automatic script   */
};

struct GalvoraDemoScreenMethods : CoreGroupMethods {
  void (*OnSetAutoDemo)(GalvoraDemoScreen* _this, VnBool aValue);
};

VN_DECLARE_CLASS_METHODS(GalvoraDemoScreen, CoreGroup, GalvoraDemoScreenMethods);

/* Slot 26: stores a changed AutoDemo. */
void GalvoraDemoScreen_OnSetAutoDemo(GalvoraDemoScreen* _this, VnBool aValue);

/* Dispatches slot 26. */
void GalvoraDemoScreen__OnSetAutoDemo(GalvoraDemoScreen* _this, VnBool aValue);

VN_CLASS_SLOTS(GalvoraDemoScreen, m.OnSetAutoDemo = GalvoraDemoScreen_OnSetAutoDemo;);

/* The home button's press slot: signals HomeSlot at once, the screen as
   sender. */
void GalvoraDemoScreen_onHome(GalvoraDemoScreen* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * List item
 *----------------------------------------------------------------------------*/

/* One 120 x 130 tile of a list: a background, a border, an icon and a
   wrapped caption, and a touch handler over the tile that hands a finger
   wiping sideways to the slide handler behind the list. A release that was
   not handed over posts SelectSlot (the item as sender). */
struct GalvoraListItem {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsBorder Border;
  ViewsImage Icon;                  /* bitmap GalvoraAppIcons             */
  ViewsText CaptionText;
  CoreSimpleTouchHandler TouchHandler;
  VnSlot SelectSlot;
  VnString Caption;
  int32_t IconIndex;                /* frame of the icon                  */
};

VN_DECLARE_CLASS(GalvoraListItem, CoreGroup);

/* Slot 20: icon, border and caption white while the tile is enabled, else
   GalvoraDisabledTileColor; the background GalvoraVntrRed. */
void GalvoraListItem_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(GalvoraListItem, m.UpdateViewState = GalvoraListItem_UpdateViewState;);

/* Caption stored shared and shown; IconIndex stored and shown. */
void GalvoraListItem_OnSetCaption(GalvoraListItem* _this, VnString aValue);
void GalvoraListItem_OnSetIconIndex(GalvoraListItem* _this, int32_t aValue);

/* The handler's release slot: posts SelectSlot for a release inside the
   tile (not handed to the list behind it) while the tile is shown and
   takes touch. */
void GalvoraListItem_onSelect(GalvoraListItem* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * Pagination bar
 *----------------------------------------------------------------------------*/

/* Number of indicators a pagination bar holds. */
#define GALVORA_PAGINATION_INDICATORS 15

/* A row of page dots centred in the bar: NoOfIndicators of the 15 are
   visible, one cell of indicator 0's size each; the dot of Selection is
   lit (Selection 15 lights indicator 0). */
struct GalvoraPaginationBar {
  CoreGroup _Super;
  ViewsImage Indicator0;
  ViewsImage Indicator1;
  ViewsImage Indicator2;
  ViewsImage Indicator3;
  ViewsImage Indicator4;
  ViewsImage Indicator5;
  ViewsImage Indicator6;
  ViewsImage Indicator7;
  ViewsImage Indicator8;
  ViewsImage Indicator9;
  ViewsImage Indicator10;
  ViewsImage Indicator11;
  ViewsImage Indicator12;
  ViewsImage Indicator13;
  ViewsImage Indicator14;
  int32_t NoOfIndicators;   /* 0..15, default 15 */
  int32_t Selection;        /* 0..15, default 0  */
};

VN_DECLARE_CLASS(GalvoraPaginationBar, CoreGroup);

/* Slot 20: the base's update, then the layout of the dots. */
void GalvoraPaginationBar_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(GalvoraPaginationBar, m.UpdateViewState = GalvoraPaginationBar_UpdateViewState;);

/* Indicator aIndex (0..14), else null. */
ViewsImage* GalvoraPaginationBar_Indicator(GalvoraPaginationBar* _this, int32_t aIndex);

/* Clamped to 0..15; a change is stored and requests an update. */
void GalvoraPaginationBar_OnSetNoOfIndicators(GalvoraPaginationBar* _this, int32_t aValue);
void GalvoraPaginationBar_OnSetSelection(GalvoraPaginationBar* _this, int32_t aValue);

/*------------------------------------------------------------------------------
 * Information screen
 *----------------------------------------------------------------------------*/

/* A full screen about the platform: a caption, a picture and the list of
   its benefits; a tap anywhere posts InfoSlot (the screen as sender). */
struct GalvoraInfoScreen {
  CoreGroup _Super;
  CoreSimpleTouchHandler TouchHandler;
  ViewsRectangle Background;
  ViewsRectangle TopBar;
  ViewsText Caption;
  ViewsImage Picture;
  ViewsText Description;
  VnSlot InfoSlot;
};

VN_DECLARE_CLASS(GalvoraInfoScreen, CoreGroup);

/* The handler's press slot. */
void GalvoraInfoScreen_onInfo(GalvoraInfoScreen* _this, XObject* aSender);

#endif
