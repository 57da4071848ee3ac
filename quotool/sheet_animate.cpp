// quotool sheet animate SHEET --sprite NAME -o OUT.gif [--fps N] [--scale N]
#include <vector>

#include "display/spritesheet.h"
#include "quotool/command.h"
#include "quotool/gif_writer.h"
#include "quotool/output_file.h"
#include "quotool/png_reader.h"
#include "quotool/sheet_files.h"
#include "quotool/sheet_layout.h"

namespace quotool {
namespace {

// The rates the sprite editor's preview plays at, and its first one.
constexpr int kMinFps = 1;
constexpr int kMaxFps = 30;
constexpr int kDefaultFps = 8;

// The help texts repeat the limits (1 to 30, default 8), so they must change together with
// kMinFps, kMaxFps and kDefaultFps.
constexpr Option kOptions[] = {
    {"sprite", 0, "NAME", "the sprite whose frames are played"},
    {"output", 'o', "OUT.gif", "where the animation goes"},
    {"fps", 0, "N", "frames a second, 1 to 30 (default 8)"},
    {"scale", 0, "N", "draw each pixel as N x N pixels, 1 to 8 (default 1)"},
};

// Frame k of the sheet, every pixel scale x scale pixels large.
std::vector<uint8_t> scaledFrame(const display::SpriteSheet& sheet, int k, int scale) {
    // Nearest-neighbour upscale: output pixel (x, y) reads frame pixel (x / scale, y / scale).
    // With scale 3, output column 7 reads frame column 2.
    const int width = display::kFrameWidth * scale;
    const int height = display::kFrameHeight * scale;
    const uint8_t* pixels = display::frameAt(sheet, k);
    // The size is multiplied in size_t, so it cannot overflow int.
    std::vector<uint8_t> picture(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture[static_cast<std::size_t>(y * width + x)] =
                pixels[(y / scale) * display::kFrameWidth + x / scale];
    return picture;
}

int run(const Invocation& call) {
    const Arguments& args = call.arguments;
    // All usage checks run before any file is touched.
    if (args.operands.size() != 1) return usageError(call.command, "name one sheet file");
    const std::string* output = args.value("output");
    if (!output) return usageError(call.command, "-o OUT.gif is needed");
    if (!args.has("sprite")) return usageError(call.command, "--sprite NAME is needed");
    int fps = kDefaultFps;
    int scale = 1;
    int status = kDone;
    // On false, status holds the exit code that numberOption left there.
    if (!numberOption(call, "fps", kMinFps, kMaxFps, fps, status)) return status;
    if (!numberOption(call, "scale", 1, kMaxScale, scale, status)) return status;
    SheetLayout layout;
    // Because --sprite is required above, this always yields that sprite's strip; only its
    // firstFrame and frameCount are used here.
    if (!layoutOption(call, layout, status)) return status;

    const std::string& sheetPath = args.operands[0];
    // The sheet is the input and the GIF the output; this check runs before anything is read.
    if (const int checked = checkOutputs({&sheetPath, 1}, {output, 1}); checked != kDone) return checked;
    display::SpriteSheet sheet{};
    if (!readSheetFile(sheetPath, sheet)) return kFailed;

    AnimatedGifWriter gif;
    // The canvas size is the same as the picture that scaledFrame returns.
    if (!gif.begin(*output, display::kFrameWidth * scale, display::kFrameHeight * scale)) return kFailed;
    // Frames are played in sheet order. The first failed addFrame ends the loop, but finish still
    // runs, and only its result decides the exit status.
    for (int k = layout.firstFrame; k < layout.firstFrame + layout.frameCount; ++k)
        if (!gif.addFrame(scaledFrame(sheet, k, scale).data(), gifDelayFor(fps))) break;
    return gif.finish() ? kDone : kFailed;
}

// Built once, through the static at 83.
std::string details() {
    return std::string(
               "Writes the sprite's frames as an animated GIF that loops for ever, each frame\n"
               "24 x 14 pixels times the scale, the pixels as the editors load them. The colours\n"
               "are the editors' 256 as the window shows them; index 0 is transparent, and each\n"
               "frame is cleared before the next. GIF counts a frame's time in hundredths of a\n"
               "second: 1000 / fps milliseconds is rounded to the nearest hundredth, halves up,\n"
               "so 8 fps (12.5 hundredths) is written as 13 hundredths, 7.7 frames a second;\n"
               "rates that divide 100 (1, 2, 4, 5, 10, 20, 25) are exact. A sprite of one frame\n"
               "gives a GIF of one frame.\n\n") +
           spriteNamesHelp();
}

// The help pointer stays valid for the program's life because text is a function-local static.
const Registration registration{Command{"sheet", "animate", "SHEET --sprite NAME -o OUT.gif [--fps N] [--scale N]",
                                        "write a sprite's frames as an animated GIF",
                                        [] {
                                            static const std::string text = details();
                                            return text.c_str();
                                        }(),
                                        kOptions, run}};

}  // namespace
}  // namespace quotool
