#include "display/spritesheet.h"

#include "pc/dos_file.h"

namespace display {

// Kept out of line so that the fuzzers can leave this per-byte loop out of
// their coverage feedback and still follow the reader around it.
[[gnu::noinline]] void applyLoadRule(uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (loadRuleClears(bytes[i])) bytes[i] = 0;
}

const uint8_t* frameAt(const SpriteSheet& sheet, int k) {
    if (k < 0 || k >= kFrameCount) return nullptr;
    return sheet.data() + static_cast<size_t>(k) * kFrameBytes;
}

uint8_t* frameAt(SpriteSheet& sheet, int k) {
    if (k < 0 || k >= kFrameCount) return nullptr;
    return sheet.data() + static_cast<size_t>(k) * kFrameBytes;
}

bool loadSpriteSheet(const std::string& fileName, SpriteSheet& destination) {
    pc::BinaryReader file;
    if (!file.open(fileName)) return false;
    // Frame by frame, as the sheet was always read: a short file fills the
    // frames it reaches and leaves the rest as they were.
    for (int k = 0; k < kFrameCount; ++k) {
        uint8_t* frame = frameAt(destination, k);
        file.read(frame, kFrameBytes);
        applyLoadRule(frame, kFrameBytes);
    }
    return true;
}

}  // namespace display
