// Runs of the board editor in a scratch directory: a copy of the sprite
// sheet as default.pix and an empty dat/ folder, with the headless machine
// installed, and ways to read what the runs left behind (files, the text of
// the boxes on the recorded pictures).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "boardedit/run_state.h"
#include "display/screen.h"
#include "pc/headless/headless_backend.h"

namespace editortest {

namespace fs = std::filesystem;

// The board a new document starts with, as its file holds it (733 bytes).
std::string defaultBoardFile();
// One line of seven cells written the way the board file writes them.
std::string boardLine(const std::string& cell);

std::string readBytes(const fs::path& path);
void writeBytes(const fs::path& path, const std::string& bytes);

// chars characters drawn in the message colour from (x, y), read back
// through the character set ('#' where none is drawn).
std::string textAt(const pc::RecordedFrame& frame, int x, int y, int chars);
// The text drawn in the message colour on a box bar at (x, y), read back
// through the character set; empty when no bar starts there.
std::string boxText(const pc::RecordedFrame& frame, int x = 20, int y = 20);
// Width in pixels of the box bar (colour 75 with text on it) starting at
// (x, y) and h pixels high.
int barWidth(const pc::RecordedFrame& frame, int x = 20, int y = 20, int h = 8);
// boxText of every recorded frame that shows a box, in order.
std::vector<std::string> boxTexts(const std::vector<pc::RecordedFrame>& frames);
bool framesShow(const std::vector<pc::RecordedFrame>& frames, const std::string& text);
// How many frames show a box with that text.
int timesShown(const std::vector<pc::RecordedFrame>& frames, const std::string& text);
// How many frames were presented at times within [from, to].
int framesBetween(const std::vector<pc::RecordedFrame>& frames, uint32_t from, uint32_t to);

class EditorRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // runQuoboard with the given arguments after the program name; what
    // it printed goes to output. A run that waits for more input than the
    // script gives fails the test.
    int run(std::initializer_list<std::string> args = {});

    // The bytes of dat/<name>; empty when there is no such file.
    std::string datFile(const std::string& name) const;
    bool datFileExists(const std::string& name) const;
    void putDatFile(const std::string& name, const std::string& bytes) const;
    // Files in dat/ (temporary files left behind would show here).
    std::vector<std::string> datListing() const;

    pc::HeadlessBackend machine;
    // What the documents a test makes itself draw on; a run makes its own.
    const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
    display::Screen& screen = *ownScreen;
    // The run state of the documents a test makes itself; a run makes its own.
    const std::unique_ptr<boardedit::RunState> ownRunState = std::make_unique<boardedit::RunState>();
    boardedit::RunState& runState = *ownRunState;
    std::string output;
    std::string errors;  // what the run wrote on standard error
    fs::path workspace;

private:
    fs::path previous;
};

// The sprite sheet the runs use: the shipped content when it is there.
fs::path shippedSheet();
bool haveShippedSheet();

}  // namespace editortest
