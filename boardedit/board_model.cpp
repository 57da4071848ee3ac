#include "boardedit/board_model.h"

#include <algorithm>
#include <initializer_list>
#include <new>

#include "boardedit/row_pool.h"

namespace boardedit {

void setCellValue(Cell& cell, int8_t v) {
    if (v > 9) {
        cell.value = 1;
        cell.painted = 1;
        return;
    }
    cell.value = v;
    if (v == 0) cell.powerup = 0;
}

void applyBrush(Cell& cell, int8_t brushValue, uint8_t brushPainted) {
    setCellValue(cell, brushValue);
    cell.painted = brushPainted;
}

// ---- Row ------------------------------------------------------------

void* Row::operator new(std::size_t) {
    if (void* place = rowpool::take()) return place;
    throw std::bad_alloc();
}
void* Row::operator new(std::size_t, const std::nothrow_t&) noexcept { return rowpool::take(); }
void Row::operator delete(void* row) noexcept { rowpool::give(row); }
void Row::operator delete(void* row, const std::nothrow_t&) noexcept { rowpool::give(row); }

Row::~Row() {
    if (prev) prev->next = next;
    if (next) next->prev = prev;
}

void Row::setRowValues(int8_t v) {
    for (Cell& cell : cells) setCellValue(cell, v);
}

void mirrorCells(Row& row) { std::reverse(row.cells.begin(), row.cells.end()); }

void Row::setRowPainted(uint8_t p) {
    for (Cell& cell : cells) cell.painted = p;
}

// ---- Board -----------------------------------------------------------

Board::~Board() {
    // Row by row from the bottom, whatever the cursor and window say.
    while (Row* row = firstRow) {
        firstRow = row->next;
        delete row;
    }
}

Row* Board::appendRow() {
    auto* row = new (std::nothrow) Row;
    if (row) appendDetachedRow(row);
    return row;
}

void Board::appendDetachedRow(Row* row) {
    if (lastRow) {
        lastRow->next = row;
        row->prev = lastRow;
    }
    topRow = row;
    lastRow = row;
    if (!firstRow) {
        bottomRow = row;
        firstRow = row;
    }
    currentRow = row;
    ++rowCount;
    // The window keeps its capacity by letting its lowest row go.
    if (rowCount > capacity_) bottomRow = bottomRow->next;
}

Row* Board::insertRow() {
    if (!currentRow) return appendRow();
    auto* row = new (std::nothrow) Row;
    if (row) insertDetachedRow(row);
    return row;
}

void Board::insertDetachedRow(Row* row) {
    if (!currentRow) {
        appendDetachedRow(row);
        return;
    }
    ++rowCount;

    row->next = currentRow;
    row->prev = currentRow->prev;
    currentRow->prev = row;
    if (row->prev) row->prev->next = row;
    if (currentRow == firstRow) firstRow = row;

    if (currentRow == bottomRow) {
        // The window slides down so that the new row is its lowest.
        if (rowCount > capacity_) topRow = topRow->prev;
        bottomRow = row;
    } else if (rowCount > capacity_) {
        // The new row pushes the window's lowest row out.
        bottomRow = bottomRow->next;
    }
    currentRow = row;
}

bool Board::deleteRow() {
    Row* doomed = detachCurrentRow();
    if (!doomed) return false;
    freeDetachedRow(doomed);
    return true;
}

Row* Board::detachCurrentRow() {
    Row* doomed = currentRow;
    if (!doomed) return nullptr;

    // Refill the window and take the cursor off the doomed row; the cursor
    // prefers the row below. A row outside the window leaves the window as
    // it is: taking a row into it would make it one row too long. A window
    // that can grow at an edge has a row beyond the doomed one on that side.
    const bool refill = inWindow(doomed);
    if (refill && bottomRow->prev) {
        bottomRow = bottomRow->prev;
        currentRow = doomed->prev;
    } else if (refill && topRow->next) {
        topRow = topRow->next;
        currentRow = doomed->next;
    } else if (!moveCurrentDown() && !moveCurrentUp()) {
        currentRow = nullptr;
    }

    if (topRow == doomed) topRow = doomed->prev;
    if (bottomRow == doomed) bottomRow = doomed->next;
    if (lastRow == doomed) lastRow = doomed->prev;
    if (firstRow == doomed) firstRow = doomed->next;

    if (doomed->prev) doomed->prev->next = doomed->next;
    if (doomed->next) doomed->next->prev = doomed->prev;
    --rowCount;
    return doomed;
}

void Board::unlinkRow(Row* row) {
    for (Row** anchor : {&currentRow, &topRow, &bottomRow})
        if (*anchor == row) *anchor = nullptr;
    if (lastRow == row) lastRow = row->prev;
    if (firstRow == row) firstRow = row->next;
    if (row->prev) row->prev->next = row->next;
    if (row->next) row->next->prev = row->prev;
    --rowCount;
}

void Board::relinkRow(Row* row) {
    if (row->prev)
        row->prev->next = row;
    else
        firstRow = row;
    if (row->next)
        row->next->prev = row;
    else
        lastRow = row;
    ++rowCount;
}

void freeDetachedRow(Row* row) {
    row->next = nullptr;
    row->prev = nullptr;
    delete row;
}

bool Board::inWindow(const Row* row) const {
    for (const Row* r = bottomRow; r; r = r->next) {
        if (r == row) return true;
        if (r == topRow) break;
    }
    return false;
}

bool Board::moveCurrentUp() {
    if (!currentRow || !currentRow->next) return false;
    currentRow = currentRow->next;
    return true;
}

bool Board::moveCurrentDown() {
    if (!currentRow || !currentRow->prev) return false;
    currentRow = currentRow->prev;
    return true;
}

// ---- The window ------------------------------------------------------------

void anchorTop(Board& board, Row* r) {
    if (!r) return;
    board.topRow = r;
    int count = 1;
    while (count < board.windowCapacity() && r->prev) {
        r = r->prev;
        ++count;
    }
    board.bottomRow = r;
}

void anchorBottom(Board& board, Row* r) {
    if (!board.firstRow) return;
    board.bottomRow = r;
    int count = 1;
    while (count < board.windowCapacity() && r->next) {
        r = r->next;
        ++count;
    }
    board.topRow = r;
}

void fillWindowAroundCursor(Board& board) {
    Row* start = board.currentRow;
    for (int up = 0; start && up < board.windowCapacity() / 2 && start->next; ++up) start = start->next;
    anchorTop(board, start);
    anchorBottom(board, board.bottomRow);
}

void showCursorAt(Board& board, Row* row, bool windowIntact) {
    board.currentRow = row;
    if (!row) {
        // An empty board has no window.
        board.topRow = nullptr;
        board.bottomRow = nullptr;
        return;
    }
    if (!windowIntact || !board.inWindow(row)) fillWindowAroundCursor(board);
}

// ---- The default board ---------------------------------------------------

void newDefaultBoard(std::unique_ptr<Board>& board, int windowCapacity) {
    board.reset();
    board.reset(new (std::nothrow) Board(windowCapacity));
    if (!board) return;
    for (int n = 1; n <= kDefaultBoardRows; ++n) {
        Row* row = board->appendRow();
        if (!row) return;  // keep the rows made so far
        row->setRowValues(1);
        row->setRowPainted(n <= 5 || n > 10 ? 1 : 0);
    }
}

}  // namespace boardedit
