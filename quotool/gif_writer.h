// Animated GIF pictures of palette indices, through giflib: the editors'
// 256 colours as the window shows them for the colour table, index 0
// transparent, each frame shown for its delay and cleared before the next
// (so a transparent pixel never shows the frame before), looping for ever.
// Written a frame at a time into an output file that replaces its target
// only when the whole picture is written.
#pragma once

#include <cstdint>
#include <string>

#include "quotool/output_file.h"

struct GifFileType;

namespace quotool {

// GIF counts a frame's delay in hundredths of a second: the delay for a
// rate of fps frames a second, rounded to the nearest hundredth, halves up
// (8 frames a second: 12.5, written as 13).
constexpr int gifDelayFor(int fps) { return (200 + fps) / (2 * fps); }

class AnimatedGifWriter {
public:
    AnimatedGifWriter() = default;
    ~AnimatedGifWriter();
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

    // Creates the output and writes the picture's header, its colour table
    // and the loop: width x height pixels. False (with a message on
    // standard error) when the file can't be made or giflib refuses.
    [[nodiscard]] bool begin(const std::string& path, int width, int height);
    // The next frame: width x height indices row by row, shown for delay
    // hundredths of a second.
    [[nodiscard]] bool addFrame(const uint8_t* indices, int delay);
    // After the last frame: ends the picture and puts the file in place.
    // False (with a message) when anything failed; the target is then
    // untouched.
    [[nodiscard]] bool finish();

private:
    friend struct GifCallbacks;

    bool fail(const char* what);
    void release();

    OutputFile out_;
    GifFileType* gif_ = nullptr;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
};

}  // namespace quotool
