// Where both editors put their message boxes, prompts and questions: one
// text line (two for the overwrite question) at the same place on the
// screen, measured in character cells.
#pragma once

#include "display/font.h"

namespace display {

constexpr int kBoxX = 20;
constexpr int kBoxY = 20;

}  // namespace display
