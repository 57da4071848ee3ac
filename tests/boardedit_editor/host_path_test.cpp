// Boards named the host's way on the command line ("/home/me/boards/level1",
// "./level1"), names beyond ASCII, and the line on standard error that says
// why a load or a save failed. The screen and standard output stay as they
// are for a name in dat/.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "display/input.h"
#include "display/screen.h"
#include "tests/boardedit_editor/editor_fixture.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/file_faults.h"

namespace editortest {
namespace {

using display::kKeyEnter;
using display::kKeyIns;

const std::string kOldContent = boardLine("3 0 2");  // a one-row board
const std::string kStarted = "Mouse detected. Type=3.\nLoaded Sprite File.\n";
// U+FFFD, what stands for bytes that are no UTF-8.
const std::string kMark = "\xEF\xBF\xBD";

std::vector<pc::VideoMemory> pictures(const std::vector<pc::RecordedFrame>& frames, size_t count) {
    std::vector<pc::VideoMemory> result;
    for (size_t i = 0; i < count && i < frames.size(); ++i) result.push_back(frames[i].video);
    return result;
}

class HostPath : public EditorRun {
protected:
    // The three ways a shell names workspace/boards/<name> from the
    // workspace.
    std::vector<std::string> hostSpellings(const std::string& name) const {
        return {(workspace / "boards" / name).string(), "./boards/" + name,
                "../" + workspace.filename().string() + "/boards/" + name};
    }
    void putBoard(const std::string& name, const std::string& bytes) const {
        fs::create_directories(workspace / "boards");
        writeBytes(workspace / "boards" / name, bytes);
    }
    std::string board(const std::string& name) const { return readBytes(workspace / "boards" / name); }

