/*
 * Records board edits into an open step, closes steps into a deque, and plays them backwards or
 * forwards for undo and redo. Each edit is reported after the board already shows it, and endStep,
 * undo and redo close the open step first. A running sum of row hashes, rowSum, follows every
 * change, so matchesSaved can often compare against the saved fingerprint without walking the
 * board. Rows taken out of the board stay linked to their old neighbours and are held only by
 * their edits, and freeOwnedRows frees them once no step can put them back.
 */
#include "boardedit/board_history.h"

#include <algorithm>
#include <array>

#include "boardedit/view_state.h"

namespace boardedit {

namespace {

// Three rounds of xor-shift and multiply, so inputs that differ in one bit give unrelated outputs.
uint64_t mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Each cell packs into 24 bits: value in the low byte, painted above it, powerup above that.
// Chaining through mix64 makes the hash depend on cell order, so a mirrored row hashes
// differently.
uint64_t cellsHash(const std::array<Cell, kColumns>& cells) {
    uint64_t h = 0x243F6A8885A308D3ULL;
    for (const Cell& cell : cells) {
        const uint64_t packed = uint64_t{static_cast<uint8_t>(cell.value)} |
                                uint64_t{cell.painted} << 8 |
                                uint64_t{static_cast<uint8_t>(cell.powerup)} << 16;
        h = mix64(h ^ packed);
    }
    return h;
}

}  // namespace

uint64_t rowContentHash(const Row& row) { return cellsHash(row.cells); }

// rowSum is a wrapping sum and ignores row order; sequence chains the hashes from firstRow upwards
// and does not. A null board gives the all-default fingerprint.
BoardFingerprint fingerprintOf(const Board* board) {
    BoardFingerprint f;
    if (!board) return f;
    for (const Row* row = board->firstRow; row; row = row->next) {
        const uint64_t h = rowContentHash(*row);
        ++f.rowCount;
        f.rowSum += h;
        f.sequence = mix64(f.sequence ^ h);
    }
    return f;
}

bool sameContent(const Cell& a, const Cell& b) {
    return a.value == b.value && a.painted == b.painted && a.powerup == b.powerup;
}

BoardHistory::~BoardHistory() { clearSteps(); }

// ---- Recording -------------------------------------------------------------

void BoardHistory::cellChanged(Row* row, int column, const Cell& before) {
    const Cell& after = row->cells[column];
    if (sameContent(before, after)) return;
    // Rebuilds the row as it was, to get its old hash. Unsigned wraparound keeps new minus old
    // exact even when it goes below zero.
    std::array<Cell, kColumns> earlier = row->cells;
    earlier[column] = before;
    rowSum += rowContentHash(*row) - cellsHash(earlier);
    pending.edits.push_back({row, Kind::Cell, static_cast<uint8_t>(column), before, after});
}

void BoardHistory::rowInserted(Row* row, int column) {
    // The row must already hold its final content, or rowSum drifts from the board.
    rowSum += rowContentHash(*row);
    pending.edits.push_back({row, Kind::InsertRow, static_cast<uint8_t>(column), {}, {}});
}

void BoardHistory::rowDeleted(Row* row, int column) {
    rowSum -= rowContentHash(*row);
    pending.edits.push_back({row, Kind::DeleteRow, static_cast<uint8_t>(column), {}, {}});
}

void BoardHistory::rowMirrored(Row* row, int column) {
    // The cells are already traded: the hash before is that of the mirror.
    std::array<Cell, kColumns> earlier = row->cells;
    // Mirroring is its own inverse, so reversing the current cells gives the earlier ones.
    std::reverse(earlier.begin(), earlier.end());
    rowSum += rowContentHash(*row) - cellsHash(earlier);
    pending.edits.push_back({row, Kind::MirrorRow, static_cast<uint8_t>(column), {}, {}});
}

void BoardHistory::reserve(size_t edits) { pending.edits.reserve(pending.edits.size() + edits); }

void BoardHistory::place(const Placement& before, const Placement& after) {
    pending.placed = true;
    pending.before = before;
    pending.after = after;
}

void BoardHistory::endStep() {
    if (pending.empty()) return;
    // A new step makes the redo steps unreachable, so they are freed before it is pushed.
    dropRedoSteps();
    steps.push_back(std::move(pending));
    pending = Step{};
    ++done;
    while (steps.size() > kMaxSteps) dropOldestStep();
}

void BoardHistory::setGestureActive(bool active) {
    gesture = active;
    if (!active) endStep();
}

// ---- Undo and redo --------------------------------------------------------

bool BoardHistory::canUndo() const { return !gesture && (done > 0 || !pending.empty()); }

// Redo needs no open step, because closing one would drop the very steps to be redone.
bool BoardHistory::canRedo() const { return !gesture && pending.empty() && done < steps.size(); }

Row* BoardHistory::apply(Board& board, const Edit& edit, bool forward) {
    Row* row = edit.row;
    switch (edit.kind) {
    case Kind::Cell:
        rowSum -= rowContentHash(*row);
        row->cells[edit.column] = forward ? edit.after : edit.before;
        rowSum += rowContentHash(*row);
        return row;
    case Kind::MirrorRow:
        rowSum -= rowContentHash(*row);
        // The same in both directions, since a mirror undoes itself.
        mirrorCells(*row);
        rowSum += rowContentHash(*row);
        return row;
    case Kind::InsertRow:
    case Kind::DeleteRow:
        break;
    }
    // True for an insertion done forward or a deletion undone; the other two cases take the row
    // out.
    const bool linking = (edit.kind == Kind::InsertRow) == forward;
    if (linking) {
        // relinkRow trusts the detached row's own prev and next, which is why replay undoes edits
        // in reverse order.
        board.relinkRow(row);
        rowSum += rowContentHash(*row);
        return row;
    }
    // As after a deletion, the cursor prefers the row below.
    Row* neighbour = row->prev ? row->prev : row->next;
    // Undoing an insertion puts the cursor back on the row it was inserted
    // below.
    if (edit.kind == Kind::InsertRow && row->next) neighbour = row->next;
    rowSum -= rowContentHash(*row);
    // unlinkRow clears any cursor or window anchor on this row; replay sets them again afterwards.
    board.unlinkRow(row);
    return neighbour;
}

void BoardHistory::replay(Board& board, const Step& step, bool forward) {
    bool rowsChanged = false;
    Row* focus = nullptr;
    // The cursor ends on the row and column of the last edit played.
    const auto one = [&](const Edit& edit) {
        focus = apply(board, edit, forward);
        board.cursorColumn = edit.column;
        rowsChanged |= edit.kind == Kind::InsertRow || edit.kind == Kind::DeleteRow;
    };
    if (forward)
        for (const Edit& edit : step.edits) one(edit);
    else
        for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit) one(*edit);
    if (!step.placed) {
        // A step without row insertions or deletions keeps the window unless the cursor has left
        // it.
        showCursorAt(board, focus, !rowsChanged);
        return;
    }
    const Placement& place = forward ? step.after : step.before;
    board.cursorColumn = place.column;
    showCursorAt(board, place.cursor, false);
    board.scrollOffset = 0;
    // Points into the step, so it is only valid while the step is kept.
    restored = &place;
}

