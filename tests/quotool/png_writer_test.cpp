// The indexed PNG writer: what libpng and ImageMagick read back from its
// pictures, and what is left on disk when writing fails.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/palette.h"
#include "quotool/png_writer.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/quotool/indexed_png.h"
#include "tests/support/file_faults.h"
#include "pc/window_picture.h"

namespace {

using quotool::IndexedPngWriter;
using quotooltest::commandOutput;
using quotooltest::readIndexedPng;

// Writes width x height pixels whose index is (x + 7 * y) % 256.
bool writePattern(const std::string& path, uint32_t width, uint32_t height, bool transparentZero) {
    // The writer's rows are fed in order. A failed begin returns at once, and no row is written. A
    // writeRow failure stops the loop, but finish is still called, and its result is what the
    // caller gets back.
    IndexedPngWriter writer;
    if (!writer.begin(path, width, height, transparentZero)) return false;
    std::vector<uint8_t> row(width);
    for (uint32_t y = 0; y < height; ++y) {
        // The index wraps at 256, so a 300-pixel row covers every index. For example, at y = 4 and
        // x = 299 the index is (299 + 28) % 256 = 71.
        for (uint32_t x = 0; x < width; ++x) row[x] = static_cast<uint8_t>((x + 7 * y) % 256);
        if (!writer.writeRow(row.data())) break;
    }
    return writer.finish();
}

TEST(QuotoolPngWriter, IndicesPaletteAndSizeReadBackExactly) {
    ScratchDir dir;
    // 300 x 5 gives 1500 pixels, which is wider than one pass through the 256 indices.
    ASSERT_TRUE(writePattern(dir.path("p.png"), 300, 5, false));
    const auto png = readIndexedPng(dir.path("p.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 300u);
    EXPECT_EQ(png.height, 5u);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
    // With transparentZero false, no tRNS chunk is read back, so the alpha list is empty.
    EXPECT_TRUE(png.alpha.empty());
    ASSERT_EQ(png.pixels.size(), 1500u);
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 300; ++x) ASSERT_EQ(png.pixels[y * 300 + x], (x + 7 * y) % 256) << x << "," << y;
    // Only the finished picture is in the folder, so no temporary file is left behind.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"p.png"});
}

TEST(QuotoolPngWriter, PaletteIsTheEditorsColorsWidenedToEightBits) {
    ScratchDir dir;
    ASSERT_TRUE(writePattern(dir.path("p.png"), 1, 1, false));
    const auto png = readIndexedPng(dir.path("p.png"));
    // A 1 x 1 picture is enough, since the palette does not depend on the pixels and always has
    // 256 entries.
    ASSERT_EQ(png.palette.size(), 256u);
    struct Entry {
        int index;
        png_byte red, green, blue;
    };
    // Shade s of a ramp is 6-bit level 2s; 62 widens to 251, 30 to 121.
    const Entry kEntries[] = {{0, 0, 0, 0},       {15, 121, 121, 121}, {31, 251, 251, 251}, {63, 0, 251, 0},
                              {95, 0, 0, 251},    {127, 251, 0, 0},    {159, 251, 251, 0},  {191, 251, 0, 251},
                              {223, 0, 251, 251}, {224, 0, 0, 0},      {255, 251, 251, 251}};
    for (const Entry& e : kEntries) {
        const png_color c = png.palette[e.index];
        EXPECT_EQ(c.red, e.red) << e.index;
        EXPECT_EQ(c.green, e.green) << e.index;
        EXPECT_EQ(c.blue, e.blue) << e.index;
    }
    // And exactly what the window shows for every index.
    for (int i = 0; i < 256; ++i) {
        // The window's colour is packed as ARGB: red in bits 16 to 23, green in 8 to 15 and blue
        // in 0 to 7.
        const uint32_t argb = pc::argbFrom(display::paletteColor(i));
        EXPECT_EQ(png.palette[i].red, (argb >> 16) & 0xFF) << i;
        EXPECT_EQ(png.palette[i].green, (argb >> 8) & 0xFF) << i;
        EXPECT_EQ(png.palette[i].blue, argb & 0xFF) << i;
    }
}

TEST(QuotoolPngWriter, TransparentZeroIsOneTrnsEntry) {
    ScratchDir dir;
    ASSERT_TRUE(writePattern(dir.path("t.png"), 4, 4, true));
    const auto png = readIndexedPng(dir.path("t.png"));
    ASSERT_TRUE(png.ok);
    // A single alpha entry of 0 makes only index 0 transparent. The indices past the tRNS list
    // count as opaque in PNG.
    EXPECT_EQ(png.alpha, std::vector<png_byte>{0});
}

TEST(QuotoolPngWriter, ImageMagickSeesAnEightBitPalettePicture) {
    ScratchDir dir;
    ASSERT_TRUE(writePattern(dir.path("t.png"), 24, 14, true));
    ASSERT_TRUE(writePattern(dir.path("o.png"), 24, 14, false));
    EXPECT_EQ(commandOutput("identify -format '%w %h %z %[type]' " + dir.path("o.png")), "24 14 8 Palette");
    EXPECT_EQ(commandOutput("identify -format '%w %h %z %[type]' " + dir.path("t.png")), "24 14 8 PaletteAlpha");
    // Index 0 of the picture (its top-left pixel) is the transparent one.
    EXPECT_EQ(commandOutput("convert " + dir.path("t.png") + " -format '%[fx:p{0,0}.a] %[fx:p{1,0}.a]' info:"), "0 1");
}

TEST(QuotoolPngWriter, MissingFolderIsReportedAndNothingMade) {
    ScratchDir dir;
    testing::internal::CaptureStderr();
    // The folder "no" does not exist, so begin fails and no row is written.
    EXPECT_FALSE(writePattern(dir.path("no/p.png"), 2, 2, false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quotool: " + dir.path("no/p.png") + ": can't write: No such file or directory\n");
    EXPECT_TRUE(dir.names().empty());
}

TEST(QuotoolPngWriter, PictureCutShortLeavesTheOldFile) {
    ScratchDir dir;
    dir.write("p.png", "old");
    testing::internal::CaptureStderr();
    {
        IndexedPngWriter writer;
        // The header promises 3 rows, but only one is written before finish.
        ASSERT_TRUE(writer.begin(dir.path("p.png"), 2, 3, false));
        const uint8_t row[2] = {1, 2};
        EXPECT_TRUE(writer.writeRow(row));
        EXPECT_FALSE(writer.finish());
    }
    // finish itself reports the short picture.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "quotool: " + dir.path("p.png") + ": the picture ended early\n");
    // The existing file keeps its bytes.
    EXPECT_EQ(dir.read("p.png"), "old");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"p.png"});
}

TEST(QuotoolPngWriter, FullDiskLeavesTheOldFile) {
    ScratchDir dir;
    dir.write("p.png", "old");
    testing::internal::CaptureStderr();
    {
        testsupport::FileSizeLimit limit(4096);
        // Noise does not compress: far more than 4 KiB reach the file.
        IndexedPngWriter writer;
        ASSERT_TRUE(writer.begin(dir.path("p.png"), 1000, 200, false));
        std::vector<uint8_t> row(1000);
        uint32_t seed = 1;
        bool going = true;
        // The loop stops at the first refused row. 200 rows of 1000 bytes of noise are far past
        // the 4096-byte cap.
        for (int y = 0; y < 200 && going; ++y) {
            // This is a linear congruential step. Its top byte is taken because the low bits of
            // such a generator repeat with short periods.
            for (auto& p : row) p = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
            going = writer.writeRow(row.data());
        }
        // finish still reports failure after rows were refused.
        EXPECT_FALSE(writer.finish());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quotool: " + dir.path("p.png") + ": error writing: File too large\n");
    EXPECT_EQ(dir.read("p.png"), "old");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"p.png"});
}

TEST(QuotoolPngWriter, PicturesTallerThanLibpngsReadingLimitAreWritten) {
    // libpng's default limit is a million rows; a long board is taller.
    ScratchDir dir;
    // The picture is 1 pixel wide, so row y holds the single index (7 * y) % 256.
    ASSERT_TRUE(writePattern(dir.path("tall.png"), 1, 1200000, false));
    const auto png = readIndexedPng(dir.path("tall.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.height, 1200000u);
    // 7 x 1199999 = 8399993, and 8399993 - 256 x 32812 = 121, so the last row holds index 121.
    EXPECT_EQ(png.at(0, 1199999), (7u * 1199999u) % 256u);
}

TEST(QuotoolPngWriter, LibpngRefusalIsReportedNotFatal) {
    ScratchDir dir;
    testing::internal::CaptureStderr();
    // A picture without width is no PNG: libpng's error comes back as false.
    EXPECT_FALSE(writePattern(dir.path("z.png"), 0, 3, false));
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind with a start of 0 only matches at the beginning, so this checks that the message
    // starts with the prefix. libpng's own wording after it is not checked.
    EXPECT_EQ(err.rfind("quotool: " + dir.path("z.png") + ": can't write the picture: ", 0), 0u) << err;
    // No partial file stays behind.
    EXPECT_TRUE(dir.names().empty());
}

}  // namespace
