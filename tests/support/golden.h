// Golden pictures: a presented frame compared with a committed PNG under
// tests/golden/. Run with QUOBBLE_UPDATE_GOLDEN=1 to (re)write the PNGs on
// purpose; look at each one before committing it.
#pragma once

#include <string>

#include "pc/headless/headless_backend.h"

namespace testsupport {

// Empty when the frame matches tests/golden/<name>.png (or was written in
// update mode); otherwise what differs. A copy of the actual picture is
// left in the build tree's golden-actual/ folder for a look.
std::string compareWithGolden(const pc::RecordedFrame& frame, const std::string& name);

}  // namespace testsupport
