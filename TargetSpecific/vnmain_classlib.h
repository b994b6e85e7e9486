/*
 * The class-library entries the main loop calls (interim: until the Core and
 * Graphics units declare them).
 */
#ifndef VNMAIN_CLASSLIB_H
#define VNMAIN_CLASSLIB_H

#include "vngfx.h"
#include "vnrte.h"

/* Declares the root and canvas as opaque structs, the canvas class object, and C entry points: the
   root's initialisation with a size, its screen update by region or onto a canvas, and its
   multi-touch press and movement input; the canvas entries attach and detach a bitmap. */
struct CoreRoot;
struct GraphicsCanvas;

extern const VnClass GraphicsCanvasClass;

CoreRoot* CoreRoot__Initialize(CoreRoot* _this, VnPoint aSize);
/* The accelerator benchmark calls this before each screen update and skips the update when it is
   false. */
VnBool CoreRoot__DoesNeedUpdate(CoreRoot* _this);
int32_t CoreRoot__BeginUpdate(CoreRoot* _this);
VnRect CoreRoot__GetUpdateRegion(CoreRoot* _this, int32_t aIndex);
VnRect CoreRoot__UpdateCanvas(CoreRoot* _this, GraphicsCanvas* aCanvas, VnPoint aDelta);
void CoreRoot__EndUpdate(CoreRoot* _this);
VnRect CoreRoot__UpdateGE20(CoreRoot* _this, GraphicsCanvas* aCanvas);
VnBool CoreRoot__DriveMultiTouchHitting(CoreRoot* _this, VnBool aDown, int32_t aFinger, VnPoint aPosition);
VnBool CoreRoot__DriveMultiTouchMovement(CoreRoot* _this, int32_t aFinger, VnPoint aPosition);
GraphicsCanvas* GraphicsCanvas__AttachBitmap(GraphicsCanvas* _this, VnBitmap* aBitmap);
GraphicsCanvas* GraphicsCanvas__DetachBitmap(GraphicsCanvas* _this);

#endif
