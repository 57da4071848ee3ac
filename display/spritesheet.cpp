#include "display/spritesheet.h"

#include <cstring>
#include <memory>

#include "pc/dos_file.h"

namespace display {

// Kept out of line so that the fuzzers can leave this per-byte loop out of
// their coverage feedback and still follow the reader around it. Eight bytes
// at a time: the fuzzers read sheets under AddressSanitizer, which checks
// every access, and a sheet is 40,320 bytes.
[[gnu::noinline]] void applyLoadRule(uint8_t* bytes, size_t count) {
    constexpr uint64_t kShadeBits = 0x1F1F1F1F1F1F1F1Full;
    constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        // Each byte's shade is at most 31, so adding 127 sets a byte's top
        // bit exactly when its shade is not 0, without a carry into the next.
        const uint64_t shade = word & kShadeBits;
        const uint64_t kept = ((shade + kLowBits) & kHighBits) >> 7;  // 1 in each byte to keep
        word &= kept * 0xFF;
        std::memcpy(bytes + i, &word, 8);
    }
    for (; i < count; ++i)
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

pc::FileOutcome loadSpriteSheet(const pc::Path& path, SpriteSheet& destination) {
    pc::BinaryReader file;
    if (pc::FileOutcome opened = file.open(path); !opened) return opened;
    // Frame by frame, as the sheet was always read: a short file fills the
    // frames it reaches and leaves the rest as they were.
    // Read into a copy: a read the host fails is no short sheet, and leaves
    // the destination as it was.
    auto read = std::make_unique<SpriteSheet>(destination);
    for (int k = 0; k < kFrameCount; ++k) {
        uint8_t* frame = frameAt(*read, k);
        file.read(frame, kFrameBytes);
        applyLoadRule(frame, kFrameBytes);
    }
    if (file.failed()) return *file.error();
    destination = *read;
    return {};
}

}  // namespace display
