/*
 * Tests the board model on its own: cell and row defaults, the value rule of setRowValues, rows
 * that unlink themselves when destroyed, newDefaultBoard, and how appendRow, insertRow, deleteRow
 * and moveCurrentUp/Down move the window (bottomRow up to topRow), the cursor row and the counts.
 * Boards come from boardOfRows, which leaves the window on the top rows and the cursor on the last
 * row. placeOf turns the anchors into indices from the first row, so index 0 is the bottom. Most
 * steps are followed by ASSERT_CONSISTENT, and allocation_probe counts frees or makes nothrow
 * allocations fail to test cleanup and failure paths; the last tests make rows inside a RowBlocks
 * scope.
 */
#include "boardedit/board_model.h"

#include <gtest/gtest.h>

#include <set>

#include "boardedit/row_pool.h"
#include "tests/boardedit_model/allocation_probe.h"
#include "tests/boardedit_model/board_test_support.h"

namespace boardtest {
namespace {

using boardedit::Cell;

// Adds nothing to ModelTest; it only gives these tests their suite name.
class BoardModel : public ModelTest {};

// Puts the cursor on the row with the given index without touching the
// window (as the mouse may).
void putCursor(Board& board, int index) { board.currentRow = rowsOf(board)[index]; }

// ---- Cells and rows ------------------------------------------------------

TEST_F(BoardModel, NewCellAndRowArePlainValueOnePads) {
    // A new cell has kind 10 and value 1, is unpainted and has no powerup. rowText shows each of
    // the seven cells as value, painted and powerup, so a fresh row reads "1 0 0" seven times and
    // has no neighbours.
    const Cell cell;
    EXPECT_EQ(cell.kind, 10);
    EXPECT_EQ(cell.value, 1);
    EXPECT_EQ(cell.painted, 0);
    EXPECT_EQ(cell.powerup, 0);
    const Row row;
    EXPECT_EQ(row.next, nullptr);
    EXPECT_EQ(row.prev, nullptr);
    EXPECT_EQ(rowText(row), "1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0");
}

// setRowValues is traced through three values on cells that start with powerup 3: 7 gives value 7,
// unpainted, powerup kept; 10 gives value 1, painted, powerup kept; 0 gives value 0 and drops the
// powerup.
TEST_F(BoardModel, RowValueRule) {
    Row row;
    for (auto& cell : row.cells) cell.powerup = 3;
    row.setRowValues(7);
    EXPECT_EQ(rowText(row), "7 0 3  7 0 3  7 0 3  7 0 3  7 0 3  7 0 3  7 0 3") << "a pad keeps its powerup";
    row.setRowValues(10);
    EXPECT_EQ(rowText(row), "1 1 3  1 1 3  1 1 3  1 1 3  1 1 3  1 1 3  1 1 3") << "above 9: painted value 1";
    row.setRowValues(0);
    EXPECT_EQ(rowText(row), "0 1 0  0 1 0  0 1 0  0 1 0  0 1 0  0 1 0  0 1 0") << "0 clears the powerup";
    // The painted flag still reads 1 after setRowValues(0), so setRowPainted(0) is needed to bring
    // the row back to all zeros.
    row.setRowPainted(0);
    EXPECT_EQ(rowText(row), "0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0");
}

// Only the middle row is deleted. Its destructor joins its two neighbours to each other, so
// below.next and above.prev skip it without any list call.
TEST_F(BoardModel, DestroyingARowUnlinksIt) {
    Row below, above;
    auto* middle = new Row;
    below.next = middle;
    middle->prev = &below;
    middle->next = &above;
    above.prev = middle;
    delete middle;
    EXPECT_EQ(below.next, &above);
    EXPECT_EQ(above.prev, &below);
}

// ---- The default board ---------------------------------------------------

TEST_F(BoardModel, DefaultBoardZoomedIn) {
    // newDefaultBoard fills a unique_ptr passed by reference; without a capacity argument it uses
    // the zoomed-in window, which holds five rows here.
    std::unique_ptr<Board> board;
    boardedit::newDefaultBoard(board);
    ASSERT_TRUE(board);
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->rowCount, 15);
    const auto rows = rowsOf(*board);
    ASSERT_EQ(rows.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        // Rows 0..4 and 10..14 are painted value-1 pads, and rows 5..9 are plain ones: a plain
        // band between two painted bands.
        const bool painted = i < 5 || i >= 10;
        EXPECT_EQ(rowText(*rows[i]), painted ? "1 1 0  1 1 0  1 1 0  1 1 0  1 1 0  1 1 0  1 1 0"
                                             : "1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0")
            << "row " << i;
    }
    // The window holds the top five rows, 10..14, with the cursor on the last row, in column 0
    // with offset 0.
    EXPECT_EQ(placeOf(*board), (Place{10, 14, 14, 0, 0}));
}

TEST_F(BoardModel, DefaultBoardZoomedOutShowsAllRows) {
    std::unique_ptr<Board> board;
    // With the zoomed-out capacity all 15 rows fit, so the window runs from row 0 to row 14 while
    // the cursor stays on the last row.
    boardedit::newDefaultBoard(board, kZoomedOutWindowRows);
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(placeOf(*board), (Place{0, 14, 14, 0, 0}));
}

TEST_F(BoardModel, DefaultBoardReplacesAndFreesTheOldOne) {
    auto board = boardOfRows(40);
    const long before = allocation_probe::deallocations();
    boardedit::newDefaultBoard(board);
    // The old board is freed inside the call: the 41 frees are its 40 rows plus the board object
    // itself.
    EXPECT_EQ(allocation_probe::deallocations() - before, 41) << "40 rows and the board";
    EXPECT_EQ(board->rowCount, 15);
}

TEST_F(BoardModel, DefaultBoardWithoutMemory) {
    auto board = boardOfRows(3);
    {
        // With no nothrow allocation allowed, the old board is still freed first and the pointer
        // is left null.
        allocation_probe::FailNothrowAfter none(0);
        boardedit::newDefaultBoard(board);
    }
    EXPECT_EQ(board, nullptr) << "the old board is gone, no new one could be made";

    {
        // Seven allowed allocations are the board and six rows. The seventh row fails, and the
        // call keeps the six-row board it has rather than discarding it.
        allocation_probe::FailNothrowAfter boardAndSixRows(7);
        boardedit::newDefaultBoard(board);
    }
    ASSERT_TRUE(board);
    EXPECT_EQ(board->rowCount, 6) << "the rows made so far are kept";
    EXPECT_CONSISTENT(*board);
}

// ---- Appending -----------------------------------------------------------

TEST_F(BoardModel, AppendKeepsTheWindowAtTheTopWithTheCursorOnTheNewRow) {
    // appendRow on a stack board. Each new row becomes lastRow, topRow and the cursor row, and the
    // window grows until it holds five rows, then slides up.
    Board board;
    EXPECT_CONSISTENT(board);
    board.cursorColumn = 3;
    for (int n = 1; n <= 8; ++n) {
        Row* row = board.appendRow();
        ASSERT_NE(row, nullptr);
        ASSERT_CONSISTENT(board);
        EXPECT_EQ(board.lastRow, row);
        // For n = 3 the window is 0..2. For n = 8 it is max(0, 8 - 5) = 3 up to 7, and
        // cursorColumn 3 is left as it was set.
        EXPECT_EQ(placeOf(board), (Place{std::max(0, n - 5), n - 1, n - 1, 3, 0}));
    }
}

// ---- Inserting -----------------------------------------------------------

TEST_F(BoardModel, InsertIntoAnEmptyBoardAppends) {
    // On an empty board the first inserted row becomes all five anchors at once.
    Board board;
    Row* row = board.insertRow();
    ASSERT_NE(row, nullptr);
    EXPECT_CONSISTENT(board);
    EXPECT_EQ(board.rowCount, 1);
    for (Row* anchor : {board.firstRow, board.lastRow, board.topRow, board.bottomRow, board.currentRow})
        EXPECT_EQ(anchor, row);
}

TEST_F(BoardModel, InsertAtTheFirstRowMakesANewFirstRow) {
    auto board = boardOfRows(3);
    putCursor(*board, 0);
    // insertRow puts the new row below the cursor row, between it and its prev, and moves the
    // cursor onto it. Here there is no prev, so the new row becomes firstRow with a null prev.
    Row* row = board->insertRow();
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->firstRow, row);
    EXPECT_EQ(board->currentRow, row);
    EXPECT_EQ(row->prev, nullptr);
    // The three-row window grows to four: its bottom is the new row at index 0 and its top is
    // index 3.
    EXPECT_EQ(placeOf(*board), (Place{0, 3, 0, 0, 0}));
}

