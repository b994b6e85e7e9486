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
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend.h"
#include "window_zoom.h"

namespace {

constexpr int kWidth = frontend::kPanelWidth;
constexpr int kHeight = frontend::kPanelHeight;
constexpr Uint32 kStopWaitMs = 2000;  // for the firmware to return once asked to stop

std::mutex gFrameMutex;
standin::Frame gFrame;  // the panel's latest frame
bool gFrameNew = false;

std::atomic<bool> gFirmwareEnded{false};
std::atomic<int> gFirmwareResult{0};
Uint32 gWakeEvent = 0;

bool Usage(const std::string& aMessage) {
  std::fprintf(stderr, "window: %s\nusage: [--zoom N] [--close-after MS] [--dump FILE]\n", aMessage.c_str());
  return false;
}

bool ParseNumber(const std::string& aText, int aMax, int* aValue) {
  if (aText.empty() || aText.size() > 9 || aText.find_first_not_of("0123456789") != std::string::npos) return false;
  *aValue = std::stoi(aText);
  return *aValue <= aMax;
}

void Wake() {
  SDL_Event event{};
  event.type = gWakeEvent;
  SDL_PushEvent(&event);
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

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return 2;
  const int closeAfter = options.CloseAfter;
  const std::string dump = options.Dump;

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "window: no display: %s\n", SDL_GetError());
    return 2;
  }
  // The window opens centred on the first display.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
  const int zoom = frontend::WindowZoom(options.Zoom, usable.w, usable.h);
  int width = kWidth * zoom, height = kHeight * zoom;
  SDL_Window* window = SDL_CreateWindow("LPCXpresso54608", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
               : nullptr;
  if (!texture) {
    std::fprintf(stderr, "window: %s\n", SDL_GetError());
    SDL_Quit();
    return 2;
  }
  gWakeEvent = SDL_RegisterEvents(1);
  gFrame = standin::LcdPresentedFrame();

  standin::Reset(standin::TimeMode::Real);
  standin::LcdSetPalette(frontend::PanelPalette());
  standin::InstallPanicHalt();
  standin::LcdOnFrame([](const standin::Frame& aFrame) {
    {
      std::lock_guard<std::mutex> lock(gFrameMutex);
      gFrame = aFrame;
      gFrameNew = true;
    }
    Wake();
  });
  std::thread([] {
    gFirmwareResult = VnFirmwareMain();
    gFirmwareEnded = true;
    Wake();
  }).detach();

  Uint32 started = SDL_GetTicks();
  bool down = false, redraw = true;
  int exitCode = 0;
  for (;;) {
    SDL_Event event;
    bool got = SDL_WaitEventTimeout(&event, 10) != 0;
    if (got) {
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        break;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) redraw = true;
      if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        down = true;
        int x = std::clamp(event.button.x / zoom, 0, kWidth - 1);
        int y = std::clamp(event.button.y / zoom, 0, kHeight - 1);
        standin::Touch(0, x, y, standin::TouchState::Down);
      } else if (event.type == SDL_MOUSEMOTION && down) {
        int x = std::clamp(event.motion.x / zoom, 0, kWidth - 1);
        int y = std::clamp(event.motion.y / zoom, 0, kHeight - 1);
        standin::Touch(0, x, y, standin::TouchState::Move);
      } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
        down = false;
        standin::Touch(0, 0, 0, standin::TouchState::Up);
      }
    }
    if (gFirmwareEnded) {
      exitCode = gFirmwareResult;
      break;
    }
    if (closeAfter >= 0 && SDL_GetTicks() - started >= (Uint32)closeAfter) break;
    {
      std::lock_guard<std::mutex> lock(gFrameMutex);
      if (gFrameNew) {
        SDL_UpdateTexture(texture, nullptr, gFrame.Rgb.data(), gFrame.Width * 3);
        gFrameNew = false;
        redraw = true;
      }
    }
    if (redraw) {
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
      redraw = false;
    }
  }

  if (!gFirmwareEnded) {
    standin::RequestStop();
    for (Uint32 asked = SDL_GetTicks(); !gFirmwareEnded && SDL_GetTicks() - asked < kStopWaitMs;) {
      SDL_Event event;
      SDL_WaitEventTimeout(&event, 10);
    }
  }

  if (!dump.empty()) {
    {
      std::lock_guard<std::mutex> lock(gFrameMutex);
      SDL_UpdateTexture(texture, nullptr, gFrame.Rgb.data(), gFrame.Width * 3);
    }
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    if (!Dump(renderer, width, height, dump) && exitCode == 0) exitCode = 4;
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  standin::Halt(exitCode);
}
