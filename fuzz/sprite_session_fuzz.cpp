// Random editing sessions of the sprite editor: keys (every command key and
// a few others, prompt and question answers included), pointer moves,
// presses and releases anywhere on and off the screen, and window close
// requests, run through the editor's own handleMouse, handleKey and
// drawScreen on the headless machine, pass by pass as its main loop runs
// them. After every pass frameIndex is the first frame of spriteIndex plus
// frameInSprite, every index is in range, and the sheet and clipboard
// changed only where the pass's commands may change them. Sanitizers watch
// every write, the back buffer's included.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "display/font.h"
#include "display/input.h"
#include "display/palette.h"
#include "display/screen.h"
#include "display/spritesheet.h"
#include "fuzz/session_input.h"
#include "pc/dos_file.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/main_pass.h"
#include "spriteedit/run_state.h"
#include "spriteedit/sprite_commands.h"
#include "spriteedit/sprite_document.h"
#include "spriteedit/sprite_mouse.h"

using namespace spriteedit;
using fuzzsession::Point;

namespace {

constexpr const char* kTarget = "sprite session fuzz";

constexpr std::array<int, 60> kKeys = {
    display::kKeyCtrlZ, display::kKeyCtrlY, display::kKeyCtrlZ, display::kKeyCtrlY,
    display::kKeyEnter, display::kKeyEsc, ' ', '+', '-', '?', 'A', 'a', 'C', 'c', 'L', 'l', 'N', 'n',
    'P', 'p', 'Q', 'q', 'S', 's', display::kKeyPgUp, display::kKeyPgDn,
    // Keys without a command (but Up, Left, u and F1, now the animation
    // tools'), and the answers of the dialogues.
    'Y', 'y', display::kKeyBackspace, display::kKeyF9, display::kKeyUp, display::kKeyLeft, display::kKeyIns,
    display::kKeyHome, display::kKeyF1, '0', '7', 'b', 'x', 'w', 'u', 't', '.', '+', '-', display::kKeyPgUp, display::kKeyPgDn,
    ' ',
    // The rest of the animation tools, after the keys above so that the
    // corpus keeps its meaning.
    'V', 'v', '[', ']', 'O', 'o', 'H', 'h', 'U', display::kKeyRight, display::kKeyDown, display::kKeyEnd};

// Names the prompts may be given: the files below, a folder, new names, and
// names as long as the name fields hold and one longer.
const std::array<std::string_view, 10> kNames = {
    "sheet", "short", "long", "empty", "folder", "new", "", "x.pix", "abcdefghijklmnopqrstuvwx",
    "abcdefghijklmnopqrstuvwxy"};

// Where the screen reacts: the palette grid and its edges, the magnified
// frame and its edges, the frame strip, the swatches, off-screen corners.
std::vector<Point> hotspots() {
    std::vector<Point> p = {{0, 0}, {95, 55}, {96, 55}, {95, 56}, {23, 23}, {200, 0}, {295, 159}, {296, 10},
                            {250, 160}, {199, 80}, {319, 199}, {30, 60}, {120, 60}, {220, 166}, {10, 190},
                            {160, 100}};
    for (int c = 0; c < 8; ++c)
        for (int r : {0, 1, 6, 12, 19, 31}) p.push_back({200 + 12 * c + 6, 5 * r + 2});
    for (int k : {0, 1, 5, 11, 12, 23})
        for (int r : {0, 3, 7, 13}) p.push_back({4 * k + 1, 4 * r + 1});
    return p;
}

std::string sheetBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 336) % 256);
    return bytes;
}

// Sheets every input starts with: a whole one, a short one, one with bytes
// past the end, an empty file.
std::vector<fuzzsession::Scratch::File> sheetFiles() {
    return {{"sheet", sheetBytes(display::kSheetBytes)},
            {"short", sheetBytes(1000)},
            {"long", sheetBytes(display::kSheetBytes + 77)},
            {"empty", ""}};
}

// What the document was before a pass, to tell what the pass changed.
struct Before {
    display::SpriteSheet frames;
    display::Frame copyBuffer;
    int16_t frameIndex;
    uint16_t modified;
    // When the type-ahead was last seen empty after a pass: every key the
    // pass read arrived later.
    uint32_t keysSince;
};

