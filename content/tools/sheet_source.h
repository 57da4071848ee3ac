// The art source of the default sprite sheet and its compiler.
//
// The source is plain text so that every pixel can be reviewed in a diff:
//   sheet.txt    one line per sprite, in frame order:
//                  first-frame  frame-count  "name"  art  colour-set...
//   colours.txt  named sets mapping art characters to palette colours:
//                  set NAME [: BASE...]   then lines   CHAR COLOUR
//                COLOUR is "ramp:shade" (grey, green, blue, red, yellow,
//                magenta, cyan, grey2; shade 1..31) or a palette index.
//   art/NAME.txt frames of 14 lines of 24 characters, separated by blank
//                lines. '.' is always transparent.
// Lines starting with '#' are comments everywhere. One drawing serves
// several sprites through different colour sets (both players, all pads).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "display/spritesheet.h"

namespace content {

using display::kFrameBytes;
using display::kFrameCount;
using display::kFrameHeight;
using display::kFrameWidth;
using display::kSheetBytes;
using Sheet = display::SpriteSheet;

// One sprite of the sheet as the source lists it.
struct SpriteSource {
    int firstFrame = 0;
    int frameCount = 0;
    std::string name;
    std::string art;
    std::vector<std::string> colorSets;
    int line = 0;  // in sheet.txt
};

struct CompileResult {
    bool ok = false;
    std::string error;  // "file:line: what", when not ok
    std::vector<SpriteSource> sprites;
};

// The pieces of the source, shared by the compiler and by the writer that
// puts a painted sheet back into the source.

struct Line {
    int number;
    std::string text;
};
// The lines of a text file, without their line ends; false if unreadable.
bool readLines(const std::string& path, std::vector<Line>& lines);
bool isBlank(const std::string& s);
bool isComment(const std::string& s);

using ColorMap = std::map<char, uint8_t>;  // art character -> palette index
using ColorSets = std::map<std::string, ColorMap>;
bool loadColorSets(const std::string& path, ColorSets& out, std::string& error);
// A palette index as colours.txt names it: "ramp:shade".
std::string colorWord(uint8_t index);
// The characters of a sprite: its sets in order, later ones overriding.
ColorMap colorMapOf(const SpriteSource& sprite, const ColorSets& sets);

// The frames of one art file, each 336 characters, and the line where each
// frame starts.
bool loadArt(const std::string& path, std::vector<std::string>& frames, std::vector<int>& frameLines,
             std::string& error);

// Compiles the source in directory `dir` into `sheet`. Frames that no
// sprite covers stay 0. On failure the sheet's content is unspecified.
CompileResult compileSheet(const std::string& dir, Sheet& sheet);

}  // namespace content
