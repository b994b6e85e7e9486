#include "window_mouse.h"

#include <utility>

namespace frontend {

MouseFinger::MouseFinger(int aZoom, Listener aHandedOver) : Zoom(aZoom), HandedOver(std::move(aHandedOver)) {}

void MouseFinger::Press(int aX, int aY) {
  if (Held) return;
  Held = true;
  Pressed = PointerPosition(aX, aY, Zoom);
  Add(Step{standin::TouchState::Down, Pressed, false});
}

void MouseFinger::Move(int aX, int aY) {
  if (!Held) return;
  const Step move{standin::TouchState::Move, PointerPosition(aX, aY, Zoom), false};
  // Of the moves that wait in a row only the last one counts.
  if (!Waiting.empty() && Waiting.back().State == standin::TouchState::Move)
    Waiting.back() = move;
  else
    Add(move);
}

void MouseFinger::Release(int aX, int aY) {
  if (!Held) return;
  Held = false;
  const bool inside = InWindow(aX, aY, Zoom);
  const PanelPoint at = ReleasePosition(aX, aY, Zoom, Pressed);
  if (!inside) Add(Step{standin::TouchState::Move, at, false});
  Add(Step{standin::TouchState::Up, at, !inside});
}

void MouseFinger::Add(const Step& aStep) {
  Waiting.push_back(aStep);
  Pump();
}

void MouseFinger::Pump() {
  while (!Waiting.empty()) {
    const Step step = Waiting.front();
    if (step.AfterRead && standin::TouchReads() == ReadsAtLastStep) return;
    Waiting.pop_front();
    standin::Touch(0, step.At.X, step.At.Y, step.State);
    ReadsAtLastStep = standin::TouchReads();
    if (HandedOver) HandedOver(step.State, step.At);
  }
}

}  // namespace frontend
