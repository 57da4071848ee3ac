// quotool board render FILE -o OUT.png [-s SHEET] [--scale N] [--rows FIRST:LAST]
//
// The board as the zoomed-in editor draws it, drawn a row at a time by the
// editor's own renderer into the back buffer and handed on to the PNG writer
// line by line: neither the board nor the picture is ever kept whole.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boardedit/board_render.h"
#include "boardedit/view_state.h"
#include "display/palette.h"
#include "display/screen.h"
#include "display/spritesheet.h"
#include "quotool/board_file_check.h"
#include "quotool/board_picture.h"
#include "quotool/command.h"
#include "quotool/input_file.h"
#include "quotool/png_writer.h"

namespace quotool {
namespace {

constexpr int kMaxScale = 16;
// Beyond this many pixel rows libpng's readers, and so many programs,
// refuse a picture unless told otherwise.
constexpr uint64_t kCommonHeightLimit = 1000000;

struct RowRange {
    int64_t first = 1;  // counted from 1 at the bottom of the board
    int64_t last = 0;   // 0: up to the top
};

bool parseCount(std::string_view text, int64_t& number) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && number >= 1;
}

// "FIRST:LAST", "FIRST:" or ":LAST"; a lone number is that row alone.
std::optional<RowRange> parseRows(const std::string& text) {
    RowRange range;
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        if (!parseCount(text, range.first)) return std::nullopt;
        range.last = range.first;
        return range;
    }
    const std::string_view first = std::string_view(text).substr(0, colon);
    const std::string_view last = std::string_view(text).substr(colon + 1);
    if (!first.empty() && !parseCount(first, range.first)) return std::nullopt;
    if (!last.empty() && !parseCount(last, range.last)) return std::nullopt;
    if (range.last != 0 && range.last < range.first) return std::nullopt;
    return range;
}

// Draws the rows of lines [firstLine, lastLine] (1 = the top row) from the
// board file into the picture, scale times larger. False, with a message,
// when the picture could not be made; the output is then left as it was.
bool drawRows(const std::string& path, const display::SpriteSheet& sheet, int64_t firstLine, int64_t lastLine,
              int scale, IndexedPngWriter& png) {
    const BoardPictureLayout layout = boardPictureLayout();
    pc::TextReader in;
    if (const pc::FileOutcome opened = in.open(path); !opened) {
        failure(path + ": " + unreadable(opened.error()));
        return false;
    }
    boardedit::BoardLineReader lines(in);
    boardedit::Row row;
    std::vector<uint8_t> line(scale > 1 ? static_cast<std::size_t>(layout.width) * scale : 0);
    // A screen of its own: the editors' renderer draws each row into its
    // back buffer, from where it is copied into the picture.
    const auto screen = std::make_unique<display::Screen>();
    for (int64_t index = 1; index <= lastLine; ++index) {
        if (!lines.more() || !lines.next(row)) {
            failure(path + ": changed while it was drawn");
            return false;
        }
        if (index < firstLine) continue;
        screen->fillRect(0, layout.bandTop, layout.width, layout.rowPitch, display::kBlack);
        boardedit::drawZoomedInRow(*screen, row, sheet, 0, -1);
        for (int y = 0; y < layout.rowPitch; ++y) {
            const uint8_t* pixels =
                screen->pixels().data() + static_cast<std::size_t>(layout.bandTop + y) * display::kScreenWidth;
            if (scale > 1) {
                uint8_t* out = line.data();
                for (int x = 0; x < layout.width; ++x, out += scale) std::memset(out, pixels[x], scale);
                pixels = line.data();
            }
            for (int copy = 0; copy < scale; ++copy)
                if (!png.writeRow(pixels)) return png.finish();  // says why
        }
    }
    return true;
}

