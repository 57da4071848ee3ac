// Blocks of rows in the whole editor: keys in, the saved file and the
// clipboard out, checked against a model of the rows as lines.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "display/input.h"
#include "pc/sanitizers.h"
#include "tests/boardedit_editor/editor_fixture.h"

namespace editortest {
namespace {

using display::kKeyCtrlPgDn;
using display::kKeyCtrlPgUp;
using display::kKeyCtrlY;
using display::kKeyCtrlZ;
using display::kKeyDown;
using display::kKeyEnter;
using display::kKeyEsc;
using display::kKeyUp;

constexpr int kRows = 8;

// Row n (1 at the bottom) as its line: every row unlike the others and
// unlike its own mirror image, some cells with powerups, one empty.
std::string rowLine(int n) {
    std::string line;
    for (int k = 0; k < 7; ++k) {
        const int value = k == 6 && n % 3 == 0 ? 0 : (n + 2 * k) % 9 + 1;
        const int painted = (n + k) % 3 == 0 ? 8 : 0;
        const int powerup = value != 0 && k == n % 7 ? n % 5 + 1 : 0;
        line += (k ? "  " : "") + std::to_string(value) + " " + std::to_string(painted) + " " + std::to_string(powerup);
    }
    return line;
}

// A board as its lines, top line first.
using Lines = std::vector<std::string>;

Lines startLines() {
    Lines lines;
    for (int n = kRows; n >= 1; --n) lines.push_back(rowLine(n));
    return lines;
}

std::string fileOf(const Lines& lines) {
    std::string file;
    for (size_t i = 0; i < lines.size(); ++i) file += (i ? "\r\n" : "") + lines[i];
    return file;
}

std::string mirrored(const std::string& line) {
    std::vector<std::string> cells;
    for (size_t at = 0; at <= line.size(); at += 7) cells.push_back(line.substr(at, 5));
    std::reverse(cells.begin(), cells.end());
    std::string out;
    for (size_t k = 0; k < cells.size(); ++k) out += (k ? "  " : "") + cells[k];
    return out;
}

// Rows low..high (numbers from 1 at the bottom) as indexes into Lines.
size_t indexOf(const Lines& lines, int number) { return lines.size() - static_cast<size_t>(number); }

struct Span {
    int low, high;
};

Lines blockOf(const Lines& lines, Span s) {
    return Lines(lines.begin() + static_cast<long>(indexOf(lines, s.high)),
                 lines.begin() + static_cast<long>(indexOf(lines, s.low)) + 1);
}
Lines cut(Lines lines, Span s) {
    lines.erase(lines.begin() + static_cast<long>(indexOf(lines, s.high)),
                lines.begin() + static_cast<long>(indexOf(lines, s.low)) + 1);
    return lines;
}
Lines mirrorBlock(Lines lines, Span s) {
    for (int n = s.low; n <= s.high; ++n) lines[indexOf(lines, n)] = mirrored(lines[indexOf(lines, n)]);
    return lines;
}
// Rows pasted below row `below`: the block's lines right after its line.
Lines pasteBelow(Lines lines, int below, const Lines& rows) {
    lines.insert(lines.begin() + static_cast<long>(indexOf(lines, below)) + 1, rows.begin(), rows.end());
    return lines;
}

class Blocks : public EditorRun {
protected:
    void SetUp() override {
        EditorRun::SetUp();
        putDatFile("rows", fileOf(startLines()));
    }
    // The cursor to row n by the go-to prompt.
    void goTo(int n) { machine.key('g').text(std::to_string(n)).key(kKeyEnter); }
    void keys(int key, int times) {
        for (int i = 0; i < times; ++i) machine.key(key);
    }
    // Saves, quits, and answers the file the run left.
    std::string saveAndQuit() {
        machine.key('s').key('q').key('n');
        EXPECT_EQ(run({"rows"}), 0);
        return datFile("rows");
    }
};

// ---- Block shapes, each with every command on it, undone and redone ----------

struct Shape {
    const char* name;
    int from;          // the row B is pressed on
    int key, presses;  // then the cursor goes this way (key 0: Ctrl+PgUp)
    Span span;
};

const Shape kShapes[] = {
    {"one row", 4, kKeyUp, 0, {4, 4}},
    {"the whole board", 1, kKeyCtrlPgUp, 1, {1, kRows}},
    {"at the top, marked downward", kRows, kKeyDown, 2, {kRows - 2, kRows}},
    {"at the bottom, marked upward", 1, kKeyUp, 2, {1, 3}},
    {"in the middle, marked upward", 3, kKeyUp, 3, {3, 6}},
    {"in the middle, marked downward", 6, kKeyDown, 3, {3, 6}},
    {"the whole board, marked downward", kRows, kKeyCtrlPgDn, 1, {1, kRows}},
};

enum class Op { Cut, Mirror, CopyPasteAtBottom };
struct OpCase {
    Op op;
    const char* name;
};
const OpCase kOps[] = {{Op::Cut, "cut"}, {Op::Mirror, "mirror"}, {Op::CopyPasteAtBottom, "copy, paste below row 1"}};

Lines expectedAfter(Op op, const Shape& shape) {
    const Lines start = startLines();
    switch (op) {
    case Op::Cut: return cut(start, shape.span);
    case Op::Mirror: return mirrorBlock(start, shape.span);
    case Op::CopyPasteAtBottom: return pasteBelow(start, 1, blockOf(start, shape.span));
    }
    return start;
}

class BlockShapes : public Blocks {
protected:
    void markAndDo(const Shape& shape, Op op) {
        goTo(shape.from);
        machine.key('b');
        keys(shape.key, shape.presses);
        switch (op) {
        case Op::Cut: machine.key('x'); break;
        case Op::Mirror: machine.key('M'); break;
        case Op::CopyPasteAtBottom: machine.key('c').key(kKeyCtrlPgDn).key('v'); break;
        }
    }
};

// undos, redos: 0 0 the command; 1 0 undone; 1 1 undone and redone.
struct Replay {
    int undos, redos;
};

TEST_F(BlockShapes, EachCommandOnEachShapeUndoneAndRedone) {
    for (const Shape& shape : kShapes)
        for (const OpCase& op : kOps)
            for (Replay replay : {Replay{0, 0}, Replay{1, 0}, Replay{1, 1}}) {
                SCOPED_TRACE(std::string(shape.name) + ", " + op.name + ", undo " + std::to_string(replay.undos) +
                             " redo " + std::to_string(replay.redos));
                TearDown();
                SetUp();
                markAndDo(shape, op.op);
                keys(kKeyCtrlZ, replay.undos);
                keys(kKeyCtrlY, replay.redos);
                const Lines expected = replay.undos > replay.redos ? startLines() : expectedAfter(op.op, shape);
                EXPECT_EQ(saveAndQuit(), fileOf(expected));
            }
}

TEST_F(BlockShapes, CopyPutsTheBlocksLinesOnTheClipboardAndKeepsTheBlock) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        TearDown();
        SetUp();
        goTo(shape.from);
        machine.key('b');
        keys(shape.key, shape.presses);
        // The block stays marked after C: M mirrors all of it.
        machine.key('C').key('m');
        EXPECT_EQ(saveAndQuit(), fileOf(mirrorBlock(startLines(), shape.span)));
        EXPECT_EQ(machine.clipboardText(), fileOf(blockOf(startLines(), shape.span)));
    }
}

