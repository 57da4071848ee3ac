// Puts a sheet painted in the sprite editor back into the art source, so
// that the source compiles to exactly that sheet again.
//
// Only sprites whose frames changed are touched, and as little as possible:
// - a pixel keeps its art character where that still gives its colour;
//   otherwise it takes another character of the sprite's colour sets, and a
//   colour none of them has gets a new character in a new colour set
//   ("<sprite>-painted", appended to colours.txt and to the sprite's line);
// - a drawing shared by several sprites (both players, all pads) is
//   rewritten in place when every sprite drawn from it still compiles to its
//   painted frames; a sprite whose painting no longer fits the shared drawing
//   gets a drawing of its own, art/<sprite>.txt, and its line in sheet.txt
//   names it;
// - in a rewritten drawing only the art rows change; comments, blank lines
//   and everything else stay as they were.
// The new source is compiled in a scratch copy first; nothing is written
// unless it gives the painted sheet exactly.
#pragma once

#include <string>
#include <vector>

#include "content/tools/sheet_source.h"

namespace content {

struct ArtUpdate {
    bool ok = false;
    std::string error;
    std::vector<std::string> changedSprites;  // names, in frame order
    std::vector<std::string> writtenFiles;    // paths inside the source folder
};

// `painted` is the sheet as the editors hold it after loading (the load rule
// applied). Frames that belong to no sprite must be empty, and no frame of a
// sprite may be: the source holds neither.
ArtUpdate writeSheetIntoArt(const std::string& dir, const Sheet& painted);

}  // namespace content
