// Touch scripts: timed steps for the touch controller.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "standin_internal.h"

namespace standin {

namespace {

// A field that is a decimal number with an optional sign, within the range.
bool WholeNumber(const std::string& aField, long long aMin, long long aMax, long long* aValue) {
  // strtoll skips leading blanks, so a field that starts with one is refused here, as is an empty
  // field.
  if (aField.empty() || std::isspace((unsigned char)aField[0])) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(aField.c_str(), &end, 10);
  // errno catches a value past long long, the end check refuses trailing text such as "9move", and
  // the range check refuses, for example, finger "16" against 0..15.
  if (errno != 0 || end != aField.c_str() + aField.size() || value < aMin || value > aMax) return false;
  *aValue = value;
  return true;
}

}  // namespace

bool ParseTouchScript(const std::string& aText, std::vector<TouchStep>* aSteps, std::string* aError) {
  std::istringstream lines(aText);
  std::string line;
  std::vector<TouchStep> steps;
  // number also counts blank and comment lines, so an error names the line as it stands in the
  // text.
  for (int number = 1; std::getline(lines, line); number++) {
    size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    std::istringstream fields(line);
    std::string first;
    if (!(fields >> first)) continue;  // blank
    // Five fields between blanks, each number a whole field ("9move" is
    // not a coordinate and a state).
    std::string fingerField, xField, yField, state, rest;
    long long time = 0, finger = 0, x = 0, y = 0;
    // Four fields must follow the time and no sixth may: "250 0 10 20 move" gives time 250, finger
    // 0, x 10 and y 20. Time is held to 32 bits and X and Y to int, so the casts below keep each
    // value.
    bool ok = bool(fields >> fingerField >> xField >> yField >> state) && !(fields >> rest) &&
              WholeNumber(first, 0, 0xFFFFFFFFLL, &time) && WholeNumber(fingerField, 0, 15, &finger) &&
              WholeNumber(xField, INT_MIN, INT_MAX, &x) && WholeNumber(yField, INT_MIN, INT_MAX, &y);
    TouchState parsed = TouchState::Down;
    if (ok && state == "down")
      parsed = TouchState::Down;
    else if (ok && state == "move")
      parsed = TouchState::Move;
    else if (ok && state == "up")
      parsed = TouchState::Up;
    else
      ok = false;
    if (!ok) {
      if (aError)
        *aError = "line " + std::to_string(number) + ": expected \"TIME FINGER X Y down|move|up\" (finger 0-15)";
      return false;
    }
    steps.push_back(TouchStep{(uint32_t)time, (int)finger, (int)x, (int)y, parsed});
  }
  // Reached only when every line parsed; on a failure aSteps is left as it was.
  if (aSteps) *aSteps = std::move(steps);
  return true;
}

// The lambda captures step by value, so each callback keeps its step after aSteps goes away.
void ScheduleTouchScript(const std::vector<TouchStep>& aSteps) {
  for (const TouchStep& step : aSteps)
    At(step.TimeMs, [step] { Touch(step.Finger, step.X, step.Y, step.State); });
}

}  // namespace standin
