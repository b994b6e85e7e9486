/*
 * Unit Resources of the class library: bitmap and font objects that wrap the
 * graphics engine's bitmaps and fonts, loaded from their resources, and the
 * two fonts of the widgets and demos.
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

/* A font object: owns the engine font of its resource and copies its
   metrics (all 0 without a font). */
struct ResourcesFont {
  CoreResource _Super;
  VnHandle Handle;      /* the engine's VnFont, owned; null without one       */
  int32_t Leading;
  int32_t Descent;
  int32_t Ascent;
};

/* __Init(object, owner link, font resource): registers the object under the
   resource and loads the engine font from it, copying Ascent, Descent and
   Leading; when that fails the object stays empty. __Done frees the engine
   font and clears the four members. */
VN_DECLARE_CLASS(ResourcesFont, CoreResource);

/* The engine font behind the handle (null for none). */
inline VnFont* ResourcesFontHandle(const ResourcesFont* _this) {
  return reinterpret_cast<VnFont*>(_this->Handle);
}

/* The pen advance in pixels of aCount characters of the string from
   character aOffset on (a count below 0: to the end). A negative offset
   counts as 0; an offset > 0 at or beyond the end of the string gives 0, as
   does a font without engine font. */
int32_t ResourcesFont_GetTextAdvance(ResourcesFont* _this, VnString aString, int32_t aOffset,
                                     int32_t aCount);

/* The string from character aOffset on wrapped into a flow string of rows
   of at most aWidth pixels and at most aMaxNoOfRows rows, in visual order
   through the bidirectional context aBidi (a VnBidiContext, or null). The
   offset rules of GetTextAdvance; null where that gives 0. */
VnString ResourcesFont_ParseFlowString(ResourcesFont* _this, VnString aString, int32_t aOffset,
                                       int32_t aWidth, int32_t aMaxNoOfRows, VnHandle aBidi);

/* The width in pixels of the widest row of the flow string; 0 without
   engine font. */
int32_t ResourcesFont_GetFlowTextAdvance(ResourcesFont* _this, VnString aFlowString);

/* The fonts of the widgets and demos (DejaVu Sans, 4-bit glyphs, the
   default glyph and the characters U+0020 to U+007E and U+00A0 to U+00FF):
   VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium). Medium: ascent 19,
   descent 5, leading 0; small: ascent 14, descent 4, leading 0. */
extern const VnVariantTable ResourcesFontMedium;
extern const VnVariantTable ResourcesFontSmall;

#endif
