// The files of the editors' working folder and the names they go by: boards
// below ".\dat\", sheets (".pix") at the top, each under a name that the
// editors' name prompts take, so that either editor can open it by name.
//
// A file that comes from outside the editors (a browser page's upload) is
// named in the host's characters; it gets a place in the folder only when
// a user could type that name into the prompt and so open the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace display {

// Where the board editor keeps its boards, below the working folder.
constexpr std::string_view kBoardFolder = ".\\dat\\";
// How many characters the prompts take: a board's name fills the board
// editor's path of 254 characters behind the folder; the sprite editor's
// name fields hold 24.
constexpr std::size_t kBoardNameLimit = 254 - kBoardFolder.size();
constexpr std::size_t kSheetNameLimit = 24;
// A file whose name ends so (in any case) is a sheet.
constexpr std::string_view kSheetSuffix = ".pix";

struct FolderEntry {
    // Where the file goes, relative to the working folder, in the host's
    // characters ("dat/café", "art.pix"); empty when it is refused.
    std::string place;
    // Why the editors could not open a file of that name, in words for the
    // user ("a name may not name a folder"); empty when they can.
    std::string problem;
};

// The place for a file named hostName (UTF-8), or why it has none. The
// prompts take characters that a key types (code page 437 without its
// control characters), up to their limit; a name must not lead into a
// folder ("/", "\") nor start with a dot (the folder's own hidden files).
// A file whose content is a sheet (sheetContent) is a sheet whatever its
// name ends in.
FolderEntry folderEntryFor(std::string_view hostName, bool sheetContent = false);

}  // namespace display

// The same for a script of the host (the browser page's file panel), for
// the name's `size` bytes (a zero byte among them too), as one text: "+"
// and the place, or "-" and the problem. Valid until the next call.
extern "C" const char* quobble_folder_entry(const char* hostName, std::size_t size, int sheetContent);