TEST_F(BoardModel, InsertAtTheBottomOfAFullWindowSlidesItDown) {
    auto board = boardOfRows(10);  // window rows 5..9
    const auto old = rowsOf(*board);
    putCursor(*board, 5);
    board->cursorColumn = 4;
    // The window already holds five rows (5..9) and the cursor is its bottom. The new row, placed
    // between old 4 and old 5, becomes the bottom and old 9 drops off the top, so the window is
    // new, 5, 6, 7, 8.
    Row* row = board->insertRow();
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->bottomRow, row) << "the cursor stays the lowest visible row";
    EXPECT_EQ(board->currentRow, row);
    EXPECT_EQ(board->topRow, old[8]);
    EXPECT_EQ(row->next, old[5]);
    EXPECT_EQ(row->prev, old[4]);
    EXPECT_EQ(board->cursorColumn, 4);
}

TEST_F(BoardModel, InsertAboveTheBottomOfAFullWindowPushesTheLowestRowOut) {
    auto board = boardOfRows(10);
    const auto old = rowsOf(*board);
    putCursor(*board, 7);
    // With the cursor on old 7, the new row goes between old 6 and old 7, inside the window. To
    // stay at five rows the window drops old 5 from its bottom and keeps old 9 as its top.
    Row* row = board->insertRow();
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->topRow, old[9]);
    EXPECT_EQ(board->bottomRow, old[6]);
    EXPECT_EQ(board->currentRow, row);
    EXPECT_EQ(row->next, old[7]);
}