// ---- Where the cursor goes ----------------------------------------------------

TEST_F(Blocks, CutPutsTheCursorOnTheRowBelowTheBlockOrAboveWhenItHeldTheFirstRow) {
    struct Case {
        Span span;
        int cursorAfter;  // as a number in the board after the cut; 0: empty
    };
    for (Case c : {Case{{3, 5}, 2}, Case{{1, 2}, 1}, Case{{6, kRows}, 5}, Case{{1, kRows}, 0}}) {
        SCOPED_TRACE(std::to_string(c.span.low) + ".." + std::to_string(c.span.high));
        TearDown();
        SetUp();
        goTo(c.span.low);
        machine.key('b');
        keys(kKeyUp, c.span.high - c.span.low);
        // Without a block, M mirrors the cursor row alone.
        machine.key('x').key('m');
        Lines expected = cut(startLines(), c.span);
        if (c.cursorAfter) expected = mirrorBlock(expected, {c.cursorAfter, c.cursorAfter});
        EXPECT_EQ(saveAndQuit(), fileOf(expected));
    }
}

TEST_F(Blocks, UndoOfACutPutsTheBlockBack) {
    goTo(2);
    machine.key('b');
    keys(kKeyUp, 3);
    machine.key('x').key(kKeyCtrlZ).key('m');
    EXPECT_EQ(saveAndQuit(), fileOf(mirrorBlock(startLines(), {2, 5})));
}

