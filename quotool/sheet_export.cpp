// quotool sheet export SHEET -o OUT.png [--scale N] [--data OUT.json] [--sprite NAME]
#include <filesystem>
#include <vector>

#include "quotool/command.h"
#include "quotool/output_file.h"
#include "quotool/png_reader.h"
#include "quotool/png_writer.h"
#include "quotool/sheet_data_json.h"
#include "quotool/sheet_export.h"
#include "quotool/sheet_files.h"
#include "quotool/sheet_layout.h"

namespace quotool {
namespace {

// --sprite narrows both the picture and the --data file, since both come from the same layout.
constexpr Option kOptions[] = {
    {"output", 'o', "OUT.png", "where the picture goes"},
    {"scale", 0, "N", "draw each pixel as N x N pixels, 1 to 8 (default 1)"},
    {"data", 0, "OUT.json", "also write every sprite's frame rectangles as JSON"},
    {"sprite", 0, "NAME", "only this sprite's frames, left to right in a strip"},
};

// The picture's name as the JSON file next to it should refer to it.
std::string imageNameFor(const std::string& picture, const std::string& json) {
    namespace fs = std::filesystem;
    // These overloads do not throw. If the two paths share no base, lexically_relative gives an
    // empty path and the picture path is used as typed. For example, a picture "out/sheet.png"
    // with JSON in "out/data/" gives "../sheet.png", with '/' separators on every platform.
    std::error_code error;
    const fs::path from = fs::absolute(json, error).parent_path();
    const fs::path relative = fs::absolute(picture, error).lexically_relative(from);
    return relative.empty() ? picture : relative.generic_string();
}

bool writeData(const std::string& path, const std::string& picturePath, const SheetLayout& layout, int scale,
               OutputSet& set) {
    // The image name is relative to the JSON file's directory.
    const std::string json = sheetDataJson(layout, scale, imageNameFor(picturePath, path));
    // The JSON joins the same OutputSet as the picture; run returns kFailed without calling
    // publish if either write fails.
    OutputFile& out = set.add();
    if (!out.open(path)) return false;
    out.write(json.data(), json.size());
    return out.commit();
}

// Arguments are checked first, then the output names, and only then is the sheet read and written.
int run(const Invocation& call) {
    const Arguments& args = call.arguments;
    if (args.operands.size() != 1) return usageError(call.command, "name one sheet file");
    const std::string* output = args.value("output");
    if (!output) return usageError(call.command, "-o OUT.png is needed");
    int scale = 1;
    int status = kDone;
    if (!numberOption(call, "scale", 1, kMaxScale, scale, status)) return status;
    SheetLayout layout;
    if (!layoutOption(call, layout, status)) return status;

    const std::string& sheetPath = args.operands[0];
    const std::string* data = args.value("data");
    // Both output names are checked against the sheet input before anything is read.
    std::vector<std::string> outputNames{*output};
    if (data) outputNames.push_back(*data);
    if (const int checked = checkOutputs({&sheetPath, 1}, outputNames); checked != kDone) return checked;

    display::SpriteSheet sheet{};
    if (!readSheetFile(sheetPath, sheet)) return kFailed;
    OutputSet outputs;
    // pictureOfSheet gives unscaled indices; writeSheetPicture does the scaling.
    if (!writeSheetPicture(*output, pictureOfSheet(sheet, layout), layout, scale, &outputs)) return kFailed;
    if (data && !writeData(*data, *output, layout, scale, outputs)) return kFailed;
    // Status comes from publish only after both writes succeeded.
    return outputs.publish() ? kDone : kFailed;
}

// Built once, through the static at 270.
std::string details() {
    return std::string(
               "Writes the sheet's 120 frames as one 8-bit indexed PNG of 240 x 168 pixels (times\n"
               "the scale): frame n at column n mod 10, row n div 10, each 24 x 14, the pixels as\n"
               "the editors load them. The palette is the editors' 256 colours as the window shows\n"
               "them; index 0 is transparent. With --sprite, the sprite's frames in one row.\n"
               "--data writes JSON naming each sprite in the picture with its frames' rectangles.\n\n") +
           spriteNamesHelp();
}

const Registration registration{Command{"sheet", "export", "SHEET -o OUT.png [--scale N] [--data OUT.json] [--sprite NAME]",
                                        "write the sprite sheet as an indexed PNG picture",
                                        [] {
                                            static const std::string text = details();
                                            return text.c_str();
                                        }(),
                                        kOptions, run}};

}  // namespace

// Writes row by row with nearest-neighbour scaling. Output row y reads picture row y / scale, and
// output column x reads column x / scale. With scale 2, rows 0 and 1 both come from picture row 0,
// and column 5 comes from column 2.
bool writeSheetPicture(const std::string& path, const std::vector<uint8_t>& picture, const SheetLayout& layout,
                       int scale, OutputSet* set) {
    const auto width = static_cast<std::size_t>(layout.width());
    IndexedPngWriter png;
    if (!png.begin(path, static_cast<uint32_t>(width * scale), static_cast<uint32_t>(layout.height() * scale), true,
                   set))
        return false;
    // One reused buffer of width × scale pixels.
    std::vector<uint8_t> row(width * scale);
    for (int y = 0; y < layout.height() * scale; ++y) {
        const uint8_t* source = picture.data() + static_cast<std::size_t>(y / scale) * width;
        for (std::size_t x = 0; x < row.size(); ++x) row[x] = source[x / scale];
        // A failed row ends the loop, but finish still runs, and its result is what is returned.
        if (!png.writeRow(row.data())) break;
    }
    return png.finish();
}

}  // namespace quotool
