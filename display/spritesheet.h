// The sprite sheet: 120 frames of 24 x 14 palette indices, stored raw in a
// 40,320-byte file. The sprite table names the frames for the sprite
// editor; the frame map gives the board editor's fixed frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/dos_file.h"

namespace display {

constexpr int kFrameWidth = 24;
constexpr int kFrameHeight = 14;
constexpr int kFrameBytes = kFrameWidth * kFrameHeight;  // 336
constexpr int kFrameCount = 120;
constexpr int kSheetBytes = kFrameBytes * kFrameCount;  // 40,320

using Frame = std::array<uint8_t, kFrameBytes>;
using SpriteSheet = std::array<uint8_t, kSheetBytes>;

// Pixels of shade 0 of any ramp are black; on loading they all become the
// transparent 0.
constexpr bool loadRuleClears(uint8_t v) { return (v & 0x1F) == 0; }
void applyLoadRule(uint8_t* bytes, size_t count);

// Frame k of a sheet, or nullptr when k is not a frame of the sheet (the
// blits then draw nothing).
const uint8_t* frameAt(const SpriteSheet& sheet, int k);
uint8_t* frameAt(SpriteSheet& sheet, int k);

struct SpriteEntry {
    uint16_t firstFrame;
    uint16_t frameCount;
    const char* name;
};
constexpr int kSpriteCount = 43;
extern const std::array<SpriteEntry, kSpriteCount> spriteTable;

// The frame map of the board editor.
constexpr int valueFrame(int value) { return value; }  // values 1..9
constexpr int kFramePad = 10;
constexpr int kFramePaintedPad = 11;
constexpr int kFrameCursor = 16;
constexpr int kPowerupFrameBase = 45;  // powerup p is frame 45 + p
constexpr int powerupFrame(int powerup) { return kPowerupFrameBase + powerup; }

// Reads the sheet with the load rule. Done when the file was opened and
// read (a short file fills what it reaches, the rest keeps its old bytes);
// fails when it can't be opened or a read fails, the destination then
// unchanged.
pc::FileOutcome loadSpriteSheet(const pc::Path& file, SpriteSheet& destination);

}  // namespace display
