// Where both editors put their message boxes, prompts and questions: one
// text line (two for the overwrite question) from the same screen pixel.
// Their widths are counted in characters of display::kCharWidth.
#pragma once

namespace display {

constexpr int kBoxX = 20;
constexpr int kBoxY = 20;

}  // namespace display
