/*
 * Sets up and reads back editor test runs. SetUp makes a scratch workspace with dat/ and a sprite
 * sheet, moves the working directory into it and installs a fresh headless machine; TearDown
 * undoes these in reverse. The free helpers read recorded frames pixel by pixel, finding the box
 * bar by its colour and matching 8x8 cells of text colour against the ROM font to recover the text
 * a box shows. The board-file helpers build the exact bytes the editor writes, so tests can
 * compare saved files byte for byte.
 */
#include "tests/boardedit_editor/editor_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "boardedit/quoboard.h"
#include "boardedit/view_state.h"
#include "display/font.h"
#include "display/input.h"
#include "display/screen.h"
#include "display/spritesheet.h"
#include "pc/pc.h"

namespace editortest {

namespace {

constexpr uint8_t kBar = 75;
constexpr uint8_t kText = 63;

// Video memory is row-major, one byte per pixel, kScreenWidth bytes per row.
uint8_t pixelAt(const pc::RecordedFrame& frame, int x, int y) {
    return frame.video[static_cast<size_t>(y) * pc::kScreenWidth + x];
}

// A sheet of our own for when the shipped one is not there: every frame
// a distinct pattern with some transparent pixels.
std::string madeSheet() {
    // Every fifth byte of a frame is 0, the transparent pixels; the rest vary with both the frame
    // index k and the byte index i, so no two frames are alike.
    std::string bytes(display::kSheetBytes, '\0');
    for (int k = 0; k < display::kFrameCount; ++k)
        for (int i = 0; i < display::kFrameBytes; ++i)
            bytes[static_cast<size_t>(k * display::kFrameBytes + i)] =
                static_cast<char>(i % 5 == 0 ? 0 : 32 * (k % 8) + 1 + (i + k) % 31);
    return bytes;
}

}  // namespace

std::string boardLine(const std::string& cell) {
    std::string line;
    // Cells are joined by two spaces with none at either end: a five-byte cell such as "1 8 0"
    // gives 7*5 + 6*2 = 47 bytes.
    for (int k = 0; k < 7; ++k) line += (k ? "  " : "") + cell;
    return line;
}

std::string defaultBoardFile() {
    std::string bytes;
    // Rows 0-4 and 10-14 hold "1 8 0" and rows 5-9 hold "1 0 0", joined by CRLF with none after
    // the last: 15*47 + 14*2 = 733 bytes.
    for (int row = 0; row < 15; ++row) {
        if (row) bytes += "\r\n";
        bytes += boardLine(row < 5 || row >= 10 ? "1 8 0" : "1 0 0");
    }
    return bytes;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int barWidth(const pc::RecordedFrame& frame, int x, int y, int h) {
    int width = 0;
    // A column counts only when all h pixels are bar or text colour and at least one is bar
    // colour, so a column of text alone doesn't count; the first column that fails ends the bar.
    for (int cx = x; cx < pc::kScreenWidth; ++cx) {
        bool bar = true;
        bool sawBar = false;
        for (int cy = y; cy < y + h; ++cy) {
            const uint8_t p = pixelAt(frame, cx, cy);
            if (p != kBar && p != kText) bar = false;
            if (p == kBar) sawBar = true;
        }
        if (!bar || !sawBar) break;
        ++width;
    }
    return width;
}

std::string textAt(const pc::RecordedFrame& frame, int x, int y, int chars) {
    std::string text;
    // A character is read only when all of its 8 columns lie on screen.
    for (int c = 0; c < chars && x + 8 * c + 8 <= pc::kScreenWidth; ++c) {
        std::array<uint8_t, 8> rows{};
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                if (pixelAt(frame, x + 8 * c + k, y + r) == kText) rows[r] |= static_cast<uint8_t>(0x80 >> k);
        char found = '#';
        for (int code = 32; code < 127; ++code)
            if (std::equal(rows.begin(), rows.end(), display::kRomFont.begin() + code * 8)) {
                found = static_cast<char>(code);
                break;
            }
        text += found;
    }
    return text;
}

std::string boxText(const pc::RecordedFrame& frame, int x, int y) {
    // The bar is 8 pixels a character, so a 96-pixel bar is read as 12 characters.
    std::string text = textAt(frame, x, y, barWidth(frame, x, y) / 8);
    // The bar runs one character past a message; questions fill theirs.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::vector<std::string> boxTexts(const std::vector<pc::RecordedFrame>& frames) {
    std::vector<std::string> texts;
    for (const auto& f : frames)
        if (std::string t = boxText(f); !t.empty()) texts.push_back(t);
    return texts;
}

int timesShown(const std::vector<pc::RecordedFrame>& frames, const std::string& text) {
    const auto texts = boxTexts(frames);
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

bool framesShow(const std::vector<pc::RecordedFrame>& frames, const std::string& text) {
    return timesShown(frames, text) > 0;
}

int framesBetween(const std::vector<pc::RecordedFrame>& frames, uint32_t from, uint32_t to) {
    return static_cast<int>(
        std::count_if(frames.begin(), frames.end(), [&](const auto& f) { return f.at >= from && f.at <= to; }));
}

fs::path shippedSheet() { return fs::path(QUOBBLE_SOURCE_DIR) / "content" / "default.pix"; }
bool haveShippedSheet() { return fs::exists(shippedSheet()); }

void EditorRun::SetUp() {
    previous = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "quoboard-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the new folder's name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    workspace = pattern;
    fs::create_directory(workspace / "dat");
    if (haveShippedSheet())
        fs::copy_file(shippedSheet(), workspace / "default.pix");
    else
        writeBytes(workspace / "default.pix", madeSheet());
    // The editor opens dat/ and default.pix by relative paths, so they resolve inside the
    // workspace from here on.
    fs::current_path(workspace);

    // A fresh machine: cases of one test may run one after the other.
    machine = pc::HeadlessBackend();
    output.clear();
    errors.clear();
    pc::useBackend(&machine);
    pc::setMouseDisabled(false);
    display::mousePresent = false;
}

void EditorRun::TearDown() {
    pc::useBackend(nullptr);
    display::mousePresent = false;
    fs::current_path(previous);
    std::error_code ignored;
    // Gives the owner back full rights on dat/ so that remove_all can empty it after a test made
    // it read-only; error codes keep a failed cleanup from throwing.
    fs::permissions(workspace / "dat", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(workspace, ignored);
}

int EditorRun::run(std::initializer_list<std::string> args) {
    std::vector<const char*> argv{"quoboard"};
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    // Stays 1000 when the script runs out and ScriptEnded is thrown, which the test then reports
    // as a failure.
    int status = 1000;
    try {
        status = boardedit::runQuoboard(static_cast<int>(argv.size()), argv.data(), out, err);
    } catch (const pc::ScriptEnded& e) {
        ADD_FAILURE() << e.what();
    }
    output = out.str();
    errors = err.str();
    return status;
}

std::string EditorRun::datFile(const std::string& name) const { return readBytes(workspace / "dat" / name); }

bool EditorRun::datFileExists(const std::string& name) const { return fs::exists(workspace / "dat" / name); }

void EditorRun::putDatFile(const std::string& name, const std::string& bytes) const {
    // Makes the folders in a name such as "d.../xxx", so nested names can be put in place.
    fs::create_directories((workspace / "dat" / name).parent_path());
    writeBytes(workspace / "dat" / name, bytes);
}

std::vector<std::string> EditorRun::datListing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(workspace / "dat")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace editortest
