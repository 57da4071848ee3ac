// quotool palette export through the real program: the format follows the
// file name, every entry is the window's colour of its index, in order.
#include <gtest/gtest.h>

#include <string>

#include "tests/pc_files/scratch_dir.h"
#include "tests/support/case_name.h"
#include "tests/quotool/quotool_runner.h"

namespace {

using quotooltest::runQuotool;

// One format's expectations. The output's extension picks the format, start is checked as a
// prefix, and a nonzero size is the exact file length.
struct PaletteFile {
    const char* name;
    const char* file;
    std::string start;   // the file's first bytes
    std::string entries; // entries 63 (green 62), 64 (black), 95 (blue 62), 255 (grey 62) as written
    std::size_t size;
};

// Each entry's line, by index, in the format of the file.
std::string line(const std::string& text, int index, int headerLines, const char* end) {
    // Skips headerLines + index newlines, so Gimp's entry 63 starts after 4 header lines and 63
    // earlier entries. Running out of newlines gives "".
    std::size_t at = 0;
    for (int i = 0; i < headerLines + index; ++i) {
        at = text.find('\n', at);
        if (at == std::string::npos) return "";
        ++at;
    }
    // With no end after it, the rest of the text is taken. At the very end of the file that is "",
    // which the entry 256 check relies on.
    return text.substr(at, text.find(end, at) - at);
}

// Hex writes 256 lines of six digits and a newline, hence 256 * 7 bytes. Gimp and Jasc leave size
// 0, so their length goes unchecked.
const PaletteFile kFiles[] = {
    {"Gimp", "colours.gpl", "GIMP Palette\nName: Quobble\nColumns: 32\n#\n  0   0   0\t0 grey 0\n",
     "  0 251   0\t63 green 31|  0   0   0\t64 blue 0|  0   0 251\t95 blue 31|251 251 251\t255 grey 31", 0},
    {"Jasc", "colours.pal", "JASC-PAL\r\n0100\r\n256\r\n0 0 0\r\n", "0 251 0|0 0 0|0 0 251|251 251 251", 0},
    {"Hex", "COLOURS.HEX", "000000\n080808\n", "00fb00|000000|0000fb|fbfbfb", 256 * 7},
};

void PrintTo(const PaletteFile& c, std::ostream* os) { *os << c.name; }

class PaletteExport : public testing::TestWithParam<PaletteFile> {};

TEST_P(PaletteExport, WritesAllColorsInIndexOrder) {
    const PaletteFile& c = GetParam();
    ScratchDir dir;
    const auto run = runQuotool({"palette", "export", "-o", dir.path(c.file)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string text = dir.read(c.file);
    EXPECT_EQ(text.substr(0, c.start.size()), c.start);
    const bool jasc = std::string(c.name) == "Jasc";
    // These counts match the starts above: Gimp has four lines before entry 0, Jasc three, and Hex
    // none.
    const int header = std::string(c.name) == "Gimp" ? 4 : jasc ? 3 : 0;
    const char* end = jasc ? "\r\n" : "\n";
    std::string entries;
    // Joins the four lines with "|" to match the form of the entries field.
    for (int index : {63, 64, 95, 255}) entries += (entries.empty() ? "" : "|") + line(text, index, header, end);
    EXPECT_EQ(entries, c.entries);
    if (c.size) {
        EXPECT_EQ(text.size(), c.size);
    }
    EXPECT_EQ(line(text, 256, header, end), "") << "nothing after entry 255";
}

INSTANTIATE_TEST_SUITE_P(Formats, PaletteExport, testing::ValuesIn(kFiles),
                         testsupport::NamedCase{});

TEST(PaletteExport, AnUnknownExtensionIsAUsageErrorAndWritesNothing) {
    ScratchDir dir;
    for (const char* name : {"colours.txt", "colours"}) {
        const auto run = runQuotool({"palette", "export", "-o", dir.path(name)});
        EXPECT_EQ(run.status, 2);
        // Compares only the first 70 characters on both sides, so a long scratch path is cut at
        // the same place in both.
        EXPECT_EQ(run.err.substr(0, 70),
                  ("quotool palette export: can't tell the format of '" + dir.path(name) + "'").substr(0, 70));
        EXPECT_NE(run.err.find("name it .gpl, .pal or .hex\nusage: quotool palette export -o FILE\n"), std::string::npos)
            << run.err;
    }
    // Neither refused name leaves any file in the folder.
    EXPECT_TRUE(dir.names().empty());
}

}  // namespace
