/*
 * Checks the layer that lets DOS-style file code run on the host. Paths written with backslashes,
 * code page 437 bytes and any letter case are turned into existing host paths. TextReader drops
 * every CR and stops at Ctrl-Z, whether it reads memory or a file. BinaryReader returns bytes
 * unchanged, in counted blocks. TextWriter turns each LF into CRLF. SafeReplace leaves the old
 * file untouched until commit succeeds. Each file test runs in its own ScratchDir, and most end by
 * checking dir.names() to prove that no temporary or stray entry is left behind.
 */
#include "pc/dos_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/pc_files/scratch_dir.h"
#include "tests/support/case_name.h"

namespace {

using namespace std::string_literals;

// Everything a text reader yields until its end.
std::string drain(pc::TextReader& in) {
    // get() returns a negative value once the data ends, which stops the loop.
    std::string text;
    for (int c = in.get(); c >= 0; c = in.get()) text += static_cast<char>(c);
    return text;
}

// Writes through a TextWriter into a StringSink, so the line-end translation can be checked
// without any file.
std::string textWritten(std::string_view text) {
    pc::StringSink sink;
    pc::TextWriter out(sink);
    out.write(text);
    return sink.bytes();
}

// ---- Paths ---------------------------------------------------------------

TEST(DosPath, BackslashesBecomeSlashes) {
    EXPECT_EQ(pc::hostPath(".\\dat\\level1"), "./dat/level1");
    EXPECT_EQ(pc::hostPath(".\\default.pix"), "./default.pix");
    EXPECT_EQ(pc::hostPath("boards/x"), "boards/x");
    EXPECT_EQ(pc::hostPath(""), "");
}

TEST(DosPath, NamesBeyondAsciiGoToTheHostInUtf8) {
    ScratchDir dir;
    // Typed on the PC: code page 437 bytes ("café", "Ärger", a box corner).
    EXPECT_EQ(pc::hostPath(dir.path("caf\x82")), dir.path("caf\xC3\xA9"));
    // Each byte is converted on its own: 0x8E becomes Ä and 0xDA becomes ┌, and the backslash
    // between them becomes a slash.
    EXPECT_EQ(pc::hostPath(dir.path("\x8Erger\\x\xDA")), dir.path("\xC3\x84rger/x\xE2\x94\x8C"));

    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("caf\x82")));
    ASSERT_TRUE(file.write("1", 1) && file.commit());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"caf\xC3\xA9"});
    // The PC bytes find the file that was stored under its UTF-8 name.
    EXPECT_TRUE(pc::fileExists(dir.path("caf\x82")));
    EXPECT_TRUE(pc::fileExists(dir.path("CAF\x82"))) << "case is still ignored for the ASCII letters";

    // A name that exists under its bytes as given (from the host's shell)
    // is found as it is.
    dir.write("na\xC3\xAFve", "2");
    EXPECT_EQ(pc::hostPath(dir.path("na\xC3\xAFve")), dir.path("na\xC3\xAFve"));
}

TEST(DosPath, FileExistsLooksOnly) {
    ScratchDir dir;
    dir.write("board", "1 8 0");
    // The write time is compared before and after, which proves that fileExists never opened the
    // file for writing.
    const auto before = std::filesystem::last_write_time(dir.path("board"));
    EXPECT_TRUE(pc::fileExists(dir.path("board")));
    EXPECT_EQ(dir.read("board"), "1 8 0");
    EXPECT_EQ(std::filesystem::last_write_time(dir.path("board")), before);

    EXPECT_FALSE(pc::fileExists(dir.path("missing")));
    EXPECT_FALSE(pc::fileExists(dir.path()));  // a directory is no file
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board"});
}

// ---- Text reading --------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string bytes;
    std::string text;
};
// Makes gtest name each case by its name field instead of dumping the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class TextReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextReading, FromMemoryAndFromFileAlike) {
    const ReadCase& c = GetParam();
    // Built from a string, this reader reads memory, and it must follow the same rules as the file
    // reader below.
    pc::TextReader memory(c.bytes);
    EXPECT_EQ(drain(memory), c.text);
    EXPECT_TRUE(memory.ended());
    EXPECT_EQ(memory.get(), -1) << "the end stays the end";

    ScratchDir dir;
    dir.write("f", c.bytes);
    pc::TextReader file;
    ASSERT_TRUE(file.open(dir.path("f")));
    EXPECT_EQ(drain(file), c.text);
    EXPECT_EQ(file.get(), -1);
    EXPECT_FALSE(file.failed());
}

