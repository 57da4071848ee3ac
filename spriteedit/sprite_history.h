// Undo and redo of sheet edits. A step holds the pixels one user gesture
// changed (a stroke on the magnified frame, a paste), each as its offset in
// the sheet with the value before and after, and where the editor stood.
//
// The history is linear: a new step drops the steps that could have been
// redone. It holds up to kMaxSteps steps; older ones are forgotten, and
// the sheet before them can no longer be reached by undo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "display/spritesheet.h"

namespace spriteedit {

// Where the editor stands: the sprite and the frame within it.
struct SheetPlace {
    uint16_t spriteIndex = 0;
    uint16_t frameInSprite = 0;
    bool operator==(const SheetPlace&) const = default;
};

class SpriteHistory {
public:
    static constexpr size_t kMaxSteps = 1000;

    SpriteHistory();

    // ---- Recording, as the document edits ----------------------------------
    // The byte at offset of the sheet was before and now is after; nothing
    // is recorded when they are equal.
    void pixelChanged(size_t offset, uint8_t before, uint8_t after, SheetPlace place);
    // Closes the step being recorded; an empty one is no step.
    void endStep();

    // A mouse button is held: the stroke goes on, and undo and redo are
    // refused. Letting go closes the step.
    void setStrokeActive(bool active);
    bool strokeActive() const { return stroke; }

    // ---- Undo and redo --------------------------------------------------
    bool canUndo() const;
    bool canRedo() const;
    // Take back / do again one step; place gets where it happened. False
    // (nothing done) when there is none or a stroke is going on.
    [[nodiscard]] bool undo(display::SpriteSheet& sheet, SheetPlace& place);
    [[nodiscard]] bool redo(display::SpriteSheet& sheet, SheetPlace& place);

    // ---- The saved content ------------------------------------------------
    // A sheet was loaded or made: no steps, and it is the saved content.
    void reset(const display::SpriteSheet& sheet);
    // The sheet was written to its file.
    void markSaved(const display::SpriteSheet& sheet);
    // The sheet is exactly what the last save, load or new left.
    bool matchesSaved(const display::SpriteSheet& sheet) const;

    // ---- For tests, fuzzers and benchmarks -----------------------------
    size_t undoCount() const { return done; }
    size_t redoCount() const { return steps.size() - done; }
    // Pixels are recorded that no closed step holds yet (a stroke going on).
    bool stepOpen() const { return !pending.pixels.empty(); }
    // How many times a load or new emptied the history.
    size_t resetCount() const { return resets; }
    // How many of the oldest steps were forgotten to keep the history within
    // kMaxSteps, in all (a load or new does not set it back).
    size_t forgottenCount() const { return forgotten; }
    // Bytes held for the steps (the saved sheet's copy not counted).
    size_t memoryBytes() const;

private:
    struct PixelEdit {
        uint16_t offset;
        uint8_t before, after;
    };
    struct Step {
        std::vector<PixelEdit> pixels;
        SheetPlace first, last;  // where the first and the last pixel changed
    };

    std::deque<Step> steps;
    size_t done = 0;  // steps[0, done) are applied
    Step pending;     // applied, not yet closed
    bool stroke = false;
    // The sheet as last saved, loaded or made.
    std::vector<uint8_t> saved;
    size_t resets = 0;
    size_t forgotten = 0;
};

}  // namespace spriteedit
