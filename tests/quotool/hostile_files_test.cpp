// quotool against files made to hurt it, run as the real program under
// limits: what it answers, how much memory it took for it, and that a lack
// of memory at any point ends a command with one line, never an abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/sanitizers.h"
#include "quotool/tile_data.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/quotool/quotool_runner.h"
#include "tests/support/file_faults.h"

namespace {

using quotooltest::Limits;
using quotooltest::runQuotool;

const std::string kContent = std::string(QUOBBLE_SOURCE_DIR) + "/content/";
constexpr long kMiB = 1024;  // in KiB, as the peak is counted

// What the program takes to start and end at once, to compare peaks with.
long startupPeakKiB() {
    static const long peak = runQuotool({"--version"}).peakKiB;
    return peak;
}

// Under AddressSanitizer the program reserves terabytes of address space
// and keeps freed memory aside: no limit of its own, and no peak to compare.
constexpr bool kMemoryMeasured = !QUOBBLE_ADDRESS_SANITIZER;
constexpr std::size_t kHalfGiB = kMemoryMeasured ? std::size_t{512} << 20 : 0;

// The peak is below the bound, where memory is measured at all.
void expectPeakBelow(long peakKiB, long boundKiB) {
    if (kMemoryMeasured) {
        EXPECT_LT(peakKiB, boundKiB);
    }
}

class HostileFiles : public testing::Test {
protected:
    quotooltest::Run quotool(const std::vector<std::string>& args, const Limits& limits = {.cpuSeconds = 60}) {
        return runQuotool(args, dir.path(), limits);
    }
    // A JSON map of `rows` rows of empty pads, its tile data ending with
    // `end` (which may make the text malformed).
    void writeJsonMap(const char* name, std::size_t rows, const std::string& end) {
        std::string text = "{\"type\": \"map\", \"width\": 7, \"height\": " + std::to_string(rows) +
                           ", \"infinite\": false, \"tilesets\": [], \"layers\": [{\"type\": \"tilelayer\", "
                           "\"name\": \"pads\", \"width\": 7, \"height\": " +
                           std::to_string(rows) + ", \"data\": [";
        text.reserve(text.size() + rows * 14 + 64);
        for (std::size_t i = 0; i + 1 < rows * 7; ++i) text += "0,";
        text += "0" + end;
        dir.write(name, text);
    }
    ScratchDir dir;
};

// Files of gigabytes that hold nothing (sparse): the first bytes tell they
// are no map, and the rest is never read.
TEST_F(HostileFiles, GigabytesOfNothingAreRefusedUnread) {
    constexpr std::uintmax_t kSize = std::uintmax_t{6} << 30;
    dir.write("m.tmx", "");
    std::filesystem::resize_file(dir.path("m.tmx"), kSize);
    auto run = quotool({"board", "import", "m.tmx", "-o", "out"}, {.addressSpace = kHalfGiB, .cpuSeconds = 20});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quotool: m.tmx: not a Tiled map (neither XML nor JSON)\n");
    expectPeakBelow(run.peakKiB, startupPeakKiB() + 16 * kMiB);

    dir.write("t.tmx", "<map width=\"7\" height=\"1\"><tileset firstgid=\"1\" source=\"big.tsx\"/></map>");
    dir.write("big.tsx", "");
    std::filesystem::resize_file(dir.path("big.tsx"), kSize);
    run = quotool({"board", "import", "t.tmx", "-o", "out"}, {.addressSpace = kHalfGiB, .cpuSeconds = 20});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quotool: big.tsx: not a Tiled tileset (neither XML nor JSON)\n");
    expectPeakBelow(run.peakKiB, startupPeakKiB() + 16 * kMiB);
    EXPECT_FALSE(std::filesystem::exists(dir.path("out")));
}

// A few bytes of zlib stream that claim a layer of hundreds of megabytes
// take the memory of what they inflate to, not of what they claim.
TEST_F(HostileFiles, APackedLayerTakesTheMemoryOfWhatItHolds) {
    // One row of tiles, then bytes enough after the stream that the claim
    // passes the bound of what deflate can pack into them.
    const std::string packed = quotool::encodeBase64Tiles(std::vector<uint32_t>(7, 0), "zlib");
    const std::size_t rows = 12'000'000;  // 336 MB of tile numbers claimed
    const std::string padding((rows * 28 / 1032 + 4) / 3 * 4, 'A');
    dir.write("m.tmx", "<map width=\"7\" height=\"" + std::to_string(rows) +
                           "\" infinite=\"0\"><layer name=\"pads\" width=\"7\" height=\"" + std::to_string(rows) +
                           "\"><data encoding=\"base64\" compression=\"zlib\">" + packed.substr(0, packed.find('=')) +
                           padding + "</data></layer></map>");
    const auto fileKiB = static_cast<long>(std::filesystem::file_size(dir.path("m.tmx")) / 1024);
    const auto run = quotool({"board", "import", "m.tmx", "-o", "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.substr(0, 41), "quotool: m.tmx: layer 'pads': the zlib ti") << run.err;
    // The text, pugixml's copy of nothing, the base64 decoded: a few times the file.
    expectPeakBelow(run.peakKiB, startupPeakKiB() + 4 * fileKiB + 16 * kMiB);
}

// A malformed JSON text of tens of megabytes is placed, line and column,
// without a tree of its values.
TEST_F(HostileFiles, AMalformedLongTextIsPlacedWithoutATreeOfIt) {
    writeJsonMap("m.tmj", 2'000'000, ",]}]}");
    const auto fileKiB = static_cast<long>(std::filesystem::file_size(dir.path("m.tmj")) / 1024);
    const auto run = quotool({"board", "import", "m.tmj", "-o", "out"});
    EXPECT_EQ(run.status, 1);
    const std::string said =
        "quotool: m.tmj: not well-formed JSON: [json.exception.parse_error.101] parse error at line 1, column 28000172: ";
    EXPECT_EQ(run.err.substr(0, said.size()), said);
    // The text and the parser's index of it, four bytes for each number
    // and each comma: here eight bytes a byte.
    expectPeakBelow(run.peakKiB, startupPeakKiB() + 8 * fileKiB + 16 * kMiB);
    EXPECT_FALSE(std::filesystem::exists(dir.path("out")));
}

// Every command, short of memory at any point from its start to its end,
// ends with status 1 and says so in one line, writing nothing; with
// enough it does its work. No abort, no crash, at any limit.
struct Command {
    const char* name;
    std::vector<std::string> args;
    const char* output;  // the file it writes
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

class ShortOfMemory : public HostileFiles, public testing::WithParamInterface<Command> {};

TEST_P(ShortOfMemory, EndsWithOneLineAndWritesNothing) {
    if (!kMemoryMeasured) GTEST_SKIP() << "the sanitizer reserves terabytes of address space";
    std::filesystem::copy_file(kContent + "default.pix", dir.path("default.pix"));
    std::filesystem::copy_file(kContent + "dat/showcase", dir.path("b"));
    writeJsonMap("m.tmj", 200'000, "]}]}");
    ASSERT_EQ(quotool({"sheet", "export", "default.pix", "-o", "sheet.png"}).status, 0);

    const Command& command = GetParam();
    // The least address space the program starts in, then more and more.
    std::size_t floor = std::size_t{4} << 20;
    while (runQuotool({"--version"}, {}, {.addressSpace = floor}).status != 0) floor += std::size_t{1} << 20;
    const auto before = testsupport::folderContents(dir.path());
    bool done = false;
    for (std::size_t limit = floor; !done && limit < (std::size_t{2} << 30); limit += std::max(std::size_t{1} << 20, limit / 32)) {
        const auto run = quotool(command.args, {.addressSpace = limit, .cpuSeconds = 60});
        SCOPED_TRACE("limit " + std::to_string(limit >> 20) + " MiB: " + run.err);
        ASSERT_EQ(run.signal, 0);
        if (run.status == 0) {
            done = true;
            EXPECT_TRUE(std::filesystem::exists(dir.path(command.output)));
            break;
        }
        ASSERT_EQ(run.status, 1);
        // One line, that of the step that ran out where a library says so
        // in its own words ("insufficient memory", "Cannot allocate memory").
        EXPECT_TRUE(run.err.starts_with("quotool: ") && run.err.find("memory") != std::string::npos &&
                    run.err.find('\n') == run.err.size() - 1);
        EXPECT_EQ(testsupport::folderContents(dir.path()), before);
    }
    EXPECT_TRUE(done) << "never done below 2 GiB";
}

const Command kCommands[] = {
    {"BoardImportOfJson", {"board", "import", "m.tmj", "-o", "out"}, "out"},
    {"BoardExport", {"board", "export", "b", "-o", "x.tmx"}, "x.tmx"},
    {"BoardRender", {"board", "render", "b", "-o", "r.png"}, "r.png"},
    {"SheetExportWithData", {"sheet", "export", "default.pix", "-o", "s.png", "--data", "s.json"}, "s.json"},
    {"SheetImport", {"sheet", "import", "sheet.png", "-o", "back.pix"}, "back.pix"},
    {"SheetAnimate", {"sheet", "animate", "default.pix", "--sprite", "Player 1 (up)", "-o", "a.gif"}, "a.gif"},
    {"PaletteExport", {"palette", "export", "-o", "p.gpl"}, "p.gpl"},
};

INSTANTIATE_TEST_SUITE_P(Quotool, ShortOfMemory, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<Command>& command) { return std::string(command.param.name); });

}  // namespace
