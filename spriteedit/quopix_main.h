// quopix from its command line to its exit.
#pragma once

#include <iostream>
#include <ostream>

namespace spriteedit {

// Messages for the text screen go to `out`. 0 after the quit command or the
// usage text; -1 for a bad command line, no mouse, or no display. Ended by
// TERM or HUP, the unsaved work goes to a recovery copy named on err, and
// the result is 128 + the signal's number.
int runQuopix(int argc, const char* const* argv, std::ostream& out, std::ostream& err = std::cerr);

}  // namespace spriteedit
