// Any bytes as a board file into "quotool board check", next to the board
// editor's own read of the same bytes. The check must accept exactly the
// files the editor reads, count the same rows, and put every error and
// warning on a line the file has, with a reason in words.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "boardedit/board_file.h"
#include "fuzz/scratch_place.h"
#include "pc/dos_file.h"
#include "quotool/board_file_check.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "board check fuzz: %s\n", why.c_str());
    std::abort();
}

const std::string& scratchFile() {
    static const fuzzsession::ScratchFile file("quobble-board-check-fuzz", "");
    return file.path();
}

void checkLine(const quotool::Finding& finding, int64_t lines, const char* what) {
    if (finding.line < 1 || finding.line > lines)
        fail(std::string(what) + " on line " + std::to_string(finding.line) + " of " + std::to_string(lines));
    if (finding.reason.empty() || finding.reason == "no fault" || finding.reason == "malformed line")
        fail(std::string(what) + " without a reason: '" + finding.reason + "'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        const pc::FileHandle file(std::fopen(scratchFile().c_str(), "wb"));
        if (!file) fail("can't write the scratch file");
        if (size > 0 && std::fwrite(data, 1, size, file.get()) != size) fail("can't write the scratch file");
    }
    const quotool::BoardFileCheck check = quotool::checkBoardFile(scratchFile());
    std::remove(scratchFile().c_str());

    std::unique_ptr<boardedit::Board> board;
    pc::TextReader in(bytes);
    const bool read = boardedit::readBoard(in, board);
    if (read == check.error.has_value()) fail(read ? "the check refuses a board the editor reads" : "the check accepts a board the editor refuses");

    // Lines as an editor shows them: the data up to a byte 0x1A.
    const std::string_view text = bytes.substr(0, bytes.find(static_cast<char>(0x1A)));
    const int64_t lines = static_cast<int64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (check.error) {
        checkLine(*check.error, lines, "an error");
        return 0;
    }
    if (check.rows != board->rowCount) fail("the check counts " + std::to_string(check.rows) + " rows, the editor " + std::to_string(board->rowCount));
    for (const quotool::Finding& warning : check.warnings) checkLine(warning, lines, "a warning");
    return 0;
}