bool BoardHistory::undo(Board& board) {
    // Cleared first, so a refused undo reports no placement.
    restored = nullptr;
    if (gesture) return false;
    // An open step is closed first, so it becomes the step that is undone.
    endStep();
    if (done == 0) return false;
    replay(board, steps[done - 1], false);
    --done;
    return true;
}

bool BoardHistory::redo(Board& board) {
    restored = nullptr;
    if (gesture) return false;
    endStep();
    if (done == steps.size()) return false;
    replay(board, steps[done], true);
    ++done;
    return true;
}

// ---- Dropping steps -------------------------------------------------------

void BoardHistory::freeOwnedRows(const Step& step, bool applied) {
    // An applied step owns the rows it deleted, and a step waiting to be redone owns the rows it
    // inserted.
    const Kind owning = applied ? Kind::DeleteRow : Kind::InsertRow;
    for (const Edit& edit : step.edits)
        if (edit.kind == owning) freeDetachedRow(edit.row);
}

void BoardHistory::dropRedoSteps() {
    for (size_t i = done; i < steps.size(); ++i) freeOwnedRows(steps[i], false);
    steps.erase(steps.begin() + static_cast<long>(done), steps.end());
    // A save point inside the dropped steps can no longer be reached.
    if (savedAt > static_cast<long>(done)) savedAt = -1;
}

void BoardHistory::dropOldestStep() {
    freeOwnedRows(steps.front(), true);
    steps.pop_front();
    --done;
    ++forgotten;
    // Indices shift down by one: a save point at 3 becomes 2. A save point at 0 lay before the
    // forgotten step and becomes -1.
    if (savedAt >= 0) savedAt = savedAt > 0 ? savedAt - 1 : -1;
}

void BoardHistory::clearSteps() {
    // The open step counts as applied.
    for (size_t i = 0; i < steps.size(); ++i) freeOwnedRows(steps[i], i < done);
    freeOwnedRows(pending, true);
    steps.clear();
    pending = Step{};
    done = 0;
    restored = nullptr;
}

// ---- The saved content ------------------------------------------------------

void BoardHistory::reset(const Board* board) {
    clearSteps();
    ++resets;
    saved = fingerprintOf(board);
    // rowSum starts from the fingerprint's, so the two agree from the outset.
    rowSum = saved.rowSum;
    savedAt = 0;
}

void BoardHistory::markSaved(const Board& board) {
    endStep();
    saved = fingerprintOf(&board);
    savedAt = static_cast<long>(done);
}

bool BoardHistory::matchesSaved(const Board& board) const {
    // A savedAt of -1 never equals done, so that case always falls through to the comparison.
    if (pending.empty() && savedAt == static_cast<long>(done)) return true;
    if (board.rowCount != saved.rowCount || rowSum != saved.rowSum) return false;
    // Same rows in some order: only a walk tells.
    return fingerprintOf(&board).sequence == saved.sequence;
}

// ---- Measures ----------------------------------------------------------------

size_t BoardHistory::memoryBytes() const {
    size_t bytes = sizeof(*this) + pending.edits.capacity() * sizeof(Edit);
    for (size_t i = 0; i < steps.size(); ++i) {
        bytes += sizeof(Step) + steps[i].edits.capacity() * sizeof(Edit);
        // Counts the kept rows by the same rule that freeOwnedRows frees them.
        const Kind owning = i < done ? Kind::DeleteRow : Kind::InsertRow;
        for (const Edit& edit : steps[i].edits)
            if (edit.kind == owning) bytes += sizeof(Row);
    }
    return bytes;
}

bool BoardHistory::rowSumMatches(const Board* board) const { return fingerprintOf(board).rowSum == rowSum; }

}  // namespace boardedit
