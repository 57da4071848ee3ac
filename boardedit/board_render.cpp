#include "boardedit/board_render.h"

#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/input.h"
#include "display/screen.h"
#include "pc/screen_point.h"

namespace boardedit {

namespace {

using display::frameAt;
using display::kFrameHeight;
using display::kFrameWidth;
using display::SpriteSheet;

// Frame numbers come from cells, which a hand-made board file may fill with
// anything; a number that is no frame of the sheet draws nothing.
void opaque(display::Screen& screen, const SpriteSheet& sheet, int frame, int x, int y) {
    screen.blitOpaque(x, y, frameAt(sheet, frame), kFrameWidth, kFrameHeight);
}

void transparent(display::Screen& screen, const SpriteSheet& sheet, int frame, int x, int y) {
    screen.blitTransparent(x, y, frameAt(sheet, frame), kFrameWidth, kFrameHeight);
}

int padFrame(const Cell& cell) { return display::kFramePad + cell.painted; }

void drawCellSprites(display::Screen& screen, const SpriteSheet& sheet, const Cell& cell, int x, int y) {
    if (cell.value == 0) return;
    opaque(screen, sheet, padFrame(cell), x, y + kPadDy);
    transparent(screen, sheet, display::valueFrame(cell.value), x + kValueDx, y + kValueDy);
    if (cell.powerup != 0)
        transparent(screen, sheet, display::powerupFrame(cell.powerup), x + kCellPowerupDx, y + kCellPowerupDy);
}

// The band of a block's row, drawn before any cell: a tint behind the
// cells and a bar at the left edge. Its height is the row pitch, from
// bandTop, so the bands of a block's rows join.
void drawMarkedBand(display::Screen& screen, int bandTop, int pitch, int right) {
    screen.fillRect(0, bandTop, kBlockBarWidth, pitch, kBlockBar);
    screen.fillRect(kBlockBarWidth, bandTop, right - kBlockBarWidth, pitch, kBlockTint);
}

// What a zoomed-in row draws starts at the top of its powerup's icon.
constexpr int kZoomedInBandDy = kCursorDy + 2;
// The tint reaches past the last column by a column gap, short of the
// powerup column.
constexpr int kZoomedInBandRight = kBoardLeft + kColumns * 32;
constexpr int kZoomedOutBandRight = kBoardLeft + kColumns * 7;

void drawZoomedIn(display::Screen& screen, const Board& board, const SpriteSheet& sheet, const MarkedRows& marked) {
    if (marked.any()) {
        int y = board.scrollOffset + kZoomedInTop;
        int32_t number = marked.topNumber;
        for (const Row* r = board.topRow; r && r->next != board.bottomRow && y < display::kScreenHeight;
             r = r->prev, y += kZoomedIn.rowPitch(), --number)
            if (marked.holds(number))
                drawMarkedBand(screen, y + kZoomedInBandDy, kZoomedIn.rowPitch(), kZoomedInBandRight);
    }
    int y = board.scrollOffset + kZoomedInTop;
    // From the window's top row down to its bottom row. A row starting at the
    // screen's bottom edge or lower has nothing on screen.
    for (const Row* r = board.topRow; r && r->next != board.bottomRow && y < display::kScreenHeight;
         r = r->prev, y += kZoomedIn.rowPitch())
        drawZoomedInRow(screen, *r, sheet, y, r == board.currentRow ? board.cursorColumn : -1);
}

// The colour of a zoomed-out block, or 0 for an empty cell (no block).
uint8_t blockColor(const Cell& cell, bool isCursor) {
    if (isCursor) return kBlockCursor;
    if (cell.powerup != 0) return kBlockPowerup;
    if (cell.value != 0) return cell.painted ? kBlockPainted : kBlockPad;
    return 0;
}

void drawZoomedOut(display::Screen& screen, const Board& board, const MarkedRows& marked) {
    // As many rows as fit on the screen from the window's top row: the
    // window's capacity, so the picture and the window agree.
    int y = kZoomedOutTop;
    const ViewSettings& level = kZoomedOut;
    int32_t number = marked.topNumber;
    for (const Row* r = board.topRow; r && y < display::kScreenHeight; r = r->prev, y += level.rowPitch(), --number) {
        // The band starts in the gap above the row's blocks.
        if (marked.holds(number)) drawMarkedBand(screen, y - level.rowGap / 2, level.rowPitch(), kZoomedOutBandRight);
        for (int j = 0; j < kColumns; ++j) {
            const uint8_t color = blockColor(r->cells[j], j == board.cursorColumn && r == board.currentRow);
            if (color != 0)
                screen.fillRect(kBoardLeft + j * level.columnPitch(), y, level.cellWidth, level.cellHeight, color);
        }
    }
}

// The dragged powerup's icon is drawn where the pointer is.
bool dragIconShown(const EditingState& editing) { return editing.draggedPowerup != 0; }

}  // namespace

void drawZoomedInRow(display::Screen& screen, const Row& row, const SpriteSheet& sheet, int y, int cursorColumn) {
    for (int j = 0; j < kColumns; ++j) {
        const int x = kBoardLeft + j * kZoomedIn.columnPitch();
        drawCellSprites(screen, sheet, row.cells[j], x, y);
        if (j == cursorColumn) transparent(screen, sheet, display::kFrameCursor, x + kCursorDx, y + kCursorDy);
    }
}

void drawPowerupColumn(display::Screen& screen, const SpriteSheet& sheet) {
    for (int i = 1; i <= kPowerups; ++i)
        opaque(screen, sheet, display::powerupFrame(i), kPowerupColumnX,
               kPowerupColumnY + kPowerupColumnPitch * (i - 1));
}

void drawValueColumn(display::Screen& screen, const SpriteSheet& sheet, int8_t brushValue) {
    // Each entry shows what painting with it makes of a new cell.
    Cell cell;
    for (int k = 0; k < kValueEntries; ++k) {
        const int y = kValueColumnY + kValueColumnPitch * k;
        setCellValue(cell, static_cast<int8_t>(k));
        // The pad, drawn after it, leaves only the marker's left edge showing.
        if (brushValue == k) opaque(screen, sheet, display::kFrameCursor, kValueMarkerX, y);
        opaque(screen, sheet, padFrame(cell), kValueColumnX, y);
        if (cell.value != 0)
            transparent(screen, sheet, display::valueFrame(cell.value), kValueColumnX + kValueOnPadDx,
                        y + kValueOnPadDy);
    }
}

void drawBoardPicture(display::Screen& screen, const Board* board, const SpriteSheet& sheet, bool zoomedOut,
                      const MarkedRows& marked) {
    if (!board || !board->topRow) return;
    if (zoomedOut)
        drawZoomedOut(screen, *board, marked);
    else
        drawZoomedIn(screen, *board, sheet, marked);
}

void drawDragIcon(display::Screen& screen, const SpriteSheet& sheet, int8_t draggedPowerup, int x, int y) {
    transparent(screen, sheet, draggedPowerup, x + kDragIconDx, y + kDragIconDy);
}

void drawBoardEditorScreen(display::Screen& screen, const Board* board, const SpriteSheet& sheet,
                           const ViewSettings& view, const EditingState& editing, pc::ScreenPoint pointer,
                           const MarkedRows& marked) {
    screen.clear();
    drawPowerupColumn(screen, sheet);
    drawValueColumn(screen, sheet, editing.brushValue);
    drawBoardPicture(screen, board, sheet, view.zoomedOut != 0, marked);
    if (editing.draggedPowerup != 0) drawDragIcon(screen, sheet, editing.draggedPowerup, pointer.x, pointer.y);
}

void Quoboard::drawScreen() {
    // Only a dragged powerup's icon needs to know where the pointer is.
    const pc::ScreenPoint at = dragIconShown(runState.editing) ? display::pointerPosition() : pc::ScreenPoint{};
    MarkedRows marked;
    if (block.marked() && board && board->topRow) {
        const BlockSpan span = block.span(*board);
        marked = {block.numberOf(*board, board->topRow), span.low, span.high};
    }
    drawBoardEditorScreen(screen, board.get(), sheet, runState.view, runState.editing, at, marked);
}

bool Quoboard::pictureFollowsPointer() const { return dragIconShown(runState.editing); }

}  // namespace boardedit
