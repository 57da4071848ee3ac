// quotool sheet export and import through the real program: a sheet comes
// back byte for byte, other programs see an 8-bit palette picture with a
// transparent index 0, and pictures saved by another program (ImageMagick)
// in truecolour or RGBA are taken back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/pc_files/scratch_dir.h"
#include "tests/support/case_name.h"
#include "tests/quotool/indexed_png.h"
#include "tests/quotool/quotool_runner.h"

namespace {

using quotooltest::runQuotool;
using quotooltest::commandOutput;

const std::string kShipped = QUOBBLE_SOURCE_DIR "/content/default.pix";
constexpr int kSheetBytes = 40320;

std::string everyByteValue() {
    std::string bytes(kSheetBytes, '\0');
    for (int i = 0; i < kSheetBytes; ++i) bytes[i] = static_cast<char>(i % 256);
    return bytes;
}

// The sheet as the editors hold it: shade 0 of every ramp becomes 0.
std::string loaded(std::string bytes) {
    for (char& b : bytes)
        if ((static_cast<unsigned char>(b) & 31) == 0) b = 0;
    return bytes;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs quotool and expects it to succeed silently.
void quotool(const std::vector<std::string>& args) {
    const auto run = runQuotool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
}

struct RoundTrip {
    const char* name;
    bool everyByte;  // else the shipped sheet
    std::vector<std::string> exportArgs;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class SheetRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(SheetRoundTrip, ImportGivesBackTheSheetAsTheEditorsLoadIt) {
    ScratchDir dir;
    const std::string sheet = GetParam().everyByte ? everyByteValue() : fileBytes(kShipped);
    dir.write("in.pix", sheet);
    std::vector<std::string> args = {"sheet", "export", dir.path("in.pix"), "-o", dir.path("s.png")};
    args.insert(args.end(), GetParam().exportArgs.begin(), GetParam().exportArgs.end());
    quotool(args);
    quotool({"sheet", "import", dir.path("s.png"), "-o", dir.path("back.pix")});
    const std::string back = dir.read("back.pix");
    EXPECT_EQ(back.size(), 40320u);
    EXPECT_TRUE(back == loaded(sheet)) << "the imported sheet differs";
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetRoundTrip,
                         testing::Values(RoundTrip{"Shipped", false, {}}, RoundTrip{"EveryByteValue", true, {}},
                                         RoundTrip{"EveryByteValueScaledThreeTimes", true, {"--scale", "3"}},
                                         RoundTrip{"ShippedScaledEightTimes", false, {"--scale=8"}}),
                         testsupport::NamedCase{});

// Read as stored: frame n at column n mod 10, row n div 10, each pixel the
// sheet's byte as the editors load it, drawn scale x scale.
TEST(SheetExport, FrameNLiesAtColumnNMod10AndRowNDiv10) {
    ScratchDir dir;
    dir.write("every.pix", everyByteValue());
    quotool({"sheet", "export", dir.path("every.pix"), "-o", dir.path("s.png"), "--scale", "2"});
    const quotooltest::IndexedPng png = quotooltest::readIndexedPng(dir.path("s.png"));
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 480u);
    ASSERT_EQ(png.height, 336u);
    EXPECT_EQ(png.alpha, std::vector<png_byte>{0});
    const std::string sheet = loaded(everyByteValue());
    int wrong = 0;
    for (int n = 0; n < 120; ++n)
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 24; ++x) {
                const auto px = static_cast<uint32_t>(2 * ((n % 10) * 24 + x));
                const auto py = static_cast<uint32_t>(2 * ((n / 10) * 14 + y));
                const auto want = static_cast<uint8_t>(sheet[n * 336 + y * 24 + x]);
                for (uint32_t d = 0; d < 4; ++d) wrong += png.at(px + d % 2, py + d / 2) != want;
            }
    EXPECT_EQ(wrong, 0);
}

// identify and convert read the picture as users' programs will.
TEST(SheetExport, OtherProgramsSeeAnEightBitPalettePictureWithIndexZeroTransparent) {
    ScratchDir dir;
    dir.write("every.pix", everyByteValue());
    quotool({"sheet", "export", dir.path("every.pix"), "-o", dir.path("s.png")});
    quotool({"sheet", "export", dir.path("every.pix"), "-o", dir.path("big.png"), "--scale", "2"});
    const std::string format = "'%w %h %[png:IHDR.bit-depth-orig] %[png:IHDR.color-type-orig] %[png:tRNS]\\n'";
    EXPECT_EQ(commandOutput("identify -format " + format + " " + dir.path("s.png") + " " + dir.path("big.png")),
              "240 168 8 3 chunk was found\n480 336 8 3 chunk was found\n");
    // Pixel (0, 0) holds index 0, (1, 0) index 1, (7, 1) index 31: grey 62 of 63, widened to 251.
    EXPECT_EQ(commandOutput("convert " + dir.path("s.png") +
                    " -format '%[fx:p{0,0}.a] %[fx:p{1,0}.a] %[fx:round(255*p{7,1}.r)]' info:"),
              "0 1 251");
}

// Truecolour and RGBA pictures as ImageMagick saves them, whole and scaled;
// the RGBA one with a colour outside the palette under its transparent
// pixels, which must not matter.
TEST(SheetImport, TakesTruecolorAndRgbaPicturesOfAnotherProgram) {
    ScratchDir dir;
    quotool({"sheet", "export", kShipped, "-o", dir.path("s.png")});
    const struct {
        const char* file;
        const char* convert;
        const char* colorType;  // as the PNG header says: 2 RGB, 6 RGBA
    } kPictures[] = {
        {"rgb.png", "PNG24:", "2"},
        {"rgba.png", "-background '#123456' -alpha background PNG32:", "6"},
        {"rgb_scaled.png", "-scale 200% PNG24:", "2"},
        {"rgba_scaled.png", "-scale 300% PNG32:", "6"},
    };
    for (const auto& picture : kPictures) {
        commandOutput("convert " + dir.path("s.png") + " " + picture.convert + dir.path(picture.file));
        EXPECT_EQ(commandOutput("identify -format '%[png:IHDR.color-type-orig]' " + dir.path(picture.file)), picture.colorType)
            << picture.file;
        quotool({"sheet", "import", dir.path(picture.file), "-o", dir.path("back.pix")});
        EXPECT_TRUE(dir.read("back.pix") == fileBytes(kShipped)) << picture.file;
    }
}

// One sprite out as a strip, named in another case, and back into a copy of
// another sheet: only that sprite's frames change.
TEST(SheetSprite, StripOutAndIntoACopyOfAnotherSheet) {
    ScratchDir dir;
    dir.write("every.pix", everyByteValue());
    quotool({"sheet", "export", kShipped, "--sprite", "player 2 (DOWNN)", "-o", dir.path("strip.png"), "--data",
             dir.path("strip.json")});
    EXPECT_EQ(commandOutput("identify -format '%w %h %[type]' " + dir.path("strip.png")), "72 14 PaletteAlpha");
    EXPECT_EQ(dir.read("strip.json"),
              "{\n  \"image\": \"strip.png\",\n  \"width\": 72,\n  \"height\": 14,\n  \"scale\": 1,\n"
              "  \"sprites\": [\n    {\"name\": \"Player 2 (downn)\", \"frames\": ["
              "{\"frame\": 37, \"x\": 0, \"y\": 0, \"w\": 24, \"h\": 14}, "
              "{\"frame\": 38, \"x\": 24, \"y\": 0, \"w\": 24, \"h\": 14}, "
              "{\"frame\": 39, \"x\": 48, \"y\": 0, \"w\": 24, \"h\": 14}]}\n  ]\n}\n");

    quotool({"sheet", "import", dir.path("strip.png"), "--sprite", "Player 2 (downn)", "--into", dir.path("every.pix"),
             "-o", dir.path("out.pix")});
    std::string expected = loaded(everyByteValue());
    expected.replace(37 * 336, 3 * 336, fileBytes(kShipped).substr(37 * 336, 3 * 336));
    EXPECT_TRUE(dir.read("out.pix") == expected);
    EXPECT_TRUE(dir.read("every.pix") == everyByteValue()) << "--into is an input and stays as it was";
}

TEST(SheetExport, DataNamesEverySpriteWithItsFramesRectanglesInThePicture) {
    ScratchDir dir;
    quotool({"sheet", "export", kShipped, "-o", dir.path("s.png"), "--scale", "2", "--data", dir.path("s.json")});
    const std::string json = dir.read("s.json");
    EXPECT_EQ(json.substr(0, 77), "{\n  \"image\": \"s.png\",\n  \"width\": 480,\n  \"height\": 336,\n  \"scale\": 2,\n  \"sprit");
    size_t names = 0;
    for (size_t at = json.find("\"name\""); at != std::string::npos; at = json.find("\"name\"", at + 1)) ++names;
    EXPECT_EQ(names, 43u);
    // Frame 37 lies at column 7, row 3 of the grid.
    EXPECT_NE(json.find("{\"name\": \"Player 2 (downn)\", \"frames\": [{\"frame\": 37, \"x\": 336, \"y\": 84, \"w\": 48, "
                        "\"h\": 28}, "),
              std::string::npos)
        << json;
}

// An indexed picture may hold indices 32, 64, ... 224, which the editors
// show as transparent: they are written as 0 and counted in one warning.
TEST(SheetImport, ShadeZeroBlacksBecomeZeroWithOneWarning) {
    ScratchDir dir;
    const std::string picture = QUOBBLE_SOURCE_DIR "/tests/quotool/shade0_blacks.png";
    const auto run = runQuotool({"sheet", "import", picture, "-o", dir.path("out.pix")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "quotool: " + picture +
                           ": warning: 3 pixels of indices 32, 64, ... 224 (black, shown as transparent by the editors) "
                           "written as 0\n");
    std::string expected(kSheetBytes, '\0');
    expected[1 * 336 + 1 * 24 + 1] = 63;  // the one other pixel of the picture
    EXPECT_TRUE(dir.read("out.pix") == expected);
}

// A sheet file of another size is read the way the editors read it, and
// the user is told.
TEST(SheetExport, ASheetOfAnotherSizeIsReadAsTheEditorsReadItWithAWarning) {
    ScratchDir dir;
    const std::string tenFrames = everyByteValue().substr(0, 3360);
    dir.write("short.pix", tenFrames);
    const auto run = runQuotool({"sheet", "export", dir.path("short.pix"), "-o", dir.path("s.png")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "quotool: " + dir.path("short.pix") +
                           ": warning: 3360 bytes, not 40320; read as the editors read it (missing bytes transparent, "
                           "extra ones ignored)\n");
    quotool({"sheet", "import", dir.path("s.png"), "-o", dir.path("back.pix")});
    EXPECT_TRUE(dir.read("back.pix") == loaded(tenFrames) + std::string(kSheetBytes - 3360, '\0'));
}

// A program that re-saves the picture indexed with a palette of its own
// (ImageMagick's PNG8 sorts and trims it): the indices are kept, as for
// any indexed picture, but the user is told the colours no longer match.
TEST(SheetImport, AnIndexedPictureWithAnotherPaletteIsTakenWithAWarning) {
    ScratchDir dir;
    quotool({"sheet", "export", kShipped, "-o", dir.path("s.png")});
    commandOutput("convert " + dir.path("s.png") + " PNG8:" + dir.path("p8.png"));
    ASSERT_EQ(commandOutput("identify -format '%[png:IHDR.color-type-orig]' " + dir.path("p8.png")), "3");
    const auto run = runQuotool({"sheet", "import", dir.path("p8.png"), "-o", dir.path("out.pix")});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("quotool: " + dir.path("p8.png") + ": warning: its palette differs from the editors' (first at index "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(dir.read("out.pix").size(), 40320u);
}

}  // namespace
