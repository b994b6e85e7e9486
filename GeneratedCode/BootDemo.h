/*
 * Unit BootDemo: the firmware's application root until the application
 * unit exists. A root with a few panels, one of which a timer moves along
 * the title bar, so that the firmware boots, draws and keeps updating.
 */
#ifndef GENERATED_BOOTDEMO_H
#define GENERATED_BOOTDEMO_H

#include "Core.h"
#include "Graphics.h"

/* A rectangle view that fills its bounds with one colour (blended when the
   view is alpha-blended and its owner passes blending on). */
struct BootDemoPanel {
  CoreRectView _Super;
  VnColor Color;  /* default opaque white */
};

VN_DECLARE_CLASS(BootDemoPanel, CoreRectView);

void BootDemoPanel_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                        int32_t aOpacity, VnBool aBlend);

VN_CLASS_SLOTS(BootDemoPanel, m.Draw = BootDemoPanel_Draw;);

/* The root: a background, a title bar, three tiles and a marker that steps
   along the title bar at every expiry of its timer. */
struct BootDemoRoot {
  CoreRoot _Super;
  BootDemoPanel Background;
  BootDemoPanel TitleBar;
  BootDemoPanel Tile1;
  BootDemoPanel Tile2;
  BootDemoPanel Tile3;
  BootDemoPanel Marker;
  CoreTimer StepTimer;  /* Period 40 ms, enabled */
};

VN_DECLARE_CLASS(BootDemoRoot, CoreRoot);

/* Slot method of the timer: moves the marker 4 pixels to the right, back to
   the start of the bar past its end. */
void BootDemoRoot_onStep(BootDemoRoot* _this, XObject* aSender);

#endif
