// The one-line boxes that tell how a file command went stay on the screen
// until the user has seen them: until the next key or mouse press, which
// then does what it always does, or for two seconds.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/input.h"
#include "display/shown_box.h"
#include "tests/boardedit_editor/editor_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/file_faults.h"

namespace editortest {
namespace {

using display::kKeyEnter;
using display::kKeyIns;
using display::kShownBoxMs;

const std::string kOldContent = boardLine("3 0 2");

// Where a box was shown in a run: the first frame that shows it, and the
// frame presented after it.
struct BoxSeen {
    const pc::RecordedFrame* shown = nullptr;
    const pc::RecordedFrame* next = nullptr;
};

BoxSeen findBox(const std::vector<pc::RecordedFrame>& frames, const std::string& message) {
    for (size_t i = 0; i < frames.size(); ++i)
        if (boxText(frames[i]) == message) return {&frames[i], i + 1 < frames.size() ? &frames[i + 1] : nullptr};
    return {};
}

struct BoxCase {
    std::string name;
    std::string message;
    std::vector<std::string> args;  // the command line after the program
    // What the user does, the box being the answer to the last of it.
    std::function<void(pc::HeadlessBackend&)> script;
    bool writesMayNotGrow = false;
};

class HeldBox : public EditorRun, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(HeldBox, StaysTwoSecondsWithoutInputThenTheRedrawReplacesIt) {
    const BoxCase& c = GetParam();
    putDatFile("level1", defaultBoardFile());
    putDatFile("notaboard", "this is not a board\r\n");
    c.script(machine);
    machine.wait(3000).key('q').key('n');
    {
        std::optional<testsupport::FileSizeLimit> limit;
        if (c.writesMayNotGrow) limit.emplace(100);
        ASSERT_EQ(run(std::initializer_list<std::string>{}), 0);
    }
    const BoxSeen box = findBox(machine.frames(), c.message);
    ASSERT_NE(box.shown, nullptr) << "never shown";
    ASSERT_NE(box.next, nullptr);
    EXPECT_GE(box.next->at - box.shown->at, kShownBoxMs);
    EXPECT_LE(box.next->at - box.shown->at, kShownBoxMs + 20) << "the redraw comes once the time is up";
    EXPECT_EQ(boxText(*box.next), "") << "the plain picture";
}

void typed(pc::HeadlessBackend& m, char command, const std::string& name) {
    m.key(command).text(name).key(kKeyEnter);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, HeldBox,
    ::testing::Values(
        BoxCase{"saved", "Saved File", {}, [](auto& m) { typed(m, 'a', "new1"); }},
        BoxCase{"loaded", "Loaded File", {}, [](auto& m) { typed(m, 'l', "level1"); }},
        BoxCase{"no file to read", "Error Opening File for Reading", {}, [](auto& m) { typed(m, 'l', "nothere"); }},
        BoxCase{"not a board", "Error Reading File", {}, [](auto& m) { typed(m, 'l', "notaboard"); }},
        BoxCase{"no name to write", "Error Opening File for Writing", {}, [](auto& m) { typed(m, 's', ""); }},
        BoxCase{"a file that may not grow", "Error Writing File", {},
                [](auto& m) { typed(m, 'a', "new1"); }, true},
        // The save that quit asked for failed: the editor stays, and says why.
        BoxCase{"quit's save failed", "Error Opening File for Writing", {},
                [](auto& m) {
                    m.key(kKeyIns).key('q').key('y').key(kKeyEnter);
                }},
        // New on a changed board, its save failed.
        BoxCase{"new's save failed", "Error Opening File for Writing", {},
                [](auto& m) {
                    m.key(kKeyIns).key('n').key('y').key(kKeyEnter);
                }}),
    testsupport::NamedCase{});

// The key or press that comes while the box is up takes it away at once,
// and does what it always does: Ins paints the cursor cell, a click a pad.
struct EndingCase {
    std::string name;
    std::function<void(pc::HeadlessBackend&)> input;
    std::string topLeftCell;  // in the saved file afterwards
};

class HeldBoxEnded : public EditorRun, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(HeldBoxEnded, ByTheNextInputWhichActs) {
    typed(machine, 'a', "level1");
    machine.wait(300);
    GetParam().input(machine);
    machine.key('s').key('q').key('n');
    ASSERT_EQ(run(), 0);
    const BoxSeen box = findBox(machine.frames(), "Saved File");
    ASSERT_NE(box.next, nullptr);
    EXPECT_GE(box.next->at - box.shown->at, 300u);
    EXPECT_LT(box.next->at - box.shown->at, 400u) << "gone when the input came";
    EXPECT_EQ(boxText(*box.next), "");
    // What the input did was saved by S.
    const std::string saved = datFile("level1");
    EXPECT_NE(saved, defaultBoardFile());
    EXPECT_EQ(saved.substr(0, 5), GetParam().topLeftCell);
}

INSTANTIATE_TEST_SUITE_P(Inputs, HeldBoxEnded,
                         ::testing::Values(
                             // The next brush, on the cursor cell.
                             EndingCase{"a key", [](auto& m) { m.key(kKeyIns); }, "1 0 0"},
                             // The brush, an empty cell, on the pad clicked.
                             EndingCase{"a click", [](auto& m) { m.click(14, 32); }, "0 0 0"}),
                         testsupport::NamedCase{});

TEST_F(EditorRun, ABoxThatNoRedrawFollowsIsNotHeld) {
    // The save that quit asked for ends the editor: nothing waits.
    putDatFile("level1", defaultBoardFile());
    machine.key(kKeyIns).key('q').key('y');
    ASSERT_EQ(run({"level1"}), 0);
    const BoxSeen box = findBox(machine.frames(), "Saved File");
    ASSERT_NE(box.shown, nullptr);
    EXPECT_EQ(box.next, nullptr);
    EXPECT_LT(machine.now() - box.shown->at, 100u);
}

}  // namespace
}  // namespace editortest
