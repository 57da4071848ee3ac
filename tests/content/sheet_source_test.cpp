// The art compiler: what it makes of a small source, and that it refuses
// sources that would give a broken or misleading sheet, saying where.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/case_name.h"
#include "content/tools/sheet_source.h"

namespace {

namespace fs = std::filesystem;

// One frame of art as text: 14 rows of 24 characters, each ending in a newline, with the first
// filledRows rows filled and the rest '.'. Each row is 25 bytes, so substr(25) drops the first row
// and substr(0, 25) keeps only it.
std::string frameText(char fill, int filledRows = 14) {
    std::string text;
    for (int y = 0; y < 14; ++y) text += std::string(24, y < filledRows ? fill : '.') + "\n";
    return text;
}

// A source directory of its own for each test.
class SheetSource : public testing::Test {
protected:
    fs::path dir;
    // The folder is named after the current test so parameterised cases do not share one, and
    // anything left from an earlier run is removed before the art folder is made.
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("quobble_sheet_source_" + std::string(info->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "art");
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode, so the newlines written reach the compiler as they are.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
    content::CompileResult compile(content::Sheet& sheet) { return content::compileSheet(dir.string(), sheet); }
};

// colours.txt defines set base and set warm, which takes base's characters and redefines 'a'.
// sheet.txt gives each sprite's first frame, frame count, quoted name, art file and colour set, so
// the second sprite takes frames 1 and 2 from the two blank-line-separated frames in two.txt.
TEST_F(SheetSource, CompilesFramesInOrderWithTheirColorSets) {
    write("colours.txt",
          "# sets\n"
          "set base\n"
          "a grey:31\n"
          "b 33\n"
          "set warm : base\n"
          "a red:5\n");
    write("sheet.txt",
          "0 1 \"One\" one base\n"
          "1 2 \"Two Frames\" two warm\n");
    write("art/one.txt", "# a comment\n" + frameText('a', 1));
    write("art/two.txt", frameText('b', 2) + "\n" + frameText('a', 3));

    content::Sheet sheet;
    // Filling with 7 first shows the compiler writes every byte: frames no sprite draws must come
    // out 0, not 7.
    sheet.fill(7);
    content::CompileResult result = compile(sheet);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.sprites.size(), 2u);
    EXPECT_EQ(result.sprites[1].name, "Two Frames");
    EXPECT_EQ(result.sprites[1].firstFrame, 1);
    EXPECT_EQ(result.sprites[1].frameCount, 2);

    // Each frame is 24 × 14 = 336 bytes, with rows 24 bytes apart.
    auto pixel = [&](int frame, int x, int y) { return sheet[frame * 336 + y * 24 + x]; };
    EXPECT_EQ(pixel(0, 0, 0), 31);       // grey:31
    EXPECT_EQ(pixel(0, 23, 1), 0);       // '.' is transparent
    EXPECT_EQ(pixel(1, 5, 1), 33);       // inherited from base
    // red:5 in warm is expected as 101, 96 + 5, while the raw index 33 for 'b' is kept as given.
    EXPECT_EQ(pixel(2, 0, 2), 96 + 5);   // overridden by warm
    EXPECT_EQ(pixel(2, 0, 3), 0);
    EXPECT_EQ(pixel(3, 0, 0), 0);        // frames nobody draws stay empty
    EXPECT_EQ(pixel(119, 23, 13), 0);
}

struct BadSource {
    const char* name;
    std::map<std::string, std::string> files;  // over a good one-sprite source
    const char* error;                          // part of the message
};

void PrintTo(const BadSource& c, std::ostream* os) { *os << c.name; }

class SheetSourceRefuses : public SheetSource, public testing::WithParamInterface<BadSource> {};

TEST_P(SheetSourceRefuses, BrokenSource) {
    // A good source of one sprite with one full frame of 'a'. Each case only replaces or adds
    // files, so the one fault it brings is what the compiler must report.
    std::map<std::string, std::string> files = {
        {"colours.txt", "set s\na grey:20\n"},
        {"sheet.txt", "0 1 \"A\" a s\n"},
        {"art/a.txt", frameText('a')},
    };
    for (const auto& [name, text] : GetParam().files) files[name] = text;
    for (const auto& [name, text] : files) write(name, text);
    content::Sheet sheet;
    content::CompileResult result = compile(sheet);
    EXPECT_FALSE(result.ok);
    // The message must hold the expected part, such as a file name and line, not merely fail.
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

// In these cases, "0 121" needs frames 0 to 120, one past the last frame. The split frame becomes
// a one-row frame and then a 13-row one, and the error names the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetSourceRefuses,
    testing::Values(
        BadSource{"shade 0 would load as transparent", {{"colours.txt", "set s\na green:0\n"}}, "colours.txt:2:"},
        BadSource{"palette index 64 is a black", {{"colours.txt", "set s\na 64\n"}}, "colours.txt:2:"},
        BadSource{"index beyond the palette", {{"colours.txt", "set s\na 256\n"}}, "colours.txt:2:"},
        BadSource{"unknown ramp", {{"colours.txt", "set s\na orange:3\n"}}, "colours.txt:2:"},
        BadSource{"'.' is always transparent", {{"colours.txt", "set s\n. grey:3\na grey:20\n"}}, "colours.txt:2:"},
        BadSource{"unknown base set", {{"colours.txt", "set s : t\na grey:20\n"}}, "unknown base set 't'"},
        BadSource{"unknown colour set", {{"sheet.txt", "0 1 \"A\" a t\n"}}, "unknown colour set 't'"},
        BadSource{"a character without colour", {{"art/a.txt", frameText('b')}}, "a.txt:1: 'b' has no colour"},
        BadSource{"a short row", {{"art/a.txt", std::string(23, 'a') + "\n"}}, "a.txt:1: an art row has 24"},
        BadSource{"a frame of 13 rows", {{"art/a.txt", frameText('a').substr(25)}}, "the last frame has 13 rows"},
        BadSource{"frames split by a blank line",
                  {{"art/a.txt", frameText('a').substr(0, 25) + "\n" + frameText('a').substr(25)}},
                  "a frame has 14 rows, this one 1"},
        BadSource{"more frames than the sprite has",
                  {{"art/a.txt", frameText('a') + "\n" + frameText('a')}},
                  "'a' has 2 frames, the sprite 1"},
        BadSource{"an empty frame", {{"art/a.txt", frameText('.')}}, "frame is empty"},
        BadSource{"a gap before the first sprite", {{"sheet.txt", "1 1 \"A\" a s\n"}}, "in order from 0"},
        BadSource{"beyond frame 119", {{"sheet.txt", "0 121 \"A\" a s\n"}}, "within 120 frames"},
        BadSource{"a name without quotes", {{"sheet.txt", "0 1 A a s\n"}}, "sheet.txt:1:"},
        BadSource{"a missing art file", {{"sheet.txt", "0 1 \"A\" b s\n"}}, "b.txt: cannot be read"}),
    testsupport::NamedCase{});

}  // namespace
