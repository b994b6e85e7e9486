/*
 * Unit Accelerator: the graphics-accelerator demo.
 * Until the demo itself exists, a stand-in: the demo's background with
 * its name, and the member the embedding screen switches.
 */
#ifndef GENERATED_ACCELERATOR_H
#define GENERATED_ACCELERATOR_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Views.h"

struct AcceleratorAccelerator {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsText Caption;
  CoreTimer SceneTimer;
  int32_t ItemsScene1;
  int32_t ItemsScene2;
  int32_t ItemsScene3;
  int32_t ItemsScene4;
  int32_t ItemsScene5;
  int32_t ItemsScene6;
};

VN_DECLARE_CLASS(AcceleratorAccelerator, CoreGroup);

/* The number of items of each scene. */
void AcceleratorAccelerator_OnSetItemsScene1(AcceleratorAccelerator* _this, int32_t aValue);
void AcceleratorAccelerator_OnSetItemsScene2(AcceleratorAccelerator* _this, int32_t aValue);
void AcceleratorAccelerator_OnSetItemsScene3(AcceleratorAccelerator* _this, int32_t aValue);
void AcceleratorAccelerator_OnSetItemsScene4(AcceleratorAccelerator* _this, int32_t aValue);
void AcceleratorAccelerator_OnSetItemsScene5(AcceleratorAccelerator* _this, int32_t aValue);
void AcceleratorAccelerator_OnSetItemsScene6(AcceleratorAccelerator* _this, int32_t aValue);

#endif
