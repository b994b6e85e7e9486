// Headless front end: the firmware in virtual time, touch from a script,
// chosen frames written as PNG files, the console on standard output.
//
//   PROGRAM [--touch SCRIPT] [--png MS[,MS...]]... [--out PREFIX] [--run MS]
//
// --touch  a touch script (see standin::ParseTouchScript)
// --png    board times (ms) at which the frame the panel shows is written to
//          PREFIX-<ms, six digits>.png
// --out    the file prefix (default "frame")
// --run    how long the board runs (ms); default: 100 ms past the last
//          capture or touch step, at least 1000 ms
//
// The window front end's options (--zoom, --close-after, --dump, each with
// its value) are accepted and ignored, named on one line of standard error.
//
// At the end of the run the firmware is asked to stop (standin::RequestStop):
// the main loop shuts down and the firmware returns. A firmware that does
// not stop (the board-layer demo) is halted 1000 ms of board time later.
//
// Exit code: 0 when the run ends, 2 on a usage error, 3 when the firmware
// panics, 4 when a frame cannot be written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontend.h"

namespace {

int Usage(const std::string& aMessage) {
  std::fprintf(stderr, "headless: %s\nusage: [--touch SCRIPT] [--png MS[,MS...]]... [--out PREFIX] [--run MS]\n",
               aMessage.c_str());
  return 2;
}

bool ParseMs(const std::string& aText, uint64_t* aMs) {
  if (aText.empty() || aText.find_first_not_of("0123456789") != std::string::npos || aText.size() > 12)
    return false;
  *aMs = std::stoull(aText);
  return true;
}

bool IsWindowOption(const std::string& aOption) {
  for (const char* option : frontend::kWindowOptions)
    if (aOption == option) return true;
  return false;
}

// Frames are kept (copied at each frame) only shortly before a capture.
constexpr uint64_t kKeepBeforeMs = 40;
// Board time a firmware has to stop once asked.
constexpr uint64_t kStopGraceMs = 1000;
int gKeeping = 0;

}  // namespace

int main(int argc, char** argv) {
  std::string script, prefix = "frame";
  std::vector<uint64_t> captures;
  uint64_t runMs = 0;
  bool runGiven = false;
  std::string ignored;  // the window's options given, as written
  for (int i = 1; i < argc; i++) {
    std::string option = argv[i];
    if (i + 1 >= argc) return Usage("missing value of " + option);
    std::string value = argv[++i];
    if (option == "--touch") {
      script = value;
    } else if (option == "--out") {
      prefix = value;
    } else if (option == "--png") {
      std::istringstream list(value);
      std::string item;
      while (std::getline(list, item, ',')) {
        uint64_t ms;
        if (!ParseMs(item, &ms)) return Usage("bad time in --png: " + item);
        captures.push_back(ms);
      }
    } else if (option == "--run") {
      if (!ParseMs(value, &runMs)) return Usage("bad time in --run: " + value);
      runGiven = true;
    } else if (IsWindowOption(option)) {
      ignored += " " + option + " " + value;
    } else {
      return Usage("unknown option " + option);
    }
  }
  if (!ignored.empty()) std::fprintf(stderr, "headless: no window: its options are ignored:%s\n", ignored.c_str());

  std::vector<standin::TouchStep> steps;
  if (!script.empty()) {
    std::string text, error;
    if (!frontend::ReadFile(script, &text)) return Usage("cannot read " + script);
    if (!standin::ParseTouchScript(text, &steps, &error)) return Usage(script + ": " + error);
  }
  if (!runGiven) {
    uint64_t last = 0;
    for (uint64_t t : captures) last = std::max(last, t);
    for (const standin::TouchStep& s : steps) last = std::max<uint64_t>(last, s.TimeMs);
    runMs = std::max<uint64_t>(last + 100, 1000);
  }

  standin::Reset(standin::TimeMode::Virtual);
  standin::LcdSetPalette(frontend::PanelPalette());
  standin::InstallPanicHalt();
  standin::ScheduleTouchScript(steps);
  for (uint64_t t : captures) {
    if (t > runMs) {
      std::fprintf(stderr, "headless: capture at %llu ms lies past the run (%llu ms)\n", (unsigned long long)t,
                   (unsigned long long)runMs);
      continue;
    }
    standin::At(t > kKeepBeforeMs ? t - kKeepBeforeMs : 0, [] {
      if (gKeeping++ == 0) standin::LcdKeepFrames(true);
    });
    standin::At(t, [t, prefix] {
      char name[32];
      std::snprintf(name, sizeof(name), "-%06llu.png", (unsigned long long)t);
      std::string error;
      if (!frontend::WriteFramePng(prefix + name, standin::LcdPresentedFrame(), &error)) {
        std::fprintf(stderr, "headless: %s\n", error.c_str());
        standin::Halt(4);
      }
      if (--gKeeping == 0) standin::LcdKeepFrames(false);
    });
  }
  standin::At(runMs, [] { standin::RequestStop(); });
  standin::At(runMs + kStopGraceMs, [] { standin::Halt(0); });

  int result = VnFirmwareMain();
  if (standin::StopRequested()) standin::Halt(result);
  // The firmware has ended before the run: the board runs on to its end.
  std::fprintf(stderr, "headless: the firmware returned %d at %llu ms\n", result,
               (unsigned long long)standin::Milliseconds());
  standin::Advance((uint32_t)(runMs - std::min<uint64_t>(runMs, standin::Milliseconds())) + 1);
  standin::Halt(0);
}
