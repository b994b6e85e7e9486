// Double of the class-library entries the main loop calls: a root of its
// own class (the application class of these tests) that keeps up to four
// invalid regions and fills them in a flat colour, and a canvas that holds
// an attached engine bitmap as the real one does (attaching null leaves it
// empty; detaching an empty canvas throws). Every entry is logged.
#ifndef ROOT_DOUBLE_H
#define ROOT_DOUBLE_H

#include <string>
#include <vector>

#include "vnmain_classlib.h"

namespace rootdouble {

struct Root {
  XObject Super;
  VnPoint Size;
  VnRect Regions[4];
  int32_t RegionCount;
  VnColor Color;  // of the next fills
};

// The calls of the main loop into the double since the last take, one line
// each ("BeginUpdate -> 1", "Hitting 1 0 (10,20)", ...).
std::vector<std::string> TakeLog();
// The same, only the lines that start with aPrefix.
std::vector<std::string> TakeLog(const std::string& aPrefix);

// Invalidates aArea of the root.
void Invalidate(CoreRoot* aRoot, VnRect aArea);
Root* Of(CoreRoot* aRoot);

// The root's class (VnApplicationClass of these tests).
extern const VnMethodTable RootClass;

}  // namespace rootdouble

#endif
