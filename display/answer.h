// What the user answered to a question box. Each question says which keys
// give which answer; a window closed while a question waits never says yes.
#pragma once

#include <cstdint>

namespace display {

enum class Answer : uint8_t { Yes, No, Cancel };

}  // namespace display
