// quopix from its command line to its exit.
#pragma once

#include <ostream>

namespace spriteedit {

// Messages for the text screen go to `out`. 0 after the quit command or the
// usage text; -1 for a bad command line, no mouse, or no display.
int runQuopix(int argc, const char* const* argv, std::ostream& out);

}  // namespace spriteedit
