// Pacing of the board editor's redraws: one every frame period, reached by
// waiting for half of the time still missing before each redraw.
#pragma once

#include <cstdint>

namespace boardedit {

constexpr int32_t kFramePeriodMs = 12;

// How long to wait before a redraw at time now (milliseconds of a clock
// that wraps around) when the next redraw is measured from schedule. Only
// the signed 32-bit difference of the two times counts.
constexpr uint32_t pacingWait(uint32_t now, uint32_t schedule) {
    const int64_t since = static_cast<int32_t>(now - schedule);
    if (since >= kFramePeriodMs) return 0;
    return static_cast<uint32_t>((kFramePeriodMs - since) / 2);
}

}  // namespace boardedit