TEST_F(BoardModel, InsertIntoASmallBoardGrowsTheWindow) {
    for (int cursor = 0; cursor < 4; ++cursor) {
        auto board = boardOfRows(4);
        putCursor(*board, cursor);
        Row* row = board->insertRow();
        ASSERT_CONSISTENT(*board);
        // The board has fewer rows than the window holds, so the window just grows to 0..4. The
        // new row takes the cursor's old index, so the current index equals cursor.
        EXPECT_EQ(placeOf(*board), (Place{0, 4, cursor, 0, 0}));
        EXPECT_EQ(board->currentRow, row);
    }
}

// ---- Deleting ------------------------------------------------------------

TEST_F(BoardModel, DeleteWithRowsBelowTheWindowTakesTheRowBelowIn) {
    auto board = boardOfRows(10);  // window 5..9
    const auto old = rowsOf(*board);
    putCursor(*board, 7);
    // deleteRow returns true when a row was removed. Deleting old 7 from the window 5..9 leaves
    // four visible rows, so old 4 from below enters as the new bottom; the cursor goes to old 6,
    // the row that was below it.
    EXPECT_TRUE(board->deleteRow());
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->rowCount, 9);
    EXPECT_EQ(board->bottomRow, old[4]);
    EXPECT_EQ(board->topRow, old[9]);
    EXPECT_EQ(board->currentRow, old[6]) << "the cursor moves down";
}

TEST_F(BoardModel, DeleteTheTopRowOfTheWindow) {
    auto board = boardOfRows(10);
    // The cursor row is both lastRow and topRow. Deleting it moves lastRow, topRow and the cursor
    // to old 8, and the window refills from below with old 4.
    const auto old = rowsOf(*board);  // cursor on 9, the top and last row
    EXPECT_TRUE(board->deleteRow());
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->lastRow, old[8]);
    EXPECT_EQ(board->topRow, old[8]);
    EXPECT_EQ(board->bottomRow, old[4]);
    EXPECT_EQ(board->currentRow, old[8]);
}

