// The board as a whole: reset, the call log, the stand-in's console lines,
// and ending the process.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "standin_internal.h"
#include "vnrte.h"

namespace standin::detail {
namespace {

// Lines recorded by Log, kept in call order; TakeCallLog takes them out and Reset clears them.
struct CallLog {
  std::mutex Mutex;
  std::vector<std::string> Lines;
};

// Allocated on first use and never deleted, so the log stays usable for code that runs while
// static objects are destroyed.
CallLog& Calls() {
  static CallLog* log = new CallLog;
  return *log;
}

std::atomic<bool> gStopRequested{false};

std::string Format(const char* aFormat, va_list aArgs) {
  char buffer[512];
  // Text past 511 characters is cut off, since vsnprintf always ends the buffer with a null.
  std::vsnprintf(buffer, sizeof(buffer), aFormat, aArgs);
  return buffer;
}

}  // namespace

void Log(const char* aFormat, ...) {
  va_list args;
  va_start(args, aFormat);
  std::string line = Format(aFormat, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(Calls().Mutex);
  Calls().Lines.push_back(std::move(line));
}

void Report(const char* aFormat, ...) {
  va_list args;
  va_start(args, aFormat);
  // Report lines go to the console, not the call log, with a prefix and a CR LF ending.
  std::string line = "[stand-in] " + Format(aFormat, args) + "\r\n";
  va_end(args);
  ConsoleWrite(line.c_str());
}

}  // namespace standin::detail

namespace standin {

void Reset(TimeMode aMode) {
  // The timeline stops first, so no real-time thread fires events while the parts below are reset.
  detail::StopTimeline();
  detail::ResetKernel();
  // Always virtual here, whatever aMode asks for.
  detail::ResetTimeline(TimeMode::Virtual);
  detail::ResetInterrupts();
  detail::ResetCorePeripherals();
  detail::ResetSystem();
  detail::ResetLcd();
  detail::ResetTouch();
  detail::ResetConsole();
  {
    std::lock_guard<std::mutex> lock(detail::Calls().Mutex);
    detail::Calls().Lines.clear();
  }
  detail::gStopRequested = false;
  // The hardware thread of real time starts last, on a board at rest.
  if (aMode == TimeMode::Real) detail::ResetTimeline(TimeMode::Real);
}

void PowerOff() { detail::StopTimeline(); }

// Joins the descriptions of every setting left off its default, for example "console echo off,
// console capture on"; an empty string when none is left.
std::string StateLeft() {
  std::vector<std::string> left;
  detail::ConsoleLeft(&left);
  detail::LcdLeft(&left);
  detail::TimelineLeft(&left);
  detail::KernelLeft(&left);
  std::string text;
  for (const std::string& part : left) text += (text.empty() ? "" : ", ") + part;
  return text;
}

void PowerOnState() {
  detail::DefaultConsole();
  detail::DefaultLcd();
  // A full reset happens only when no kernel tasks are running; otherwise only console and LCD go
  // back to their defaults.
  if (!detail::KernelTasksRunning()) Reset(TimeMode::Virtual);
}

std::vector<std::string> TakeCallLog() {
  std::lock_guard<std::mutex> lock(detail::Calls().Mutex);
  std::vector<std::string> lines;
  // The swap empties the log under the lock and hands back its lines in order.
  lines.swap(detail::Calls().Lines);
  return lines;
}

void RequestStop() { detail::gStopRequested = true; }

bool StopRequested() { return detail::gStopRequested; }

void Halt(int aExitCode) {
  // _Exit skips atexit handlers and stream cleanup, so buffered output is flushed here first.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(aExitCode);
}

void InstallPanicHalt() {
  // A panic ends the process with kPanicExitCode.
  VnPanicHook = [] { Halt(kPanicExitCode); };
}

}  // namespace standin

extern "C" bool BOARD_StopRequested(void) { return standin::StopRequested(); }
