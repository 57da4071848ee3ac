#include "boardedit/board_mouse.h"

#include "boardedit/board_render.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/input.h"
#include "display/line_path.h"
#include "display/screen.h"
#include "pc/pc.h"

namespace boardedit {

namespace {

// Hit areas of the two columns, inclusive. The powerup column answers only
// over the left 9 pixel columns of its icons.
constexpr int kPowerupHitRight = kPowerupColumnX + 8;
constexpr int kPowerupHitBottom = kPowerupColumnY + kPowerups * kPowerupColumnPitch - 1;  // 69
constexpr int kValueHitRight = kValueColumnX + 24;
constexpr int kValueHitBottom = 156;

// Zoomed in, a row's band starts 4 pixels below where the row is drawn, so
// that its pad (24 below the row's top) lies at rowGap within the band.
constexpr int kZoomedInBandDy = kPadDy - kZoomedIn.rowGap;
// Zoomed out, the band starts rowGap above the row's blocks.
constexpr int kZoomedOutBandTop = kZoomedOutTop - kZoomedOut.rowGap;

using DriverQuery = uint16_t (*)(int16_t button, int16_t& count, int16_t& x, int16_t& y);

// An event is new when the driver counted one since the last look, or
// reports it at another position than the one remembered for its kind: a
// second click on the very same pixel is a click. buttons gets the button
// bits the driver answered with.
bool newEvent(DriverQuery query, int16_t button, pc::ScreenPoint& remembered, pc::ScreenPoint& at,
              uint16_t& buttons) {
    int16_t count = 0, x = 0, y = 0;
    buttons = query(button, count, x, y);
    at = pc::fromDriverUnits(x, y);
    const bool fresh = count > 0 || !(at == remembered);
    remembered = at;
    return fresh;
}

// What lies under a screen position on the board.
struct BoardHit {
    bool inArea = false;
    uint8_t part = 0;
    Row* row = nullptr;
    int column = kNoColumn;

