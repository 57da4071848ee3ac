// Helpers of the board model tests: rows by index, the window and cursor as
// indices, snapshots to show that a failed operation changed nothing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "boardedit/board_model.h"
#include "boardedit/view_state.h"
#include "tests/support/board_invariants.h"

namespace boardtest {

using boardedit::Board;
using boardedit::Row;

class ModelTest : public ::testing::Test {};

// The window capacity of the zoomed-out view (a constant of the view's
// header: the model tests still link the model alone), for boards made as
// that view makes them.
constexpr int kZoomedOutWindowRows = boardedit::kZoomedOut.visibleRows;

#define EXPECT_CONSISTENT(board) EXPECT_EQ(boardedit::boardInvariantViolation(board), "")
#define ASSERT_CONSISTENT(board) ASSERT_EQ(boardedit::boardInvariantViolation(board), "")

// The rows from the first (index 0, bottom) to the last (top).
std::vector<Row*> rowsOf(const Board& board);
// Index of a row counted from the first row; -1 for null or a stranger.
int indexOf(const Board& board, const Row* row);

// Window and cursor, rows given as indices from the first row.
struct Place {
    int bottom = -1;
    int top = -1;
    int current = -1;
    int column = 0;
    int offset = 0;
    bool operator==(const Place&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Place& place);
Place placeOf(const Board& board);

// A board of n rows made by appending. Cell 0 of each row holds the row's
// index from the first row (mod 9, plus 1) so that rows can be told apart.
std::unique_ptr<Board> boardOfRows(int n, int windowCapacity = boardedit::kStartWindowRows);

// Everything about a board: each row's identity and cells, every field.
struct Snapshot {
    std::vector<Row*> rows;
    std::vector<std::string> cells;
    Place place;
    int rowCount = 0;
    Row* pointers[5]{};
    bool operator==(const Snapshot&) const = default;
};
Snapshot snapshotOf(const Board& board);

// A row's cells as value, painted and powerup numbers.
std::string rowText(const Row& row);

}  // namespace boardtest
