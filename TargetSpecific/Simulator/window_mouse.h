// The window front end's mouse as finger 0 of the touch controller.
#ifndef WINDOW_MOUSE_H
#define WINDOW_MOUSE_H

#include <cstdint>
#include <deque>
#include <functional>

#include "vnstandin.h"
#include "window_zoom.h"

namespace frontend {

// The left mouse button held in a window at a zoom is finger 0 on the
// panel: its press a touch under the pointer, a motion while it is held a
// move (PointerPosition), its release the lifting. Outside the window the
// finger is held to the panel's edge, where a finger that slides off the
// glass is last seen, and a release there lifts it at the pointer's
// position held to the edge: the finger moves there and lifts once the
// firmware has read the controller since, because a lifting that the same
// read shows hides the move, and the finger would be released where it was
// read last. It moves nowhere the pointer did not go: what follows the
// finger (a slider, a list, the paddle) keeps the place it had at the edge,
// and a control at the edge (the home button) takes the release as one on
// it. What the mouse does meanwhile waits behind the lifting, in order.
// Positions are window pixels, relative to its top left corner.
class MouseFinger {
 public:
  // aHandedOver, when given, hears every step handed to the controller.
  using Listener = std::function<void(standin::TouchState aState, PanelPoint aAt)>;
  explicit MouseFinger(int aZoom, Listener aHandedOver = nullptr);

  void Press(int aX, int aY);
  void Move(int aX, int aY);  // nothing while the button is up
  void Release(int aX, int aY);

  // Hands over the steps that waited for a read of the controller; the
  // window calls it in every pass of its loop.
  void Pump();

 private:
  struct Step {
    standin::TouchState State;
    PanelPoint At;
    bool AfterRead;  // only once the controller was read after the step before
  };
  void Add(const Step& aStep);

  int Zoom;
  Listener HandedOver;
  bool Held = false;
  std::deque<Step> Waiting;
  uint32_t ReadsAtLastStep = 0;  // the controller's reads when the last step was handed over
};

}  // namespace frontend

#endif
