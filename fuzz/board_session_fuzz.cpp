// Random editing sessions of the board editor: keys (every command key and a
// few others, prompt answers included), pointer moves, presses and releases
// anywhere on and off the screen, and window close requests, run through the
// editor's own keyCommand, executeCommand, handleMouse and drawScreen on the
// headless machine, pass by pass as the main loop runs them. After every
// pass the board keeps its links, count, window and cursor, the sprite sheet
// is untouched, and the screen and pointer are as a pass leaves them.
// Sanitizers watch every write, the back buffer's included.
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "boardedit/board_file.h"
#include "boardedit/main_pass.h"
#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/input.h"
#include "display/screen.h"
#include "display/spritesheet.h"
#include "fuzz/session_input.h"
#include "pc/dos_file.h"
#include "tests/support/board_invariants.h"

using namespace boardedit;
using fuzzsession::Point;

namespace {

constexpr const char* kTarget = "board session fuzz";

constexpr std::array<int, 56> kKeys = {
    display::kKeyCtrlZ, display::kKeyCtrlY, display::kKeyCtrlZ, display::kKeyCtrlY,
    '?', 'Q', 'q', display::kKeyEsc, display::kKeyPgUp, display::kKeyPgDn, display::kKeyIns, display::kKeyDel,
    'I', 'i', 'D', 'd', 'N', 'n', 'S', 's', 'A', 'a', 'L', 'l', 'Z', 'z', ' ',
    display::kKeyLeft, display::kKeyRight, display::kKeyUp, display::kKeyDown, 'P', 'p',
    // Keys without a command, and the answers of the dialogues.
    display::kKeyF1, display::kKeyF9, display::kKeyF10, display::kKeyHome, display::kKeyEnd,
    display::kKeyEnter, display::kKeyBackspace, 'Y', 'y', 'C', 'c', '0', '1', '7', 'b', 'e', 'x', '.', 'g',
    display::kKeyUp, display::kKeyDown, display::kKeyLeft, display::kKeyRight};

// Names the prompts may be given: the files below, a folder, new names, and
// names as long as the file-name part holds and longer.
const std::array<std::string_view, 10> kNames = {
    "tiles", "big", "broken", "one", "folder", "new", "", "x.brd",
    "a123456789b123456789c123456789d123456789e123456789f123456789",
    "k123456789k123456789k123456789k123456789k123456789k123456789k123456789k123456789k123456789k123456789"
    "k123456789k123456789k123456789k123456789k123456789k123456789k123456789k123456789k123456789k123456789"
    "k123456789k123456789k123456789k12345678"};

// Where the screen reacts: both edges, the two columns, pads and powerup
// strips at both zoom levels, the band below the window.
std::vector<Point> hotspots() {
    std::vector<Point> p = {{160, 0}, {160, 199}, {0, 0}, {319, 199}, {319, 0}, {0, 199}, {221, 100},
                            {220, 199}, {51, 100}, {52, 5}, {259, 25}, {258, 69}, {252, 70}, {280, 157},
                            {304, 156}, {270, 10}};
    for (int i = 0; i < 5; ++i) p.push_back({252, 20 + 10 * i + 3});
    for (int k = 0; k < 11; ++k) p.push_back({285, 4 + 14 * k + 6});
    for (int j = 0; j < 7; ++j) {
        const int x = 4 + 32 * j;
        for (int k = 0; k < 6; ++k) {
            p.push_back({x + 10, 8 + 32 * k + 25});  // pad
            p.push_back({x + 12, 8 + 32 * k + 17});  // powerup strip
        }
        for (int k : {0, 1, 2, 14, 24, 47, 48}) p.push_back({4 + 7 * j + 2, 4 + 4 * k + 2});
    }
    return p;
}

// A line of seven cells as the board file holds them.
std::string line(const char* cell) {
    std::string s;
    for (int k = 0; k < 7; ++k) s += std::string(k ? "  " : "") + cell;
    return s;
}

std::string lines(const std::vector<std::string>& rows) {
    std::string s;
    for (size_t i = 0; i < rows.size(); ++i) s += (i ? "\r\n" : "") + rows[i];
    return s;
}

// Board files every input starts with: a mixed board with hand-made powerups
// and values, a tall one, a damaged one, a one-row one.
std::vector<fuzzsession::Scratch::File> boardFiles() {
    std::vector<std::string> tiles;
    const char* cells[] = {"1 8 0", "3 0 2", "0 0 0", "9 8 5", "A 0 \x03", "2 0 z", "1 0 A", "0 8 0"};
    for (int r = 0; r < 12; ++r) {
        std::string row;
        for (int k = 0; k < 7; ++k) row += std::string(k ? "  " : "") + cells[(r + k) % 8];
        tiles.push_back(row);
    }
    std::vector<std::string> big(60, line("1 0 0"));
    big[0] = line("2 8 3");
    return {{"dat/tiles", lines(tiles)},
            {"dat/big", lines(big)},
            {"dat/broken", line("1 0 0") + "\r\n1 9 0"},
            {"dat/one", line("4 0 1")}};
}

display::SpriteSheet makeSheet() {
    display::SpriteSheet sheet{};
    for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = static_cast<uint8_t>((i * 7 + i / 336) % 256);
    display::applyLoadRule(sheet.data(), sheet.size());
    return sheet;
}

void check(const Quoboard& doc, const display::SpriteSheet& sheet, const display::SpriteSheet& pristine) {
    if (!doc.board) fuzzsession::fail(kTarget, "the document lost its board");
    if (std::string why = boardInvariantViolation(*doc.board, doc.runState.view.visibleRows); !why.empty())
        fuzzsession::fail(kTarget, why);
    const ViewSettings& view = doc.runState.view;
    const ViewSettings& level = view.zoomedOut ? kZoomedOut : kZoomedIn;
    if (view.visibleRows != level.visibleRows || view.cellWidth != level.cellWidth ||
        view.cellHeight != level.cellHeight || view.columnGap != level.columnGap || view.rowGap != level.rowGap)
        fuzzsession::fail(kTarget, "view settings of neither zoom level");
    if (doc.board->windowCapacity() != view.visibleRows)
        fuzzsession::fail(kTarget, "the board's window capacity is not the view's");
    const EditingState& editing = doc.runState.editing;
    if (editing.drawMode > 1) fuzzsession::fail(kTarget, "drawMode is not a flag");
    if (editing.draggedPowerup < 0 || editing.draggedPowerup >= display::kFrameCount)
        fuzzsession::fail(kTarget, "dragged powerup " + std::to_string(editing.draggedPowerup) + " has no frame");
    if (doc.modified > 1) fuzzsession::fail(kTarget, "modified is not a flag");
    if (doc.fileName().size() > doc.fileNameCapacity()) fuzzsession::fail(kTarget, "file name longer than its field");
    if (!doc.history.rowSumMatches(doc.board.get()))
        fuzzsession::fail(kTarget, "the history missed an edit of the board");
    if (std::memcmp(sheet.data(), pristine.data(), sheet.size()) != 0)
        fuzzsession::fail(kTarget, "the sprite sheet was written");
    if (pc::machine().mode != pc::kModeGraphics) fuzzsession::fail(kTarget, "left graphics without quitting");
    if (display::mousePresent && !pc::machine().pointerVisible())
        fuzzsession::fail(kTarget, "the pointer stays hidden after a pass");
}

std::string written(const Board& board) {
    pc::StringSink sink;
    pc::TextWriter out(sink);
    if (!writeBoard(&board, out)) fuzzsession::fail(kTarget, "writing to memory failed");
    return sink.bytes();
}

// Where the history stood after a pass.
struct HistoryPosition {
    size_t undo = 0, redo = 0;
    explicit HistoryPosition(const BoardHistory& h) : undo(h.undoCount()), redo(h.redoCount()) {}
    // The pass undid or redid a step (and made none).
    bool walkedFrom(const HistoryPosition& before) const {
        return (undo + 1 == before.undo && redo == before.redo + 1) ||
               (undo == before.undo + 1 && redo + 1 == before.redo);
    }
};

// A pass that cleared modified saved the board or loaded it: either way the
// document's file now holds exactly this board. (A board whose cells need
// two digits is written as it is and does not read back.) An undo or redo
// that clears it has brought back the saved board, which a declined
// overwrite may have left under another file name.
void checkFileHoldsBoard(const Quoboard& doc, uint8_t modifiedBefore, bool walked) {
    if (!(modifiedBefore == 1 && doc.modified == 0) || doc.fileName().empty() || walked) return;
    const std::string path = pc::hostPath(doc.filePath());
    if (!std::filesystem::is_regular_file(path))
        fuzzsession::fail(kTarget, "modified was cleared but there is no file " + path);
    const std::string onDisk = fuzzsession::fileBytes(path);
    const std::string board = written(*doc.board);
    if (onDisk == board) return;
    std::unique_ptr<Board> again;
    pc::TextReader in(onDisk);
    if (readBoard(in, again) && written(*again) == board) return;
    fuzzsession::fail(kTarget, "modified was cleared but " + doc.filePath() + " does not hold the board");
}

// A session can make more undo steps than the history keeps, one key press
// a step: the history forgets its oldest, and the walk back at the end then
// stops short of the start (HistoryStart knows).
static_assert(fuzzsession::Script::kMaxSteps > BoardHistory::kMaxSteps);

void checkBoardSound(const Quoboard& doc, const char* after) {
    if (std::string why = boardInvariantViolation(*doc.board, doc.runState.view.visibleRows); !why.empty())
        fuzzsession::fail(kTarget, std::string("after ") + after + ": " + why);
    if (!doc.history.rowSumMatches(doc.board.get()))
        fuzzsession::fail(kTarget, std::string("after ") + after + ": the history's row sum is off");
}

// Undoes (or redoes) that many steps, one at a time, checking the board
// after each.
void walk(Quoboard& doc, bool redoing, size_t steps) {
    const char* what = redoing ? "redo" : "undo";
    const auto stepsLeft = [&] { return redoing ? doc.history.redoCount() : doc.history.undoCount(); };
    for (; steps > 0; --steps) {
        const size_t before = stepsLeft();
        if (doc.executeCommand(redoing ? Command::Redo : Command::Undo)) fuzzsession::fail(kTarget, "undo ended the editor");
        if (stepsLeft() + 1 != before) fuzzsession::fail(kTarget, std::string(what) + " did not walk one step");
        checkBoardSound(doc, what);
    }
}

// At the end of a session: undoing every step gives back the board the
// history starts from (when it is known), and redoing them the board the
// session ended with. Steps the session undid and left for redoing are
// redone last.
void walkTheWholeHistory(Quoboard& doc, const std::string* start) {
    doc.history.setGestureActive(false);  // the session may end with a button held
    const std::string end = written(*doc.board);
    const size_t done = doc.history.undoCount();
    walk(doc, false, done);
    if (start && written(*doc.board) != *start)
        fuzzsession::fail(kTarget, "undoing every step did not give the start back");
    walk(doc, true, done);
    if (written(*doc.board) != end) fuzzsession::fail(kTarget, "redoing every step did not give the end back");
    walk(doc, true, doc.history.redoCount());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsession::artifactsWhereStarted(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsession::Scratch scratch("quoboard-fuzz");
    const fuzzsession::Scratch::Inside inside(scratch);
    static const std::vector<fuzzsession::Scratch::File> files = boardFiles();
    static const std::array<std::string, 2> folders = {"dat", "dat/folder"};
    static const std::vector<Point> points = hotspots();
    static const display::SpriteSheet pristine = makeSheet();
    static display::SpriteSheet sheet;
    scratch.reset(folders, files);
    sheet = pristine;

    fuzzsession::Bytes in(data, size);
    const uint8_t setup = in.next();

    pc::HeadlessBackend machine;
    machine.withoutRecording();  // no check looks at the pictures
    if (setup & 1) machine.withoutMouse();
    pc::useBackend(&machine);
    display::mousePresent = false;

    {
        const auto run = std::make_unique<RunState>();
        const auto screen = std::make_unique<display::Screen>();
        Quoboard doc(*screen, sheet, *run);
        int16_t buttons = 0;
        std::ignore = display::detectMouse(buttons);
        if (!screen->init(display::kBoardEditorScreen)) fuzzsession::fail(kTarget, "no screen");

        // Start as the program does: the board named on the command line, or
        // a new one.
        static constexpr std::array<const char*, 4> kStart = {nullptr, "tiles", "big", "broken"};
        const char* startName = kStart[(setup >> 1) % kStart.size()];
        if (!(startName && doc.loadFile(startName))) std::ignore = doc.newFile();
        if (display::mousePresent) display::showMouse();
        doc.drawScreen();
        screen->present();
        check(doc, sheet, pristine);

        fuzzsession::Script script(machine);
        script.decode(in, {kKeys, points, kNames});
        uint8_t modifiedBefore = doc.modified;
        HistoryPosition position(doc.history);
        fuzzsession::HistoryStart<std::string> start(kTarget);
        const auto takeStart = [&](std::string& board) { board = written(*doc.board); };
        start.afterPass(doc.history, takeStart);
        fuzzsession::runPasses(script, [&] { return !runPass(doc); },
                               [&] {
                                   check(doc, sheet, pristine);
                                   const HistoryPosition now(doc.history);
                                   checkFileHoldsBoard(doc, modifiedBefore, now.walkedFrom(position));
                                   modifiedBefore = doc.modified;
                                   position = now;
                                   start.afterPass(doc.history, takeStart);
                               });
        // The last pass may have been cut short (the script ran out inside a
        // dialogue) after a load or new reset the history, without a check.
        start.afterPass(doc.history, takeStart);
        walkTheWholeHistory(doc, start.content());
    }

    display::mousePresent = false;
    pc::useBackend(nullptr);
    return 0;
}
