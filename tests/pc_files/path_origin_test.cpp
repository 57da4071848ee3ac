// Paths by where they came from (typed on the PC, a name the shell gave, a
// path of the host), and the reasons the streams give when a file step
// fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos_file.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/support/case_name.h"
#include "tests/support/file_faults.h"

namespace {

using pc::PathOrigin;

struct ArgumentCase {
    const char* name;
    const char* argument;
    PathOrigin origin;
};
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class CommandLineArgument : public ::testing::TestWithParam<ArgumentCase> {};

// The rows pin down which arguments count as host paths: a leading slash followed by more of a
// path (or a second slash), and "./" or "../" prefixes, while a short slash option such as "/h",
// "/x1", "/?" or "/help", a lone slash, dash options, bare or foldered names, a backslash-relative
// name, dot-names and the empty string all stay shell names.
TEST_P(CommandLineArgument, IsAHostPathOnlyWhenNoDosOptionLooksLikeIt) {
    EXPECT_EQ(pc::commandLineOrigin(GetParam().argument), GetParam().origin) << GetParam().argument;
}

// NamedCase names each generated test after the row's name field, so a failure reports, for
// example, "Table/CommandLineArgument.IsAHostPathOnlyWhenNoDosOptionLooksLikeIt/SlashHelp".
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineArgument,
    ::testing::Values(ArgumentCase{"Absolute", "/home/me/boards/level1", PathOrigin::kHost},
                      ArgumentCase{"AbsoluteFolder", "/tmp/", PathOrigin::kHost},
                      ArgumentCase{"Root", "//", PathOrigin::kHost},
                      ArgumentCase{"HereRelative", "./level1", PathOrigin::kHost},
                      ArgumentCase{"UpRelative", "../boards/level1", PathOrigin::kHost},
                      ArgumentCase{"SlashQuestion", "/?", PathOrigin::kShell},
                      ArgumentCase{"SlashH", "/h", PathOrigin::kShell},
                      ArgumentCase{"SlashX1", "/x1", PathOrigin::kShell},
                      ArgumentCase{"SlashHelp", "/help", PathOrigin::kShell},
                      ArgumentCase{"LoneSlash", "/", PathOrigin::kShell},
                      ArgumentCase{"DashOption", "-x", PathOrigin::kShell},
                      ArgumentCase{"DashWithSlash", "-s/x", PathOrigin::kShell},
                      ArgumentCase{"PlainName", "level1", PathOrigin::kShell},
                      ArgumentCase{"NameWithFolder", "boards/level1", PathOrigin::kShell},
                      ArgumentCase{"DosRelative", ".\\level1", PathOrigin::kShell},
                      ArgumentCase{"HiddenFile", ".level1", PathOrigin::kShell},
                      ArgumentCase{"Dot", ".", PathOrigin::kShell},
                      ArgumentCase{"Empty", "", PathOrigin::kShell}),
    testsupport::NamedCase{});

// Only "Level1" exists on disk; every lookup below uses "level1", so a match can come only from
// case-insensitive matching.
TEST(PathOrigin, AHostPathIsTakenExactly) {
    ScratchDir dir;
    dir.write("Level1", "board");
    const std::string root = dir.path();
    // No case folding, no backslashes: the host's names as they are.
    EXPECT_EQ(pc::hostPath({root + "level1", PathOrigin::kHost}), root + "level1");
    // A kHost lookup is exact, so "level1" misses "Level1"; the same bytes as a kShell name are
    // matched without regard to case.
    EXPECT_FALSE(pc::fileExists({root + "level1", PathOrigin::kHost}));
    EXPECT_TRUE(pc::fileExists({root + "level1", PathOrigin::kShell})) << "a DOS name finds it by case";
    // A backslash and a high byte pass through a kHost path unchanged, with no translation to
    // slashes or to another encoding.
    EXPECT_EQ(pc::hostPath({root + "a\\b", PathOrigin::kHost}), root + "a\\b");
    EXPECT_EQ(pc::hostPath({root + "caf\x82", PathOrigin::kHost}), root + "caf\x82");

    // Written where it says, beside the file of another case.
    pc::SafeReplace file;
    // Writing to "level1" as a host path creates a second file rather than replacing "Level1"; the
    // sorted names then list "Level1" first because 'L' (0x4C) sorts before 'l' (0x6C) in byte
    // order.
    ASSERT_TRUE(file.open({root + "level1", PathOrigin::kHost}));
    ASSERT_TRUE(file.write("new", 3) && file.commit());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Level1", "level1"}));
    EXPECT_EQ(dir.read("Level1"), "board");
}

