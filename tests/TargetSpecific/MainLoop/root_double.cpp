/*
 * Stands in for the class library's root and canvas entries that the main loop calls, with a root
 * of its own class. The root gathers invalid areas into at most four regions through Invalidate,
 * which Initialize and the two touch entries call. The update entries report those regions and
 * fill them through Draw into the bitmap attached to the canvas, and EndUpdate or UpdateGE20
 * empties them. Every entry appends one line to a shared log, and TakeLog hands that log over.
 */
#include "root_double.h"

#include <cstdio>

// The main loop's root in these tests is of RootClass.
VnClass VnApplicationClass = &rootdouble::RootClass;
// Matches the 480 x 272 panel that the board tests program.
extern const VnPoint VnScreenSize = {480, 272};

namespace rootdouble {
namespace {

// Written by every entry through Log and emptied by TakeLog.
std::vector<std::string> gLog;

// Super comes first so that XObject and GraphicsCanvas pointers to a canvas of CanvasClass can be
// cast to it. Handle holds the attached bitmap or null, and Attached is set only when a non-null
// bitmap is attached.
struct Canvas {
  XObject Super;
  VnBitmap* Handle;
  VnBool Attached;
};

std::string Text(VnRect aRect) {
  char text[64];
  std::snprintf(text, sizeof(text), "(%d,%d,%d,%d)", aRect.X1, aRect.Y1, aRect.X2, aRect.Y2);
  return text;
}

std::string Text(VnPoint aPoint) {
  char text[32];
  std::snprintf(text, sizeof(text), "(%d,%d)", aPoint.X, aPoint.Y);
  return text;
}

void Log(const std::string& aLine) { gLog.push_back(aLine); }

// Gives the object RootClass as both of its class pointers and sets the colour that Draw fills
// with.
void InitRoot(XObject* aThis, XObject* aLink, uintptr_t aArg) {
  XObject__Init(aThis, aLink, aArg);
  aThis->_Class = &RootClass;
  aThis->_CollectorClass = &RootClass;
  Of((CoreRoot*)aThis)->Color = {40, 80, 160, 255};
}

// Objects built from CanvasClass get GraphicsCanvasClass as both class pointers, and that in turn
// refers back to CanvasClass.
void InitCanvas(XObject* aThis, XObject* aLink, uintptr_t aArg) {
  XObject__Init(aThis, aLink, aArg);
  aThis->_Class = GraphicsCanvasClass;
  aThis->_CollectorClass = GraphicsCanvasClass;
}

void Nothing(XObject*) {}

// The size recorded is that of Canvas, so the object has room for Handle and Attached.
const VnMethodTable CanvasClass = {VN_CLASS_MAGIC, "Graphics::Canvas", XObjectClass, nullptr,
                                   sizeof(Canvas), {0, 0, 0, 0, 0, 0}, InitCanvas, Nothing, Nothing};

// This cast is valid only for canvases of CanvasClass.
Canvas* CanvasOf(GraphicsCanvas* aCanvas) { return reinterpret_cast<Canvas*>(aCanvas); }

// Fills the regions into the canvas (whose top-left lies at aDelta on the
// screen); the drawn area in canvas coordinates.
VnRect Draw(Root* aRoot, GraphicsCanvas* aCanvas, VnPoint aDelta) {
  Canvas* canvas = CanvasOf(aCanvas);
  VnRect drawn = {0, 0, 0, 0};
  for (int32_t i = 0; i < aRoot->RegionCount; i++) {
    // Moves the screen region by aDelta in the negative direction, into the canvas's own
    // coordinates.
    VnRect r = VnMoveRectNeg(aRoot->Regions[i], aDelta);
    // With no bitmap attached, nothing is clipped or filled, yet the moved region still counts
    // toward the drawn area.
    if (canvas->Handle) {
      VnRect whole = {0, 0, canvas->Handle->FrameSize.X, canvas->Handle->FrameSize.Y};
      r = VnIntersectRect(r, whole);
      // A region wholly outside the bitmap is skipped, so it does not widen the drawn area.
      if (VnIsRectEmpty(r)) continue;
      VnFillRectangle(canvas->Handle, 0, r, r, aRoot->Color, aRoot->Color, aRoot->Color, aRoot->Color, 0);
    }
    drawn = VnUnionRect(drawn, r);
  }
  return drawn;
}

}  // namespace

// The size recorded is that of Root, so the object holds Size, Regions, RegionCount and Color
// after the XObject part.
const VnMethodTable RootClass = {VN_CLASS_MAGIC, "Test::Root", XObjectClass, nullptr,
                                 sizeof(Root), {0, 0, 0, 0, 0, 0}, InitRoot, Nothing, Nothing};

// This cast is valid only for roots of RootClass.
Root* Of(CoreRoot* aRoot) { return reinterpret_cast<Root*>(aRoot); }

void LogLine(const std::string& aLine) { Log(aLine); }

std::vector<std::string> TakeLog() {
  std::vector<std::string> log;
  // The swap leaves gLog empty, so the next take sees only lines logged after this one.
  log.swap(gLog);
  return log;
}

// An empty prefix keeps every line, and the lines keep their logged order.
std::vector<std::string> TakeLog(const std::string& aPrefix) {
  std::vector<std::string> lines;
  for (const std::string& line : TakeLog())
    if (line.compare(0, aPrefix.size(), aPrefix) == 0) lines.push_back(line);
  return lines;
}

// Only the first region that overlaps aArea grows, and grown regions are not merged with each
// other. For example, regions (0,0,10,10) and (30,0,40,10) with the area (5,5,35,8) turn the first
// region into (0,0,35,10), which now overlaps the second.
void Invalidate(CoreRoot* aRoot, VnRect aArea) {
  Root* root = Of(aRoot);
  for (int32_t i = 0; i < root->RegionCount; i++)
    if (!VnIsRectEmpty(VnIntersectRect(root->Regions[i], aArea))) {
      root->Regions[i] = VnUnionRect(root->Regions[i], aArea);
      return;
    }
  // When four regions are already held, an area that overlaps none of them is dropped.
  if (root->RegionCount < 4) root->Regions[root->RegionCount++] = aArea;
}

}  // namespace rootdouble