TEST_F(Blocks, EveryChangeOfTheRowsUnmarks) {
    // After the change, M mirrors the cursor row alone: the block is gone.
    {
        SCOPED_TRACE("insert");
        goTo(3);
        machine.key('b').key(kKeyUp).key(kKeyUp).key('i').key('m');  // the new row is its own mirror
        EXPECT_EQ(saveAndQuit(), fileOf(pasteBelow(startLines(), 5, {boardLine("1 0 0")})));
    }
    {
        SCOPED_TRACE("delete");
        TearDown();
        SetUp();
        goTo(3);
        // Row 5, the window's top row with the board's bottom in view, goes;
        // the cursor goes up to row 6, which is number 5 afterwards.
        machine.key('b').key(kKeyUp).key(kKeyUp).key('d').key('m');
        EXPECT_EQ(saveAndQuit(), fileOf(mirrorBlock(cut(startLines(), {5, 5}), {5, 5})));
    }
    {
        SCOPED_TRACE("undo");
        TearDown();
        SetUp();
        goTo(3);
        machine.key('m');  // a step to undo, which takes the cursor back to row 3
        goTo(6);
        machine.key('b').key(kKeyDown).key(kKeyCtrlZ).key('m');
        EXPECT_EQ(saveAndQuit(), fileOf(mirrorBlock(startLines(), {3, 3})));
    }
}

// ---- Paste ----------------------------------------------------------------------

TEST_F(Blocks, PasteGoesBelowTheCursorRowInOrderAndTheCursorEndsOnTheLowest) {
    goTo(7);
    machine.key('b').key(kKeyDown).key('c');  // rows 6 and 7
    goTo(2);
    machine.key('v').key('m');                // the lowest pasted row mirrored
    const Lines block = blockOf(startLines(), {6, 7});
    Lines expected = pasteBelow(startLines(), 2, {block[0], mirrored(block[1])});
    EXPECT_EQ(saveAndQuit(), fileOf(expected));
}

TEST_F(Blocks, PasteIntoAnEmptyBoard) {
    putDatFile("rows", rowLine(5));
    machine.key('c').key('d').key('v').key('v');
    EXPECT_EQ(saveAndQuit(), fileOf({rowLine(5), rowLine(5)}));
}

TEST_F(Blocks, APasteOfManyRowsIsOneUndoStep) {
    Lines many;
    for (int i = 0; i < 40; ++i) many.push_back(rowLine(i % 9 + 1));
    machine.setClipboardText(fileOf(many));
    machine.key('v').key(kKeyCtrlZ);
    EXPECT_EQ(saveAndQuit(), fileOf(startLines()));
}

TEST_F(Blocks, ThePasteTakesWhatTheBoardReaderTakesWarningsIncluded) {
    // Unix line ends and a value above 9 are warnings of the reader.
    machine.setClipboardText(rowLine(2) + "\n" + boardLine("3 0 0"));
    goTo(1);
    machine.key('v');
    EXPECT_EQ(saveAndQuit(), fileOf(pasteBelow(startLines(), 1, {rowLine(2), boardLine("3 0 0")})));
}

TEST_F(Blocks, ClipboardRoundTripThroughText) {
    // Rows copied in one run paste in another, through the host's text.
    goTo(4);
    machine.key('b').key(kKeyUp).key('c').key('q').key('n');
    ASSERT_EQ(run({"rows"}), 0);
    const std::string text = machine.clipboardText();
    EXPECT_EQ(text, rowLine(5) + "\r\n" + rowLine(4));
    putDatFile("other", fileOf({rowLine(1)}));
    machine.setClipboardText(text);
    machine.key('v').key('s').key('q').key('n');
    ASSERT_EQ(run({"other"}), 0);
    EXPECT_EQ(datFile("other"), fileOf({rowLine(1), rowLine(5), rowLine(4)}));
}