TEST(PathOrigin, ANameTheShellGaveKeepsItsBytesWhereNothingExistsYet) {
    ScratchDir dir;
    // The folder is made lowercase so that the "DAT" in the last case can reach it only through
    // case-insensitive matching; the file names after it do not exist, so their bytes cannot be
    // taken from a directory entry.
    std::filesystem::create_directory(dir.path("dat"));
    const std::string root = dir.path();
    struct Case {
        std::string given;
        PathOrigin origin;
        std::string host;
    };
    for (const Case& c : {
             // The shell's UTF-8 stays UTF-8; typed, the same bytes are code page 437.
             Case{root + "dat\\caf\xC3\xA9.recover", PathOrigin::kShell, root + "dat/caf\xC3\xA9.recover"},
             Case{root + "dat\\caf\xC3\xA9.recover", PathOrigin::kTyped,
                  root + "dat/caf\xE2\x94\x9C\xE2\x8C\x90.recover"},
             // Bytes that are no UTF-8 are the name all the same.
             Case{root + "dat\\caf\xE9.recover", PathOrigin::kShell, root + "dat/caf\xE9.recover"},
             // Still a DOS path: backslashes and any case.
             Case{root + "DAT\\new", PathOrigin::kShell, root + "dat/new"},
         }) {
        // The input is streamed on failure because the case carries no name of its own.
        EXPECT_EQ(pc::hostPath({c.given, c.origin}), c.host) << c.given;
    }
}

// The typed byte and the shell's bytes must come out as the same shown text; a byte that does not
// fit the shell's encoding is replaced by the same substitute sequence whether it came from the
// shell or from a host path.
TEST(PathOrigin, ShownTextIsTheHostsCharacters) {
    EXPECT_EQ(pc::shownText({"caf\x82", PathOrigin::kTyped}), "caf\xC3\xA9");
    EXPECT_EQ(pc::shownText({"caf\xC3\xA9", PathOrigin::kShell}), "caf\xC3\xA9");
    EXPECT_EQ(pc::shownText({"caf\xE9", PathOrigin::kShell}), "caf\xEF\xBF\xBD");
    EXPECT_EQ(pc::shownText({"/x/caf\xE9", PathOrigin::kHost}), "/x/caf\xEF\xBF\xBD");
}

// ---- Why a step failed ------------------------------------------------------

using pc::FileError;
using pc::FileStep;

// This is the expected text for a FileError that carries an errno and no text of its own.
std::string reason(int error) { return std::strerror(error); }

// Each bad path must fail the same way in both readers: step kOpen, the errno the host gives, and
// no program text; the empty path counts as missing.
TEST(FailureReason, OpeningForReading) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path("folder"));
    dir.write("file", "x");
    struct Case {
        std::string path;
        int error;
    };
    for (const Case& c : {Case{dir.path("missing"), ENOENT}, Case{dir.path("folder"), EISDIR},
                          Case{dir.path("file/below"), ENOTDIR}, Case{"", ENOENT}}) {
        SCOPED_TRACE(c.path);
        const FileError expected{FileStep::kOpen, c.error, {}};
        pc::TextReader text;
        const pc::FileOutcome textOpened = text.open(c.path);
        ASSERT_FALSE(textOpened);
        EXPECT_EQ(textOpened.error(), expected);
        // error() must return the same failure as the outcome of the open call, so a caller can
        // still read it later.
        EXPECT_EQ(text.error(), expected) << "kept";
        pc::BinaryReader binary;
        const pc::FileOutcome binaryOpened = binary.open(c.path);
        ASSERT_FALSE(binaryOpened);
        EXPECT_EQ(binaryOpened.error(), expected);
        EXPECT_EQ(binary.error(), expected) << "kept";
    }
    // The second open, on the same reader, must clear the kept error.
    pc::TextReader text;
    ASSERT_FALSE(text.open(dir.path("missing")));
    ASSERT_TRUE(text.open(dir.path("file")));
    EXPECT_EQ(text.error(), std::nullopt) << "an open that worked forgets the last failure";
    pc::BinaryReader binary;
    ASSERT_FALSE(binary.open(dir.path("missing")));
    ASSERT_TRUE(binary.open(dir.path("file")));
    EXPECT_EQ(binary.error(), std::nullopt) << "an open that worked forgets the last failure";
}

