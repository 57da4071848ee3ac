// A sheet painted in the sprite editor, written back into its art source:
// afterwards the source compiles to exactly that sheet, with the smallest
// change to the text, and nothing is written when it can't be done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "content/tools/art_from_sheet.h"
#include "tests/support/case_name.h"

namespace {

namespace fs = std::filesystem;

std::string frameText(char fill) {
    std::string text;
    for (int y = 0; y < 14; ++y) text += std::string(24, fill) + "\n";
    return text;
}

// Two sprites drawn from one shared drawing in two colour sets, as the two
// players are in the shipped source.
const std::map<std::string, std::string> kSource = {
    {"colours.txt", "set grey\na grey:20\nb grey:25\nset red\na red:20\nb red:25\n"},
    {"sheet.txt", "# two sprites\n0    1  \"One\"  shared grey\n1    1  \"Two\"  shared red\n"},
    {"art/shared.txt", "# the drawing both use\n" + frameText('a')},
};

class ArtFromSheet : public testing::Test {
protected:
    fs::path dir;
    content::Sheet sheet{};  // what the source compiles to; tests paint on it

    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("quobble_art_from_sheet_" + testsupport::caseName(info->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "art");
        for (const auto& [name, text] : kSource) std::ofstream(dir / name, std::ios::binary) << text;
        content::CompileResult result = content::compileSheet(dir.string(), sheet);
        ASSERT_TRUE(result.ok) << result.error;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void paint(int frame, int x, int y, uint8_t index) { sheet[frame * 336 + y * 24 + x] = index; }

    // Writes the sheet back and checks that the source now compiles to it.
    content::ArtUpdate writeBack() {
        content::ArtUpdate update = content::writeSheetIntoArt(dir.string(), sheet);
        if (update.ok) {
            content::Sheet compiled;
            content::CompileResult result = content::compileSheet(dir.string(), compiled);
            EXPECT_TRUE(result.ok) << result.error;
            EXPECT_TRUE(compiled == sheet) << "the source does not compile to the painted sheet";
        }
        return update;
    }
};

TEST_F(ArtFromSheet, AnUnchangedSheetWritesNothing) {
    content::ArtUpdate update = writeBack();
    ASSERT_TRUE(update.ok) << update.error;
    EXPECT_TRUE(update.changedSprites.empty());
    EXPECT_TRUE(update.writtenFiles.empty());
}

TEST_F(ArtFromSheet, ASharedDrawingThatStillFitsBothIsRewrittenInPlace) {
    paint(0, 3, 2, 25);       // grey:25, character 'b' in the grey set
    paint(1, 3, 2, 96 + 25);  // red:25, character 'b' in the red set
    content::ArtUpdate update = writeBack();
    ASSERT_TRUE(update.ok) << update.error;
    EXPECT_EQ(update.changedSprites, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(update.writtenFiles, (std::vector<std::string>{"art/shared.txt"}));
    std::string expected = frameText('a');
    expected[2 * 25 + 3] = 'b';
    EXPECT_EQ(read("art/shared.txt"), "# the drawing both use\n" + expected);
    EXPECT_EQ(read("sheet.txt"), kSource.at("sheet.txt"));
}

TEST_F(ArtFromSheet, ASpriteThatNoLongerFitsTheSharedDrawingGetsItsOwn) {
    paint(1, 0, 0, 96 + 25);
    content::ArtUpdate update = writeBack();
    ASSERT_TRUE(update.ok) << update.error;
    EXPECT_EQ(update.changedSprites, (std::vector<std::string>{"Two"}));
    EXPECT_EQ(read("art/shared.txt"), kSource.at("art/shared.txt"));
    std::string expected = frameText('a');
    expected[0] = 'b';  // red:25 in the red set
    EXPECT_EQ(read("art/two.txt"), "# \"Two\", as painted in the sprite editor.\n" + expected);
    EXPECT_EQ(read("sheet.txt"), "# two sprites\n0    1  \"One\"  shared grey\n1    1  \"Two\"                          two              red\n");
}

TEST_F(ArtFromSheet, AColorNoSetHasGetsANewSet) {
    paint(0, 23, 13, 64 + 9);  // blue:9
    content::ArtUpdate update = writeBack();
    ASSERT_TRUE(update.ok) << update.error;
    EXPECT_NE(read("colours.txt").find("set one-painted\nA blue:9\n"), std::string::npos) << read("colours.txt");
    EXPECT_NE(read("sheet.txt").find("one              grey one-painted\n"), std::string::npos) << read("sheet.txt");
}

struct Refusal {
    const char* name;
    int frame, x, y;
    uint8_t index;  // painted at (x, y) of the frame, or the whole frame cleared when 0
    const char* error;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class ArtFromSheetRefuses : public ArtFromSheet, public testing::WithParamInterface<Refusal> {};

TEST_P(ArtFromSheetRefuses, AndWritesNothing) {
    const Refusal& r = GetParam();
    if (r.index == 0)
        std::fill_n(sheet.begin() + r.frame * 336, 336, uint8_t{0});
    else
        paint(r.frame, r.x, r.y, r.index);
    paint(0, 1, 1, 25);  // a change that alone would be written
    content::ArtUpdate update = writeBack();
    EXPECT_FALSE(update.ok);
    EXPECT_NE(update.error.find(r.error), std::string::npos) << update.error;
    for (const auto& [name, text] : kSource) EXPECT_EQ(read(name), text) << name;
    EXPECT_FALSE(fs::exists(dir / "art/two.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArtFromSheetRefuses,
    testing::Values(Refusal{"a frame that belongs to no sprite", 119, 5, 5, 20, "frame 119 belongs to no sprite"},
                    Refusal{"an empty frame", 1, 0, 0, 0, "frame 1 of \"Two\" is empty"}),
    testsupport::NamedCase{});

}  // namespace
