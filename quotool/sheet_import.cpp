// quotool sheet import IN.png -o SHEET [--sprite NAME --into SHEET]
#include <cstdio>

#include "quotool/command.h"
#include "quotool/output_file.h"
#include "quotool/png_reader.h"
#include "quotool/png_writer.h"
#include "quotool/sheet_files.h"
#include "quotool/sheet_layout.h"

namespace quotool {
namespace {

// --sprite and --into must come together; run checks this.
constexpr Option kOptions[] = {
    {"output", 'o', "SHEET", "the sheet file to write"},
    {"sprite", 0, "NAME", "the picture is this sprite's strip (needs --into)"},
    {"into", 0, "SHEET", "the sheet whose other frames the new one keeps"},
};

// Both warnings go to stderr only, and the import carries on after them.
void warnAbout(const std::string& path, const IndexPicture& picture) {
    if (picture.clearedBlacks > 0)
        std::fprintf(stderr,
                     "quotool: %s: warning: %ld pixels of indices 32, 64, ... 224 (black, shown as transparent by "
                     "the editors) written as 0\n",
                     path.c_str(), picture.clearedBlacks);
    if (picture.paletteDiffersAt)
        std::fprintf(stderr,
                     "quotool: %s: warning: its palette differs from the editors' (first at index %d); its "
                     "indices are kept as they are\n",
                     path.c_str(), *picture.paletteDiffersAt);
}

int run(const Invocation& call) {
    const Arguments& args = call.arguments;
    if (args.operands.size() != 1) return usageError(call.command, "name one PNG picture");
    const std::string* output = args.value("output");
    if (!output) return usageError(call.command, "-o SHEET is needed");
    const std::string* into = args.value("into");
    // --sprite and --into must both be present or both absent; either one alone is a usage error.
    if (args.has("sprite") != (into != nullptr))
        return usageError(call.command, "--sprite and --into go together: a strip goes into a copy of a sheet");
    SheetLayout layout;
    int status = kDone;
    // The layout is chosen only after the pairing is known to be valid.
    if (!layoutOption(call, layout, status)) return status;

    const std::string& picturePath = args.operands[0];
    // Both the picture and, with --into, the base sheet are given to checkOutputs as inputs
    // against the -o file.
    std::vector<std::string> inputs{picturePath};
    if (into) inputs.push_back(*into);
    if (const int checked = checkOutputs(inputs, {output, 1}); checked != kDone) return checked;

    // Without --into the sheet starts all zero, and the grid layout then fills every frame. With
    // --into, the base sheet is read first, and only the strip's frames are overwritten.
    display::SpriteSheet sheet{};
    if (into && !readSheetFile(*into, sheet)) return kFailed;
    // The reader is given the layout's unscaled size and the window palette.
    const PngReadResult read = readIndexPngFile(picturePath, layout.width(), layout.height(), windowPalette());
    if (!read.ok) return failure(picturePath + ": " + read.error);
    warnAbout(picturePath, read.picture);
    // Copies the layout's frames into the sheet, replacing what was there.
    placePicture(read.picture.indices, layout, sheet);
    return writeSheetFile(*output, sheet) ? kDone : kFailed;
}

// The help text states the import rules; keep it in step with readIndexPngFile and warnAbout.
const Registration registration{Command{
    "sheet", "import", "IN.png -o SHEET [--sprite NAME --into SHEET]", "make a sprite sheet from a PNG picture",
    "The reverse of 'quotool sheet export': the same layouts, at any of its scales.\n"
    "Indexed PNGs keep their indices exactly. Truecolour and RGBA pictures (as most\n"
    "editors save them) are taken when every opaque pixel has exactly the colour of a\n"
    "palette entry; fully transparent pixels become 0. Where entries share a colour\n"
    "(the blacks, the two grey ramps) the lowest index is taken: keep a picture indexed\n"
    "to keep indices 225 to 255. Indices 32, 64, ... 224, which the editors show as\n"
    "transparent, are written as 0. With --sprite NAME --into SHEET the picture is that\n"
    "sprite's strip, and it replaces the sprite's frames in a copy of SHEET.",
    kOptions, run}};

}  // namespace
}  // namespace quotool
