/*
 * Keeps the undo history as byte edits. pixelChanged gathers edits into a pending step, and
 * endStep moves that step onto the deque after dropping the redoable steps. undo and redo first
 * close any pending step, then write the stored before or after bytes back into the sheet. A copy
 * of the sheet, kept by reset and markSaved, lets matchesSaved compare content.
 */
#include "spriteedit/sprite_history.h"

#include <algorithm>

namespace spriteedit {

SpriteHistory::SpriteHistory() : saved(display::kSheetBytes, 0) {}

void SpriteHistory::pixelChanged(size_t offset, uint8_t before, uint8_t after, SheetPlace place) {
    if (before == after) return;
    if (pending.pixels.empty()) pending.first = place;
    pending.last = place;
    pending.pixels.push_back({static_cast<uint16_t>(offset), before, after});
}

void SpriteHistory::endStep() {
    if (pending.pixels.empty()) return;
    // Steps from done onward are the redo branch, so a new step discards them.
    steps.erase(steps.begin() + static_cast<long>(done), steps.end());
    steps.push_back(std::move(pending));
    pending = Step{};
    ++done;
    while (steps.size() > kMaxSteps) {
        steps.pop_front();
        // Dropping the front shifts every index, so done falls with it to keep steps[0, done) the
        // applied ones.
        --done;
        ++forgotten;
    }
}

void SpriteHistory::setStrokeActive(bool active) {
    stroke = active;
    if (!active) endStep();
}

// Pending pixels count as undoable, since undo closes them into a step first.
bool SpriteHistory::canUndo() const { return !stroke && (done > 0 || !pending.pixels.empty()); }

bool SpriteHistory::canRedo() const { return !stroke && pending.pixels.empty() && done < steps.size(); }

bool SpriteHistory::undo(display::SpriteSheet& sheet, SheetPlace& place) {
    if (stroke) return false;
    endStep();
    if (done == 0) return false;
    const Step& step = steps[--done];
    // Reverse order restores a byte changed twice to its first value: edits 3→5 then 5→7 write 5,
    // then 3.
    for (auto pixel = step.pixels.rbegin(); pixel != step.pixels.rend(); ++pixel) sheet[pixel->offset] = pixel->before;
    place = step.first;
    return true;
}

bool SpriteHistory::redo(display::SpriteSheet& sheet, SheetPlace& place) {
    if (stroke) return false;
    endStep();
    if (done == steps.size()) return false;
    const Step& step = steps[done++];
    for (const PixelEdit& pixel : step.pixels) sheet[pixel.offset] = pixel.after;
    place = step.last;
    return true;
}

void SpriteHistory::reset(const display::SpriteSheet& sheet) {
    steps.clear();
    pending = Step{};
    done = 0;
    ++resets;
    markSaved(sheet);
}

void SpriteHistory::markSaved(const display::SpriteSheet& sheet) { saved.assign(sheet.begin(), sheet.end()); }

bool SpriteHistory::matchesSaved(const display::SpriteSheet& sheet) const {
    return std::equal(sheet.begin(), sheet.end(), saved.begin());
}

size_t SpriteHistory::memoryBytes() const {
    size_t bytes = sizeof(*this) + pending.pixels.capacity() * sizeof(PixelEdit);
    for (const Step& step : steps) bytes += sizeof(Step) + step.pixels.capacity() * sizeof(PixelEdit);
    return bytes;
}

}  // namespace spriteedit
