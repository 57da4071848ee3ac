// quotool sheet animate through the real program, its GIFs read back by
// other programs: ImageMagick's identify (frames, size, delays, loop) and
// giflib's own reader (every frame's indices, the transparent index, the
// clearing between frames, the colour table, the loop).
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/pc_files/scratch_dir.h"
#include "tests/quotool/indexed_png.h"
#include "tests/quotool/quotool_runner.h"
#include "tests/support/case_name.h"

namespace {

using quotooltest::commandOutput;
using quotooltest::runQuotool;

const std::string kShipped = QUOBBLE_SOURCE_DIR "/content/default.pix";
constexpr int kFrameBytes = 336;

// Every frame different, with pixels of every kind: transparent, shade-0
// blacks (0 once loaded), and indices up to 255.
std::string testSheet() {
    std::string bytes(40320, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / kFrameBytes * 13) % 256);
    return bytes;
}

// Frame k of the sheet as the editors load it, each pixel scale x scale.
std::vector<uint8_t> expectedFrame(const std::string& sheet, int k, int scale) {
    std::vector<uint8_t> picture;
    for (int y = 0; y < 14 * scale; ++y)
        for (int x = 0; x < 24 * scale; ++x) {
            const auto v = static_cast<uint8_t>(sheet[static_cast<std::size_t>(k * kFrameBytes + (y / scale) * 24 + x / scale)]);
            picture.push_back((v & 31) == 0 ? 0 : v);
        }
    return picture;
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using Gif = std::unique_ptr<GifFileType, GifCloser>;

Gif readGif(const std::string& path) {
    int error = 0;
    Gif gif(DGifOpenFileName(path.c_str(), &error));
    if (!gif) {
        ADD_FAILURE() << "giflib can't open " << path << ": " << GifErrorString(error);
        return gif;
    }
    if (DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << "giflib can't read " << path << ": " << GifErrorString(gif->Error);
        gif.reset();
    }
    return gif;
}

// The loop count of the NETSCAPE2.0 extension before the first frame, or -1.
int loopCount(GifFileType* gif) {
    const SavedImage& first = gif->SavedImages[0];
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = first.ExtensionBlocks[i];
        const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" && data.ByteCount == 3 &&
            data.Bytes[0] == 1)
            return data.Bytes[1] | data.Bytes[2] << 8;
    }
    return -1;
}

struct AnimateCase {
    const char* name;
    std::string sprite;
    int firstFrame, frames;
    std::vector<std::string> options;
    int scale;
    int delay;  // hundredths of a second
};

class SheetAnimate : public testing::TestWithParam<AnimateCase> {};

