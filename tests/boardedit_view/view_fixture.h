// Shared by the rendering and mouse tests: boards to draw and edit, and a
// screen of their own with a look at its back buffer.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "boardedit/board_model.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/input.h"
#include "display/screen.h"
#include "pc/headless/headless_backend.h"
#include "tests/boardedit_view/test_sheet.h"
#include "tests/support/board_invariants.h"

namespace viewtest {

using boardedit::Board;
using boardedit::Row;

// A board of the given number of rows, each of unpainted value-1 pads; the
// window ends at the last row (the top of the screen) with the cursor on
// it, in column 0.
inline std::unique_ptr<Board> padBoard(int rows) {
    auto board = std::make_unique<Board>();
    for (int n = 0; n < rows; ++n) board->appendRow()->setRowValues(1);
    return board;
}

// The row k rows below the window's top row (the k-th row on screen).
inline Row* screenRow(const Board& board, int k) {
    Row* r = board.topRow;
    for (int i = 0; i < k && r; ++i) r = r->prev;
    return r;
}

// Every test starts with the start-up view state, a fresh machine and a
// fresh screen.
class ViewTest : public ::testing::Test {
protected:
    pc::HeadlessBackend machine;
    const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
    display::Screen& screen = *ownScreen;
    // The run state of the test.
    const std::unique_ptr<boardedit::RunState> ownRunState = std::make_unique<boardedit::RunState>();
    boardedit::RunState& runState = *ownRunState;

    void SetUp() override {
        pc::useBackend(&machine);
        display::mousePresent = false;
    }
    void TearDown() override {
        display::mousePresent = false;
        pc::useBackend(nullptr);
    }
    uint8_t pixel(int x, int y) const { return screen.pixels()[static_cast<size_t>(y) * display::kScreenWidth + x]; }
    void pointerAt(int x, int y) { pc::machine().pointerMoved(x, y); }
};

#define EXPECT_BOARD_CONSISTENT(board) EXPECT_EQ(boardedit::boardInvariantViolation(board), "")

}  // namespace viewtest