void checkDocument(const SpriteDocument& doc) {
    if (doc.spriteIndex >= display::kSpriteCount)
        fuzzsession::fail(kTarget, "spriteIndex " + std::to_string(doc.spriteIndex) + " outside the table");
    const display::SpriteEntry& sprite = display::spriteTable[doc.spriteIndex];
    if (doc.frameInSprite >= sprite.frameCount)
        fuzzsession::fail(kTarget, "frameInSprite " + std::to_string(doc.frameInSprite) + " past the sprite");
    if (doc.frameIndex != sprite.firstFrame + doc.frameInSprite)
        fuzzsession::fail(kTarget, "frameIndex " + std::to_string(doc.frameIndex) + " is not frame " +
                                       std::to_string(doc.frameInSprite) + " of sprite " +
                                       std::to_string(doc.spriteIndex));
    if (doc.mode >= kColorModeCount) fuzzsession::fail(kTarget, "mode " + std::to_string(doc.mode));
    if (doc.leftColor < 0 || doc.leftColor > 255 || doc.rightColor < 0 || doc.rightColor > 255)
        fuzzsession::fail(kTarget, "a button colour is no palette index");
    if (!fitsNameField(doc.fileName) || !fitsNameField(doc.nameEntry))
        fuzzsession::fail(kTarget, "a name longer than its field");
    if (doc.modified > 1) fuzzsession::fail(kTarget, "modified is not a flag");
}

void checkState(const SpriteDocument& doc) {
    checkDocument(doc);
    if (pc::machine().mode != pc::kModeGraphics) fuzzsession::fail(kTarget, "left graphics without quitting");
    if (!pc::machine().pointerVisible()) fuzzsession::fail(kTarget, "the pointer stays hidden after a pass");
}

// Ctrl+Z and Ctrl+Y.
constexpr std::string_view kUndoKeys = "\x1a\x19";

// Only load, new, undo and redo reach beyond the frame being edited;
// painting, pasting and the mirrors, turns and moves change that frame,
// before or after the pass's frame command. Only copy fills the clipboard.
void checkChanges(const SpriteDocument& doc, const Before& before, bool framesChanged,
                  const fuzzsession::Script& script) {
    if (framesChanged && !script.keyArrivedSince(before.keysSince, "LlNn") &&
        !script.keyArrivedSince(before.keysSince, kUndoKeys)) {
        for (int k = 0; k < display::kFrameCount; ++k) {
            if (k == before.frameIndex || k == doc.frameIndex) continue;
            const size_t at = static_cast<size_t>(k) * display::kFrameBytes;
            if (std::memcmp(doc.frames.data() + at, before.frames.data() + at, display::kFrameBytes) != 0)
                fuzzsession::fail(kTarget, "frame " + std::to_string(k) + " changed, not being edited");
        }
    }
    if (doc.copyBuffer != before.copyBuffer && !script.keyArrivedSince(before.keysSince, "Cc"))
        fuzzsession::fail(kTarget, "the clipboard changed without a copy");
}

// A pass that cleared modified saved the sheet (the file holds it byte for
// byte) or loaded it (the sheet holds the file's bytes after the load rule;
// frames past the end of a short file keep what they held), or undid or
// redid its way back to what the last of those left.
void checkFileHoldsSheet(const SpriteDocument& doc, const Before& before) {
    if (!(before.modified == 1 && doc.modified == 0) || doc.fileName.empty()) return;
    // The name as the program knows it: the host spells its file its own way
    // (letter case, code page 437).
    const std::string path = pc::hostPath(doc.fileName);
    if (!std::filesystem::is_regular_file(path))
        fuzzsession::fail(kTarget, "modified was cleared but there is no file " + path);
    const std::string onDisk = fuzzsession::fileBytes(path);
    if (onDisk.size() == doc.frames.size() && std::memcmp(onDisk.data(), doc.frames.data(), onDisk.size()) == 0)
        return;
    std::string loaded = onDisk.substr(0, std::min(onDisk.size(), doc.frames.size()));
    display::applyLoadRule(reinterpret_cast<uint8_t*>(loaded.data()), loaded.size());
    if (std::memcmp(loaded.data(), doc.frames.data(), loaded.size()) == 0) return;
    fuzzsession::fail(kTarget, "modified was cleared but " + doc.fileName + " does not hold the sheet");
}

// A session can make more undo steps than the history keeps, one key press
// a step: the history forgets its oldest, and the walk back at the end then
// stops short of the start (HistoryStart knows).
static_assert(fuzzsession::Script::kMaxSteps > SpriteHistory::kMaxSteps);