    Cell* cell() const { return row && column < kColumns ? &row->cells[column] : nullptr; }
};

BoardHit hitBoard(const Board* board, pc::ScreenPoint p, const ViewSettings& view) {
    BoardHit hit;
    if (!boardArea(p, board ? board->scrollOffset : 0, view)) return hit;
    hit.inArea = true;
    hit.part = cellPart(p.x, p.y, view);
    hit.row = rowAt(board, p.y, view);
    hit.column = columnAt(p.x, view);
    return hit;
}

void putCursorOn(Board& board, const BoardHit& hit) {
    board.currentRow = hit.row;
    board.cursorColumn = static_cast<uint16_t>(hit.column);
}

// Writes the brush into the cell hit, moving the cursor there when asked.
// False when no cell was hit.
bool paintCell(Quoboard& q, const BoardHit& hit, bool moveCursor) {
    Cell* cell = hit.cell();
    if (!cell) return false;
    if (moveCursor) putCursorOn(*q.board, hit);
    const Cell before = *cell;
    applyBrush(*cell, q.runState.editing.brushValue, q.runState.editing.brushPainted);
    q.history.cellChanged(hit.row, hit.column, before);
    q.redraw = 1;
    q.modified = 1;
    return true;
}

// Paints every pad the pointer crossed on its way from `from` to `to`, as
// seen pixel by pixel, moving the cursor along; each cell once.
void paintStroke(Quoboard& q, pc::ScreenPoint from, pc::ScreenPoint to) {
    const Row* lastRow = nullptr;
    int lastColumn = kNoColumn;
    display::forEachLinePoint(from.x, from.y, to.x, to.y, [&](int x, int y) {
        const BoardHit hit = hitBoard(q.board.get(), {static_cast<int16_t>(x), static_cast<int16_t>(y)}, q.runState.view);
        if (!hit.inArea || !(hit.part & kPartPad) || !hit.cell()) return;
        if (hit.row == lastRow && hit.column == lastColumn) return;
        lastRow = hit.row;
        lastColumn = hit.column;
        paintCell(q, hit, true);
    });
}

void movementStep(Quoboard& q) {
    int16_t x = 0, y = 0;
    const uint16_t buttons = display::readMouse(x, y);
    const pc::ScreenPoint at = pc::fromDriverUnits(x, y);
    const bool leftHeld = (buttons & display::kMouseLeft) != 0;
    if (!leftHeld) q.pointer.stroking = false;
    if (at == q.pointer.moved) return;
    q.pointer.moved = at;
    if (!leftHeld) return;
    const pc::ScreenPoint from = q.pointer.stroking ? q.pointer.strokeFrom : at;
    q.pointer.strokeFrom = at;
    q.pointer.stroking = true;
    if (q.runState.editing.draggedPowerup != 0) {
        q.redraw = 1;  // the icon follows the pointer
        return;
    }
    if (q.runState.editing.drawMode) paintStroke(q, from, at);
}

void leftPressStep(Quoboard& q) {
    pc::ScreenPoint at;
    uint16_t buttons = 0;
    if (!newEvent(display::readMousePress, display::kMouseButtonLeft, q.pointer.leftPress, at, buttons)) return;
    q.pointer.strokeFrom = at;
    q.pointer.stroking = true;

    pc::ScreenPoint column = at;
    if (powerupColumnArea(column)) {
        q.runState.editing.draggedPowerup = static_cast<int8_t>(display::powerupFrame(powerupAtColumnY(column.y)));
        q.redraw = 1;
        return;
    }
    const BoardHit hit = hitBoard(q.board.get(), at, q.runState.view);
    if (hit.inArea && pc::mousePressShifted(display::kMouseButtonLeft)) {
        // Shift + click moves the block's moving end, the cursor row, there:
        // nothing is painted, and draw mode stays as it was.
        if (hit.row) {
            if (!q.block.marked()) q.block.mark(*q.board);
            q.board->currentRow = hit.row;
            q.redraw = 1;
        }
        return;
    }
    if (hit.inArea) {
        if (hit.part & kPartPad) {
            paintCell(q, hit, true);
            q.runState.editing.drawMode = 1;
        } else if (hit.part & kPartPowerup) {
            Cell* cell = hit.cell();
            if (!cell) return;
            if (cell->powerup != 0) {
                q.runState.editing.draggedPowerup = static_cast<int8_t>(display::powerupFrame(cell->powerup));
                const Cell before = *cell;
                cell->powerup = 0;
                q.history.cellChanged(hit.row, hit.column, before);
                q.modified = 1;
            } else {
                putCursorOn(*q.board, hit);
            }
            q.redraw = 1;
        } else {
            q.runState.editing.drawMode = 1;  // between cells
        }
        return;
    }
    column = at;
    if (valueColumnArea(column)) {
        q.runState.editing.brushValue = entryAtColumnY(column.y);
        q.runState.editing.brushPainted = static_cast<uint8_t>(q.runState.editing.brushValue / 10);
        q.redraw = 1;
    }
}

void rightPressStep(Quoboard& q) {
    pc::ScreenPoint at;
    uint16_t buttons = 0;
    if (!newEvent(display::readMousePress, display::kMouseButtonRight, q.pointer.rightPress, at, buttons)) return;
    const BoardHit hit = hitBoard(q.board.get(), at, q.runState.view);
    if (hit.inArea && (hit.part & kPartPad) && hit.cell()) {
        q.runState.editing.drawMode = 1;
        paintCell(q, hit, false);
    }
}

// The button bits the driver answers with.
uint16_t leftReleaseStep(Quoboard& q) {
    pc::ScreenPoint at;
    uint16_t buttons = 0;
    if (!newEvent(display::readMouseRelease, display::kMouseButtonLeft, q.pointer.leftRelease, at, buttons))
        return buttons;
    q.runState.editing.drawMode = 0;
    const BoardHit hit = hitBoard(q.board.get(), at, q.runState.view);
    if (!hit.inArea) {
        q.runState.editing.draggedPowerup = 0;  // dropped nowhere: lost
        q.redraw = 1;
        return buttons;
    }
    if (q.runState.editing.draggedPowerup == 0) return buttons;
    // The whole grid square counts, gaps included; only a pad takes it.
    Cell* cell = hit.cell();
    if (cell && cell->value != 0) {
        const Cell before = *cell;
        cell->powerup = static_cast<int8_t>(q.runState.editing.draggedPowerup - display::kPowerupFrameBase);
        q.history.cellChanged(hit.row, hit.column, before);
    }
    q.runState.editing.draggedPowerup = 0;
    q.redraw = 1;
    q.modified = 1;
    return buttons;
}

void rightReleaseStep(Quoboard& q) {
    pc::ScreenPoint at;
    uint16_t buttons = 0;
    newEvent(display::readMouseRelease, display::kMouseButtonRight, q.pointer.rightRelease, at, buttons);
}

}  // namespace

bool powerupColumnArea(pc::ScreenPoint& p) {
    if (p.x < kPowerupColumnX || p.x > kPowerupHitRight || p.y < kPowerupColumnY || p.y > kPowerupHitBottom)
        return false;
    p.x = static_cast<int16_t>(p.x - kPowerupColumnX);
    p.y = static_cast<int16_t>(p.y - kPowerupColumnY);
    return true;
}

bool valueColumnArea(pc::ScreenPoint& p) {
    if (p.x < kValueColumnX || p.x > kValueHitRight || p.y < kValueColumnY || p.y > kValueHitBottom) return false;
    p.x = static_cast<int16_t>(p.x - kValueColumnX);
    p.y = static_cast<int16_t>(p.y - kValueColumnY);
    return true;
}

bool boardArea(pc::ScreenPoint& p, int8_t scrollOffset, const ViewSettings& view) {
    const int right = kBoardLeft + kColumns * view.cellWidth + (kColumns - 1) * view.columnGap;
    // Zoomed out the rows are drawn without the offset, so they are hit
    // without it too.
    const int top = view.zoomedOut ? kZoomedOutBandTop : kZoomedInTop + scrollOffset;
    const int bandTop = view.zoomedOut ? top : top + kZoomedInBandDy;
    if (p.x < kBoardLeft || p.x > right || p.y < top) return false;
    p.x = static_cast<int16_t>(p.x - kBoardLeft);
    p.y = static_cast<int16_t>(p.y - bandTop);
    return true;
}

Row* rowAt(const Board* board, int y, const ViewSettings& view) {
    if (!board) return nullptr;
    const int k = y / view.rowPitch();
    Row* r = board->topRow;
    // Only the window's rows are on screen; a band below its bottom row
    // hits nothing.
    for (int i = 0; i < k && r; ++i) r = r == board->bottomRow ? nullptr : r->prev;
    return r;
}

int columnAt(int x, const ViewSettings& view) {
    const int j = x / view.columnPitch();
    return j > kNoColumn ? kNoColumn : j;
}

uint8_t cellPart(int x, int y, const ViewSettings& view) {
    const int rx = x % view.columnPitch();
    const int ry = y % view.rowPitch();
    uint8_t part = 0;
    if (rx >= 8 && rx <= 16 && ry >= 16 && ry <= 26) part |= kPartPowerup;
    if (rx >= 0 && rx <= view.cellWidth && ry >= view.rowGap && ry <= view.rowGap + view.cellHeight) part |= kPartPad;
    return part;
}

int8_t powerupAtColumnY(int y) { return static_cast<int8_t>(y / kPowerupColumnPitch + 1); }

int8_t entryAtColumnY(int y) { return static_cast<int8_t>(y / kValueColumnPitch); }

Command edgeScrollCommand(const pc::ScreenPoint& moved) {
    if (moved.y == 0) return Command::ScrollUp;
    if (moved.y == display::kScreenHeight - 1) return Command::ScrollDown;
    return Command::None;
}

Command Quoboard::handleMouse() {
    movementStep(*this);
    leftPressStep(*this);
    rightPressStep(*this);
    const uint16_t buttons = leftReleaseStep(*this);
    rightReleaseStep(*this);
    // A stroke, or a powerup's way from press to drop, is one step of the
    // history: it ends once no button is held and nothing is dragged.
    const bool held = (buttons & (display::kMouseLeft | display::kMouseRight)) != 0;
    history.setGestureActive(held || runState.editing.draggedPowerup != 0);
    return edgeScrollCommand(pointer.moved);
}

}  // namespace boardedit
