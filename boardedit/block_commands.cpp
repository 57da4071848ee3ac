// The commands on blocks of rows: mark, copy, cut, paste and mirror, the
// jumps and the go-to prompt, and the second help box that lists them.
// The rows travel through the host's clipboard as a board file's lines.
#include <algorithm>
#include <array>
#include <charconv>
#include <new>
#include <string>

#include "boardedit/board_file.h"
#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "display/font.h"
#include "display/palette.h"
#include "display/screen.h"
#include "pc/dos_file.h"
#include "pc/pc.h"

namespace boardedit {

namespace {

constexpr std::string_view kNoBoardRows = "Clipboard holds no board rows";

// The second help box, where the first one stands, wide enough for its
// lines.
constexpr int kKeysX = 10, kKeysY = 30, kKeysWidth = 34 * display::kCharWidth, kKeysLineHeight = 10;
constexpr std::array<std::string_view, 8> kKeysLines = {
    "B   -Mark Block    |C - Copy Rows ",
    "X   -Cut Rows      |V - Paste Rows",
    "M   -Mirror Rows   |G - Go to Row ",
    "^PgUp-Top Row      |^PgDn-Bottom  ",
    "^Z  -Undo          |^Y - Redo     ",
    "Wheel-Scroll       |              ",
    "",
    "",
};
// The last two lines tell where the cursor is and the block.
constexpr int kWhereLine = static_cast<int>(kKeysLines.size()) - 2;

// Digits typed into the go-to prompt, as a row number; a number too long
// for the board is past its end.
int32_t rowNumberTyped(const std::string& digits) {
    int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc::result_out_of_range) return INT32_MAX;
    return end == digits.data() ? 0 : number;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Placement Quoboard::placement() const {
    const Board* b = board.get();
    return {b ? b->currentRow : nullptr, b ? b->cursorColumn : uint16_t{0}, block.anchor(), block.anchorNumber()};
}

std::optional<BlockSpan> Quoboard::selectedRows() {
    Board* b = board.get();
    if (!b || !b->currentRow) return std::nullopt;
    if (block.marked()) return block.span(*b);
    // The cursor row alone; its number is not needed.
    return BlockSpan{b->currentRow, b->currentRow, 0, 0};
}

void Quoboard::blockCommand(Command command) {
    Board* b = board.get();
    switch (command) {
    case Command::MarkBlock:
        if (block.marked())
            block.unmark();
        else if (b)
            block.mark(*b);
        if (b && b->currentRow) redraw = 1;
        break;
    case Command::CopyRows:
        if (const auto rows = selectedRows()) copyRows(*rows);
        break;
    case Command::CutRows:
        if (const auto rows = selectedRows()) cutRows(*rows);
        break;
    case Command::PasteRows:
        pasteRows();
        break;
    case Command::MirrorRows:
        if (const auto rows = selectedRows()) mirrorRows(*rows);
        break;
    case Command::GoToRow:
        goToRow();
        break;
    case Command::TopRow:
    case Command::BottomRow:
        if (!b || !b->currentRow) break;
        if (command == Command::TopRow) {
            b->currentRow = b->lastRow;
            anchorTop(*b, b->lastRow);
            block.noteNumber(b->lastRow, b->rowCount);
        } else {
            b->currentRow = b->firstRow;
            anchorBottom(*b, b->firstRow);
            block.noteNumber(b->firstRow, 1);
        }
        b->scrollOffset = 0;
        redraw = 1;
        break;
    case Command::Keys:
        showKeys();
        break;
    default:
        break;
    }
}

bool Quoboard::copyRows(const BlockSpan& rows) {
    // Without memory for the text, the clipboard keeps what it held.
    try {
        pc::StringSink sink;
        pc::TextWriter out(sink);
        if (!writeRows(rows.top, rows.rows(), out)) return false;
        pc::setClipboardText(sink.bytes());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void Quoboard::cutRows(const BlockSpan& rows) {
    Board& b = *board;
    history.endStep();
    try {
        history.reserve(static_cast<size_t>(rows.rows()));
    } catch (const std::bad_alloc&) {
        return;  // nothing cut, as an insert that finds no memory makes nothing
    }
    // Rows that did not reach the clipboard stay where they are.
    if (!copyRows(rows)) return;
    const Placement before = placement();
    Row* const below = rows.bottom->prev;
    Row* const above = rows.top->next;
    for (Row* row = rows.bottom; row != above;) {
        Row* const up = row->next;  // an unlinked row keeps its links
        b.unlinkRow(row);
        history.rowDeleted(row, b.cursorColumn);
        row = up;
    }
    showCursorAt(b, below ? below : above, false);
    b.scrollOffset = 0;
    block.unmark();
    history.place(before, placement());
    history.endStep();
    modified = 1;
    redraw = 1;
}

void Quoboard::pasteRows() {
    Board* b = board.get();
    if (!b) return;
    // Every row is read, and made, before the board is touched: a paste
    // that finds no memory leaves the board as it was.
    std::string text;
    try {
        text = pc::clipboardText();
    } catch (const std::bad_alloc&) {
        return;
    }
    std::unique_ptr<Board> rows(new (std::nothrow) Board(b->windowCapacity()));
    if (!rows) return;
    pc::TextReader in(text);
    const RowsRead read = readRows(in, *rows);
    if (read == RowsRead::kNotABoard) {
        messageBox(kNoBoardRows);
        redraw = 1;
        return;
    }
    if (read == RowsRead::kNoMemory) return;
    history.endStep();
    try {
        history.reserve(static_cast<size_t>(rows->rowCount));
    } catch (const std::bad_alloc&) {
        return;
    }
    const Placement before = placement();
    // Top row first, each below the one before, as I puts new rows.
    Row* row = rows->lastRow;
    rows->firstRow = rows->lastRow = rows->currentRow = rows->topRow = rows->bottomRow = nullptr;
    rows->rowCount = 0;
    while (row) {
        Row* const down = row->prev;
        row->prev = row->next = nullptr;
        b->insertDetachedRow(row);
        history.rowInserted(row, b->cursorColumn);
        row = down;
    }
    block.unmark();
    history.place(before, placement());
    history.endStep();
    modified = 1;
    redraw = 1;
}

void Quoboard::mirrorRows(const BlockSpan& rows) {
    history.endStep();
    try {
        history.reserve(static_cast<size_t>(rows.rows()));
    } catch (const std::bad_alloc&) {
        return;
    }
    for (Row* row = rows.bottom;; row = row->next) {
        mirrorCells(*row);
        history.rowMirrored(row, board->cursorColumn);
        if (row == rows.top) break;
    }
    const Placement here = placement();
    history.place(here, here);
    history.endStep();
    modified = 1;
    redraw = 1;
}

void Quoboard::goToRow() {
    std::string digits;
    // At most ten digits: more than any board holds rows.
    const bool entered = promptLine("Go to Row: ", digits, 10, isDigit);
    redraw = 1;
    Board* b = board.get();
    if (!entered || !b || !b->currentRow) return;
    const int32_t number = std::min(rowNumberTyped(digits), b->rowCount);
    if (number < 1) return;
    Row* row = rowNumbered(*b, number);
    b->currentRow = row;
    fillWindowAroundCursor(*b);
    b->scrollOffset = 0;
    block.noteNumber(row, number);
}

void Quoboard::showKeys() {
    screen.fillRect(kKeysX, kKeysY, kKeysWidth, static_cast<int>(kKeysLines.size()) * kKeysLineHeight + 2,
                    display::kBlack);
    int y = kKeysY;
    for (std::string_view line : kKeysLines) {
        display::drawString(screen, kKeysX, y, line, display::kBoxText);
        y += kKeysLineHeight;
    }
    // Where the cursor is, and the block.
    const Board* b = board.get();
    std::string where = "Row 0 of 0";
    std::string marked = "No block marked";
    if (b && b->currentRow) {
        const int32_t row = block.marked() ? block.numberOf(*b, b->currentRow) : rowNumberOf(*b, b->currentRow);
        where = "Row " + std::to_string(row) + " of " + std::to_string(b->rowCount);
        if (block.marked()) {
            const BlockSpan span = block.span(*board);
            marked = "Block: rows " + std::to_string(span.low) + " to " + std::to_string(span.high);
        }
    }
    display::drawString(screen, kKeysX, kKeysY + kWhereLine * kKeysLineHeight, where, display::kBoxText);
    display::drawString(screen, kKeysX, kKeysY + (kWhereLine + 1) * kKeysLineHeight, marked, display::kBoxText);
    if (display::mousePresent) display::hideMouse();
    screen.present();
    if (display::mousePresent) display::showMouse();
}

}  // namespace boardedit