// In EveryCrDropped, CRs are removed wherever they stand, not only before an LF. In CrBeforeCtrlZ,
// the CR is dropped and Ctrl-Z stops reading, so the final CRLF is never seen. OtherBytesPass uses
// the s suffix so the leading NUL stays inside the std::string.
INSTANTIATE_TEST_SUITE_P(
    DosRules, TextReading,
    ::testing::Values(ReadCase{"Empty", "", ""},
                      ReadCase{"CrLfBecomesLf", "a\r\nb", "a\nb"},
                      ReadCase{"EveryCrDropped", "\ra\r\r b\r", "a b"},
                      ReadCase{"LfStays", "a\nb\n", "a\nb\n"},
                      ReadCase{"CtrlZEndsTheData", "ab\x1A" "cd", "ab"},
                      ReadCase{"CtrlZFirst", "\x1A" "abc", ""},
                      ReadCase{"CrBeforeCtrlZ", "a\r\x1A\r\n", "a"},
                      ReadCase{"OtherBytesPass", "\x00\x01\x7F\x80\xFF\x1B"s, "\x00\x01\x7F\x80\xFF\x1B"s}),
    testsupport::NamedCase{});

// Each "xy\r\n" becomes "xy\n", so the rules must hold wherever a refill happens to split a CR
// from its LF.
TEST(TextReader, RulesHoldAcrossBufferRefills) {
    // Larger than the reader's buffer, with CR and the Ctrl-Z far in.
    std::string bytes;
    std::string text;
    for (int i = 0; i < 30000; ++i) {
        bytes += "xy\r\n";
        text += "xy\n";
    }
    bytes += "end\x1A" "ignored";
    text += "end";
    ScratchDir dir;
    dir.write("big", bytes);
    pc::TextReader in;
    ASSERT_TRUE(in.open(dir.path("big")));
    EXPECT_EQ(drain(in), text);
}

TEST(TextReader, OpenFailsForMissingFilesAndDirectories) {
    ScratchDir dir;
    pc::TextReader in;
    EXPECT_FALSE(in.open(dir.path("missing")));
    EXPECT_FALSE(in.open(dir.path()));
    EXPECT_FALSE(in.open(dir.path("")));
    EXPECT_FALSE(in.isOpen());
    // A reader whose opens all failed reads as if its data had already ended.
    EXPECT_EQ(in.get(), -1);
}

TEST(TextReader, OpensDosPaths) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path("dat"));
    dir.write("dat/level1", "1 0 0");
    std::string dosPath = dir.path("dat\\level1");
    pc::TextReader in;
    ASSERT_TRUE(in.open(dosPath));
    EXPECT_EQ(drain(in), "1 0 0");
}

// ---- Binary reading ------------------------------------------------------

TEST(BinaryReader, ReadsUpToTheCountAndNoTranslation) {
    ScratchDir dir;
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    dir.write("sheet", bytes);

    pc::BinaryReader in;
    ASSERT_TRUE(in.open(dir.path("sheet")));
    std::vector<char> block(200);
    // The 256 bytes are read in blocks of 200: the first read gives 200, the next gives the 56
    // that are left, and the last gives 0.
    ASSERT_EQ(in.read(block.data(), block.size()), 200u);
    EXPECT_EQ(std::string(block.begin(), block.end()), bytes.substr(0, 200));
    EXPECT_EQ(in.read(block.data(), block.size()), 56u) << "a short read at the end";
    EXPECT_EQ(std::string(block.begin(), block.begin() + 56), bytes.substr(200));
    EXPECT_EQ(in.read(block.data(), block.size()), 0u);
}

TEST(BinaryReader, OpenFailsForMissingFilesAndDirectories) {
    ScratchDir dir;
    pc::BinaryReader in;
    EXPECT_FALSE(in.open(dir.path("missing")));
    EXPECT_FALSE(in.open(dir.path()));
    char byte = 0;
    EXPECT_EQ(in.read(&byte, 1), 0u);
}

// ---- Text writing --------------------------------------------------------

