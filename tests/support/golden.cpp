/*
 * Checks a presented frame against its committed golden PNG, returning an empty string on a match
 * and a message otherwise. It first writes the frame to golden-actual/ so the picture can be
 * inspected, then either overwrites the golden in update mode or decodes it and compares it with
 * the frame pixel by pixel.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "pc/headless/png_writer.h"

namespace testsupport {

namespace fs = std::filesystem;

std::string compareWithGolden(const pc::RecordedFrame& frame, const std::string& name) {
    const fs::path golden = fs::path(QUOBBLE_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
    const fs::path actualDir = fs::current_path() / "golden-actual";
    fs::create_directories(actualDir);
    // Written before any check, so the copy exists even when the comparison fails or no golden
    // exists yet.
    pc::writePng((actualDir / (name + ".png")).string(), frame.video, frame.dac);

    const char* update = std::getenv("QUOBBLE_UPDATE_GOLDEN");
    // Only the exact value "1" turns on update mode; any other value compares.
    if (update && std::string(update) == "1") {
        fs::create_directories(golden.parent_path());
        if (!pc::writePng(golden.string(), frame.video, frame.dac)) return "cannot write " + golden.string();
        return "";
    }
    std::vector<uint8_t> expected;
    int width = 0, height = 0;
    if (!pc::readPngRgb(golden.string(), expected, width, height))
        return "no golden picture " + golden.string() + " (run with QUOBBLE_UPDATE_GOLDEN=1 to make it)";
    // The size check keeps the loop's indices into expected inside the golden's pixels.
    if (width != pc::kScreenWidth || height != pc::kScreenHeight) return "golden picture has the wrong size";
    const std::vector<uint8_t> actual = pc::pictureRgb(frame.video, frame.dac);
    int differing = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < actual.size(); i += 3) {
        if (actual[i] != expected[i] || actual[i + 1] != expected[i + 1] || actual[i + 2] != expected[i + 2]) {
            // The post-increment is zero only for the first mismatch, so only its position is
            // kept.
            if (differing++ == 0) {
                // Byte i belongs to pixel i / 3; for example i = 9 is pixel 3, which is (3, 0)
                // when the screen is wider than 3.
                firstX = static_cast<int>(i / 3 % pc::kScreenWidth);
                firstY = static_cast<int>(i / 3 / pc::kScreenWidth);
            }
        }
    }
    if (differing == 0) return "";
    std::ostringstream why;
    why << name << ": " << differing << " pixels differ, the first at (" << firstX << ", " << firstY
        << "); actual picture in " << (actualDir / (name + ".png")).string();
    return why.str();
}

}  // namespace testsupport