TEST_F(Blocks, AClipboardWithoutBoardRowsGivesTheBoxAndChangesNothing) {
    const std::string junk[] = {
        "",
        "hello",
        std::string("\x00\x01\xff\xfe binary", 12),
        std::string(1 << 20, '1'),                        // one very long line
        std::string(10 << 20, 'a'),                       // 10 MB of text
        rowLine(1) + "\r\n" + rowLine(2) + "\r\n",        // a line end after the last line
        rowLine(1).substr(0, 20),                         // a line too short
    };
    for (const std::string& text : junk) {
        SCOPED_TRACE(text.substr(0, 30));
        TearDown();
        SetUp();
        machine.setClipboardText(text);
        machine.key('v');
        EXPECT_EQ(saveAndQuit(), fileOf(startLines()));
        EXPECT_TRUE(framesShow(machine.frames(), "Clipboard holds no board rows"));
    }
}

// ---- Short of memory --------------------------------------------------------------

// An address space limit that leaves `room` bytes for what the process
// maps from now on.
rlim_t limitLeaving(size_t room) {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + room;
}

// How a run in a child process ended, as its exit status tells.
enum RunEnd : int {
    kFailed = 1,           // the run's own status was not 0
    kJunkBox = 2,          // "Clipboard holds no board rows" was shown
    kWroteErrors = 4,      // on standard error
    kThrew = 8,            // an exception left the editor, which would have ended the program
    kClipboardDone = 16,   // the clipboard holds what the command puts there
    kClipboardBefore = 32, // the clipboard holds what it held before
};

TEST_F(Blocks, ACutOrPasteShortOfMemoryChangesAllOrNothing) {
    if (QUOBBLE_ADDRESS_SANITIZER) GTEST_SKIP() << "the sanitizer reserves terabytes of address space";
    // Large blocks each mapped on their own and given back when freed, so
    // that the test's own megabytes of text, once freed, leave no room in
    // the heap that the limited run could use instead.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Rows enough that the clipboard's text, the rows made of it and the
    // undo step each take megabytes: as the room left after the board is
    // loaded grows, the command runs out of memory at each of them in
    // turn, then succeeds.
    Lines many;
    for (int i = 0; i < 150000; ++i) many.push_back(rowLine(i % kRows + 1));
    const std::string manyText = fileOf(many);
    struct Case {
        const char* name;
        std::string board, clipboard;
        std::vector<int> keys;
        std::string boardDone, clipboardDone;
    };
    const Case cases[] = {
        {"paste", fileOf(startLines()), manyText, {'v'}, fileOf(pasteBelow(startLines(), 1, many)), manyText},
        // All rows but the first, from the cursor's row 2 to the top.
        {"cut", manyText, "", {kKeyUp, 'b', kKeyCtrlPgUp, 'x'}, fileOf({many.back()}),
         fileOf(Lines(many.begin(), many.end() - 1))},
    };
    constexpr size_t kMiB = size_t{1} << 20;
    for (const Case& c : cases) {
        int done = 0, untouched = 0;
        for (size_t room = kMiB; room <= 48 * kMiB; room += 2 * kMiB) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(room / 1024) + " KiB");
            TearDown();
            SetUp();
            putDatFile("rows", c.board);
            machine.setClipboardText(c.clipboard);
            // The room counts from the moment the board is there.
            machine.then([room] {
                const rlim_t limit = limitLeaving(room);
                const rlimit most{limit, limit};
                if (setrlimit(RLIMIT_AS, &most) != 0) _exit(kFailed);
            });
            for (int key : c.keys) machine.key(key);
            machine.key('s').key('q').key('n');
            std::fflush(nullptr);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The child never returns into the test: its end is its status.
                try {
                    const int status = run({"rows"});
                    const std::string clipboard = machine.clipboardText();
                    _exit((status ? kFailed : 0) |
                          (framesShow(machine.frames(), "Clipboard holds no board rows") ? kJunkBox : 0) |
                          (errors.empty() ? 0 : kWroteErrors) | (clipboard == c.clipboardDone ? kClipboardDone : 0) |
                          (clipboard == c.clipboard ? kClipboardBefore : 0));
                } catch (...) {
                    _exit(kThrew);
                }
            }
            int waitStatus = 0;
            ASSERT_EQ(waitpid(child, &waitStatus, 0), child);
            ASSERT_TRUE(WIFEXITED(waitStatus)) << "ended by signal " << WTERMSIG(waitStatus);
            const int end = WEXITSTATUS(waitStatus);
            EXPECT_EQ(end & kThrew, 0) << "an exception left the editor";
            EXPECT_EQ(end & kFailed, 0);
            EXPECT_EQ(end & kJunkBox, 0) << "being short of memory is no reason to say the clipboard holds no rows";
            EXPECT_EQ(end & kWroteErrors, 0);
            // The save after the command holds all of it or none of it, and
            // so does the clipboard: no half paste, no rows cut that the
            // clipboard does not hold.
            const std::string saved = datFile("rows");
            if (saved == c.boardDone) {
                ++done;
                EXPECT_NE(end & kClipboardDone, 0);
            } else if (saved == c.board) {
                ++untouched;
                EXPECT_NE(end & kClipboardBefore, 0);
            } else {
                ADD_FAILURE() << "a board of " << saved.size() << " bytes, neither the old one nor the new one";
            }
        }
        // The rooms went from too little for any of it to enough for all.
        EXPECT_GT(untouched, 0) << c.name;
        EXPECT_GT(done, 0) << c.name;
    }
}

