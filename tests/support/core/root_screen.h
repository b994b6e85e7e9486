// A root object with a canvas over the two frame buffers, in virtual time:
// the graphics engine started with the main loop's configuration, a
// viewport on two 480 x 272 RGB565 frame buffers through the display
// adaptation, a locked root object initialised to the screen size, and the
// steps of the main loop (touch, timers, signals, the screen update of
// update mode 0, collection) run on a tick that moves only when told to.
//
// The board's display handshake is replaced by a double that returns at
// once (a real board layer linked into the program takes precedence).
#ifndef VNTEST_CORE_ROOT_SCREEN_H
#define VNTEST_CORE_ROOT_SCREEN_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Core.h"
#include "Graphics.h"
#include "vngfx.h"

namespace vntest {

class RootScreen {
 public:
  static constexpr int32_t kWidth = 480;
  static constexpr int32_t kHeight = 272;

  // aAdvanceClock moves the board's millisecond tick on (the board double's
  // vntest::AdvanceTicks in the class-library tests).
  explicit RootScreen(std::function<void(uint32_t)> aAdvanceClock);
  ~RootScreen();
  RootScreen(const RootScreen&) = delete;
  RootScreen& operator=(const RootScreen&) = delete;

  // Starts everything with a root object of aRootClass (a class derived
  // from CoreRoot) and runs the posted signals; false when a step failed.
  // Both frame buffers start filled with aStale.
  bool Start(VnClass aRootClass, uint16_t aStale = 0xF81F);
  // Releases the root object, the viewport and the engine, and restores the
  // configuration; the heap keeps nothing of them.
  void Stop();

  CoreRoot* Root() const { return root_; }
  VnViewport* Viewport() const { return viewport_; }

  // The screen update of the main loop (update mode 0): a new canvas over
  // the back buffer, the root's update, and the end of the update, which
  // shows the buffer when the area drawn is not empty. Returns that area.
  VnRect Update();
  // Frames ended with a non-empty area since Start.
  int32_t Frames() const { return frames_; }

  // One iteration of the main loop after its touch step: timers, signals,
  // the screen update when the root needs one, and collection. True when
  // any work was done.
  bool Iterate(bool aTouchWork = false);
  // Advances virtual time by aMilliseconds, one iteration per millisecond.
  void Run(uint32_t aMilliseconds);

  // One finger report as the main loop passes it on: state 1 down, 2 move,
  // 3 up; the root's result. The iteration's other steps follow.
  bool Touch(int32_t aFinger, int32_t aX, int32_t aY, int32_t aState);

  // Runs a touch script: one step a line, "TIME FINGER X Y down|move|up",
  // TIME in ms from the start of the script; blank lines and lines from "#"
  // are ignored. Time runs on to each step's time first. Returns the
  // root's results of the steps; a malformed line fails the test.
  std::vector<bool> RunTouchScript(const std::string& aScript);

  // Frame buffer 0 or 1, and the ones shown and drawn next.
  const uint16_t* Buffer(int aIndex) const;
  const uint16_t* Front() const;
  const uint16_t* Back() const;

 private:
  std::function<void(uint32_t)> advance_;
  VnViewport* viewport_ = nullptr;
  CoreRoot* root_ = nullptr;
  bool engine_ = false;
  int32_t frames_ = 0;
  int32_t saved_[12] = {};
  int32_t savedPreserve_ = 1;
};

}  // namespace vntest

#endif
