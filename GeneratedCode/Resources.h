/*
 * Unit Resources of the class library: bitmap objects that wrap the graphics
 * engine's bitmaps, loaded from bitmap resources.
 */
#ifndef GENERATED_RESOURCES_H
#define GENERATED_RESOURCES_H

#include "vnrte.h"
#include "Core.h"

struct VnBitmap;
struct VnFont;
struct ResourcesBitmap;
struct ResourcesFont;

/* A bitmap object: owns the engine bitmap of its resource (or, for a canvas,
   of its own making). */
struct ResourcesBitmap {
  CoreResource _Super;
  VnHandle Handle;      /* the engine's VnBitmap, owned; null without one     */
  int32_t FrameDelay;   /* ms between animation frames                       */
  int32_t NoOfFrames;   /* the bitmap's virtual frames (default 1)           */
  VnPoint FrameSize;    /* width and height of one frame                     */
  VnBool Animated;      /* FrameDelay > 0 and NoOfFrames > 1                 */
  VnBool Mutable;       /* the content changes at run time (a canvas)        */
};

struct ResourcesBitmapMethods {
  void (*OnSetFrameSize)(ResourcesBitmap* _this, VnPoint aValue);
  void (*Update)(ResourcesBitmap* _this);
};

/* __Init(object, owner link, bitmap resource): registers the object under
   the resource and loads the engine bitmap from it; when that fails the
   object stays empty (no Handle, one frame of 0 x 0). __Done frees the
   engine bitmap. */
VN_DECLARE_CLASS_METHODS(ResourcesBitmap, CoreResource, ResourcesBitmapMethods);

/* Slot 3: the frame size of a resource bitmap is read only; throws "The
   property 'FrameSize' is READ ONLY." (a canvas overrides it). */
void ResourcesBitmap_OnSetFrameSize(ResourcesBitmap* _this, VnPoint aValue);

/* Slot 4: nothing for a resource bitmap (a canvas creates its bitmap). */
void ResourcesBitmap_Update(ResourcesBitmap* _this);

/* The public entries of slots 3 and 4. Every user of a bitmap calls
   ResourcesBitmap__Update before drawing it. */
void ResourcesBitmap__OnSetFrameSize(ResourcesBitmap* _this, VnPoint aValue);
void ResourcesBitmap__Update(ResourcesBitmap* _this);

/* The engine bitmap behind the handle (null for none). */
inline VnBitmap* ResourcesBitmapHandle(const ResourcesBitmap* _this) {
  return reinterpret_cast<VnBitmap*>(_this->Handle);
}

VN_CLASS_SLOTS(ResourcesBitmap, m.OnSetFrameSize = ResourcesBitmap_OnSetFrameSize;
               m.Update = ResourcesBitmap_Update;);

/* A font object: the record of the engine font it owns and its metrics
   (the class itself comes with the text views). */
struct ResourcesFont {
  CoreResource _Super;
  VnHandle Handle;      /* the engine's VnFont, owned; null without one       */
  int32_t Leading;
  int32_t Descent;
  int32_t Ascent;
};

#endif
