/*
 * Wraps the board layer's update-area and touch-event polls at link time. The functions in the
 * seams namespace set module state that the wrapped polls serve from, and with nothing set each
 * poll falls through to the real board function. Reset returns both polls to the board.
 */
#include "MainLoop/seams.h"

#include <cstdio>
#include <string>

#include "MainLoop/root_log.h"

// The board layer's operations under their linker names (the program links
// with --wrap for each).
int32_t RealGetUpdateArea(VnRect* aArea) __asm__("__real__Z25VnBspDisplayGetUpdateAreaP6VnRect");
int32_t WrappedGetUpdateArea(VnRect* aArea) __asm__("__wrap__Z25VnBspDisplayGetUpdateAreaP6VnRect");
int32_t RealTouchGetEvents(VnTouchEvent** aEvents) __asm__("__real__Z19VnBspTouchGetEventsPP12VnTouchEvent");
int32_t WrappedTouchGetEvents(VnTouchEvent** aEvents) __asm__("__wrap__Z19VnBspTouchGetEventsPP12VnTouchEvent");

namespace {
std::vector<VnTouchEvent> gTouch;
bool gTouchInjected = false;
std::vector<VnRect> gAreas;
// Index in gAreas of the next area to hand out.
size_t gNextArea = 0;
// Off after Reset.
bool gLogAreas = false;
}  // namespace

namespace seams {

void Reset() {
  gTouch.clear();
  gTouchInjected = false;
  gAreas.clear();
  gNextArea = 0;
  gLogAreas = false;
}

void InjectTouchEvents(const std::vector<VnTouchEvent>& aEvents) {
  gTouch = aEvents;
  gTouchInjected = true;
}

void HandOutUpdateAreas(const std::vector<VnRect>& aAreas) {
  gAreas = aAreas;
  gNextArea = 0;
}

void LogUpdateAreaCalls(bool aOn) { gLogAreas = aOn; }

}  // namespace seams

int32_t WrappedGetUpdateArea(VnRect* aArea) {
  if (gLogAreas) {
    char text[80];
    // Logs the rectangle as the caller passes it in, before it is overwritten below.
    std::snprintf(text, sizeof(text), "Area (%d,%d,%d,%d)", aArea->X1, aArea->Y1, aArea->X2, aArea->Y2);
    rootlog::Add(text);
  }
  // An empty list passes the request to the board layer.
  if (gAreas.empty()) return RealGetUpdateArea(aArea);
  // After the last area the poll returns 0 to end the pass and rewinds. With two areas, successive
  // calls return 1, 1, 0, then 1 again with the first area.
  if (gNextArea == gAreas.size()) {
    gNextArea = 0;  // the next pass begins anew
    return 0;
  }
  *aArea = gAreas[gNextArea++];
  return 1;
}

int32_t WrappedTouchGetEvents(VnTouchEvent** aEvents) {
  if (!gTouchInjected) return RealTouchGetEvents(aEvents);
  // Static, so the returned pointer stays valid after the function returns, until the next
  // injected poll copies over it.
  static std::vector<VnTouchEvent> events;
  events = gTouch;
  // One shot: the poll after this one goes back to the board until events are injected again.
  gTouchInjected = false;
  *aEvents = events.data();
  return (int32_t)events.size();
}
