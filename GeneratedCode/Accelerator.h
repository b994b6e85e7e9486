/*
 * Unit Accelerator: the graphics showcase. A stress view keeps up to 64
 * items (filled rectangles, or bitmaps of the three bitmap formats) falling
 * down its area and redraws itself as fast as the main loop allows; the
 * demo screen around it shows the frame rate once a second and switches
 * between seven scenes, each exercising one drawing operation.
 */
#ifndef GENERATED_ACCELERATOR_H
#define GENERATED_ACCELERATOR_H

#include "vnrte.h"
#include "Core.h"
#include "Graphics.h"
#include "GraphicsSystem.h"
#include "Resources.h"
#include "Views.h"
#include "WidgetSet.h"

/* The number of items of the stress view (the length of its item arrays). */
#define ACCELERATOR_MAX_ITEMS 64

/* The item kinds: how an item is drawn. 0 and 1 fill a rectangle (opaque,
   alpha 170), 2 and 3 copy an RGB565 bitmap (opaque white, pulsing alpha),
   4 and 5 a native bitmap (the same), 6 the Alpha8 logo tinted. */
enum {
  AcceleratorKindFill = 0,
  AcceleratorKindBlend = 1,
  AcceleratorKindRgb565 = 2,
  AcceleratorKindRgb565Opacity = 3,
  AcceleratorKindNative = 4,
  AcceleratorKindNativeOpacity = 5,
  AcceleratorKindAlpha8 = 6
};

/* The stress view. Item i lives while ItemPos[i].y <= the view's height;
   an item that leaves the area is given a new life at the top only while
   i < NoOfItems. The view has no children: it draws its items itself and,
   after every frame drawn, queues one animation step for the next main-loop
   iteration, which invalidates the whole view again. */
struct AcceleratorGraphicsFactory {
  CoreGroup _Super;
  ResourcesBitmap* AcceleratorImgBlend1;  /* 160 x 160 native, translucent */
  ResourcesBitmap* AcceleratorImgBlend2;
  ResourcesBitmap* AcceleratorImgBlend3;
  ResourcesBitmap* AcceleratorImgBlend4;
  ResourcesBitmap* AcceleratorImgBlend5;
  ResourcesBitmap* AcceleratorImgBlend6;
  ResourcesBitmap* AcceleratorImgBlend7;
  ResourcesBitmap* AcceleratorImgCopy1;   /* 160 x 120 RGB565 */
  ResourcesBitmap* AcceleratorImgCopy2;
  ResourcesBitmap* AcceleratorImgCopy3;
  ResourcesBitmap* AcceleratorImgCopy4;
  ResourcesBitmap* AcceleratorImgCopy5;
  ResourcesBitmap* AcceleratorLogo;       /* 330 x 80 Alpha8 */
  VnPoint ItemPos[ACCELERATOR_MAX_ITEMS];   /* top-left corner, own coordinates */
  int32_t NoOfItems;                        /* items recycled, 0..64; default 1 */
  VnPoint ItemSpeed[ACCELERATOR_MAX_ITEMS]; /* displacement per step            */
  VnColor ItemColor[ACCELERATOR_MAX_ITEMS]; /* fill colour or bitmap tint       */
  int32_t Kind;                             /* kind of new items; default 6     */
  VnPoint ItemSize[ACCELERATOR_MAX_ITEMS];
  int32_t ItemKind[ACCELERATOR_MAX_ITEMS];  /* kind at the item's last creation */
  int8_t ItemOpacityStep[ACCELERATOR_MAX_ITEMS]; /* alpha change per step, kinds 3 and 5 */
};

/* __Init: the thirteen bitmaps loaded, NoOfItems 1, Kind 6, the Bounds
   (0,0)-(400,240). __ReInit and __Done are the group's. */
VN_DECLARE_CLASS(AcceleratorGraphicsFactory, CoreGroup);

/* Slot 5: the children as a group draws them (there are none), then every
   live item of a kind 0..6 at the view's origin, with the clip and blend
   flag given (the opacity is not applied to the items); then the next
   animation step is idle-signalled. */
void AcceleratorGraphicsFactory_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip,
                                     VnPoint aOffset, int32_t aOpacity, VnBool aBlend);
/* Slot 19: items 0 to NoOfItems - 1 created anew and spread over the
   height; then the first animation step is idle-signalled. */
void AcceleratorGraphicsFactory_UpdateLayout(CoreGroup* aThis, VnPoint aSize);

VN_CLASS_SLOTS(AcceleratorGraphicsFactory, m.Draw = AcceleratorGraphicsFactory_Draw;
               m.UpdateLayout = AcceleratorGraphicsFactory_UpdateLayout;);

/* Gives item aIndex (0..63) a new life of the current Kind just above the
   area: size, horizontal position and colour by its kind, then its speed,
   drawn from VnMathRandInt32 in this order. An index outside 0..63 is
   fatal. */
void AcceleratorGraphicsFactory_RandomizeItem(AcceleratorGraphicsFactory* _this, int32_t aIndex);

/* Slot method: one animation step. Invalidates the whole view, moves the
   live items, recycles the ones that left below NoOfItems, and with Kind 3
   or 5 pulses the alpha of all 64 items. */
