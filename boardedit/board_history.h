// Undo and redo of board edits. A step holds what one user gesture changed:
// the cells it wrote (before and after) and the rows it inserted or deleted.
// Rows keep their identity: a deleted row is kept here, not copied, and put
// back by undo, so a step costs what it changed, never the size of the board.
//
// The history is linear: a new step drops the steps that could have been
// redone. It holds up to kMaxSteps steps; older ones are forgotten, and
// the board before them can no longer be reached by undo.
//
// The document reports every edit it makes to the board (cellChanged,
// rowInserted, rowDeleted) and closes the step with endStep. Edits of a
// mouse gesture go into one step that stays open while the gesture lasts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "boardedit/board_model.h"

namespace boardedit {

// A board's content as three numbers, for telling whether it is back to the
// content it had when it was last saved, loaded or made.
struct BoardFingerprint {
    int32_t rowCount = 0;
    uint64_t rowSum = 0;    // sum of the row hashes: changes with any row, in O(1)
    uint64_t sequence = 0;  // the row hashes in order: needs a walk of the board

    bool operator==(const BoardFingerprint&) const = default;
};

// A hash of what a row stores in a board file (values, painted flags,
// powerups; not the kind).
uint64_t rowContentHash(const Row& row);
BoardFingerprint fingerprintOf(const Board* board);

// The same content as a board file holds.
bool sameContent(const Cell& a, const Cell& b);

// Where the cursor and a marked block were, around a step that moves rows
// as a whole: undo puts back the one before, redo the one after. A row
// named here is in the board whenever the step is at that side.
struct Placement {
    Row* cursor = nullptr;
    uint16_t column = 0;
    Row* blockAnchor = nullptr;  // null: no block
    int32_t blockAnchorNumber = 0;
};

class BoardHistory {
public:
    static constexpr size_t kMaxSteps = 1000;

    BoardHistory() = default;
    // Frees the rows that only the history still holds.
    ~BoardHistory();
    BoardHistory(const BoardHistory&) = delete;
    BoardHistory& operator=(const BoardHistory&) = delete;

    // ---- Recording, as the document edits ----------------------------------
    // The cell in column of row was before and now holds what it holds;
    // nothing is recorded when its content did not change.
    void cellChanged(Row* row, int column, const Cell& before);
    // The row was linked into the board (and holds its final content);
    // column is the cursor's, to come back to.
    void rowInserted(Row* row, int column);
    // The row was detached from the board; the history now owns it.
    void rowDeleted(Row* row, int column);
    // The row was mirrored left to right (cell k and cell 6 - k traded).
    void rowMirrored(Row* row, int column);
    // Room for that many more edits in the step being recorded; throws
    // std::bad_alloc before anything is recorded when there is none.
    void reserve(size_t edits);
    // The step being recorded puts the cursor and block at these places.
    void place(const Placement& before, const Placement& after);
    // Closes the step being recorded; an empty one is no step.
    void endStep();

    // A mouse gesture (a button held, a powerup dragged) is going on; its
    // end closes the step. Undo and redo are refused while it lasts.
    void setGestureActive(bool active);
    bool gestureActive() const { return gesture; }

    // ---- Undo and redo --------------------------------------------------
    bool canUndo() const;
    bool canRedo() const;
    // Take back / do again one step and put the cursor, and the window, on
    // where it happened. False (nothing done) when there is none or a
    // gesture is going on.
    [[nodiscard]] bool undo(Board& board);
    [[nodiscard]] bool redo(Board& board);
    // Where the last undo or redo put the cursor and block, when its step
    // was placed; null otherwise.
    const Placement* restoredPlacement() const { return restored; }

    // ---- The saved content ------------------------------------------------
    // A board was loaded or made: no steps, and its content is the saved one.
    void reset(const Board* board);
    // The board was written to its file.
    void markSaved(const Board& board);
    // The board's content is exactly what the last save, load or new left.
    bool matchesSaved(const Board& board) const;

    // ---- For tests, fuzzers and benchmarks -----------------------------
    size_t undoCount() const { return done; }
    size_t redoCount() const { return steps.size() - done; }
    // Edits are recorded that no closed step holds yet (a gesture going on).
    bool stepOpen() const { return !pending.empty(); }
    // How many times a load or new emptied the history.
    size_t resetCount() const { return resets; }
    // How many of the oldest steps were forgotten to keep the history within
    // kMaxSteps, in all (a load or new does not set it back).
    size_t forgottenCount() const { return forgotten; }
    // Bytes held for the steps, the rows kept included.
    size_t memoryBytes() const;
    // The running sum of row hashes matches the board (an invariant).
    bool rowSumMatches(const Board* board) const;

private:
    enum class Kind : uint8_t { Cell, InsertRow, DeleteRow, MirrorRow };
    struct Edit {
        Row* row;
        Kind kind;
        uint8_t column;  // of the cell, or of the cursor at a row's edit
        Cell before, after;
    };
    struct Step {
        std::vector<Edit> edits;
        bool placed = false;
        Placement before, after;
        bool empty() const { return edits.empty(); }
    };

    // Puts an edit's effect in or takes it out, keeping rowSum; the row the
    // cursor goes to afterwards (null for an empty board).
    Row* apply(Board& board, const Edit& edit, bool forward);
    void dropRedoSteps();
    void dropOldestStep();
    // Frees the rows an edit owns: a deleted row while the deletion stands,
    // an inserted row while the insertion is undone.
    static void freeOwnedRows(const Step& step, bool applied);
    void clearSteps();

    std::deque<Step> steps;
    size_t done = 0;      // steps[0, done) are applied
    Step pending;         // applied, not yet closed
    bool gesture = false;
    const Placement* restored = nullptr;
    // Undo and redo: the edits, then the cursor where it belongs.
    void replay(Board& board, const Step& step, bool forward);

    uint64_t rowSum = 0;  // of the board as it is now
    BoardFingerprint saved;
    // The number of applied steps at the last save, load or new; -1 once no
    // position of the history has that content for sure.
    long savedAt = 0;
    size_t resets = 0;
    size_t forgotten = 0;
};

}  // namespace boardedit
