// The end-of-case check of the board: what a case leaves of the board
// stand-in (standin::StateLeft) and of the board layer's own state, which a
// reset of the board does not take away, fails the case that left it.
#ifndef BOARD_CHECK_H
#define BOARD_CHECK_H

#include <string>

namespace vntest {

// What is left now: the stand-in's state, and "the touch driver started"
// when a read of the touch events reaches the controller (the read then
// finds nothing that a case could miss: its case has ended).
std::string BoardStateLeft();

// At a case's end: fails aCase, naming what it left, and puts the board
// back as at power-on (the touch driver stopped) so that the next case is
// not blamed for it. A listener of each program that links the board layer
// runs it after every case.
void CheckBoardAtCaseEnd(const std::string& aCase);

}  // namespace vntest

#endif
