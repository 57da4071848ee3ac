#include "quotool/board_file_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/dos_file.h"
#include "quotool/input_file.h"

namespace quotool {

namespace {

using boardedit::LineFault;
using boardedit::LineReport;

constexpr int kLineFeed = '\n';
constexpr int kCarriageReturn = pc::TextReader::kCarriageReturn;
constexpr int kEndOfText = pc::TextReader::kEndOfText;

// A byte as a user can read it in a message.
std::string shown(int byte) {
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + static_cast<char>(byte) + "'";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%02X", byte & 0xFF);
    return hex;
}

std::string cellName(int column) { return "cell " + std::to_string(column + 1); }

// What the editor accepts but does not write, each kind reported once, at the
// first line it is seen, with how many more lines have it. The kinds before
// kBareLineFeed are about the bytes of cells.
enum Oddity {
    kValueAboveNine,
    kIgnoredPowerup,
    kForeignPowerup,
    kLineEndPowerup,
    kCutShort,
    kBareLineFeed,
    kStrayReturn,
    kEndOfTextByte,
    kOddityCount
};

class Oddities {
public:
    void note(Oddity kind, int64_t line, const std::string& reason) {
        Seen& seen = seen_[kind];
        if (seen.lines++ == 0) {
            seen.line = line;
            seen.reason = reason;
        }
    }
    // Only the first line of each kind needs its text made.
    bool seen(Oddity kind) const { return seen_[kind].lines > 0; }

    std::vector<Finding> findings() const {
        std::vector<Finding> list;
        for (int kind = 0; kind < kOddityCount; ++kind) {
            const Seen& seen = seen_[kind];
            if (seen.lines == 0) continue;
            std::string reason = seen.reason;
            if (seen.lines > 1)
                reason += " (and on " + std::to_string(seen.lines - 1) + (seen.lines == 2 ? " more line)" : " more lines)");
            list.push_back({seen.line, reason, kind < kBareLineFeed});
        }
        std::stable_sort(list.begin(), list.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
        return list;
    }

private:
    struct Seen {
        int64_t lines = 0;
        int64_t line = 0;
        std::string reason;
    };
    std::array<Seen, kOddityCount> seen_{};
};

int firstBit(uint8_t bits) { return std::countr_zero(static_cast<unsigned>(bits)); }

// What an accepted row holds that the editor would not have written.
void noteRow(const boardedit::Row& row, const LineReport& report, int64_t line, Oddities& odd) {
    if (report.valueAboveNine)
        odd.note(kValueAboveNine, line,
                 "value byte above '9' in " + cellName(firstBit(report.valueAboveNine)) + " reads as value 1");
    if (report.ignoredPowerup)
        odd.note(kIgnoredPowerup, line,
                 "powerup byte of the empty " + cellName(firstBit(report.ignoredPowerup)) + " is ignored");
    if (report.lineEndPowerup)
        odd.note(kLineEndPowerup, line,
                 "line end taken as the powerup of " + cellName(firstBit(report.lineEndPowerup)) +
                     ", so the row goes on on the next line");
    if (report.cutShort) odd.note(kCutShort, line, "the last cell's powerup digit is missing");
    for (int k = 0; k < boardedit::kColumns; ++k) {
        const boardedit::Cell& cell = row.cells[k];
        if (cell.value != 0 && (cell.powerup < 0 || cell.powerup > 5)) {
            odd.note(kForeignPowerup, line,
                     "powerup " + std::to_string(cell.powerup) + " in " + cellName(k) +
                         " is not one of the editor's five");
            break;
        }
    }
}

// Line ends and the end-of-text byte, which the text stream hides from the
// reader: the editor writes CR LF between lines and no byte 0x1A. Scanned
// with memchr, a line end at a time, as it runs over the whole file.
class RawBytes {
public:
    explicit RawBytes(Oddities& odd) : odd_(odd) {}

    // The next piece of the file; false once the byte 0x1A ends the data.
    bool take(const char* bytes, std::size_t count, int64_t fileSize) {
        const char* end = bytes + count;
        const char* stop = static_cast<const char*>(std::memchr(bytes, kEndOfText, count));
        if (stop) end = stop;
        for (const char* p = bytes; p < end;) {
            const char* lineFeed = static_cast<const char*>(std::memchr(p, kLineFeed, end - p));
            const char* to = lineFeed ? lineFeed : end;
            strayReturns(p, to);
            if (!lineFeed) break;
            pendingReturn_ = false;  // a CR right before a line end belongs there
            const int before = lineFeed > bytes ? static_cast<unsigned char>(lineFeed[-1]) : previous_;
            if (before != kCarriageReturn) odd_.note(kBareLineFeed, line_, "line end without CR (the editor writes CR LF)");
            ++line_;
            p = lineFeed + 1;
        }
        offset_ += end - bytes;
        if (end > bytes) previous_ = static_cast<unsigned char>(end[-1]);
        if (!stop) return true;
        if (pendingReturn_) odd_.note(kStrayReturn, line_, "CR byte inside a line is ignored");
        pendingReturn_ = false;
        const int64_t after = fileSize - offset_ - 1;
        odd_.note(kEndOfTextByte, line_,
                  after > 0 ? "byte 0x1A (Ctrl-Z) ends the board; the " + std::to_string(after) + " bytes after it are ignored"
                            : std::string("byte 0x1A (Ctrl-Z) at the end (the editor writes none)"));
        return false;
    }
    // At the end of the file.
    void finish() {
        if (pendingReturn_) odd_.note(kStrayReturn, line_, "CR byte inside a line is ignored");
    }

private:
    // CRs in [from, to), a stretch that holds no line end: only a CR right
    // before the line end (at to) belongs there.
    void strayReturns(const char* from, const char* to) {
        if (pendingReturn_ && from < to) odd_.note(kStrayReturn, line_, "CR byte inside a line is ignored");
        pendingReturn_ = false;
        for (const char* p = from; p < to;) {
            const char* cr = static_cast<const char*>(std::memchr(p, kCarriageReturn, to - p));
            if (!cr) break;
            if (cr + 1 < to)
                odd_.note(kStrayReturn, line_, "CR byte inside a line is ignored");
            else
                pendingReturn_ = true;  // the next byte decides
            p = cr + 1;
        }
    }

