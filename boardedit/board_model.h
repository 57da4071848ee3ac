// The board: a vertical strip of rows of seven cells, kept as a doubly
// linked list from the first row (bottom of the board) to the last row
// (top), with the editing cursor and the window of rows the screen shows.
//
// "Above" means nearer the last row (following next), "below" nearer the
// first row (following prev). The screen shows the last row at the top.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace boardedit {

// One cell: empty (value 0) or a pad of value 1..9, maybe painted, maybe
// carrying a powerup. A cell whose value is 0 has powerup 0.
struct Cell {
    uint8_t kind = 10;     // frame of the neutral pad; never read, not stored
    int8_t value = 1;      // 0 empty, 1..9 pad value
    uint8_t painted = 0;   // 1 painted, 0 not
    int8_t powerup = 0;    // 0 none, 1..5 the editor's own; others only from hand-made files
};
static_assert(sizeof(Cell) == 4);

constexpr int kColumns = 7;

class Row final {
public:
    Row* next = nullptr;  // the row directly above; null for the last row
    Row* prev = nullptr;  // the row directly below; null for the first row
    std::array<Cell, kColumns> cells{};

    Row() = default;
    // Unlinks the row from its neighbours.
    ~Row();
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    // Rows on the heap: one allocation each, or cut from blocks while a
    // RowBlocks lives (row_pool.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* row) noexcept;
    static void operator delete(void* row, const std::nothrow_t&) noexcept;

    // The brush rule for every cell: v > 9 gives a painted pad of value 1;
    // otherwise value v, and v == 0 also clears the powerup.
    void setRowValues(int8_t v);
    void setRowPainted(uint8_t p);
};

// Frees a row that is in no list: its stale links are dropped first, so
// that the destructor does not write into rows of a board.
void freeDetachedRow(Row* row);

// Cell k and cell 6 - k trade places, with all they hold.
void mirrorCells(Row& row);

// The value rule of setRowValues for one cell.
void setCellValue(Cell& cell, int8_t v);
// Writes the brush into a cell: setCellValue with the brush entry, then
// painted = brushPainted.
void applyBrush(Cell& cell, int8_t brushValue, uint8_t brushPainted);

// Rows the window holds in the zoomed-in view, where the editor starts.
constexpr int kStartWindowRows = 5;

// The board. Owns its rows. The window holds up to windowCapacity() rows:
// the view's choice (5 zoomed in, 49 zoomed out), which the editor gives
// every board it makes and changes with the zoom.
class Board {
public:
    uint16_t cursorColumn = 0;
    Row* currentRow = nullptr;
    Row* lastRow = nullptr;
    Row* topRow = nullptr;
    Row* firstRow = nullptr;
    Row* bottomRow = nullptr;
    int8_t scrollOffset = 0;
    // Wider than the 16 bits a DOS board needed: a board of more than
    // 32,767 rows (a hand-made file) must not wrap the count, which would
    // break the window and leak every row when the board is destroyed.
    int32_t rowCount = 0;

    explicit Board(int windowCapacity = kStartWindowRows) : capacity_(windowCapacity) {}
    // Frees every row.
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // A new row on top of the board; the window ends at it and the cursor
    // moves onto it. Null (board unchanged) when the row can't be allocated.
    // For building a board: the window must be at the top of the board (or
    // the board empty), as it is while rows are only appended.
    Row* appendRow();
    // A new row directly below the cursor row; the cursor moves onto it.
    // On an empty board, appendRow. Null (board unchanged) when the row
    // can't be allocated.
    Row* insertRow();
    // appendRow and insertRow with a row made elsewhere, in no list.
    void appendDetachedRow(Row* row);
    void insertDetachedRow(Row* row);
    // Removes the cursor row, keeping the window filled and the cursor in
    // it. False on an empty board. A cursor row outside the window
    // (where the mouse can put it) is removed without moving the window.
    [[nodiscard]] bool deleteRow();
    // deleteRow without freeing: the removed row, or null on an empty board.
    // The row keeps its links to its old neighbours, so relinkRow can put it
    // back while the board around it is as it was left.
    Row* detachCurrentRow();
    // Takes a row out of the list without freeing it, keeping its own links
    // as detachCurrentRow does. Cursor and window anchors on it become null:
    // the caller places them again.
    void unlinkRow(Row* row);
    // Puts a row taken out by detachCurrentRow or unlinkRow back between the
    // neighbours its links name, which must be next to each other. Cursor
    // and window are not touched.
    void relinkRow(Row* row);
    // The cursor row becomes the row above / below; the window is not
    // touched. False (no change) at the end of the board or when empty.
    [[nodiscard]] bool moveCurrentUp();
    [[nodiscard]] bool moveCurrentDown();

    // The row lies in the window, from bottomRow up to topRow.
    bool inWindow(const Row* row) const;

    int windowCapacity() const { return capacity_; }
    // The window itself is the caller's to refill for the new capacity.
    void setWindowCapacity(int rows) { capacity_ = rows; }

private:
    int capacity_;
};

// ---- The window ------------------------------------------------------------

// Make r the window's top and fill the window downwards (nothing for null).
void anchorTop(Board& board, Row* r);
// Make r the window's bottom and fill the window upwards (nothing on an
// empty board).
void anchorBottom(Board& board, Row* r);
// Refill the window to min(rowCount, capacity) rows around the cursor: up
// to capacity / 2 rows above it, pushed against an end of the board.
void fillWindowAroundCursor(Board& board);
// Put the cursor row on row (null: an empty board) and make sure the window
// shows it: a window still intact and already holding the row is kept,
// otherwise it is refilled around the cursor. The column is the caller's.
void showCursorAt(Board& board, Row* row, bool windowIntact);

// The board a new document starts with: 15 rows of unpainted value-1 pads
// except the five bottom and the five top rows, which are painted, with a
// window of that capacity. Destroys the old board first. board stays null
// when the board can't be allocated; if a row can't be, the rows made so far
// are kept.
void newDefaultBoard(std::unique_ptr<Board>& board, int windowCapacity = kStartWindowRows);

constexpr int kDefaultBoardRows = 15;

}  // namespace boardedit
