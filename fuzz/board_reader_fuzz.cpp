// Any bytes into the board reader. After a successful read the board keeps
// its invariants, and writing it and reading that back gives the same board
// (as far as the format can say it: a board the reader accepts but whose
// numbers it writes in more than one digit does not read again, which is
// the format's own rule).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "boardedit/board_file.h"
#include "boardedit/view_state.h"
#include "tests/support/board_invariants.h"

using namespace boardedit;

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "board reader fuzz: %s\n", why.c_str());
    std::abort();
}

std::string written(const Board& board) {
    pc::StringSink sink;
    pc::TextWriter out(sink);
    if (!writeBoard(&board, out)) fail("writing to memory failed");
    return sink.bytes();
}

bool singleDigitFields(const Board& board) {
    for (const Row* r = board.firstRow; r; r = r->next)
        for (const Cell& c : r->cells)
            if (c.value < 0 || c.value > 9 || c.powerup < 0 || c.powerup > 9) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Read with either window capacity.
    const int capacity = size > 0 && (data[0] & 1) ? kZoomedOut.visibleRows : kZoomedIn.visibleRows;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::unique_ptr<Board> board;
    pc::TextReader in(bytes);
    if (!readBoard(in, board, capacity)) {
        if (board) fail("a failed read handed out a board");
        return 0;
    }
    if (!board) fail("a successful read gave no board");
    if (std::string why = boardInvariantViolation(*board, capacity); !why.empty()) fail(why);

    const std::string first = written(*board);
    if (!singleDigitFields(*board)) return 0;
    std::unique_ptr<Board> again;
    pc::TextReader in2(first);
    if (!readBoard(in2, again)) fail("a written board does not read back");
    if (written(*again) != first) fail("a board written, read and written again changed");
    if (again->rowCount != board->rowCount) fail("row count changed on the round trip");
    return 0;
}
