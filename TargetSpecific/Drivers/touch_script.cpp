// Touch scripts: timed steps for the touch controller.
#include <sstream>
#include <string>
#include <vector>

#include "standin_internal.h"

namespace standin {

bool ParseTouchScript(const std::string& aText, std::vector<TouchStep>* aSteps, std::string* aError) {
  std::istringstream lines(aText);
  std::string line;
  std::vector<TouchStep> steps;
  for (int number = 1; std::getline(lines, line); number++) {
    size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    std::istringstream fields(line);
    std::string first;
    if (!(fields >> first)) continue;  // blank
    fields.clear();
    fields.seekg(0);
    long long time;
    int finger, x, y;
    std::string state, rest;
    bool ok = bool(fields >> time >> finger >> x >> y >> state) && !(fields >> rest) && time >= 0 &&
              time <= 0xFFFFFFFFLL && finger >= 0 && finger <= 15;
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
    steps.push_back(TouchStep{(uint32_t)time, finger, x, y, parsed});
  }
  if (aSteps) *aSteps = std::move(steps);
  return true;
}

void ScheduleTouchScript(const std::vector<TouchStep>& aSteps) {
  for (const TouchStep& step : aSteps)
    At(step.TimeMs, [step] { Touch(step.Finger, step.X, step.Y, step.State); });
}

}  // namespace standin