using rootdouble::Log;
using rootdouble::Of;
using rootdouble::Text;

const VnClass GraphicsCanvasClass = &rootdouble::CanvasClass;

CoreRoot* CoreRoot__Initialize(CoreRoot* _this, VnPoint aSize) {
  Log("Initialize " + Text(aSize));
  Of(_this)->Size = aSize;
  // Marks the whole screen invalid, so the next update pass finds it to draw.
  rootdouble::Invalidate(_this, {0, 0, aSize.X, aSize.Y});
  return _this;
}

// Reports an update as needed while any region is held.
VnBool CoreRoot__DoesNeedUpdate(CoreRoot* _this) {
  Log("DoesNeedUpdate -> " + std::to_string(Of(_this)->RegionCount > 0));
  return Of(_this)->RegionCount > 0;
}

// The count returned is the range of valid indices for GetUpdateRegion.
int32_t CoreRoot__BeginUpdate(CoreRoot* _this) {
  Log("BeginUpdate -> " + std::to_string(Of(_this)->RegionCount));
  return Of(_this)->RegionCount;
}

VnRect CoreRoot__GetUpdateRegion(CoreRoot* _this, int32_t aIndex) {
  rootdouble::Root* root = Of(_this);
  // An index outside 0..RegionCount-1 yields the empty rectangle instead of reading past the
  // regions.
  VnRect region = aIndex >= 0 && aIndex < root->RegionCount ? root->Regions[aIndex] : VnRect{0, 0, 0, 0};
  Log("GetUpdateRegion " + std::to_string(aIndex) + " -> " + Text(region));
  return region;
}

// Leaves the regions in place. Only EndUpdate clears them, so several UpdateCanvas calls in one
// pass each draw the same regions.
VnRect CoreRoot__UpdateCanvas(CoreRoot* _this, GraphicsCanvas* aCanvas, VnPoint aDelta) {
  VnRect drawn = rootdouble::Draw(Of(_this), aCanvas, aDelta);
  Log("UpdateCanvas " + Text(aDelta) + " -> " + Text(drawn));
  return drawn;
}

void CoreRoot__EndUpdate(CoreRoot* _this) {
  Log("EndUpdate");
  Of(_this)->RegionCount = 0;
}

// Combines UpdateCanvas at delta (0,0) with EndUpdate's clearing, logged as a single line.
VnRect CoreRoot__UpdateGE20(CoreRoot* _this, GraphicsCanvas* aCanvas) {
  VnRect drawn = rootdouble::Draw(Of(_this), aCanvas, {0, 0});
  Of(_this)->RegionCount = 0;
  Log("UpdateGE20 -> " + Text(drawn));
  return drawn;
}

VnBool CoreRoot__DriveMultiTouchHitting(CoreRoot* _this, VnBool aDown, int32_t aFinger, VnPoint aPosition) {
  Log("Hitting " + std::to_string(aDown) + " " + std::to_string(aFinger) + " " + Text(aPosition));
  // Invalidates a 10-pixel square around the finger: at (10,20) the area is (5,15,15,25).
  rootdouble::Invalidate(_this, {aPosition.X - 5, aPosition.Y - 5, aPosition.X + 5, aPosition.Y + 5});
  return 1;
}

VnBool CoreRoot__DriveMultiTouchMovement(CoreRoot* _this, int32_t aFinger, VnPoint aPosition) {
  Log("Movement " + std::to_string(aFinger) + " " + Text(aPosition));
  // A 4-pixel square: at (10,20) the area is (8,18,12,22).
  rootdouble::Invalidate(_this, {aPosition.X - 2, aPosition.Y - 2, aPosition.X + 2, aPosition.Y + 2});
  return 1;
}

GraphicsCanvas* GraphicsCanvas__AttachBitmap(GraphicsCanvas* _this, VnBitmap* aBitmap) {
  Log(std::string("AttachBitmap ") + (aBitmap ? "bitmap" : "null"));
  rootdouble::Canvas* canvas = rootdouble::CanvasOf(_this);
  // A second attach throws while a bitmap is held, whether or not the new one is null.
  if (canvas->Handle) VnThrow(VnNewStringAnsi("The canvas is already initialized with a graphics engine bitmap"));
  // Attaching null leaves the canvas empty and not attached, with no error.
  if (aBitmap) {
    canvas->Handle = aBitmap;
    canvas->Attached = 1;
  }
  return _this;
}

GraphicsCanvas* GraphicsCanvas__DetachBitmap(GraphicsCanvas* _this) {
  Log("DetachBitmap");
  rootdouble::Canvas* canvas = rootdouble::CanvasOf(_this);
  // Since Attached is set only for a non-null bitmap, detaching after attaching null throws as
  // well.
  if (!canvas->Attached) VnThrow(VnNewStringAnsi("No graphics engine bitmap attached to this canvas"));
  canvas->Attached = 0;
  canvas->Handle = nullptr;
  return _this;
}