    // Ins on the cursor cell, S; the pictures up to here are counted (the
    // quit question then names the file as it was given).
    void editAndSave() {
        machine.key(kKeyIns).key('s').then([this] { shownBeforeQuit = machine.frames().size(); });
        machine.key('q').key('n');
    }
    size_t shownBeforeQuit = 0;
};

TEST_F(HostPath, EveryHostSpellingOpensTheBoardAndSSavesItBackThere) {
    // The same session on dat/level1, named the editor's way.
    putDatFile("level1", kOldContent);
    editAndSave();
    ASSERT_EQ(run({"level1"}), 0);
    const std::string saved = datFile("level1");
    ASSERT_NE(saved, kOldContent);
    const auto shown = pictures(machine.frames(), shownBeforeQuit);
    ASSERT_TRUE(framesShow(machine.frames(), "Loaded File") && framesShow(machine.frames(), "Saved File"));

    for (size_t spelling = 0; spelling < 3; ++spelling) {
        TearDown();
        SetUp();
        const std::string path = hostSpellings("level1")[spelling];
        SCOPED_TRACE(path);
        putBoard("level1", kOldContent);
        editAndSave();
        ASSERT_EQ(run({path}), 0);
        EXPECT_EQ(board("level1"), saved);
        EXPECT_TRUE(datListing().empty()) << "nothing goes to dat/";
        EXPECT_EQ(pictures(machine.frames(), shownBeforeQuit), shown) << "the screen is the one for dat/level1";
        EXPECT_EQ(machine.titles().front(), path + " - quoboard");
        EXPECT_EQ(output, kStarted);
        EXPECT_EQ(errors, "");
    }
}

TEST_F(HostPath, SaveAsAndLoadStillWorkInDat) {
    putBoard("level1", kOldContent);
    putDatFile("other", defaultBoardFile());
    const std::string path = hostSpellings("level1")[0];
    machine.key(kKeyIns).key('a').text("copy").key(kKeyEnter);
    machine.key('l').text("other").key(kKeyEnter).key(kKeyIns).key('s').key('q').key('n');
    ASSERT_EQ(run({path}), 0);
    EXPECT_EQ(board("level1"), kOldContent) << "the file opened is left alone";
    EXPECT_NE(datFile("copy"), kOldContent);
    EXPECT_EQ(datFile("copy").size(), kOldContent.size()) << "the board opened, edited";
    EXPECT_NE(datFile("other"), defaultBoardFile()) << "S saved the board loaded from dat/";
    EXPECT_EQ(machine.titles().back(), "other - quoboard");
    EXPECT_EQ(errors, "");
}

TEST_F(HostPath, AFailedLoadOrADeclinedSaveAsKeepsTheHostPath) {
    putBoard("level1", kOldContent);
    putDatFile("taken", kOldContent);
    const std::string path = hostSpellings("level1")[0];
    // L of a name not in dat/, then save as onto a file there, declined:
    // S still saves to the path the editor was started on.
    machine.key('l').text("missing").key(kKeyEnter).key(kKeyIns);
    machine.key('a').text("taken").key(kKeyEnter).key('n').key('s').key('q').key('n');
    ASSERT_EQ(run({path}), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "File Exists"));
    EXPECT_NE(board("level1"), kOldContent);
    EXPECT_EQ(datFile("taken"), kOldContent);
    EXPECT_EQ(datListing(), std::vector<std::string>{"taken"});
    EXPECT_EQ(machine.title(), path + " - quoboard");
}

TEST_F(HostPath, AMissingFileBehavesAsAMissingNameDoes) {
    machine.key('q').key('n');
    ASSERT_EQ(run({"missing"}), 0);
    const auto shown = pictures(machine.frames(), machine.frames().size());
    ASSERT_TRUE(framesShow(machine.frames(), "Error Opening File for Reading"));
    EXPECT_EQ(errors, "quoboard: loading dat/missing: No such file or directory\n");
    EXPECT_EQ(machine.title(), "untitled - quoboard");

    for (size_t spelling = 0; spelling < 3; ++spelling) {
        TearDown();
        SetUp();
        fs::create_directories(workspace / "boards");
        const std::string path = hostSpellings("missing")[spelling];
        SCOPED_TRACE(path);
        machine.key('q').key('n');
        ASSERT_EQ(run({path}), 0);
        EXPECT_EQ(pictures(machine.frames(), machine.frames().size()), shown);
        EXPECT_EQ(output, kStarted);
        const std::string shownPath = path.starts_with("./") ? path.substr(2) : path;
        EXPECT_EQ(errors, "quoboard: loading " + shownPath + ": No such file or directory\n");
        EXPECT_EQ(machine.title(), "untitled - quoboard");
        EXPECT_TRUE(datListing().empty());
    }
}

// ---- Names beyond ASCII ---------------------------------------------------

class HostNames : public HostPath {
protected:
    void SetUp() override {
        HostPath::SetUp();
        setenv("QUOBBLE_RECOVERY_SECONDS", "1", 1);
    }
    void TearDown() override {
        unsetenv("QUOBBLE_RECOVERY_SECONDS");
        HostPath::TearDown();
    }
};

TEST_F(HostNames, TheTitleAndTheRecoveryCopyShowTheNameAsTheShellGaveIt) {
    struct Case {
        const char* what;
        std::string name;   // the file's name on disk
        std::string shown;  // as the title and the messages show it
        bool inDat;         // given as a name in dat/, else as a host path
    };
    const Case cases[] = {
        {"UTF-8 in dat/", "caf\xC3\xA9", "caf\xC3\xA9", true},
        {"Latin-1 in dat/", "caf\xE9", "caf" + kMark, true},
        {"UTF-8 by path", "\xC3\x84rger \xE2\x82\xAC", "\xC3\x84rger \xE2\x82\xAC", false},
        {"Latin-1 by path", "caf\xE9", "caf" + kMark, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        fs::create_directories(workspace / "boards");
        const fs::path folder = workspace / (c.inDat ? "dat" : "boards");
        writeBytes(folder / c.name, kOldContent);
        const std::string argument = c.inDat ? c.name : (folder / c.name).string();
        const std::string shownFolder = c.inDat ? "dat/" : folder.string() + "/";

        bool copyThere = false;
        machine.key(kKeyIns).wait(3000).then([&] { copyThere = fs::exists(folder / (c.name + ".recover")); });
        machine.signal(SIGTERM);
        ASSERT_EQ(run({argument}), 143);
        EXPECT_TRUE(framesShow(machine.frames(), "Loaded File")) << "the file is found";
        EXPECT_EQ(machine.titles().front(), (c.inDat ? "" : shownFolder) + c.shown + " - quoboard");
        EXPECT_TRUE(copyThere) << "the copy is named with the file's own bytes";
        EXPECT_EQ(errors, "quoboard: unsaved work written to " + shownFolder + c.shown + ".recover\n");

        // The next run tells about the copy with the same names. (The board
        // is made older: the two files may have been written within one
        // tick of the file system's clock.)
        fs::last_write_time(folder / c.name, fs::last_write_time(folder / c.name) - std::chrono::hours(1));
        machine = pc::HeadlessBackend();
        pc::useBackend(&machine);
        machine.key('q').key('n');
        ASSERT_EQ(run({argument}), 0);
        EXPECT_EQ(output, "Mouse detected. Type=3.\nLoaded Sprite File.\nRecovery copy " + shownFolder + c.shown +
                              ".recover holds unsaved work newer than " + shownFolder + c.shown +
                              "; open it with: quoboard " + (c.inDat ? "" : shownFolder) + c.shown + ".recover\n");
    }
}

TEST_F(HostNames, ACopysNameIsCutBetweenCharacters) {
    // 240 bytes fit in dat/ with ".recover"; the name is one byte longer
    // and ends in two-byte characters, so the cut would split one.
    const std::string name = std::string(239, 'x') + "\xC3\xA9";
    putDatFile(name, kOldContent);
    machine.key(kKeyIns).signal(SIGTERM);
    ASSERT_EQ(run({name}), 143);
    EXPECT_TRUE(datFileExists(std::string(239, 'x') + ".recover"));
    EXPECT_EQ(errors, "quoboard: unsaved work written to dat/" + std::string(239, 'x') + ".recover\n");
}

// ---- Why a load or a save failed --------------------------------------------

class FileFailure : public HostPath {
protected:
    // The screen said what it always said, standard output too.
    void expectScreen(const std::string& box) const {
        EXPECT_TRUE(framesShow(machine.frames(), box)) << box;
        EXPECT_EQ(output, kStarted);
    }
};

TEST_F(FileFailure, ALoadAtStartUp) {
    struct Case {
        const char* what;
        std::function<std::string()> setUp;  // answers the argument
        std::string box;
        std::string line;  // with @ for the workspace
    };
    const Case cases[] = {
        {"a folder in the board's place", [this] { fs::create_directories(workspace / "dat/level1");
                                                               return std::string("level1"); },
         "Error Opening File for Reading", "quoboard: loading dat/level1: Is a directory\n"},
        {"a folder at the host path", [this] { fs::create_directories(workspace / "boards/level1");
                                                           return (workspace / "boards/level1").string(); },
         "Error Opening File for Reading", "quoboard: loading @/boards/level1: Is a directory\n"},
        {"a path through a file", [this] { putBoard("level1", kOldContent);
                                                       return std::string("./boards/level1/x"); },
         "Error Opening File for Reading", "quoboard: loading boards/level1/x: Not a directory\n"},
        {"no board in the file", [this] { putDatFile("broken", "not a board");
                                                      return std::string("broken"); },
         "Error Reading File", "quoboard: loading dat/broken: not a board file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string argument = c.setUp();
        machine.key('q').key('n');
        ASSERT_EQ(run({argument}), 0);
        expectScreen(c.box);
        std::string line = c.line;
        if (const auto at = line.find('@'); at != std::string::npos) line.replace(at, 1, workspace.string());
        EXPECT_EQ(errors, line);
    }
}

// Each call of a load and a save failing in turn, the way the host fails
// it: the box of that step, and the host's own reason for it on standard
// error, carried from the failing call (never guessed again); the board on
// disk as it was.
TEST_F(FileFailure, EachFileCallFailingInTurn) {
    using testsupport::FileCall;
    struct Case {
        FileCall call;
        int error;
        bool saving;
        const char* box;
    };
    const Case cases[] = {
        {FileCall::kOpenForReading, EACCES, false, "Error Opening File for Reading"},
        {FileCall::kRead, EIO, false, "Error Reading File"},
        {FileCall::kOpenForWriting, EROFS, true, "Error Opening File for Writing"},
        {FileCall::kWrite, ENOSPC, true, "Error Writing File"},
        {FileCall::kSync, EIO, true, "Error Writing File"},
        {FileCall::kRename, EXDEV, true, "Error Writing File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::callName(c.call));
        TearDown();
        SetUp();
        putDatFile("level1", kOldContent);
        if (c.saving)
            machine.key('i').key('s').key('q').key('n');
        else
            machine.key('q').key('n');
        {
            testsupport::FailingFileCalls calls(c.call, "level1", c.error);
            ASSERT_EQ(run({"level1"}), 0);
            EXPECT_TRUE(calls.failed());
        }
        expectScreen(c.box);
        EXPECT_EQ(errors, std::string("quoboard: ") + (c.saving ? "saving" : "loading") + " dat/level1: " +
                              std::strerror(c.error) + "\n");
        EXPECT_EQ(datFile("level1"), kOldContent);
        EXPECT_EQ(datListing(), std::vector<std::string>{"level1"});
    }
}

TEST_F(FileFailure, AFileThatMayNotBeRead) {
    putDatFile("level1", kOldContent);
    fs::permissions(workspace / "dat/level1", fs::perms::none);
    if (const int fd = ::open((workspace / "dat/level1").c_str(), O_RDONLY); fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "this user (root) reads a file whatever its permissions";
    }
    machine.key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    expectScreen("Error Opening File for Reading");
    EXPECT_EQ(errors, "quoboard: loading dat/level1: Permission denied\n");
}

TEST_F(FileFailure, TheSpriteSheetAtStartUp) {
    fs::create_directory(workspace / "sheets");
    EXPECT_EQ(run({"-s", "sheets"}), -1);
    EXPECT_EQ(output, "Mouse detected. Type=3.\nError Loading Sprite File \"sheets\".\n");
    EXPECT_EQ(errors, "quoboard: loading sheets: Is a directory\n");

    TearDown();
    SetUp();
    const std::string missing = (workspace / "art/default.pix").string();
    EXPECT_EQ(run({"-s", missing}), -1);
    EXPECT_EQ(output, "Mouse detected. Type=3.\nError Loading Sprite File \"" + missing + "\".\n");
    EXPECT_EQ(errors, "quoboard: loading " + missing + ": No such file or directory\n");
}

// The sheet's open or read failing at start-up: the run ends as for a
// missing sheet, and standard error has the host's reason for that call.
TEST_F(FileFailure, TheSpriteSheetsOpenOrReadFailing) {
    using testsupport::FileCall;
    for (const auto& [call, error] : {std::pair{FileCall::kOpenForReading, EACCES}, std::pair{FileCall::kRead, EIO}}) {
        SCOPED_TRACE(testsupport::callName(call));
        TearDown();
        SetUp();
        {
            testsupport::FailingFileCalls calls(call, "default.pix", error);
            EXPECT_EQ(run(), -1);
            EXPECT_TRUE(calls.failed());
        }
        EXPECT_EQ(output, "Mouse detected. Type=3.\nError Loading Sprite File \".\\default.pix\".\n");
        EXPECT_EQ(errors, std::string("quoboard: loading default.pix: ") + std::strerror(error) + "\n");
    }
}

TEST_F(FileFailure, TheLoadPromptAndSaveAsOntoAFolder) {
    fs::create_directories(workspace / "dat/sub");
    machine.key('l').text("sub").key(kKeyEnter).key('a').text("sub").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    expectScreen("Error Opening File for Reading");
    expectScreen("Error Opening File for Writing");
    EXPECT_EQ(errors, "quoboard: loading dat/sub: Is a directory\nquoboard: saving dat/sub: Is a directory\n");
}

TEST_F(FileFailure, ASaveWithoutAName) {
    // S on a new board, and Enter on no name in its prompt; then L, its
    // changes given up, and Enter on no name.
    machine.key(kKeyIns).key('s').key(kKeyEnter).key('l').key('n').key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    expectScreen("Error Opening File for Writing");
    EXPECT_EQ(errors, "quoboard: saving: no file name\nquoboard: loading: no file name\n");
}

TEST_F(FileFailure, SBackToAHostPathWhoseFileBecameAFolder) {
    putBoard("level1", kOldContent);
    const std::string path = hostSpellings("level1")[0];
    machine.key(kKeyIns).then([this] {
        fs::remove(workspace / "boards/level1");
        fs::create_directory(workspace / "boards/level1");
    });
    machine.key('s').key('q').key('n');
    ASSERT_EQ(run({path}), 0);
    expectScreen("Error Opening File for Writing");
    EXPECT_EQ(errors, "quoboard: saving " + path + ": Is a directory\n");
}

TEST_F(FileFailure, SToAFileThatMayNotGrow) {
    putBoard("level1", kOldContent);
    machine.key('i').key('s').key('q').key('n');
    {
        testsupport::FileSizeLimit limit(kOldContent.size() + 20);
        ASSERT_EQ(run({"./boards/level1"}), 0);
    }
    expectScreen("Error Writing File");
    EXPECT_EQ(errors, "quoboard: saving boards/level1: File too large\n");
    EXPECT_EQ(board("level1"), kOldContent);
}

TEST_F(FileFailure, SOntoAFullDisk) {
    putBoard("level1", kOldContent);
    testsupport::SmallFileSystem disk(workspace / "boards", 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no small file system to fill: " << disk.whyNot();
    putBoard("level1", kOldContent);
    ASSERT_TRUE(disk.fill("filler"));
    machine.key('i').key('s').key('q').key('n');
    ASSERT_EQ(run({"./boards/level1"}), 0);
    expectScreen("Error Writing File");
    EXPECT_EQ(errors, "quoboard: saving boards/level1: No space left on device\n");
}

TEST_F(FileFailure, SaveAsOntoAFullDevice) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Up from dat/ to the root, however deep the workspace lies.
    std::string toRoot;
    for (const auto& part : fs::canonical(workspace / "dat").relative_path()) {
        (void)part;
        toRoot += "../";
    }
    machine.key(kKeyIns).key('a').text(toRoot + "dev/full").key(kKeyEnter).key('y').key('q').key('n');
    ASSERT_EQ(run(), 0);
    expectScreen("Error Writing File");
    EXPECT_EQ(errors, "quoboard: saving dat/" + toRoot + "dev/full: No space left on device\n");
}

TEST_F(FileFailure, SAndTheRecoveryCopyInAReadOnlyFolder) {
    putDatFile("level1", kOldContent);
    testsupport::ReadOnlyFolder folder(workspace / "dat");
    if (!folder.readOnly()) GTEST_SKIP() << "no way to make a folder read-only for this user";
    const std::string reason = folder.refusal();
    setenv("QUOBBLE_RECOVERY_SECONDS", "1", 1);
    // The copy fails at each interval, but is told about once.
    machine.key(kKeyIns).wait(2500).key(kKeyIns).wait(2500).key('s').signal(SIGTERM);
    const int status = run({"level1"});
    unsetenv("QUOBBLE_RECOVERY_SECONDS");
    ASSERT_EQ(status, 143);
    expectScreen("Error Opening File for Writing");
    EXPECT_EQ(errors, "quoboard: saving dat/level1.recover: " + reason +
                          "\nquoboard: saving dat/level1: " + reason +
                          "\nquoboard: unsaved work could not be written to dat/level1.recover: " + reason + "\n");
}

}  // namespace
}  // namespace editortest