void AcceleratorGraphicsFactory_TriggerNextRedraw(AcceleratorGraphicsFactory* _this,
                                                  XObject* aSender);

/* The demo screen, (0,0)-(480,272): the stress view under the frame-rate
   and scene texts and the "Next" button. The load texts, the accelerator
   label and switch are hidden (nothing measures the load). */
struct AcceleratorAccelerator {
  CoreGroup _Super;
  ViewsRectangle Background;
  AcceleratorGraphicsFactory Factory;
  CoreTimer PerformanceTimer;         /* 1000 ms, enabled: PerformanceSlot       */
  ViewsText FramerateLabel;
  ViewsText FramerateText;
  ViewsText CpuLoadLabel;
  ViewsText CpuLoadText;
  ViewsText ScenarioLabel;
  ViewsText AcceleratorLabel;
  ViewsText SceneTitle;
  WidgetSetPushButton NextButton;     /* NextScene; holds the focus             */
  CoreTimer SceneTimer;               /* 5000 ms, disabled: NextScene           */
  WidgetSetToggleButton AcceleratorSwitch; /* outlet AcceleratorActive of the device */
  GraphicsSystemDeviceClass* Device;  /* the GraphicsSystemDevice auto object    */
  int32_t ItemsScene1;                /* item counts of scenes 1 to 6, default 8 */
  int32_t ItemsScene2;
  int32_t ItemsScene3;
  int32_t ItemsScene4;
  int32_t ItemsScene5;
  int32_t ItemsScene6;
  int32_t Scene;                      /* the current scene, 0..6; default 5     */
};

VN_DECLARE_CLASS(AcceleratorAccelerator, CoreGroup);

/* Slot 19: signals NextScene at once, so that every change of size (the
   first layout included) advances the scene. */
void AcceleratorAccelerator_UpdateLayout(CoreGroup* aThis, VnPoint aSize);

VN_CLASS_SLOTS(AcceleratorAccelerator, m.UpdateLayout = AcceleratorAccelerator_UpdateLayout;);

/* Switches to aScene: its title and item kind, and its item count (scene 0
   always 16; scenes 1 to 6 ItemsScene1..6, above 64 as 64). The items added
   start above the area; the ones beyond the new count fall on until they
   leave it. False, with nothing changed, for a scene outside 0..6 or with
   a count of 0 or less. */
VnBool AcceleratorAccelerator_ChangeScene(AcceleratorAccelerator* _this, int32_t aScene);

/* Slot methods. NextScene switches to the next scene that accepts (after 6
   comes 0; the search ends when it comes back to Scene). PerformanceSlot
   shows the frames per second counted by the root since the last call, and
   the processor load. */
void AcceleratorAccelerator_NextScene(AcceleratorAccelerator* _this, XObject* aSender);
void AcceleratorAccelerator_PerformanceSlot(AcceleratorAccelerator* _this, XObject* aSender);

/* The item counts of scenes 1 to 6, written by the embedding screen before
   its first layout. Stored as given; ChangeScene reads them. */
void AcceleratorAccelerator_OnSetItemsScene1(AcceleratorAccelerator* _this, int32_t aValue);
void AcceleratorAccelerator_OnSetItemsScene2(AcceleratorAccelerator* _this, int32_t aValue);
void AcceleratorAccelerator_OnSetItemsScene3(AcceleratorAccelerator* _this, int32_t aValue);
void AcceleratorAccelerator_OnSetItemsScene4(AcceleratorAccelerator* _this, int32_t aValue);
void AcceleratorAccelerator_OnSetItemsScene5(AcceleratorAccelerator* _this, int32_t aValue);
void AcceleratorAccelerator_OnSetItemsScene6(AcceleratorAccelerator* _this, int32_t aValue);

/* The resources of the unit (VnLoadResourceOf<ResourcesBitmap> and
   <ResourcesFont>): seven 160 x 160 native blend images, five 160 x 120
   RGB565 copy images, the 330 x 80 Alpha8 logo, and three DejaVu Sans
   fonts with 4-bit glyphs: large (ascent 28, descent 8) and medium (19, 5)
   with the default glyph and U+0020 to U+007E, small (13, 3) also with
   U+00A0 to U+00FF; leading 0. */
extern const VnVariantTable AcceleratorImgBlend1;
extern const VnVariantTable AcceleratorImgBlend2;
extern const VnVariantTable AcceleratorImgBlend3;
extern const VnVariantTable AcceleratorImgBlend4;
extern const VnVariantTable AcceleratorImgBlend5;
extern const VnVariantTable AcceleratorImgBlend6;
extern const VnVariantTable AcceleratorImgBlend7;
extern const VnVariantTable AcceleratorImgCopy1;
extern const VnVariantTable AcceleratorImgCopy2;
extern const VnVariantTable AcceleratorImgCopy3;
extern const VnVariantTable AcceleratorImgCopy4;
extern const VnVariantTable AcceleratorImgCopy5;
extern const VnVariantTable AcceleratorLogo;
extern const VnVariantTable AcceleratorFontLarge;
extern const VnVariantTable AcceleratorFontMedium;
extern const VnVariantTable AcceleratorFontSmall;

#endif
