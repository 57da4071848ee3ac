// quotool's sheet pictures: exporting the shipped sheet as an indexed PNG
// (through the safe replace, so the figure includes the file's sync), and
// importing it back from PNG bytes in memory, as quotool writes them and as
// other programs save them (truecolour, and truecolour at scale 8).
//
//   build/bench/quotool_sheet_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/palette.h"
#include "display/spritesheet.h"
#include "pc/headless/png_writer.h"
#include "quotool/png_reader.h"
#include "quotool/png_writer.h"
#include "quotool/sheet_export.h"
#include "quotool/sheet_layout.h"

namespace {

namespace fs = std::filesystem;

// Loads the shipped sheet once, on first call; if it can't be read, a warning is printed and the
// value-initialised empty sheet stands in, so every benchmark still runs.
const display::SpriteSheet& shippedSheet() {
    static const display::SpriteSheet sheet = [] {
        display::SpriteSheet s{};
        if (!display::loadSpriteSheet(QUOBBLE_SOURCE_DIR "/content/default.pix", s))
            std::fprintf(stderr, "the shipped sheet can't be read; the figures are for an empty sheet\n");
        return s;
    }();
    return sheet;
}

// A fresh temporary folder, made by mkdtemp, which fills in the XXXXXX of its writable pattern in
// place; the destructor removes the folder with every file in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "quobble-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// One folder for the whole process, made on first use and removed when static objects are
// destroyed at exit.
const ScratchFolder& scratch() {
    static const ScratchFolder folder;
    return folder;
}

// Draws the shipped sheet into the grid's picture and writes it as an indexed PNG at the given
// scale; the answer is whether the write succeeded.
bool exportSheet(const std::string& path, int scale) {
    const quotool::SheetLayout layout = quotool::sheetGrid();
    return quotool::writeSheetPicture(path, quotool::pictureOfSheet(shippedSheet(), layout), layout, scale);
}

// The whole file as raw bytes; a file that can't be opened gives an empty vector.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sheet picture as quotool writes it.
const std::vector<uint8_t>& indexedPng() {
    // Written once at scale 1 and read back, so the import benchmark decodes bytes in memory and
    // never touches the file.
    static const std::vector<uint8_t> bytes = [] {
        exportSheet(scratch().file("indexed.png"), 1);
        return fileBytes(scratch().file("indexed.png"));
    }();
    return bytes;
}

// The sheet picture in truecolour, as other programs save it.
std::vector<uint8_t> truecolorPng(int scale) {
    const quotool::SheetLayout layout = quotool::sheetGrid();
    const std::vector<uint8_t> picture = quotool::pictureOfSheet(shippedSheet(), layout);
    const quotool::PngPalette palette = quotool::windowPalette();
    // Each picture pixel becomes a scale by scale block: at scale 8, output pixel (17, 9) takes
    // the colour of picture pixel (2, 1).
    const int width = layout.width() * scale, height = layout.height() * scale;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const png_color c = palette[picture[static_cast<std::size_t>(y / scale) * layout.width() + x / scale]];
            // Three bytes a pixel, row after row, the order writeRgbPng is handed.
            rgb.insert(rgb.end(), {c.red, c.green, c.blue});
        }
    const std::string path = scratch().file("rgb" + std::to_string(scale) + ".png");
    pc::writeRgbPng(path, width, height, rgb);
    return fileBytes(path);
}

void SheetExport(benchmark::State& state) {
    const auto scale = static_cast<int>(state.range(0));
    const std::string path = scratch().file("export.png");
    for (auto _ : state)
        if (!exportSheet(path, scale)) state.SkipWithError("export failed");
    // Taken after the loop, so it is the size of the last file written at this scale.
    state.counters["png_bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(SheetExport)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// Each iteration decodes the PNG against the window palette into the grid's indices and places
// them into a fresh sheet, so both halves of an import are timed.
void import(benchmark::State& state, const std::vector<uint8_t>& png) {
    const quotool::PngPalette palette = quotool::windowPalette();
    const quotool::SheetLayout layout = quotool::sheetGrid();
    for (auto _ : state) {
        quotool::PngReadResult result = quotool::readIndexPng(png, layout.width(), layout.height(), palette);
        if (!result.ok) state.SkipWithError(result.error.c_str());
        display::SpriteSheet sheet{};
        quotool::placePicture(result.picture.indices, layout, sheet);
        // Keeps the placed sheet from being optimised away as unused.
        benchmark::DoNotOptimize(sheet);
    }
    state.counters["png_bytes"] = static_cast<double>(png.size());
}

void SheetImportIndexed(benchmark::State& state) { import(state, indexedPng()); }
BENCHMARK(SheetImportIndexed)->Unit(benchmark::kMicrosecond);

void SheetImportTruecolor(benchmark::State& state) {
    // Static, so the truecolour file is drawn, written and read once, outside the timed loop.
    static const std::vector<uint8_t> png = truecolorPng(1);
    import(state, png);
}
BENCHMARK(SheetImportTruecolor)->Unit(benchmark::kMicrosecond);

void SheetImportTruecolorScale8(benchmark::State& state) {
    static const std::vector<uint8_t> png = truecolorPng(8);
    import(state, png);
}
BENCHMARK(SheetImportTruecolorScale8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