    Oddities& odd_;
    int64_t line_ = 1;
    int64_t offset_ = 0;
    int previous_ = -1;
    bool pendingReturn_ = false;
};

// Done when every byte was read; else why the open or the read failed.
pc::FileOutcome noteRawBytes(const std::string& path, Oddities& odd) {
    pc::BinaryReader file;
    if (pc::FileOutcome opened = file.open(path); !opened) return opened;
    const auto size = static_cast<int64_t>(file.size());
    static char buffer[256 * 1024];
    RawBytes raw(odd);
    bool going = true;
    for (std::size_t count; going && (count = file.read(buffer, sizeof buffer)) > 0;)
        going = raw.take(buffer, count, size);
    if (file.failed()) return *file.error();
    if (going) raw.finish();
    return {};
}

}  // namespace

std::string faultReason(const LineReport& report) {
    const std::string where = " (" + cellName(report.column) + ")";
    const bool lineEnd = report.byte == kLineFeed;
    switch (report.fault) {
        case LineFault::kNone:
            return "no fault";
        case LineFault::kNoLine:
            return "line end after the last line (the editor writes none)";
        case LineFault::kEndOfInput:
            return "line too short: the file ends in the middle of it";
        case LineFault::kValue:
            if (lineEnd) return report.column == 0 ? "empty line" : "line too short";
            return "value byte " + shown(report.byte) + " is not a pad value" + where;
        case LineFault::kSeparator:
            if (lineEnd) return "line too short";
            return (report.byte == '\t' ? std::string("a tab") : shown(report.byte)) + " where a space belongs" + where;
        case LineFault::kPainted:
            if (lineEnd) return "line too short";
            return "painted byte " + shown(report.byte) + " is neither '0' nor '8'" + where;
        case LineFault::kPowerup:
            return "powerup byte " + shown(report.byte) + " is no powerup the sprite sheet can draw" + where;
        case LineFault::kLineEnd:
            if (report.byte == ' ') return "line too long: more than seven cells";
            return shown(report.byte) + " after the seventh cell, where the line should end";
    }
    return "malformed line";
}

BoardFileCheck checkBoardFile(const std::string& path, const std::function<void(const boardedit::Row&)>& eachRow) {
    BoardFileCheck result;
    pc::TextReader in;
    if (const pc::FileOutcome opened = in.open(path); !opened) {
        result.error = Finding{0, unreadable(opened.error())};
        return result;
    }
    boardedit::BoardLineReader lines(in);
    boardedit::Row row;
    LineReport report;
    Oddities odd;
    int64_t line = 1;  // where the next row starts
    int64_t rows = 0;
    while (lines.more()) {
        const bool read = lines.next(row, &report);
        // A line end read as a powerup byte moves the row on to the next line.
        const int64_t spanned = std::popcount(static_cast<unsigned>(report.lineEndPowerup));
        // A read the host failed ends the input early: that is the fault,
        // not the line it cut short.
        if (!read && lines.failed()) break;
        if (!read) {
            // The bad byte's line: lines that line ends read as powerups
            // moved the row on count too.
            const unsigned upToCell = report.lineEndPowerup & ((2u << report.column) - 1u);
            int64_t at = line + std::popcount(upToCell);
            std::string reason = faultReason(report);
            if (report.fault == LineFault::kNoLine) {
                if (rows == 0) reason = "the file is empty";
                at = rows == 0 ? 1 : line - 1;
            } else if ((report.lineEndPowerup >> report.column) & 1u) {
                // The line ended early and the reader went on into the next.
                reason = "line too short";
                --at;
            }
            result.error = Finding{at, reason};
            return result;
        }
        noteRow(row, report, line, odd);
        if (eachRow) eachRow(row);
        line += 1 + spanned;
        ++rows;
    }
    if (lines.failed()) {
        result.error = Finding{0, unreadable(*in.error())};
        return result;
    }
    if (const pc::FileOutcome read = noteRawBytes(pc::hostPath(path), odd); !read) {
        result.error = Finding{0, unreadable(read.error())};
        return result;
    }
    result.warnings = odd.findings();
    result.rows = rows;
    return result;
}

std::string findingLine(const std::string& path, const Finding& finding, bool warning) {
    std::string text = path;
    if (finding.line > 0) text += ":" + std::to_string(finding.line);
    text += warning ? ": warning: " : ": ";
    return text + finding.reason;
}

}  // namespace quotool
