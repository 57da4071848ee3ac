/*
 * Builds the test-side views of a board. rowsOf walks next pointers from firstRow, and indexOf and
 * placeOf turn row pointers into indices from the first row. snapshotOf combines these with
 * rowText and the raw anchor pointers, so a test can compare a board before and after an
 * operation.
 */
#include "tests/boardedit_model/board_test_support.h"

#include <algorithm>

namespace boardtest {

std::vector<Row*> rowsOf(const Board& board) {
    std::vector<Row*> rows;
    // The walk stops at a null next or after rowCount + 1 rows. A list that loops or is longer
    // than rowCount still ends, and the extra row makes the mismatch show.
    for (Row* row = board.firstRow; row && rows.size() <= static_cast<size_t>(board.rowCount);
         row = row->next)
        rows.push_back(row);
    return rows;
}

int indexOf(const Board& board, const Row* row) {
    // A null row, or one not on the list, gives -1.
    if (!row) return -1;
    const auto rows = rowsOf(board);
    const auto found = std::find(rows.begin(), rows.end(), row);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

std::ostream& operator<<(std::ostream& os, const Place& place) {
    return os << "{bottom " << place.bottom << ", top " << place.top << ", current " << place.current
              << ", column " << place.column << ", offset " << place.offset << "}";
}

Place placeOf(const Board& board) {
    return {indexOf(board, board.bottomRow), indexOf(board, board.topRow), indexOf(board, board.currentRow),
            board.cursorColumn, board.scrollOffset};
}

std::unique_ptr<Board> boardOfRows(int n, int windowCapacity) {
    auto board = std::make_unique<Board>(windowCapacity);
    // Cell 0 gets i % 9 + 1, so values run 1..9 and repeat: rows 0 and 9 both hold 1.
    for (int i = 0; i < n; ++i) board->appendRow()->cells[0].value = static_cast<int8_t>(i % 9 + 1);
    return board;
}

std::string rowText(const Row& row) {
    std::string text;
    for (const auto& cell : row.cells) {
        if (!text.empty()) text += "  ";
        text += std::to_string(cell.value) + " " + std::to_string(cell.painted) + " " +
                std::to_string(cell.powerup);
    }
    return text;
}

Snapshot snapshotOf(const Board& board) {
    Snapshot shot;
    shot.rows = rowsOf(board);
    for (const Row* row : shot.rows) shot.cells.push_back(rowText(*row));
    shot.place = placeOf(board);
    shot.rowCount = board.rowCount;
    // The raw pointers are kept beside the indices. An anchor pointing at a row off the list gives
    // -1 in placeOf, but the pointer comparison still tells two such rows apart.
    Row* const pointers[5] = {board.currentRow, board.lastRow, board.topRow, board.firstRow,
                                   board.bottomRow};
    std::copy(std::begin(pointers), std::end(pointers), shot.pointers);
    return shot;
}

}  // namespace boardtest