TEST_F(BoardModel, DeleteWithRowsOnlyAboveTheWindowTakesTheRowAboveIn) {
    auto board = boardOfRows(10);
    const auto old = rowsOf(*board);
    // Every hidden row is now above the window.
    boardedit::anchorBottom(*board, board->firstRow);  // window 0..4
    putCursor(*board, 2);
    // With nothing below the window to take in, old 5 enters at the top. The cursor goes to old 3,
    // the row above the deleted one.
    EXPECT_TRUE(board->deleteRow());
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->bottomRow, old[0]);
    EXPECT_EQ(board->topRow, old[5]);
    EXPECT_EQ(board->currentRow, old[3]) << "the cursor moves up";
}

TEST_F(BoardModel, DeleteTheFirstRowWithTheWholeBoardInViewMovesTheCursorUp) {
    auto board = boardOfRows(3);
    const auto old = rowsOf(*board);
    putCursor(*board, 0);
    // The whole board is in the window and the deleted row is the first one. No row is below it,
    // so the cursor goes up to old 1, which becomes both firstRow and bottomRow.
    EXPECT_TRUE(board->deleteRow());
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->firstRow, old[1]);
    EXPECT_EQ(board->bottomRow, old[1]);
    EXPECT_EQ(board->currentRow, old[1]);
}

TEST_F(BoardModel, DeleteInsideAWholeBoardViewMovesTheCursorDown) {
    auto board = boardOfRows(3);
    const auto old = rowsOf(*board);
    putCursor(*board, 1);
    // Inside a whole-board view the cursor goes to the row below (old 0), and the list is relinked
    // around the deleted row.
    EXPECT_TRUE(board->deleteRow());
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->currentRow, old[0]);
    EXPECT_EQ(old[0]->next, old[2]);
}

TEST_F(BoardModel, DeleteTheOnlyRowThenInsert) {
    auto board = boardOfRows(1);
    board->cursorColumn = 5;
    // Removing the only row leaves rowCount 0 and currentRow null. cursorColumn 5 survives both
    // this delete and the insert that follows.
    EXPECT_TRUE(board->deleteRow());
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->rowCount, 0);
    EXPECT_EQ(board->currentRow, nullptr);

    EXPECT_FALSE(board->deleteRow()) << "nothing left to delete";
    EXPECT_CONSISTENT(*board);

    Row* row = board->insertRow();
    ASSERT_NE(row, nullptr);
    ASSERT_CONSISTENT(*board);
    for (Row* anchor : {board->firstRow, board->lastRow, board->topRow, board->bottomRow, board->currentRow})
        EXPECT_EQ(anchor, row);
    EXPECT_EQ(board->cursorColumn, 5);
}

TEST_F(BoardModel, DeleteACursorRowOutsideTheWindow) {
    // The cursor row can be outside the window: the mouse may put it there.
    auto board = boardOfRows(10);  // window 5..9
    const auto old = rowsOf(*board);
    putCursor(*board, 0);
    EXPECT_TRUE(board->deleteRow());
    EXPECT_EQ(board->currentRow, old[1]) << "off the deleted row, though no row is below";
    EXPECT_EQ(board->firstRow, old[1]);
    EXPECT_EQ(board->bottomRow, old[5]) << "the window stays as it was";
    EXPECT_EQ(board->topRow, old[9]);

    putCursor(*board, 3);  // old row 4, just below the window
    EXPECT_TRUE(board->deleteRow());
    // After the first delete, index 3 is old 4. Removing it puts the cursor on old 3, the row
    // below, and again leaves the window at old 5..old 9.
    EXPECT_EQ(board->currentRow, old[3]);
    EXPECT_EQ(board->bottomRow, old[5]);
    EXPECT_EQ(board->rowCount, 8);

    // The consistency check waits until the cursor is back between bottomRow and topRow. From
    // there, every delete is checked down to an empty board.
    board->currentRow = board->bottomRow;  // back in the window
    ASSERT_CONSISTENT(*board);
    while (board->rowCount > 0) {
        ASSERT_TRUE(board->deleteRow());
        ASSERT_CONSISTENT(*board);
    }
}

