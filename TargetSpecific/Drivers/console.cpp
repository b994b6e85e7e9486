// The debug console: characters to standard output and, for tests, into a
// buffer.
#include <cstdio>
#include <mutex>
#include <string>

#include "fsl_debug_console.h"
#include "standin_internal.h"

namespace standin::detail {
namespace {

// Echo and Capture are independent: a character can go to standard output, to Captured, to both or
// to neither.
struct Console {
  std::mutex Mutex;
  bool Echo = true;
  bool Capture = false;
  std::string Captured;
};

Console& Out() {
  // Never deleted, so writes during static destruction still find the console.
  static Console* console = new Console;
  return *console;
}

// With the console's lock held.
void Put(Console& aConsole, char aCharacter) {
  if (aConsole.Capture) aConsole.Captured.push_back(aCharacter);
  if (aConsole.Echo) {
    std::fputc((unsigned char)aCharacter, stdout);
    // Flushing at each newline shows every finished line at once, even when it is mixed with other
    // output.
    if (aCharacter == '\n') std::fflush(stdout);
  }
}

}  // namespace

void ConsoleWrite(const char* aText) {
  Console& c = Out();
  std::lock_guard<std::mutex> lock(c.Mutex);
  // The whole text goes out under one lock, so writes from other threads cannot land inside it.
  for (const char* p = aText; *p; p++) Put(c, *p);
}

void ConsoleLeft(std::vector<std::string>* aLeft) {
  Console& c = Out();
  std::lock_guard<std::mutex> lock(c.Mutex);
  // Only settings that differ from what DefaultConsole restores are reported.
  if (!c.Echo) aLeft->push_back("console echo off");
  if (c.Capture) aLeft->push_back("console capture on");
}

void DefaultConsole() {
  Console& c = Out();
  std::lock_guard<std::mutex> lock(c.Mutex);
  c.Echo = true;
  c.Capture = false;
  c.Captured.clear();
}

void ResetConsole() {
  Console& c = Out();
  std::lock_guard<std::mutex> lock(c.Mutex);
  // Unlike DefaultConsole, this keeps the Echo and Capture settings and drops only the captured
  // text.
  c.Captured.clear();
}

}  // namespace standin::detail

extern "C" int DbgConsole_Putchar(int aCharacter) {
  standin::detail::Console& c = standin::detail::Out();
  std::lock_guard<std::mutex> lock(c.Mutex);
  standin::detail::Put(c, (char)aCharacter);
  // Returns the character it was given, even though only its low byte is written.
  return aCharacter;
}

namespace standin {

void ConsoleEcho(bool aOn) {
  std::lock_guard<std::mutex> lock(detail::Out().Mutex);
  detail::Out().Echo = aOn;
}

void ConsoleCapture(bool aOn) {
  std::lock_guard<std::mutex> lock(detail::Out().Mutex);
  detail::Out().Capture = aOn;
}

std::string TakeConsole() {
  std::lock_guard<std::mutex> lock(detail::Out().Mutex);
  std::string text;
  // The swap empties the buffer, so each call returns only the text captured since the last one.
  text.swap(detail::Out().Captured);
  return text;
}

}  // namespace standin
