// Stress of the frame-buffer handshake in real time, built with
// ThreadSanitizer: the GUI task runs update after update (wait, fill the
// back buffer, commit) while the LCD controller scans frames and interrupts
// on the hardware thread and a host thread drives the touch controller that
// the GUI task polls. Every frame the panel shows must be one whole update:
// a frame with two colours would mean the task drew into a buffer being
// scanned. Bounded in updates and in time.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "vnbsp.h"
#include "vnstandin.h"

namespace {

constexpr int kUpdates = 60;  // about 1 s at the panel's 56.7 Hz
constexpr auto kTimeLimit = std::chrono::seconds(30);

std::atomic<int> gUpdates{0};
std::atomic<int> gFrames{0};
std::atomic<int> gTornFrames{0};
std::atomic<int> gTouchEvents{0};
std::atomic<bool> gDone{false};

void GuiTask(void*) {
  VnBspClockInit();
  VnDisplayInfo info;
  if (!VnBspDisplayInit(480, 272, &info) || !VnBspTouchInit(480, 272, &info)) return;
  uint16_t* front = static_cast<uint16_t*>(info.FrameBufferAddress);
  uint16_t* back = static_cast<uint16_t*>(info.DoubleBufferAddress);
  auto started = std::chrono::steady_clock::now();
  for (int i = 1; i <= kUpdates && std::chrono::steady_clock::now() - started < kTimeLimit; i++) {
    VnBspDisplayWaitForCompletion();
    uint16_t color = (uint16_t)(i * 0x0841 + 1);
    for (int p = 0; p < 480 * 272; p++) back[p] = color;
    VnBspDisplayCommitBuffer(back);
    std::swap(front, back);
    VnTouchEvent* events = nullptr;
    gTouchEvents += VnBspTouchGetEvents(&events);
    gUpdates = i;
  }
  VnBspDisplayWaitForCompletion();
  VnBspTouchDone();
  VnBspDisplayDone(&info);
  gDone = true;
}

}  // namespace

int main() {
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
    for (int i = 0; !gDone && i < 3000; i++) {
      standin::Touch(1, 100 + i % 200, 50 + i % 100, i % 7 == 6 ? standin::TouchState::Up : standin::TouchState::Down);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  VnBspOsThreadCreate(GuiTask, 2, 8192, nullptr);
  VnBspOsStartScheduler();
  gDone = true;
  finger.join();
  standin::LcdOnFrame(nullptr);
  standin::PowerOff();

  std::string console = standin::TakeConsole();
  int failed = 0;
  auto check = [&](bool aOk, const char* aWhat) {
    std::printf("%s: %s\n", aOk ? "ok" : "FAILED", aWhat);
    if (!aOk) failed++;
  };
  std::printf("%d updates, %d frames shown, %d touch events\n", gUpdates.load(), gFrames.load(),
              gTouchEvents.load());
  check(gUpdates == kUpdates, "every update ran within the time limit");
  check(gFrames >= kUpdates, "the panel showed a frame per update at least");
  check(gTornFrames == 0, "no frame showed parts of two updates");
  check(gTouchEvents > 0, "touch events arrived");
  check(console.find("[stand-in]") == std::string::npos, "the stand-in reported nothing");
  if (!console.empty()) std::printf("console:\n%s", console.c_str());
  std::printf("%d passed, %d failed\n", 5 - failed, failed);
  return failed ? 1 : 0;
}
