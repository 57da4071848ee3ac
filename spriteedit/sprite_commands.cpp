#include "spriteedit/sprite_commands.h"

#include <algorithm>
#include <utility>

#include "display/input.h"
#include "pc/pc.h"
#include "spriteedit/editor_screen.h"

namespace spriteedit {

namespace {

const display::SpriteEntry& currentSprite(const SpriteDocument& doc) {
    return display::spriteTable[doc.spriteIndex];
}

// Keeps frameIndex naming the current frame of the current sprite.
void frameChanged(SpriteDocument& doc) {
    doc.frameIndex = static_cast<int16_t>(currentSprite(doc).firstFrame + doc.frameInSprite);
    doc.redraw = 1;
}

void stepFrame(SpriteDocument& doc, int step) {
    const int count = currentSprite(doc).frameCount;
    doc.frameInSprite = static_cast<uint16_t>((doc.frameInSprite + step + count) % count);
    frameChanged(doc);
}

// Every sprite starts at its first frame.
void stepSprite(SpriteDocument& doc, int step) {
    const int count = display::kSpriteCount;
    doc.spriteIndex = static_cast<uint16_t>((doc.spriteIndex + step + count) % count);
    doc.frameInSprite = 0;
    frameChanged(doc);
}

// Load and new may throw away unsaved changes: false when the user cancelled
// (or the save they asked for failed).
bool changesMayGo(SpriteDocument& doc) {
    return !doc.modified || doc.confirmSave();
}

// After a file command: a success has saved or replaced the sheet; a
// failure leaves its error box on the screen until the next redraw.
void fileCommandDone(SpriteDocument& doc, bool done) {
    if (done)
        doc.modified = 0;
    else
        doc.redraw = 0;
}

}  // namespace

void copyFrame(SpriteDocument& doc) {
    const uint8_t* frame = doc.currentFrame();
    std::copy(frame, frame + display::kFrameBytes, doc.copyBuffer.begin());
}

namespace {

// Writes the pixels into the current frame as a step of its own, also in
// the middle of a stroke. True when any pixel changed.
bool replaceCurrentFrame(SpriteDocument& doc, const display::Frame& pixels) {
    doc.history.endStep();
    uint8_t* frame = doc.currentFrame();
    const size_t frameStart = static_cast<size_t>(doc.frameIndex) * display::kFrameBytes;
    bool changed = false;
    for (size_t i = 0; i < pixels.size(); ++i) {
        doc.history.pixelChanged(frameStart + i, frame[i], pixels[i], doc.place());
        changed = changed || frame[i] != pixels[i];
        frame[i] = pixels[i];
    }
    doc.history.endStep();
    return changed;
}

display::Frame currentFrameCopy(const SpriteDocument& doc) {
    display::Frame frame;
    std::copy(doc.currentFrame(), doc.currentFrame() + display::kFrameBytes, frame.begin());
    return frame;
}

}  // namespace

void pasteFrame(SpriteDocument& doc) { replaceCurrentFrame(doc, doc.copyBuffer); }

void transformFrame(SpriteDocument& doc, FrameTransform transform) {
    if (!replaceCurrentFrame(doc, transformed(currentFrameCopy(doc), transform))) return;
    doc.modified = 1;
    doc.redraw = 1;
}

void undoCommand(SpriteDocument& doc, bool redoing) {
    SheetPlace place;
    const bool acted = redoing ? doc.history.redo(doc.frames, place) : doc.history.undo(doc.frames, place);
    if (!acted) return;
    // Show the frame the step changed.
    doc.spriteIndex = place.spriteIndex;
    doc.frameInSprite = place.frameInSprite;
    frameChanged(doc);
    doc.modified = doc.history.matchesSaved(doc.frames) ? 0 : 1;
}

bool quitCommand(SpriteDocument& doc) {
    if (doc.modified) {
        doc.redraw = 1;
        if (!doc.confirmSave()) return false;
        doc.modified = 0;
    }
    return true;
}

void handleWheel(SpriteDocument& doc) {
    const int notches = display::readMouseWheel();
    if (notches != 0) stepFrame(doc, notches % display::spriteTable[doc.spriteIndex].frameCount);
}

bool handleKey(SpriteDocument& doc) {
    if (!display::keyWaiting()) return false;
    const display::KeyCode key = display::readKeyCode();
    switch (key) {
    case display::kKeyEnter:
    case display::kKeyEsc:
        redrawNow(*doc.screen, doc);
        doc.redraw = 0;
        break;
    case display::kKeySpace:
        doc.mode = static_cast<uint16_t>((doc.mode + 1) % kColorModeCount);
        doc.redraw = 1;
        break;
    case '+':
        stepFrame(doc, +1);
        break;
    case '-':
        stepFrame(doc, -1);
        break;
    case '?':
        showHelp(*doc.screen, doc);
        doc.redraw = 0;
        break;
    case 'A':
    case 'a':
        doc.redraw = 1;
        fileCommandDone(doc, doc.saveSheet());
        break;
    case 'C':
    case 'c':
        copyFrame(doc);
        break;
    case 'L':
    case 'l':
        doc.redraw = 1;
        if (changesMayGo(doc)) fileCommandDone(doc, doc.loadSheet());
        break;
    case 'N':
    case 'n':
        doc.redraw = 1;
        if (changesMayGo(doc)) doc.newSheet();
        break;
    case 'P':
    case 'p':
        // A paste alone is not offered for saving.
        pasteFrame(doc);
        doc.redraw = 1;
        break;
    case 'Q':
    case 'q':
        return quitCommand(doc);
    case 'S':
    case 's':
        // Nothing is drawn for a save under a known name; after a prompt
        // the typed name stays on the screen until the next redraw.
        fileCommandDone(doc, doc.saveSheet(doc.fileName, doc.fileNameOrigin));
        break;
    case display::kKeyPgUp:
        stepSprite(doc, +1);
        break;
    case display::kKeyPgDn:
        stepSprite(doc, -1);
        break;
    case display::kKeyCtrlZ:
        undoCommand(doc, false);
        break;
    case display::kKeyCtrlY:
        undoCommand(doc, true);
        break;
    // The animation tools.
    case 'V':
    case 'v':
        doc.animation.toggle(doc.spriteIndex, pc::clockMs());
        doc.redraw = 1;
        break;
    case '[':
    case ']':
        doc.animation.changeRate(key == ']' ? +1 : -1, pc::clockMs());
        // The rate is shown only while the preview plays.
        if (doc.animation.playing) doc.redraw = 1;
        break;
    case 'O':
    case 'o':
        doc.animation.onionSkin = !doc.animation.onionSkin;
        doc.redraw = 1;
        break;
    case 'H':
    case 'h':
        transformFrame(doc, FrameTransform::MirrorLeftRight);
        break;
    case 'U':
    case 'u':
        transformFrame(doc, FrameTransform::UpsideDown);
        break;
    case display::kKeyLeft:
        transformFrame(doc, FrameTransform::Left);
        break;
    case display::kKeyRight:
        transformFrame(doc, FrameTransform::Right);
        break;
    case display::kKeyUp:
        transformFrame(doc, FrameTransform::Up);
        break;
    case display::kKeyDown:
        transformFrame(doc, FrameTransform::Down);
        break;
    // The drawing tools: none of them changes the sheet.
    case 'T':
    case 't':
        doc.tools.tool = nextTool(doc.tools.tool);
        doc.redraw = 1;
        break;
    case 'M':
    case 'm':
        doc.tools.mirror = !doc.tools.mirror;
        doc.redraw = 1;
        break;
    case 'X':
    case 'x':
        std::swap(doc.leftColor, doc.rightColor);
        doc.redraw = 1;
        break;
    case display::kKeyF1:
        showMoreKeys(*doc.screen, doc);
        doc.redraw = 0;
        break;
    default:
        break;
    }
    return false;
}

}  // namespace spriteedit
