#include "window_mouse.h"

#include <utility>

namespace frontend {

MouseFinger::MouseFinger(int aZoom, Listener aHandedOver) : Zoom(aZoom), HandedOver(std::move(aHandedOver)) {}

void MouseFinger::Press(int aX, int aY) {
  if (Held) return;
  Held = true;
  Add(Step{standin::TouchState::Down, PointerPosition(aX, aY, Zoom), false});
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
  // Outside the window the finger first moves to the edge under the
  // pointer, and lifts only once the firmware has read it there.
  const bool inside = InWindow(aX, aY, Zoom);
  if (!inside) Move(aX, aY);
  Held = false;
  Add(Step{standin::TouchState::Up, PointerPosition(aX, aY, Zoom), !inside});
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
