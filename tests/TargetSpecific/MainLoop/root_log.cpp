/*
 * Logs each call the main loop makes into the class library's root and canvas entries, then runs
 * the library's own entry. Each Wrap function takes the __wrap_ name of the entry's mangled
 * symbol, and each Real declaration takes the __real_ name. With the linker's --wrap option,
 * callers reach the Wrap function and the __real_ name resolves to the library's definition.
 * Entries that report a result are logged after the real call so the line can show it. The others
 * are logged before, so their line precedes anything the real entry does. Take hands over the log,
 * and Add lets other code log into the same sequence.
 */
#include "MainLoop/root_log.h"

#include <cstdio>

#include "Core.h"
#include "Graphics.h"

// The class library's entries under their linker names (__real_) and the
// logging ones that take their place for the main loop (__wrap_).
#define VN_WRAPPED(aResult, aName, aMangled, ...)                  \
  aResult Real##aName(__VA_ARGS__) __asm__("__real_" aMangled);   \
  aResult Wrap##aName(__VA_ARGS__) __asm__("__wrap_" aMangled)

#if UINTPTR_MAX == 0xFFFFFFFF
// On 32-bit targets the handle parameter mangles as unsigned int (j), otherwise as unsigned long
// (m), so that the symbol name matches the library's on either width.
#define VN_HANDLE_CODE "j"
#else
#define VN_HANDLE_CODE "m"
#endif

// Each mangled string must spell the same parameter types as the argument list after it and as the
// library's entry. If it does not, the __real_ name has no definition to resolve to.
VN_WRAPPED(CoreRoot*, Initialize, "_Z20CoreRoot__InitializeP8CoreRoot7VnPoint", CoreRoot*, VnPoint);
VN_WRAPPED(VnBool, DoesNeedUpdate, "_Z24CoreRoot__DoesNeedUpdateP8CoreRoot", CoreRoot*);
VN_WRAPPED(int32_t, BeginUpdate, "_Z21CoreRoot__BeginUpdateP8CoreRoot", CoreRoot*);
VN_WRAPPED(VnRect, GetUpdateRegion, "_Z25CoreRoot__GetUpdateRegionP8CoreRooti", CoreRoot*, int32_t);
VN_WRAPPED(VnRect, UpdateCanvas, "_Z22CoreRoot__UpdateCanvasP8CoreRootP14GraphicsCanvas7VnPoint", CoreRoot*,
           GraphicsCanvas*, VnPoint);
VN_WRAPPED(void, EndUpdate, "_Z19CoreRoot__EndUpdateP8CoreRoot", CoreRoot*);
VN_WRAPPED(VnRect, UpdateGE20, "_Z20CoreRoot__UpdateGE20P8CoreRootP14GraphicsCanvas", CoreRoot*, GraphicsCanvas*);
VN_WRAPPED(VnBool, Hitting, "_Z32CoreRoot__DriveMultiTouchHittingP8CoreRoothi7VnPoint", CoreRoot*, VnBool, int32_t,
           VnPoint);
VN_WRAPPED(VnBool, Movement, "_Z33CoreRoot__DriveMultiTouchMovementP8CoreRooti7VnPoint", CoreRoot*, int32_t,
           VnPoint);
VN_WRAPPED(GraphicsCanvas*, AttachBitmap, "_Z28GraphicsCanvas__AttachBitmapP14GraphicsCanvas" VN_HANDLE_CODE,
           GraphicsCanvas*, VnHandle);
VN_WRAPPED(GraphicsCanvas*, DetachBitmap, "_Z28GraphicsCanvas__DetachBitmapP14GraphicsCanvas", GraphicsCanvas*);

