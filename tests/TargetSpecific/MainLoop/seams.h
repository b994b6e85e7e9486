// Seams between the main loop and the board layer for the main-loop tests:
// the program is linked with --wrap for the two board operations below, so
// that a test can hand the main loop touch events of any state and update
// areas of a piecewise update (the board has neither). Without a setting
// each goes to the board layer.
#ifndef MAINLOOP_SEAMS_H
#define MAINLOOP_SEAMS_H

#include <vector>

#include "vnbsp.h"

namespace seams {

// Back to the board layer for both.
void Reset();

// The next touch poll yields these events (once).
void InjectTouchEvents(const std::vector<VnTouchEvent>& aEvents);

// Each update pass is handed these areas in order (then none); an empty list
// goes back to the board layer.
void HandOutUpdateAreas(const std::vector<VnRect>& aAreas);

// Logs every request for an update area, with the rectangle it receives, into
// the root log ("Area (x1,y1,x2,y2)").
void LogUpdateAreaCalls(bool aOn);

}  // namespace seams

#endif
