// Board files for the benchmarks: boards of any length with every kind of
// cell the editor makes, as text and as files in a scratch folder that goes
// away at the end of the run.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "boardedit/board_file.h"
#include "boardedit/board_model.h"
#include "pc/dos_file.h"

namespace benchboards {

using boardedit::Board;

// A board of n rows with every kind of cell the editor makes.
inline std::unique_ptr<Board> makeBoard(int rows) {
    auto board = std::make_unique<Board>();
    for (int i = 0; i < rows; ++i) {
        boardedit::Row* row = board->appendRow();
        for (int k = 0; k < boardedit::kColumns; ++k) {
            const int n = i * 7 + k;
            boardedit::applyBrush(row->cells[k], static_cast<int8_t>(n % 11), n % 11 == 10 ? 1 : 0);
            if (row->cells[k].value != 0) row->cells[k].powerup = static_cast<int8_t>(n % 6);
        }
    }
    return board;
}

inline std::string fileText(int rows) {
    static std::map<int, std::string> cache;
    auto& text = cache[rows];
    if (text.empty()) {
        pc::StringSink sink;
        pc::TextWriter out(sink);
        if (!boardedit::writeBoard(makeBoard(rows).get(), out)) std::abort();  // memory does not fill up
        text = sink.bytes();
    }
    return text;
}

class ScratchFiles {
public:
    ScratchFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quobble-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~ScratchFiles() { std::filesystem::remove_all(dir_); }
    std::string path(int rows) const { return dir_ + "/board" + std::to_string(rows); }

private:
    std::string dir_;
};

inline ScratchFiles& scratch() {
    static ScratchFiles files;
    return files;
}

// The board file of n rows on disk.
inline std::string boardFile(int rows) {
    const std::string path = scratch().path(rows);
    if (!std::filesystem::exists(path)) {
        pc::SafeReplace file;
        const std::string text = fileText(rows);
        if (!file.open(path) || !file.write(text.data(), text.size()) || !file.commit()) std::abort();
    }
    return path;
}

}  // namespace benchboards
