// libFuzzer target of the simulator's touch-script parser
// (standin::ParseTouchScript), built with AddressSanitizer and
// UndefinedBehaviorSanitizer by `make fuzz-touchscript`.
//
// The input is the script itself. It is compared with a parser written here
// from the documented form: one step a line, "TIME FINGER X Y STATE" as five
// fields between blanks, TIME a decimal number of milliseconds from 0 to
// 2^32 - 1, FINGER 0 to 15, X and Y decimal ints (with an optional sign),
// STATE down, move or up; blank lines and everything from "#" are ignored.
// A script with a malformed line is refused with a message naming the first
// such line, and the steps passed in stay as they were.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "vnstandin.h"

// The board stand-in's scheduling, which ScheduleTouchScript beside the
// parser calls; never reached here.
namespace standin {
void At(uint64_t, std::function<void()>) { std::abort(); }
void Touch(int, int, int, TouchState) { std::abort(); }
}  // namespace standin

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

// A decimal integer with an optional sign, within [aMin, aMax].
bool Number(const std::string& aField, long long aMin, long long aMax, long long* aValue) {
  size_t i = aField[0] == '+' || aField[0] == '-' ? 1 : 0;
  if (i == aField.size()) return false;
  long long value = 0;
  for (; i < aField.size(); i++) {
    if (aField[i] < '0' || aField[i] > '9') return false;
    value = value * 10 + (aField[i] - '0');
    if (value > (1ll << 40)) return false;  // far beyond every range
  }
  if (aField[0] == '-') value = -value;
  *aValue = value;
  return value >= aMin && value <= aMax;
}

// The steps, or the number of the first malformed line (negated).
long Reference(const std::string& aText, std::vector<standin::TouchStep>* aSteps) {
  size_t start = 0;
  for (long number = 1; start < aText.size(); number++) {
    size_t end = aText.find('\n', start);
    if (end == std::string::npos) end = aText.size();
    std::string line = aText.substr(start, end - start);
    start = end + 1;
    line = line.substr(0, line.find('#'));
    std::vector<std::string> fields;
    for (size_t i = 0; i < line.size();) {
      if (std::isspace((unsigned char)line[i])) {
        i++;
        continue;
      }
      size_t j = i;
      while (j < line.size() && !std::isspace((unsigned char)line[j])) j++;
      fields.push_back(line.substr(i, j - i));
      i = j;
    }
    if (fields.empty()) continue;
    long long time, finger, x, y;
    standin::TouchState state = standin::TouchState::Down;
    bool ok = fields.size() == 5 && Number(fields[0], 0, 0xFFFFFFFFll, &time) &&
              Number(fields[1], 0, 15, &finger) && Number(fields[2], INT32_MIN, INT32_MAX, &x) &&
              Number(fields[3], INT32_MIN, INT32_MAX, &y);
    if (ok && fields[4] == "move") state = standin::TouchState::Move;
    else if (ok && fields[4] == "up") state = standin::TouchState::Up;
    else if (!ok || fields[4] != "down") return -number;
    aSteps->push_back(standin::TouchStep{(uint32_t)time, (int)finger, (int)x, (int)y, state});
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize > 8192) return 0;
  const std::string text(reinterpret_cast<const char*>(aData), aSize);
  std::vector<standin::TouchStep> expected;
  const long bad = Reference(text, &expected);

  std::vector<standin::TouchStep> steps(1, standin::TouchStep{7, 1, 2, 3, standin::TouchState::Up});
  std::string error = "untouched";
  const bool parsed = standin::ParseTouchScript(text, &steps, &error);
  Check(parsed == (bad == 0));
  if (!parsed) {
    Check(error == "line " + std::to_string(-bad) +
                       ": expected \"TIME FINGER X Y down|move|up\" (finger 0-15)");
    Check(steps.size() == 1 && steps[0].TimeMs == 7);
    return 0;
  }
  Check(error == "untouched" && steps.size() == expected.size());
  for (size_t i = 0; i < steps.size(); i++)
    Check(steps[i].TimeMs == expected[i].TimeMs && steps[i].Finger == expected[i].Finger &&
          steps[i].X == expected[i].X && steps[i].Y == expected[i].Y &&
          steps[i].State == expected[i].State);
  Check(standin::ParseTouchScript(text, nullptr, nullptr));
  return 0;
}