// A trailing backslash on a folder still gives EISDIR; only the path through a regular file fails
// at kLook, because that failure shows up before any file is created.
TEST(FailureReason, OpeningForWriting) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path("folder"));
    dir.write("file", "x");
    struct Case {
        std::string path;
        FileError error;
    };
    // A path through a file fails where the target is looked at, before
    // anything is opened.
    for (const Case& c : {Case{dir.path("folder"), {FileStep::kOpen, EISDIR, {}}},
                          Case{dir.path("folder\\"), {FileStep::kOpen, EISDIR, {}}},
                          Case{dir.path("missing/board"), {FileStep::kOpen, ENOENT, {}}},
                          Case{dir.path("file/below"), {FileStep::kLook, ENOTDIR, {}}},
                          Case{"", {FileStep::kOpen, ENOENT, {}}}}) {
        SCOPED_TRACE(c.path);
        pc::SafeReplace file;
        const pc::FileOutcome opened = file.open(c.path);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(), c.error);
        // A commit after a failed open does no work of its own and repeats the open's error, so
        // the first cause is not hidden by a later one.
        const pc::FileOutcome committed = file.commit();
        ASSERT_FALSE(committed);
        EXPECT_EQ(committed.error(), c.error) << "the first failure is kept";
        EXPECT_EQ(file.error(), c.error) << "kept";
    }
}

TEST(FailureReason, AFullDevice) {
    struct stat info {};
    // The test runs only where /dev/full exists as a character device; writes to it fail with
    // ENOSPC.
    if (stat("/dev/full", &info) != 0 || !S_ISCHR(info.st_mode)) GTEST_SKIP() << "no /dev/full";
    pc::SafeReplace file;
    ASSERT_TRUE(file.open("/dev/full"));
    EXPECT_EQ(file.error(), std::nullopt);
    // The write's result is not checked here; the test requires only that commit reports the
    // failure as step kWrite with ENOSPC.
    file.write("board", 5);
    const pc::FileOutcome committed = file.commit();
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error(), (FileError{FileStep::kWrite, ENOSPC, {}}));
}

// The write of 100000 bytes happens while the limit object lives; the error is read after the
// limit's scope has ended, so the reported step and errno must be held by the SafeReplace object
// itself.
TEST(FailureReason, AFileThatMayNotGrow) {
    ScratchDir dir;
    pc::SafeReplace file;
    {
        testsupport::FileSizeLimit limit(1000);
        ASSERT_TRUE(file.open(dir.path("board")));
        const std::string big(100000, 'n');
        file.write(big.data(), big.size());
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(file.error(), (FileError{FileStep::kWrite, EFBIG, {}}));
}

// reason() uses the program's own text whenever there is one, even alongside an errno such as EIO;
// otherwise it uses the errno's strerror text; with neither, it falls back to the step's name
// followed by "failed".
TEST(FailureReason, TextOfAFailure) {
    EXPECT_EQ((FileError{FileStep::kWrite, ENOSPC, {}}.reason()), reason(ENOSPC));
    EXPECT_EQ((FileError{FileStep::kOpen, EISDIR, {}}.reason()), reason(EISDIR));
    EXPECT_EQ((FileError{FileStep::kRead, 0, "not a board file"}.reason()), "not a board file")
        << "the program's own reason";
    EXPECT_EQ((FileError{FileStep::kRead, EIO, "not a board file"}.reason()), "not a board file");
    // Never an empty reason: a step the host failed without a number.
    EXPECT_EQ((FileError{FileStep::kRename, 0, {}}.reason()), "rename failed");
    EXPECT_EQ((FileError{FileStep::kRemove, 0, {}}.reason()), "remove failed");
    // errno is set right before ofCall so that no other call can change it in between; ofCall must
    // copy that value into the error.
    errno = EXDEV;
    EXPECT_EQ(FileError::ofCall(FileStep::kSync), (FileError{FileStep::kSync, EXDEV, {}})) << "the call's errno";
}

}  // namespace
