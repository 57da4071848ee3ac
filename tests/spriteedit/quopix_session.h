// Whole runs of quopix on the headless machine, in a fresh working directory
// of their own (file names are relative to it and short, as the editor's
// name fields want them), with helpers to make sheets and to read what the
// editor showed.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/input.h"
#include "display/screen.h"
#include "display/spritesheet.h"
#include "pc/headless/headless_backend.h"
#include "spriteedit/quopix_main.h"
#include "spriteedit/sprite_document.h"
#include "tests/support/case_name.h"
#include "tests/support/golden.h"

namespace quopixtest {

using display::kKeyEnter;
using display::kKeyEsc;
using display::kKeyF9;
using display::kKeyPgDn;
using display::kKeyPgUp;

constexpr int kLeft = 0;
constexpr int kRight = 1;

// The centre of palette cell p.
inline int paletteX(int p) { return 200 + 12 * (p % 8) + 6; }
inline int paletteY(int p) { return 5 * (p / 8) + 2; }
// A point on the magnified pixel (k, r) of the frame.
inline int zoomX(int k) { return 4 * k + 1; }
inline int zoomY(int r) { return 4 * r + 1; }

inline uint8_t pixelOf(const pc::RecordedFrame& frame, int x, int y) {
    return frame.video[static_cast<size_t>(y) * pc::kScreenWidth + x];
}

// A sheet with every byte given by f(offset).
template <typename F>
std::string makeSheet(F f, size_t size = display::kSheetBytes) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(f(i));
    return bytes;
}

// Frame k: a frame of a colour of its own around a grey bar that moves
// right with k, so that neighbouring frames look different.
inline uint8_t framedBar(size_t i) {
    const int k = static_cast<int>(i / display::kFrameBytes);
    const int x = static_cast<int>(i % display::kFrameBytes) % 24, y = static_cast<int>(i % display::kFrameBytes) / 24;
    if (x == 0 || y == 0 || x == 23 || y == 13) return static_cast<uint8_t>(32 * (1 + k % 7) + 25);
    if (x == 2 + 2 * (k % 8) && y > 2 && y < 11) return 31;
    return 0;
}

inline uint8_t byteAt(const std::string& sheet, int frame, int x, int y) {
    return static_cast<uint8_t>(sheet.at(static_cast<size_t>(frame) * display::kFrameBytes + 24 * y + x));
}

class QuopixSession : public ::testing::Test {
protected:
    pc::HeadlessBackend machine;
    std::ostringstream out;
    std::ostringstream err;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quopix-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        pc::useBackend(&machine);
    }

    void TearDown() override {
        display::mousePresent = false;
        pc::setMouseDisabled(false);
        pc::useBackend(nullptr);
        std::filesystem::current_path(home_);
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

    // Runs quopix with these arguments against the script given so far.
    int run(std::initializer_list<std::string> args = {}) {
        std::vector<std::string> words{"quopix"};
        words.insert(words.end(), args);
        std::vector<const char*> argv;
        for (const auto& w : words) argv.push_back(w.c_str());
        try {
            return spriteedit::runQuopix(static_cast<int>(argv.size()), argv.data(), out, err);
        } catch (const pc::ScriptEnded& e) {
            ADD_FAILURE() << e.what();
            return 1000;
        }
    }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(const std::string& name) const {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }
    std::string dir() const { return dir_.string(); }

    size_t presented() const { return machine.frames().size(); }
    const pc::RecordedFrame& frame(size_t i) const { return machine.frames().at(i); }
    const pc::RecordedFrame& last() const { return machine.lastFrame(); }

    // Whether the frame shows a one-line box at (x, y) holding exactly this
    // text: colour 63 glyphs on a colour-75 bar, one cell per character, and
    // nothing of the box past its end.
    static bool showsBox(const pc::RecordedFrame& frame, int x, int y, const std::string& text) {
        const auto screen = std::make_unique<display::Screen>();
        display::initFont(*screen);
        const int width = 8 * static_cast<int>(text.size());
        screen->fillRect(x, y, width, 8, 75);
        display::drawString(*screen, x, y, text, 63);
        const auto& expected = screen->pixels();
        for (int r = y; r < y + 8; ++r)
            for (int k = x; k < std::min(x + width, pc::kScreenWidth); ++k)
                if (pixelOf(frame, k, r) != expected[static_cast<size_t>(r) * pc::kScreenWidth + k]) return false;
        return x + width >= pc::kScreenWidth || pixelOf(frame, x + width, y + 7) != 75;
    }
    static bool showsErrorBox(const pc::RecordedFrame& frame) { return showsBox(frame, 20, 20, "Error opening file."); }
    // How many presented pictures show the error box.
    size_t errorBoxes() const {
        size_t count = 0;
        for (const auto& f : machine.frames()) count += showsErrorBox(f);
        return count;
    }
    static bool showsPrompt(const pc::RecordedFrame& frame, const std::string& typed) {
        return showsBox(frame, 20, 20, "Filename: " + typed);
    }
    static bool showsQuestion(const pc::RecordedFrame& frame, const std::string& name) {
        // One empty cell after "Save " and one after the question.
        return showsBox(frame, 20, 20, "Save  " + name + "?(y/n/c) ");
    }
    // No box of any kind at (20, 20): (23, 23) lies in the gaps between
    // magnified pixels, black unless a box covers it.
    static bool showsNoBox(const pc::RecordedFrame& frame) { return pixelOf(frame, 23, 23) == 0; }

private:
    std::filesystem::path dir_, home_;
};

}  // namespace quopixtest