constexpr Option kOptions[] = {
    {"output", 'o', "OUT.png", "the picture to write (required)"},
    {"sheet", 's', "SHEET", "the sprite sheet to draw with (default: default.pix here)"},
    {"scale", 0, "N", "every pixel N x N pixels large, 1 to 16 (default 1)"},
    {"rows", 0, "FIRST:LAST", "only these rows, counted from 1 at the bottom; FIRST: and :LAST leave an end open"},
};

int run(const Invocation& call) {
    const Arguments& args = call.arguments;
    if (args.operands.size() != 1)
        return usageError(call.command, args.operands.empty() ? "no board file named" : "one board file at a time");
    const std::string& board = args.operands[0];
    const std::string* output = args.value("output");
    if (!output) return usageError(call.command, "no output named (-o OUT.png)");
    const std::string sheetPath = args.has("sheet") ? *args.value("sheet") : std::string("default.pix");
    int64_t scale = 1;
    if (const std::string* text = args.value("scale"); text && (!parseCount(*text, scale) || scale > kMaxScale))
        return usageError(call.command, "--scale takes a whole number from 1 to 16, not '" + *text + "'");
    RowRange range;
    if (const std::string* text = args.value("rows")) {
        const auto parsed = parseRows(*text);
        if (!parsed) return usageError(call.command, "--rows takes FIRST:LAST, rows counted from 1, not '" + *text + "'");
        range = *parsed;
    }

    const std::string inputs[] = {board, sheetPath};
    if (checkOutputs(inputs, {output, 1}) != kDone) return kFailed;

    const BoardFileCheck check = checkBoardFile(board);
    if (check.error) return failure(findingLine(board, *check.error, false));
    if (range.last == 0) range.last = check.rows;
    if (range.first > check.rows || range.last > check.rows)
        return failure(board + ": has " + std::to_string(check.rows) + " rows; --rows " + *args.value("rows") +
                       " asks for more");

    static display::SpriteSheet sheet{};
    if (const pc::FileOutcome loaded = display::loadSpriteSheet(sheetPath, sheet); !loaded)
        return failure(sheetPath + ": can't read the sprite sheet: " + unreadable(loaded.error()));

    const BoardPictureLayout layout = boardPictureLayout();
    const uint64_t height = static_cast<uint64_t>(range.last - range.first + 1) * layout.rowPitch * scale;
    if (height > 0x7FFFFFFFu) return failure(*output + ": a picture " + std::to_string(height) + " pixels tall can't be a PNG");
    if (height > kCommonHeightLimit)
        std::fprintf(stderr, "quotool: warning: %s is %llu pixels tall; many programs refuse pictures over %llu\n",
                     output->c_str(), static_cast<unsigned long long>(height),
                     static_cast<unsigned long long>(kCommonHeightLimit));

    // The file's first line is the board's top row.
    const int64_t firstLine = check.rows - range.last + 1;
    const int64_t lastLine = check.rows - range.first + 1;
    IndexedPngWriter png;
    if (!png.begin(*output, static_cast<uint32_t>(layout.width * scale), static_cast<uint32_t>(height), false))
        return kFailed;
    if (!drawRows(board, sheet, firstLine, lastLine, static_cast<int>(scale), png)) return kFailed;
    return png.finish() ? kDone : kFailed;
}

const Registration registration{Command{
    "board", "render", "FILE -o OUT.png [-s SHEET] [--scale N] [--rows FIRST:LAST]",
    "draw a board as an indexed PNG picture",
    "Draws the board as the zoomed-in board editor does, with the same sprites and\n"
    "spacing and its first row at the bottom, without the value and powerup columns\n"
    "and the cursor. The picture is an 8-bit palette PNG in the editors' 256 colours as\n"
    "the window shows them, 232 pixels wide and 32 high per row (times N). The board\n"
    "must be one the editor reads ('quotool board check' tells why not). Boards of any\n"
    "length are drawn a row at a time in the same memory.",
    kOptions, run}};

}  // namespace
}  // namespace quotool