TEST(TextWriter, EveryLineEndGoesOutAsCrLf) {
    // Every LF gets a CR in front, including LFs that follow each other, while text without an LF
    // is left unchanged.
    EXPECT_EQ(textWritten("a\nb"), "a\r\nb");
    EXPECT_EQ(textWritten("\n\n"), "\r\n\r\n");
    EXPECT_EQ(textWritten("no end"), "no end");
    EXPECT_EQ(textWritten(""), "");

    pc::StringSink sink;
    pc::TextWriter out(sink);
    out.put('x');
    out.endLine();
    // An LF sent through put() goes out as CRLF, the same as endLine(), so the result holds two
    // CRLFs.
    out.put('\n');
    EXPECT_EQ(sink.bytes(), "x\r\n\r\n");
}

TEST(TextWriter, WrittenTextReadsBackTheSame) {
    const std::string text = "1 8 0\n0 0 0\nlast";
    const std::string disk = textWritten(text);
    // The round trip works because the reader drops exactly the CRs that the writer added.
    pc::TextReader in(disk);
    EXPECT_EQ(drain(in), text);
}

// ---- Safe replacement ----------------------------------------------------

TEST(SafeReplace, CreatesANewFile) {
    ScratchDir dir;
    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("new")));
    pc::TextWriter out(file);
    out.write("a\nb");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(dir.read("new"), "a\r\nb");
    // Only the target name is left, so the temporary used during the write is gone after commit.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"new"});
}

TEST(SafeReplace, ReplacesAnExistingFileAndKeepsItsMode) {
    ScratchDir dir;
    dir.write("board", "old content that is longer");
    ASSERT_EQ(chmod(dir.path("board").c_str(), 0640), 0);

    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("board")));
    EXPECT_EQ(dir.read("board"), "old content that is longer") << "untouched until commit";
    file.write("new", 3);
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(dir.read("board"), "new");
    // The replacement takes on the old file's permission bits, 0640 here.
    EXPECT_EQ(std::filesystem::status(dir.path("board")).permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board"});
}

TEST(SafeReplace, BinaryBytesGoOutUnchanged) {
    ScratchDir dir;
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("sheet")));
    ASSERT_TRUE(file.write(bytes.data(), bytes.size()));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(dir.read("sheet"), bytes);
}

TEST(SafeReplace, AbandonedWriteLeavesTheOldFile) {
    ScratchDir dir;
    dir.write("board", "old");
    {
        pc::SafeReplace file;
        ASSERT_TRUE(file.open(dir.path("board")));
        file.write("half of the new", 15);
        // The bytes are flushed to disk, yet destroying the object without a commit still leaves
        // the old content and no extra file.
        file.flush();
    }  // destroyed without commit
    EXPECT_EQ(dir.read("board"), "old");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board"});

    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("board")));
    file.write("x", 1);
    file.abandon();
    // Once abandon() has been called, commit() refuses and returns false, so nothing can replace
    // the file.
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(dir.read("board"), "old");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board"});
}

TEST(SafeReplace, FailedWriteKeepsTheOldFileByteForByte) {
    ScratchDir dir;
    std::string old;
    for (int i = 0; i < 3000; ++i) old += static_cast<char>(i * 7);
    dir.write("board", old);

    // Make the disk "full" past 1,000 bytes for this process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // With RLIMIT_FSIZE set to 1000 bytes, the 5000-byte write fails partway. Because SIGXFSZ is
    // ignored, the write returns an error instead of ending the test process.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    pc::SafeReplace file;
    const bool opened = static_cast<bool>(file.open(dir.path("board")));
    const std::string big(5000, 'n');
    if (opened) file.write(big.data(), big.size());
    const bool committed = opened && file.commit();

    // The limits are restored before any ASSERT, since a failing ASSERT returns at once and would
    // leave the process limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(opened);
    EXPECT_FALSE(committed);
    EXPECT_EQ(dir.read("board"), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board"}) << "the temporary file is removed";
}

// /dev/full is a character device on which every write fails. The stat taken afterwards must show
// the same device, which proves that no regular file was put in its place.
TEST(SafeReplace, DeviceIsWrittenInPlaceAndAFullOneFails) {
    struct stat before {};
    if (stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode)) GTEST_SKIP() << "no /dev/full";

    pc::SafeReplace file;
    ASSERT_TRUE(file.open("/dev/full"));
    pc::TextWriter out(file);
    out.write(std::string(10000, 'x'));
    out.flush();
    // The flush forces the buffered bytes out, so the device's error shows up before good() is
    // checked.
    EXPECT_FALSE(out.good());
    EXPECT_FALSE(file.commit());

    struct stat after {};
    ASSERT_EQ(stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode)) << "the device must not be replaced";
    EXPECT_EQ(after.st_rdev, before.st_rdev);
}

