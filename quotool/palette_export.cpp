/*
 * Turns the window's 256 colours into the text of a GIMP, JASC-PAL or plain hex palette file, and
 * registers the "palette export" command that writes one. The command takes no operands, picks the
 * format from the extension of its -o name, builds the whole text with paletteFileText from
 * windowPalette(), then writes it through OutputFile, so the target changes only once commit()
 * succeeds.
 */
#include "quotool/palette_export.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "display/palette.h"
#include "quotool/command.h"
#include "quotool/output_file.h"
#include "quotool/png_writer.h"

namespace quotool {

namespace {

// Indexed by display::ramp(index), so ramps 0 to 7 each have a name; ramps 0 and 7 both read
// "grey".
constexpr const char* kRampNames[8] = {"grey", "green", "blue", "red", "yellow", "magenta", "cyan", "grey"};

std::string lowerCase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps std::tolower away from negative char values, which it does
    // not accept.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// GIMP shows each entry's name: index, ramp and shade.
std::string gimpLine(const png_color& c, int index) {
    char text[64];
    // The tab splits the three colour columns from the entry name, e.g. "12 green 4" for index 12
    // if it is shade 4 of ramp 1.
    std::snprintf(text, sizeof text, "%3d %3d %3d\t%d %s %d\n", c.red, c.green, c.blue, index,
                  kRampNames[display::ramp(index)], display::shade(index));
    return text;
}

std::string jascLine(const png_color& c) {
    char text[32];
    std::snprintf(text, sizeof text, "%d %d %d\r\n", c.red, c.green, c.blue);
    return text;
}

std::string hexLine(const png_color& c) {
    char text[16];
    // Lower-case hex with no '#', e.g. red 255, green 0, blue 128 gives "ff0080".
    std::snprintf(text, sizeof text, "%02x%02x%02x\n", c.red, c.green, c.blue);
    return text;
}

}  // namespace

std::optional<PaletteFormat> paletteFormatFor(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    const auto slash = fileName.rfind('/');
    // Only a dot after the last slash starts an extension: "maps.v2/out" has none, while "out.GPL"
    // gives ".gpl".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
    const std::string extension = lowerCase(fileName.substr(dot));
    if (extension == ".gpl") return PaletteFormat::Gimp;
    if (extension == ".pal") return PaletteFormat::Jasc;
    if (extension == ".hex") return PaletteFormat::Hex;
    return std::nullopt;
}

std::string paletteFileText(PaletteFormat format, const std::array<png_color, 256>& palette) {
    std::string text;
    switch (format) {
    case PaletteFormat::Gimp:
        // 32 columns lays the 256 entries out as 8 rows in GIMP's palette view.
        text = "GIMP Palette\nName: Quobble\nColumns: 32\n#\n";
        for (int i = 0; i < 256; ++i) text += gimpLine(palette[i], i);
        break;
    case PaletteFormat::Jasc:
        // Paint Shop Pro wrote these with DOS line ends; readers expect them.
        text = "JASC-PAL\r\n0100\r\n256\r\n";
        for (int i = 0; i < 256; ++i) text += jascLine(palette[i]);
        break;
    case PaletteFormat::Hex:
        for (int i = 0; i < 256; ++i) text += hexLine(palette[i]);
        break;
    }
    return text;
}

namespace {

constexpr Option kOptions[] = {
    {"output", 'o', "FILE", "the palette file: FILE.gpl, FILE.pal or FILE.hex"},
};

int run(const Invocation& call) {
    const Arguments& args = call.arguments;
    if (!args.operands.empty()) return usageError(call.command, "takes no file to read, only -o FILE");
    const std::string* output = args.value("output");
    if (!output) return usageError(call.command, "-o FILE is needed");
    const std::optional<PaletteFormat> format = paletteFormatFor(*output);
    if (!format)
        return usageError(call.command, "can't tell the format of '" + *output + "': name it .gpl, .pal or .hex");
    const std::string text = paletteFileText(*format, windowPalette());
    OutputFile out;
    if (!out.open(*output)) return kFailed;
    // The write's result is not checked here; commit() alone decides between kDone and kFailed.
    out.write(text.data(), text.size());
    return out.commit() ? kDone : kFailed;
}

const Registration registration{Command{
    "palette", "export", "-o FILE", "write the editors' 256 colours as a palette file",
    "The format follows the file name: .gpl a GIMP palette (GIMP, Aseprite, Krita,\n"
    "Inkscape), .pal a JASC-PAL palette (Paint Shop Pro and many sprite and tile\n"
    "editors), .hex one RRGGBB a line. The colours are those the window shows, all\n"
    "256 in index order, the repeated blacks and greys included, so that entry i of\n"
    "the file is index i of the sheet.",
    kOptions, run}};

}  // namespace

}  // namespace quotool