// Undoes (or redoes) that many steps, one at a time, checking the document
// after each.
void walk(SpriteDocument& doc, bool redoing, size_t steps) {
    const auto stepsLeft = [&] { return redoing ? doc.history.redoCount() : doc.history.undoCount(); };
    for (; steps > 0; --steps) {
        const size_t before = stepsLeft();
        undoCommand(doc, redoing);
        if (stepsLeft() + 1 != before)
            fuzzsession::fail(kTarget, redoing ? "redo did not walk one step" : "undo did not walk one step");
        checkDocument(doc);  // the session may have quit: the machine is in text mode
    }
}

// At the end of a session: undoing every step gives back the sheet the
// history starts from (when it is known), and redoing them the sheet the
// session ended with. Steps the session undid and left for redoing are
// redone last.
void walkTheWholeHistory(SpriteDocument& doc, const display::SpriteSheet* start) {
    doc.history.setStrokeActive(false);  // the session may end with a button held
    const display::SpriteSheet end = doc.frames;
    const size_t done = doc.history.undoCount();
    walk(doc, false, done);
    if (start && doc.frames != *start) fuzzsession::fail(kTarget, "undoing every step did not give the start back");
    walk(doc, true, done);
    if (doc.frames != end) fuzzsession::fail(kTarget, "redoing every step did not give the end back");
    walk(doc, true, doc.history.redoCount());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsession::artifactsWhereStarted(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsession::Scratch scratch("quopix-fuzz");
    const fuzzsession::Scratch::Inside inside(scratch);
    static const std::vector<fuzzsession::Scratch::File> files = sheetFiles();
    static const std::array<std::string, 1> folders = {"folder"};
    static const std::vector<Point> points = hotspots();
    static Before before;
    scratch.reset(folders, files);

    fuzzsession::Bytes in(data, size);
    const uint8_t setup = in.next();

    pc::HeadlessBackend machine;
    machine.withoutRecording();  // no check looks at the pictures
    pc::useBackend(&machine);
    const auto runState = std::make_unique<RunState>();
    display::mousePresent = false;
    const auto screen = std::make_unique<display::Screen>();
    SpriteDocument& doc = runState->document;
    doc.screen = screen.get();
    MouseMemory& mouse = runState->mouse;

    int16_t buttons = 0;
    if (!display::detectMouse(buttons)) fuzzsession::fail(kTarget, "no mouse");
    // Start as the program does: the sheet named on the command line, if any.
    static constexpr std::array<const char*, 4> kStart = {nullptr, "sheet", "short", "missing"};
    if (const char* startName = kStart[setup % kStart.size()]) std::ignore = doc.readSheet(startName);
    if (!screen->init(display::kSpriteEditorScreen)) fuzzsession::fail(kTarget, "no screen");
    display::setPalette();
    display::initFont(*screen);
    drawScreen(*screen, doc);
    screen->present();
    display::showMouse();
    checkState(doc);

    fuzzsession::Script script(machine);
    script.decode(in, {kKeys, points, kNames});
    // The sheet is copied only when a pass changed it: most passes change
    // no pixel, and a copy of the whole sheet after each cost more than the
    // pass.
    const auto remember = [&](bool framesChanged) {
        if (framesChanged) before.frames = doc.frames;
        before.copyBuffer = doc.copyBuffer;
        before.frameIndex = doc.frameIndex;
        before.modified = doc.modified;
        if (!pc::machine().keyWaiting()) before.keysSince = machine.now();
    };
    before.keysSince = 0;
    remember(true);
    static fuzzsession::HistoryStart<display::SpriteSheet> start(kTarget);
    start.restart();
    const auto takeStart = [&](display::SpriteSheet& sheet) { sheet = doc.frames; };
    start.afterPass(doc.history, takeStart);
    fuzzsession::runPasses(
        script, [&] { return !runPass(doc, mouse); },
        [&] {
            checkState(doc);
            // Most passes change no pixel: one comparison of the whole sheet settles those.
            const bool framesChanged = doc.frames != before.frames;
            checkChanges(doc, before, framesChanged, script);
            checkFileHoldsSheet(doc, before);
            remember(framesChanged);
            start.afterPass(doc.history, takeStart);
        });
    // The last pass may have been cut short (the script ran out inside a
    // dialogue) after a load or new reset the history, without a check.
    start.afterPass(doc.history, takeStart);
    walkTheWholeHistory(doc, start.content());

    display::mousePresent = false;
    pc::useBackend(nullptr);
    return 0;
}