TEST_F(BoardModel, DestroyingABoardWithTheCursorOutsideTheWindow) {
    auto board = boardOfRows(12);
    putCursor(*board, 1);
    const long before = allocation_probe::deallocations();
    board.reset();
    // The 13 frees are the twelve rows and the board, so destruction reaches every row whether or
    // not the cursor is in the window.
    EXPECT_EQ(allocation_probe::deallocations() - before, 13);
}

TEST_F(BoardModel, DeletingEveryRowFreesEachOne) {
    auto board = boardOfRows(30);
    const long before = allocation_probe::deallocations();
    while (board->rowCount > 0) {
        ASSERT_TRUE(board->deleteRow());
        ASSERT_CONSISTENT(*board);
    }
    // There is one free per deleted row, 30 in all, and none for the board, which is still alive.
    EXPECT_EQ(allocation_probe::deallocations() - before, 30);
}

// ---- Moving the cursor row -----------------------------------------------

TEST_F(BoardModel, MoveCurrentStopsAtTheEndsAndLeavesTheWindow) {
    Board empty;
    // On an empty board both moves fail.
    EXPECT_FALSE(empty.moveCurrentUp());
    EXPECT_FALSE(empty.moveCurrentDown());

    auto board = boardOfRows(10);
    board->cursorColumn = 2;
    // "Up" goes toward the last row and "down" toward the first. boardOfRows puts the cursor on
    // the last row, so moving up fails at once.
    EXPECT_FALSE(board->moveCurrentUp()) << "on the last row";
    for (int expected = 8; expected >= 0; --expected) {
        EXPECT_TRUE(board->moveCurrentDown());
        // moveCurrentDown walks the cursor from 8 to 0 but never moves the window. The window
        // stays 5..9, and the cursor leaves it at index 4; column 2 is kept.
        EXPECT_EQ(placeOf(*board), (Place{5, 9, expected, 2, 0}));
    }
    EXPECT_FALSE(board->moveCurrentDown()) << "on the first row";
    EXPECT_TRUE(board->moveCurrentUp());
    EXPECT_EQ(indexOf(*board, board->currentRow), 1);
}

// ---- Memory ----------------------------------------------------------------

TEST_F(BoardModel, RowsThatCantBeAllocatedChangeNothing) {
    Board empty;
    auto board = boardOfRows(8);
    putCursor(*board, 6);
    const Snapshot before = snapshotOf(*board);
    // From here on every nothrow allocation fails; both boards were made before this line.
    allocation_probe::FailNothrowAfter none(0);
    EXPECT_EQ(board->appendRow(), nullptr);
    EXPECT_EQ(board->insertRow(), nullptr);
    // A failed appendRow or insertRow returns null and leaves the rows, their cells, the place,
    // rowCount and all five anchor pointers as they were.
    EXPECT_EQ(snapshotOf(*board), before);
    EXPECT_EQ(empty.insertRow(), nullptr);
    EXPECT_EQ(empty.rowCount, 0);
    EXPECT_CONSISTENT(empty);
}

TEST_F(BoardModel, DestroyingABoardFreesEveryRow) {
    for (int rows : {0, 1, 100}) {
        auto board = boardOfRows(rows);
        const long before = allocation_probe::deallocations();
        board.reset();
        // There are rows + 1 frees; for 0 rows only the board object itself is freed.
        EXPECT_EQ(allocation_probe::deallocations() - before, rows + 1) << rows << " rows and the board";
    }
}

TEST_F(BoardModel, BoardsLargerThanSixteenBitsOfRows) {
    // 40000 rows is more than a signed 16-bit count can hold (32767).
    auto board = boardOfRows(40000);
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->rowCount, 40000);
    // The window is the top five rows, 39995..39999, with the cursor on the last one.
    EXPECT_EQ(placeOf(*board), (Place{39995, 39999, 39999, 0, 0}));
    putCursor(*board, 39995);
    // With the cursor at the window's bottom, the insert slides the window as in the ten-row case,
    // at indices above 32767.
    board->insertRow();
    EXPECT_CONSISTENT(*board);
    const long before = allocation_probe::deallocations();
    board.reset();
    // The 40002 frees are the 40001 rows left after the insert plus the board.
    EXPECT_EQ(allocation_probe::deallocations() - before, 40002);
}

