// Window front end: the firmware in real time, the panel in an SDL2 window
// at an integer zoom, the mouse as finger 0, the console on standard
// output. Closing the window asks the firmware to stop (standin::RequestStop)
// and waits up to two seconds for it to return; then the process ends.
//
//   PROGRAM [--zoom N] [--close-after MS] [--dump FILE]
//
// --zoom         pixels per panel pixel, 1 to 8 (default: the largest whole
//                zoom at which the window fits the display's usable area,
//                1 at the least)
// --close-after  closes the window after MS milliseconds (for tests)
// --dump         on closing, writes what the window shows as a PNG file
//
// Exit code: 0 when the window is closed, the firmware's result when it
// returns, 2 on a usage error or without a display, 3 when the firmware
// panics.
//
// With VN_WINDOW_TRACE set in the environment, every press and release the
// window hands to the touch controller, and the first read of the
// controller after each press (when the firmware receives it), is written
// to standard error with the time of the host's monotonic clock in ms. The
// mouse's moves and the controller's other reads are not.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "frontend.h"
#include "window_mouse.h"
#include "window_pictures.h"
#include "window_zoom.h"

namespace {

constexpr int kWidth = frontend::kPanelWidth;
constexpr int kHeight = frontend::kPanelHeight;
constexpr Uint32 kStopWaitMs = 2000;  // for the firmware to return once asked to stop
constexpr int kPassMs = 10;           // the longest the loop waits for an event

std::atomic<bool> gFirmwareEnded{false};
std::atomic<int> gFirmwareResult{0};
Uint32 gWakeEvent = 0;
std::atomic<bool> gWakePending{false};  // a wake event waits in the queue

bool gTrace = false;  // VN_WINDOW_TRACE
std::atomic<bool> gPressUnread{false};
std::atomic<uint32_t> gPressReads{0};  // the controller's reads when the press was handed over

bool Usage(const std::string& aMessage) {
  std::fprintf(stderr, "window: %s\nusage: [--zoom N] [--close-after MS] [--dump FILE]\n", aMessage.c_str());
  return false;
}

bool ParseNumber(const std::string& aText, int aMax, int* aValue) {
  if (aText.empty() || aText.size() > 9 || aText.find_first_not_of("0123456789") != std::string::npos) return false;
  *aValue = std::stoi(aText);
  return *aValue <= aMax;
}

// The LCD's pictures as the window shows them (made when the firmware
// starts).
frontend::PanelPictures& Pictures() {
  static frontend::PanelPictures pictures(standin::LcdPresentedFrame());
  return pictures;
}

// Wakes the window's loop; one wake event waits in the queue at a time, so
// that frames coming faster than the loop presents them leave no trail of
// wakes for the mouse's events to wait behind.
void Wake() {
  if (gWakePending.exchange(true)) return;
  SDL_Event event{};
  event.type = gWakeEvent;
  if (SDL_PushEvent(&event) <= 0) gWakePending = false;
}

long long TraceMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return (long long)std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void TraceHandOver(standin::TouchState aState, frontend::PanelPoint aAt) {
  if (aState == standin::TouchState::Move) return;
  if (aState == standin::TouchState::Down) {
    gPressReads = standin::TouchReads();
    gPressUnread = true;
  }
  std::fprintf(stderr, "window: %lld ms %s %d %d\n", TraceMs(),
               aState == standin::TouchState::Down ? "press" : "release", aAt.X, aAt.Y);
}

// Traces the first read of the controller after a press, on a thread of its
// own so that the time does not hang on the window's loop.
void TraceReads() {
  for (;;) {
    if (gPressUnread && standin::TouchReads() != gPressReads) {
      gPressUnread = false;
      std::fprintf(stderr, "window: %lld ms read\n", TraceMs());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// What the window shows, read back from the renderer.
bool Dump(SDL_Renderer* aRenderer, int aWidth, int aHeight, const std::string& aPath) {
  std::vector<uint8_t> rgb((size_t)aWidth * aHeight * 3);
  if (SDL_RenderReadPixels(aRenderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), aWidth * 3) != 0) {
    std::fprintf(stderr, "window: cannot read the window back: %s\n", SDL_GetError());
    return false;
  }
  std::string error;
  if (!frontend::WritePng(aPath, aWidth, aHeight, rgb, &error)) {
    std::fprintf(stderr, "window: %s\n", error.c_str());
    return false;
  }
  return true;
}

// The command line.
struct Options {
  int Zoom = 0;  // 0: none given
  int CloseAfter = -1;
  std::string Dump;
};

// Reads the command line into aOptions; false after a usage error (printed).
// The options are those of frontend::kWindowOptions (the headless front end
// ignores them).
bool ParseOptions(int argc, char** argv, Options* aOptions) {
  for (int i = 1; i < argc; i++) {
    std::string option = argv[i];
    if (i + 1 >= argc) return Usage("missing value of " + option);
    std::string value = argv[++i];
    if (option == "--zoom") {
      if (!ParseNumber(value, frontend::kMaxZoom, &aOptions->Zoom) || aOptions->Zoom < 1)
        return Usage("bad zoom " + value);
    } else if (option == "--close-after") {
      if (!ParseNumber(value, 86400000, &aOptions->CloseAfter)) return Usage("bad time " + value);
    } else if (option == "--dump") {
      aOptions->Dump = value;
    } else {
      return Usage("unknown option " + option);
    }
  }
  return true;
}

// The window, its renderer and the texture of the panel.
struct Window {
  int Zoom = 1;
  int Width = 0;
  int Height = 0;
  SDL_Window* Handle = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
};

// Opens the window centred on the first display; false (printed) when it
// cannot.
bool OpenWindow(const Options& aOptions, Window* aWindow) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
  aWindow->Zoom = frontend::WindowZoom(aOptions.Zoom, usable.w, usable.h);
  aWindow->Width = kWidth * aWindow->Zoom;
  aWindow->Height = kHeight * aWindow->Zoom;
  aWindow->Handle = SDL_CreateWindow("LPCXpresso54608", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     aWindow->Width, aWindow->Height, 0);
  if (aWindow->Handle) aWindow->Renderer = SDL_CreateRenderer(aWindow->Handle, -1, 0);
  if (aWindow->Handle && !aWindow->Renderer)
    aWindow->Renderer = SDL_CreateRenderer(aWindow->Handle, -1, SDL_RENDERER_SOFTWARE);
  if (aWindow->Renderer)
    aWindow->Texture = SDL_CreateTexture(aWindow->Renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                         kWidth, kHeight);
  if (!aWindow->Texture) {
    std::fprintf(stderr, "window: %s\n", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  if (gTrace && SDL_GetRendererInfo(aWindow->Renderer, &info) == 0)
    std::fprintf(stderr, "window: renderer %s\n", info.name);
  return true;
}

// Takes one event: the mouse's button and motion to aMouse; false when the
// window is being closed.
bool TakeEvent(const SDL_Event& aEvent, frontend::MouseFinger* aMouse, bool* aRedraw) {
  if (aEvent.type == gWakeEvent) gWakePending = false;
  if (aEvent.type == SDL_QUIT ||
      (aEvent.type == SDL_WINDOWEVENT && aEvent.window.event == SDL_WINDOWEVENT_CLOSE))
    return false;
  if (aEvent.type == SDL_WINDOWEVENT && aEvent.window.event == SDL_WINDOWEVENT_EXPOSED) *aRedraw = true;
  if (aEvent.type == SDL_MOUSEBUTTONDOWN && aEvent.button.button == SDL_BUTTON_LEFT)
    aMouse->Press(aEvent.button.x, aEvent.button.y);
  else if (aEvent.type == SDL_MOUSEMOTION)
    aMouse->Move(aEvent.motion.x, aEvent.motion.y);
  else if (aEvent.type == SDL_MOUSEBUTTONUP && aEvent.button.button == SDL_BUTTON_LEFT)
    aMouse->Release(aEvent.button.x, aEvent.button.y);
  return true;
}

// The window's loop until it is closed (0), the firmware returns (its
// result) or aCloseAfter ms have passed (0). Each pass takes every event
// that waits before it presents, and presents only a picture that changed:
// a present may take longer than a frame (a software OpenGL on a busy
// processor), and then a pass that took one event each would leave the
// mouse behind a growing queue, for minutes, and hand over its clicks at
// once.
int RunLoop(Window& aWindow, int aCloseAfter) {
  frontend::MouseFinger mouse(aWindow.Zoom, gTrace ? frontend::MouseFinger::Listener(TraceHandOver) : nullptr);
  const Uint32 started = SDL_GetTicks();
  bool redraw = true;
  for (;;) {
    SDL_Event event;
    for (bool got = SDL_WaitEventTimeout(&event, kPassMs) != 0; got; got = SDL_PollEvent(&event) != 0)
      if (!TakeEvent(event, &mouse, &redraw)) return 0;
    mouse.Pump();
    if (gFirmwareEnded) return gFirmwareResult;
    if (aCloseAfter >= 0 && SDL_GetTicks() - started >= (Uint32)aCloseAfter) return 0;
    Pictures().Show(
        redraw,
        [&](const standin::Frame& aNew) {
          SDL_UpdateTexture(aWindow.Texture, nullptr, aNew.Rgb.data(), aNew.Width * 3);
        },
        [&] {
          SDL_RenderCopy(aWindow.Renderer, aWindow.Texture, nullptr, nullptr);
          SDL_RenderPresent(aWindow.Renderer);
        });
    redraw = false;
  }
}

// Starts the firmware on a thread of its own, the window shown the LCD's
// pictures as they change.
void StartFirmware() {
  Pictures();  // the picture shown before the firmware's first
  standin::Reset(standin::TimeMode::Real);
  standin::LcdSetPalette(frontend::PanelPalette());
  standin::InstallPanicHalt();
  standin::LcdOnFrame([](const standin::Frame& aFrame) {
    if (Pictures().Scanned(aFrame)) Wake();
  });
  std::thread([] {
    gFirmwareResult = VnFirmwareMain();
    gFirmwareEnded = true;
    Wake();
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return 2;
  gTrace = std::getenv("VN_WINDOW_TRACE") != nullptr;

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "window: no display: %s\n", SDL_GetError());
    return 2;
  }
  Window window;
  if (!OpenWindow(options, &window)) {
    SDL_Quit();
    return 2;
  }
  gWakeEvent = SDL_RegisterEvents(1);
  if (gTrace) std::thread(TraceReads).detach();
  StartFirmware();
  int exitCode = RunLoop(window, options.CloseAfter);

  if (!gFirmwareEnded) {
    standin::RequestStop();
    for (Uint32 asked = SDL_GetTicks(); !gFirmwareEnded && SDL_GetTicks() - asked < kStopWaitMs;) {
      SDL_Event event;
      SDL_WaitEventTimeout(&event, kPassMs);
    }
  }

  if (!options.Dump.empty()) {
    Pictures().Latest([&](const standin::Frame& aLatest) {
      SDL_UpdateTexture(window.Texture, nullptr, aLatest.Rgb.data(), aLatest.Width * 3);
    });
    SDL_RenderCopy(window.Renderer, window.Texture, nullptr, nullptr);
    if (!Dump(window.Renderer, window.Width, window.Height, options.Dump) && exitCode == 0) exitCode = 4;
  }
  SDL_DestroyTexture(window.Texture);
  SDL_DestroyRenderer(window.Renderer);
  SDL_DestroyWindow(window.Handle);
  SDL_Quit();
  standin::Halt(exitCode);
}
