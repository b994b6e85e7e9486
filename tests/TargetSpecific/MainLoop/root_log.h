// A log of the main loop's calls into the root and the canvas: the
// main-loop tests link with --wrap for each of those entries, so every call
// from the main loop is logged ("BeginUpdate -> 1", "Hitting 1 0 (10,20)")
// and then runs the class library's own.
#ifndef ROOT_LOG_H
#define ROOT_LOG_H

#include <string>
#include <vector>

namespace rootlog {

// The calls since the last take, one line each.
std::vector<std::string> Take();
// The same, only the lines that start with one of the prefixes.
std::vector<std::string> Take(const std::vector<std::string>& aPrefixes);
// Adds a line (the board seams log into it too).
void Add(const std::string& aLine);

}  // namespace rootlog

#endif
