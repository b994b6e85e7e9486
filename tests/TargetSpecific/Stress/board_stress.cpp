// Stress of the frame-buffer handshake in real time, built with
// ThreadSanitizer: the GUI task runs update after update (wait, fill the
// back buffer, commit) while the LCD controller scans frames and interrupts
// on the hardware thread and a host thread drives the touch controller that
// the GUI task polls. Every frame the panel shows must be one whole update:
// a frame with two colours would mean the task drew into a buffer being
// scanned. No wait for the frame buffer may run out of time: board events
// fire in board-time order however late the host runs them, so the
// confirmation of a swap always comes within two frames, and a wait of a
// thousand ticks ends without it only when a wake-up was lost.
//
// The finger taps faster than the task polls, several taps between two
// polls; every press and every release must still reach the task, in
// order: the controller keeps a press until a poll has read it.
//
// Bounded by work, not by time: the task runs its updates and goes on until
// the finger has made all of its touches, then polls until the controller
// has handed over all of them (two polls a tap at the most); however slowly
// the threads are scheduled, the checks hold.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "../../support/thread_test.h"
#include "vnbsp.h"
#include "vnstandin.h"

namespace {

constexpr int kUpdates = 60;  // about 1 s at the panel's 56.7 Hz
constexpr int kTouches = 200;  // about 0.4 s apart from the panel

std::atomic<int> gUpdates{0};
std::atomic<int> gFrames{0};
std::atomic<int> gTornFrames{0};
std::atomic<int> gTouchEvents{0};
std::atomic<int> gPresses{0};   // down events the task received
std::atomic<int> gReleases{0};  // up events
std::atomic<int> gTouches{0};
std::atomic<bool> gTouchReady{false};  // the controller started: the finger may touch
std::atomic<bool> gFingerDone{false};

// The finger's touch i: a lifting every seventh, a press after each lifting
// and at the start, a move in between.
bool Lifts(int aTouch) { return aTouch % 7 == 6; }
int Presses() {
  int n = 0;
  for (int i = 0; i < kTouches; i++) n += i == 0 || Lifts(i - 1);
  return n;
}
int Releases() {
  int n = 0;
  for (int i = 0; i < kTouches; i++) n += Lifts(i);
  return n;
}

void GuiTask(void*) {
  VnBspClockInit();
  VnDisplayInfo info;
  if (!VnBspDisplayInit(480, 272, &info) || !VnBspTouchInit(480, 272, &info)) {
    gTouchReady.store(true, std::memory_order_release);  // lets the finger end
    return;
  }
  gTouchReady.store(true, std::memory_order_release);
  uint16_t* front = static_cast<uint16_t*>(info.FrameBufferAddress);
  uint16_t* back = static_cast<uint16_t*>(info.DoubleBufferAddress);
  int pollsAfterFinger = 0;
  for (int i = 1;; i++) {
    // Read before the poll: the poll after the finger's last touch is the
    // last one.
    bool fingerDone = gFingerDone.load(std::memory_order_acquire);
    VnBspDisplayWaitForCompletion();
    uint16_t color = (uint16_t)(i * 0x0841 + 1);
    for (int p = 0; p < 480 * 272; p++) back[p] = color;
    VnBspDisplayCommitBuffer(back);
    std::swap(front, back);
    VnTouchEvent* events = nullptr;
    const int32_t count = VnBspTouchGetEvents(&events);
    gTouchEvents += count;
    for (int32_t e = 0; e < count; e++) {
      if (events[e].State == 1) gPresses++;
      if (events[e].State == 3) gReleases++;
    }
    gUpdates = i;
    if (fingerDone) pollsAfterFinger++;
    const bool handedOver = gPresses == Presses() && gReleases == Releases();
    if (i >= kUpdates && fingerDone && (handedOver || pollsAfterFinger > 2 * kTouches)) break;
  }
  VnBspDisplayWaitForCompletion();
  VnBspTouchDone();
  VnBspDisplayDone(&info);
}

}  // namespace

int main() {
  vntest::HangGuard guard("board stress", [] {
    return std::to_string(gUpdates.load(std::memory_order_relaxed)) + " updates, " +
           std::to_string(gFrames.load(std::memory_order_relaxed)) + " frames, " +
           std::to_string(gTouches.load(std::memory_order_relaxed)) + " touches";
  });
  standin::ConsoleEcho(false);
  standin::ConsoleCapture(true);
  standin::Reset(standin::TimeMode::Real);
  standin::LcdOnFrame([](const standin::Frame& aFrame) {
    if (aFrame.Pixels.empty()) return;
    uint16_t first = aFrame.Pixels[0];
    for (uint16_t p : aFrame.Pixels)
      if (p != first) {
        gTornFrames++;
        break;
      }
    gFrames++;
  });
  VnBspSystemInit();
  std::thread finger([] {
    // Paced only so that the touches fall among the updates; how far apart
    // they land does not matter. A controller that starts forgets the
    // touches lifted before it, so the finger waits for its start.
    while (!gTouchReady.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < kTouches; i++) {
      standin::Touch(1, 100 + i % 200, 50 + i % 100, Lifts(i) ? standin::TouchState::Up : standin::TouchState::Down);
      gTouches = i + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    gFingerDone.store(true, std::memory_order_release);
  });
  VnBspOsThreadCreate(GuiTask, 2, 8192, nullptr);
  VnBspOsStartScheduler();
  finger.join();
  standin::LcdOnFrame(nullptr);
  uint32_t timeouts = standin::SemaphoreTimeouts();
  standin::PowerOff();

  std::string console = standin::TakeConsole();
  int failed = 0;
  auto check = [&](bool aOk, const char* aWhat) {
    std::printf("%s: %s\n", aOk ? "ok" : "FAILED", aWhat);
    if (!aOk) failed++;
  };
  std::printf("%d updates, %d frames shown, %d touches, %d touch events (%d presses, %d releases)\n",
              gUpdates.load(), gFrames.load(), gTouches.load(), gTouchEvents.load(), gPresses.load(),
              gReleases.load());
  check(gUpdates >= kUpdates, "the task ran all of its updates");
  check(gFrames >= gUpdates, "the panel showed a frame per update at least");
  check(gTornFrames == 0, "no frame showed parts of two updates");
  check(timeouts == 0, "no wait for the frame buffer ran out of time (no wake-up was lost)");
  check(gTouchEvents > 0, "touch events arrived");
  check(gPresses == Presses() && gReleases == Releases(), "every press and every release reached the task");
  check(console.find("[stand-in]") == std::string::npos, "the stand-in reported nothing");
  if (!console.empty()) std::printf("console:\n%s", console.c_str());
  std::printf("%d passed, %d failed\n", 7 - failed, failed);
  return failed ? 1 : 0;
}