// ---- Rows made in blocks ---------------------------------------------------

// A row's cells from its number, different for neighbouring rows.
void markRow(Row& row, int n) {
    // The value (n + k) % 10 differs for neighbouring rows and columns, and painted alternates
    // with n. The powerup n % 6 is set only on cells whose value came out nonzero. For n = 3 and k
    // = 2, applyBrush gets 5 and 1, and the powerup is 3.
    for (int k = 0; k < boardedit::kColumns; ++k) {
        boardedit::applyBrush(row.cells[k], static_cast<int8_t>((n + k) % 10), static_cast<uint8_t>(n % 2));
        if (row.cells[k].value != 0) row.cells[k].powerup = static_cast<int8_t>(n % 6);
    }
}

TEST_F(BoardModel, RowsMadeInBlocksAreRowsLikeAnyOther) {
    constexpr int kRows = 200000;  // many blocks
    std::unique_ptr<Board> board;
    const long allocationsBefore = allocation_probe::nothrowAllocations();
    {
        // The RowBlocks object lives only for this scope. The 200000 appends happen inside it; the
        // content checks and the later edit happen after it is gone.
        const boardedit::RowBlocks blocks;
        board = std::make_unique<Board>();
        for (int n = 0; n < kRows; ++n) {
            Row* row = board->appendRow();
            ASSERT_NE(row, nullptr);
            markRow(*row, n);
        }
    }
    if (boardedit::rowpool::kBlocks) {
        // When rowpool::kBlocks is set, the 200000 rows must cost fewer than 200 nothrow
        // allocations (kRows / 1000). Otherwise the count is not checked.
        EXPECT_LT(allocation_probe::nothrowAllocations() - allocationsBefore, kRows / 1000) << "not one allocation a row";
    }
    ASSERT_CONSISTENT(*board);
    // Every row holds what was put into it: no two share a place.
    int n = 0;
    Row expected;
    for (const Row* row = board->firstRow; row; row = row->next, ++n) {
        // expected is marked again for each n and compared by text. If two rows shared storage, a
        // later markRow through one would overwrite the other, and that row would read wrong.
        markRow(expected, n);
        ASSERT_EQ(rowText(*row), rowText(expected)) << "row " << n;
    }
    EXPECT_EQ(n, kRows);

    // Edited after the blocks are gone: rows made now are allocations of their own.
    ASSERT_TRUE(board->deleteRow());
    const long before = allocation_probe::nothrowAllocations();
    ASSERT_NE(board->insertRow(), nullptr);
    // Outside the RowBlocks scope the insert costs exactly one nothrow allocation, and rowCount is
    // back to 200000 after the earlier delete.
    EXPECT_EQ(allocation_probe::nothrowAllocations() - before, 1);
    EXPECT_EQ(board->rowCount, kRows);
    EXPECT_CONSISTENT(*board);
}

TEST_F(BoardModel, AFreedRowsPlaceInABlockServesTheNextRowMadeInBlocks) {
    // The test only has meaning when rows come from blocks.
    if (!boardedit::rowpool::kBlocks) GTEST_SKIP() << "every row is an allocation of its own in this build";
    const boardedit::RowBlocks blocks;
    std::set<Row*> places;
    auto board = std::make_unique<Board>();
    for (int n = 0; n < 100; ++n) places.insert(board->appendRow());
    // Resetting the board frees all 100 rows while the RowBlocks object is still alive.
    board.reset();
    // Made again: the places of the rows just freed, none new.
    board = std::make_unique<Board>();
    // Each of the next 100 rows must land on one of the freed addresses recorded in places.
    for (int n = 0; n < 100; ++n) EXPECT_EQ(places.count(board->appendRow()), 1u) << "row " << n;
    EXPECT_CONSISTENT(*board);
}

}  // namespace
}  // namespace boardtest