TEST_P(SheetAnimate, OtherProgramsReadTheFramesDelaysAndLoop) {
    const AnimateCase& c = GetParam();
    ScratchDir dir;
    const std::string sheet = testSheet();
    dir.write("in.pix", sheet);
    std::vector<std::string> args{"sheet", "animate", dir.path("in.pix"), "--sprite", c.sprite, "-o", dir.path("a.gif")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto run = runQuotool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.gif", "in.pix"})) << "no temporary left";

    // ImageMagick: one line per frame, and the loop count of each.
    std::ostringstream expected, loops;
    for (int k = 0; k < c.frames; ++k) {
        expected << "GIF " << 24 * c.scale << "x" << 14 * c.scale << " " << c.delay << "\n";
        loops << "  Iterations: 0\n";
    }
    EXPECT_EQ(commandOutput("identify -format '%m %wx%h %T\\n' " + dir.path("a.gif")), expected.str());
    EXPECT_EQ(commandOutput("identify -verbose " + dir.path("a.gif") + " | grep Iterations"), loops.str());

    const Gif gif = readGif(dir.path("a.gif"));
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->SWidth, 24 * c.scale);
    EXPECT_EQ(gif->SHeight, 14 * c.scale);
    ASSERT_EQ(gif->ImageCount, c.frames);
    EXPECT_EQ(loopCount(gif.get()), 0) << "loops for ever";
    ASSERT_NE(gif->SColorMap, nullptr);
    ASSERT_EQ(gif->SColorMap->ColorCount, 256);
    // The window's colours: index 31 the brightest grey and 63 the
    // brightest green, their 6-bit 62 shown as 251.
    const GifColorType grey = gif->SColorMap->Colors[31];
    const GifColorType green = gif->SColorMap->Colors[63];
    EXPECT_EQ((std::vector<int>{grey.Red, grey.Green, grey.Blue}), (std::vector<int>{251, 251, 251}));
    EXPECT_EQ((std::vector<int>{green.Red, green.Green, green.Blue}), (std::vector<int>{0, 251, 0}));
    for (int i = 0; i < c.frames; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const SavedImage& image = gif->SavedImages[i];
        EXPECT_EQ(image.ImageDesc.Left, 0);
        EXPECT_EQ(image.ImageDesc.Top, 0);
        ASSERT_EQ(image.ImageDesc.Width, 24 * c.scale);
        ASSERT_EQ(image.ImageDesc.Height, 14 * c.scale);
        const std::vector<uint8_t> indices(image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
        EXPECT_TRUE(indices == expectedFrame(sheet, c.firstFrame + i, c.scale));
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        EXPECT_EQ(control.TransparentColor, 0);
        EXPECT_EQ(control.DelayTime, c.delay);
        EXPECT_EQ(control.DisposalMode, DISPOSE_BACKGROUND) << "cleared: the frame before never shows through";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, SheetAnimate,
    testing::Values(AnimateCase{"EightFramesAtEightFramesASecond", "Player 1 (kill)", 51, 8, {}, 1, 13},
                    AnimateCase{"ThreeFramesScaledAtThirty", "player 2 (DOWNN)", 37, 3, {"--scale", "3", "--fps", "30"}, 3, 3},
                    AnimateCase{"OneFrameAtOneASecond", "Bomb", 47, 1, {"--fps=1"}, 1, 100},
                    AnimateCase{"SevenFramesASecondRoundDown", "Neutral Pad (kill)", 67, 6, {"--fps", "7"}, 1, 14},
                    AnimateCase{"SixFramesASecondRoundUp", "Player 2 (stuck)", 32, 2, {"--fps", "6", "--scale", "8"}, 8, 17},
                    AnimateCase{"TwentyFiveIsExact", "Player 2 (win)", 111, 8, {"--fps", "25", "--scale", "2"}, 2, 4}),
    testsupport::NamedCase{});

TEST(SheetAnimateShipped, TheShippedSheetCoalescesToTheEditorsFrames) {
    // ImageMagick composes the frames as a viewer shows them: each must be
    // exactly the frame, transparent where the sheet is, nothing of the
    // frame before showing through.
    ScratchDir dir;
    ASSERT_EQ(runQuotool({"sheet", "animate", kShipped, "--sprite", "Player 1 (win)", "-o", dir.path("win.gif")}).status, 0);
    ASSERT_EQ(runQuotool({"sheet", "export", kShipped, "--sprite", "Player 1 (win)", "-o", dir.path("win.png")}).status, 0);
    // The export's strip cut into frames, against the GIF's frames composed.
    const std::string compared = commandOutput(
        "cd " + dir.path() + " && convert win.png -crop 24x14 +repage PNG32:strip-%d.png && "
        "convert win.gif -coalesce PNG32:gif-%d.png && "
        "for i in 0 1 2 3 4 5 6 7; do compare -metric AE strip-$i.png gif-$i.png null: 2>&1; echo; done");
    EXPECT_EQ(compared, "0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST(SheetAnimateHelp, SaysHowTheRateIsRounded) {
    const auto run = runQuotool({"help", "sheet", "animate"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("8 fps (12.5 hundredths) is written as 13 hundredths"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"Player 1 (kill)\""), std::string::npos) << "the sprite names are listed";
}

}  // namespace