namespace rootlog {
namespace {

// Holds the lines from the Wrap functions and from Add, in call order.
std::vector<std::string> gLog;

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

}  // namespace

// The swap empties the log, so a later take sees only newer lines.
std::vector<std::string> Take() {
  std::vector<std::string> log;
  log.swap(gLog);
  return log;
}

// The break keeps a line once even when several prefixes match it. The lines keep their logged
// order, and an empty prefix keeps all of them.
std::vector<std::string> Take(const std::vector<std::string>& aPrefixes) {
  std::vector<std::string> lines;
  for (const std::string& line : Take())
    for (const std::string& prefix : aPrefixes)
      if (line.compare(0, prefix.size(), prefix) == 0) {
        lines.push_back(line);
        break;
      }
  return lines;
}

// Other modules append through this so that their lines interleave with the wrapped calls in
// order.
void Add(const std::string& aLine) { gLog.push_back(aLine); }

}  // namespace rootlog

using rootlog::Add;
using rootlog::Text;

CoreRoot* WrapInitialize(CoreRoot* aRoot, VnPoint aSize) {
  // Logged before the real call, so the line precedes whatever initializing the root does.
  Add("Initialize " + Text(aSize));
  return RealInitialize(aRoot, aSize);
}

VnBool WrapDoesNeedUpdate(CoreRoot* aRoot) {
  // Logged after the call so that the line can show the result.
  VnBool result = RealDoesNeedUpdate(aRoot);
  Add("DoesNeedUpdate -> " + std::to_string(result));
  return result;
}

int32_t WrapBeginUpdate(CoreRoot* aRoot) {
  int32_t result = RealBeginUpdate(aRoot);
  Add("BeginUpdate -> " + std::to_string(result));
  return result;
}

VnRect WrapGetUpdateRegion(CoreRoot* aRoot, int32_t aIndex) {
  VnRect result = RealGetUpdateRegion(aRoot, aIndex);
  Add("GetUpdateRegion " + std::to_string(aIndex) + " -> " + Text(result));
  return result;
}

VnRect WrapUpdateCanvas(CoreRoot* aRoot, GraphicsCanvas* aCanvas, VnPoint aDelta) {
  VnRect result = RealUpdateCanvas(aRoot, aCanvas, aDelta);
  Add("UpdateCanvas " + Text(aDelta) + " -> " + Text(result));
  return result;
}

void WrapEndUpdate(CoreRoot* aRoot) {
  // Logged before the regions are cleared, so the line precedes anything the real entry does.
  Add("EndUpdate");
  RealEndUpdate(aRoot);
}

VnRect WrapUpdateGE20(CoreRoot* aRoot, GraphicsCanvas* aCanvas) {
  VnRect result = RealUpdateGE20(aRoot, aCanvas);
  Add("UpdateGE20 -> " + Text(result));
  return result;
}

VnBool WrapHitting(CoreRoot* aRoot, VnBool aDown, int32_t aFinger, VnPoint aPosition) {
  // Logged before the real call, so the touch line precedes the effects of handling it.
  Add("Hitting " + std::to_string(aDown) + " " + std::to_string(aFinger) + " " + Text(aPosition));
  return RealHitting(aRoot, aDown, aFinger, aPosition);
}

VnBool WrapMovement(CoreRoot* aRoot, int32_t aFinger, VnPoint aPosition) {
  Add("Movement " + std::to_string(aFinger) + " " + Text(aPosition));
  return RealMovement(aRoot, aFinger, aPosition);
}

GraphicsCanvas* WrapAttachBitmap(GraphicsCanvas* aCanvas, VnHandle aBitmap) {
  // Records only whether the handle is null. The line is written before the real entry runs, so it
  // appears even if that entry rejects the call.
  Add(std::string("AttachBitmap ") + (aBitmap ? "bitmap" : "null"));
  return RealAttachBitmap(aCanvas, aBitmap);
}

GraphicsCanvas* WrapDetachBitmap(GraphicsCanvas* aCanvas) {
  // Logged first, so the line is there even when the real entry finds no bitmap attached.
  Add("DetachBitmap");
  return RealDetachBitmap(aCanvas);
}