TEST(SafeReplace, ErrorIsKeptUntilTheEnd) {
    struct stat info {};
    if (stat("/dev/full", &info) != 0) GTEST_SKIP() << "no /dev/full";
    pc::SafeReplace file;
    ASSERT_TRUE(file.open("/dev/full"));
    // The first write only fills the buffer and succeeds. The flush meets the error, and from then
    // on every write and good() report failure.
    EXPECT_TRUE(file.write("a", 1));  // buffered
    EXPECT_FALSE(file.flush());
    EXPECT_FALSE(file.write("b", 1));
    EXPECT_FALSE(file.good());
}

TEST(SafeReplace, OpenFailsWhereCreatingTheFileWould) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path("dat"));
    pc::SafeReplace file;
    EXPECT_FALSE(file.open(dir.path("dat"))) << "a directory";
    // A path ending in a separator names no file, so open must refuse it.
    EXPECT_FALSE(file.open(dir.path("dat\\"))) << "no file name after the directory";
    EXPECT_FALSE(file.open(dir.path("missing/board"))) << "no such directory";
    EXPECT_FALSE(file.open(""));
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.commit());
    // None of the failed opens created anything, not even inside dat.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"dat"});
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("dat")));
}

TEST(SafeReplace, WritesThroughASymbolicLink) {
    ScratchDir dir;
    dir.write("real", "old");
    std::filesystem::create_symlink(dir.path("real"), dir.path("link"));
    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("link")));
    file.write("new", 3);
    ASSERT_TRUE(file.commit());
    // The link stays a link, and the new bytes land in the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link")));
    EXPECT_EQ(dir.read("real"), "new");
}

TEST(SafeReplace, DosPathsNameTheHostFile) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path("dat"));
    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("dat\\level1")));
    file.write("1", 1);
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(dir.read("dat/level1"), "1");
}

}  // namespace

TEST(SafeReplace, NamesAsLongAsTheHostAllowsCanBeSaved) {
    ScratchDir dir;
    // The name is already at the host's limit, and the save must still succeed and leave only that
    // one name behind.
    const std::string name(255, 'n');  // the longest file name the host takes
    dir.write(name, "old");
    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path(name)));
    file.write("new", 3);
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(dir.read(name), "new");
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
}

TEST(HostPath, NamesIgnoreCaseAsOnDos) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.path("dat"));
    dir.write("dat/level1", "board");
    struct Case {
        std::string dos;
        std::string host;
    };
    const std::string root = dir.path();  // ends in '/'
    for (const Case& c : {
             // Each part is matched against existing entries regardless of case. A part that is
             // not found, and everything after it, stays as written: DAT becomes dat, while new
             // and nodir/X keep their spelling.
             Case{root + "dat\\level1", root + "dat/level1"},   // as written
             Case{root + "DAT\\LEVEL1", root + "dat/level1"},   // every part by case
             Case{root + "Dat\\Level1", root + "dat/level1"},
             Case{root + "DAT\\new", root + "dat/new"},         // a new file in a found folder
             Case{root + "nodir\\X", root + "nodir/X"},         // missing parts stay as written
         }) {
        EXPECT_EQ(pc::hostPath(c.dos), c.host) << c.dos;
    }
    EXPECT_TRUE(pc::fileExists(root + "DAT\\LEVEL1"));
    pc::TextReader in;
    // A mixed-case path opens the same file and reads its first byte, b.
    ASSERT_TRUE(in.open(root + "dat\\LEVEL1"));
    EXPECT_EQ(in.get(), 'b');

    // Saving under another case replaces the file that is there, as on DOS.
    pc::SafeReplace out;
    ASSERT_TRUE(out.open(root + "DAT\\Level1"));
    out.write("new", 3);
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(dir.read("dat/level1"), "new");
    // Only dat remains and no DAT entry appears, so the save replaced dat/level1 rather than
    // creating a second file.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"dat"});
}
