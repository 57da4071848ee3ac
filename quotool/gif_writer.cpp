/*
 * Implements AnimatedGifWriter on top of giflib's callback output. begin opens the OutputFile and
 * a giflib encoder whose write callback forwards every byte to that file, then writes the screen
 * descriptor, the 256-colour table and the looping extension. addFrame writes a graphics control
 * extension and then the frame's rows, and finish closes the encoder and commits the file. The
 * calls must come in that order. Once a step fails, failed_ makes later addFrame calls return
 * false, and finish abandons the output.
 */
#include "quotool/gif_writer.h"

#include <gif_lib.h>

#include <array>
#include <vector>

#include "quotool/command.h"
#include "quotool/png_writer.h"

namespace quotool {

struct GifCallbacks {
    // A failed write is remembered by the output file, which drops the rest;
    // giflib goes on, and finish() reports it.
    static int write(GifFileType* gif, const GifByteType* bytes, int count) {
        // UserData is the writer that begin passed to EGifOpen. The callback is a static member of
        // a friend struct so that it can reach the private out_.
        auto* writer = static_cast<AnimatedGifWriter*>(gif->UserData);
        writer->out_.write(bytes, static_cast<std::size_t>(count));
        // Reporting every byte as written keeps giflib going; the output file holds the failure
        // for finish.
        return count;
    }
};

namespace {

// The application extension that makes viewers loop: "NETSCAPE2.0", then
// sub-block 1 with a loop count of 0, for ever.
constexpr char kLoopApplication[] = "NETSCAPE2.0";
// Sub-block id 1, then the loop count as two little-endian bytes.
constexpr std::array<GifByteType, 3> kLoopForEver = {1, 0, 0};

// 8 bits per pixel gives the 256 entries of the colour table.
constexpr int kColourBits = 8;
// Index 0 is both the screen's background colour and each frame's transparent colour.
constexpr int kTransparent = 0;

}  // namespace

AnimatedGifWriter::~AnimatedGifWriter() { release(); }

void AnimatedGifWriter::release() {
    // Any error from closing is discarded here. After finish has succeeded, gif_ is already null,
    // so the destructor does nothing.
    if (!gif_) return;
    int error = 0;
    EGifCloseFile(gif_, &error);
    gif_ = nullptr;
}

bool AnimatedGifWriter::fail(const char* what) {
    failed_ = true;
    // gif_->Error holds giflib's last error while the encoder exists; with no code, the message
    // says "giflib refused".
    const int error = gif_ ? gif_->Error : 0;
    failure(out_.path() + ": " + what + ": " + (error ? GifErrorString(error) : "giflib refused"));
    return false;
}

bool AnimatedGifWriter::begin(const std::string& path, int width, int height) {
    width_ = width;
    height_ = height;
    if (!out_.open(path)) return false;
    int error = 0;
    gif_ = EGifOpen(this, GifCallbacks::write, &error);
    if (!gif_) {
        failed_ = true;
        failure(path + ": " + GifErrorString(error));
        return false;
    }
    // Delays, transparency and the loop are GIF89 features.
    EGifSetGifVersion(gif_, true);

    // The palette is converted once, on the first begin, and reused after that.
    static const std::array<png_color, 256> palette = windowPalette();
    std::array<GifColorType, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (!map) return fail("no memory for the colour table");
    // giflib keeps a copy of the table.
    const int described = EGifPutScreenDesc(gif_, width, height, kColourBits, kTransparent, map);
    GifFreeMapObject(map);
    if (described == GIF_ERROR) return fail("can't write the picture's header");

    // The four calls short-circuit, so the first refusal stops the rest. sizeof - 1 drops the
    // terminating NUL and writes the 11 characters.
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, static_cast<int>(sizeof kLoopApplication - 1), kLoopApplication) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, static_cast<int>(kLoopForEver.size()), kLoopForEver.data()) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR)
        return fail("can't write the loop");
    return true;
}

bool AnimatedGifWriter::addFrame(const uint8_t* indices, int delay) {
    // Also refuses frames when begin never succeeded.
    if (failed_ || !gif_) return false;
    GraphicsControlBlock control{};
    // Cleared to the transparent background before the next frame.
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = kTransparent;
    std::array<GifByteType, 4> extension{};
    // Encodes the control block as the 4-byte body of a graphics control extension.
    EGifGCBToExtension(&control, extension.data());
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension.size()), extension.data()) ==
        GIF_ERROR)
        return fail("can't write a frame's delay");
    // Each frame covers the whole screen from 0,0, is not interlaced, and has no local table, so
    // the global colour table applies.
    if (EGifPutImageDesc(gif_, 0, 0, width_, height_, false, nullptr) == GIF_ERROR)
        return fail("can't write a frame");
    // giflib takes rows it may not change as writable pointers.
    std::vector<GifPixelType> row(static_cast<std::size_t>(width_));
    for (int y = 0; y < height_; ++y) {
        const uint8_t* source = indices + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        // Each row is copied into a writable buffer before it is passed to EGifPutLine.
        row.assign(source, source + width_);
        if (EGifPutLine(gif_, row.data(), width_) == GIF_ERROR) return fail("can't write a frame");
    }
    return true;
}

bool AnimatedGifWriter::finish() {
    // An earlier failure, or a begin that never succeeded, has already been reported, so the
    // output is dropped without another message.
    if (failed_ || !gif_) {
        release();
        out_.abandon();
        return false;
    }
    int error = 0;
    // Closing writes the rest of the picture through the callback; the file is committed only if
    // that succeeds.
    const int closed = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (closed == GIF_ERROR) {
        failure(out_.path() + ": can't end the picture: " + GifErrorString(error));
        out_.abandon();
        return false;
    }
    return out_.commit();
}

}  // namespace quotool