// ---- Going to a row ---------------------------------------------------------------

TEST_F(Blocks, GoToRowAndTheJumps) {
    struct Case {
        std::vector<int> keys;
        int row;  // the cursor row after them, mirrored by M to show it
    };
    const std::vector<Case> cases = {
        {{'g', '3', kKeyEnter}, 3},
        {{'G', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', kKeyEnter}, kRows},  // past the end
        {{'g', '0', kKeyEnter}, kRows},                  // 0 changes nothing: the cursor stays on the top row
        {{'g', kKeyEnter}, kRows},                       // an empty answer neither
        {{'g', '2', kKeyEsc}, kRows},                    // Esc neither
        {{'g', 'x', '5', kKeyEnter}, 5},                 // only digits are taken
        {{kKeyCtrlPgDn}, 1},
        {{kKeyCtrlPgDn, kKeyCtrlPgUp}, kRows},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // The board opens with the cursor on its first row: go to the top.
        machine.key(kKeyCtrlPgUp);
        for (int k : c.keys) machine.key(k);
        machine.key('m');
        EXPECT_EQ(saveAndQuit(), fileOf(mirrorBlock(startLines(), {c.row, c.row})))
            << "keys starting " << c.keys[0] << ", " << c.keys.size() << " keys";
    }
}

TEST_F(Blocks, TheGoToPromptShowsItsLabel) {
    machine.key('g').key('1').then([this] {
        EXPECT_EQ(boxText(machine.lastFrame()), "Go to Row: 1");
    }).key(kKeyEsc).key('q').key('n');
    ASSERT_EQ(run({"rows"}), 0);
}

// ---- The mouse and the second help box ---------------------------------------------

TEST_F(Blocks, ShiftClickMovesTheBlocksEnd) {
    // The board opens at its bottom: window rows 5 (top) to 1. Shift +
    // click on the pad of the window's second row (row 4) marks 1..4.
    machine.shift(true).click(14, 32 + 32).shift(false).key('m');
    EXPECT_EQ(saveAndQuit(), fileOf(mirrorBlock(startLines(), {1, 4})));
}

TEST_F(Blocks, TheKeysBoxTellsTheRowAndTheBlock) {
    goTo(3);
    machine.key('b').key(kKeyUp).key('h').then([this] {
        const pc::RecordedFrame& frame = machine.lastFrame();
        EXPECT_EQ(textAt(frame, 10, 30, 34), "B   -Mark Block    |C - Copy Rows ");
        EXPECT_EQ(textAt(frame, 10, 80, 12), "Wheel-Scroll");
        EXPECT_EQ(textAt(frame, 10, 90, 10), "Row 4 of 8");
        EXPECT_EQ(textAt(frame, 10, 100, 18), "Block: rows 3 to 4");
    }).key('q').key('n');
    ASSERT_EQ(run({"rows"}), 0);
}

}  // namespace
}  // namespace editortest
