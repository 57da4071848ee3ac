// The commands that write several files put them in place as one: board
// export (the tileset's picture, the tileset, the map) and sheet export
// with --data (the picture, the JSON). Made to fail at each of their files
// in turn, the way a user's disk fails (a folder in the way, a full disk, a
// sync, a rename or a link the host refuses), each time: status 1, the
// file's message, every old file as it was byte for byte, no new file and
// no temporary left. The disk's failures are made through the file calls,
// with the commands run in this process; a folder in the way through the
// real program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/dos_file.h"
#include "pc/file_calls.h"
#include "quotool/command.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/quotool/quotool_runner.h"
#include "tests/support/case_name.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/file_faults.h"

namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(QUOBBLE_SOURCE_DIR) + "/content/";

// A command and its outputs, in the order it puts them in place.
struct SetCommand {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> outputs;
};

const SetCommand kBoardTmx{"board_tmx", {"board", "export", "b", "-o", "m.tmx"}, {"m-tiles.png", "m-tiles.tsx", "m.tmx"}};
const SetCommand kBoardTmj{"board_tmj", {"board", "export", "b", "-o", "m.tmj"}, {"m-tiles.png", "m-tiles.tsj", "m.tmj"}};
const SetCommand kSheetData{
    "sheet_data", {"sheet", "export", "default.pix", "-o", "p.png", "--data", "p.json"}, {"p.png", "p.json"}};
const SetCommand* const kCommands[] = {&kBoardTmx, &kBoardTmj, &kSheetData};

// A folder with the command's inputs, and with an old file of each output
// when `oldFiles`.
void prepare(const ScratchDir& dir, const SetCommand& command, bool oldFiles) {
    fs::copy_file(kContent + "default.pix", dir.path("default.pix"));
    fs::copy_file(kContent + "dat/level1", dir.path("b"));
    if (oldFiles)
        for (const std::string& output : command.outputs) dir.write(output, "the old " + output);
}

// The output a file of the host stands for: itself, or its temporary
// (".NAME.tmpPID-N") or kept old file (".NAME.oldPID-N").
std::string outputOf(std::string_view path) {
    std::string name(path.substr(path.rfind('/') + 1));
    for (const char* mark : {".tmp", ".old"}) {
        const auto at = name.rfind(mark);
        if (name.starts_with('.') && at != std::string::npos) return name.substr(1, at - 1);
    }
    return name;
}

std::string pathOf(int fd) {
    char path[4096];
    const ssize_t size = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return size > 0 ? std::string(path, static_cast<std::size_t>(size)) : std::string();
}

// The host's calls, but the call `failing` on the output `file` fails with
// `error`; each call is noted as "CALL OUTPUT".
class FailingCalls final : public pc::FileCalls {
public:
    FailingCalls(std::string failing, std::string file, int error)
        : failing_(std::move(failing)), file_(std::move(file)), error_(error) {
        pc::useFileCalls(this);
    }
    ~FailingCalls() override { pc::useFileCalls(nullptr); }
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

    std::vector<std::string> calls;

    ssize_t write(int fd, const void* bytes, std::size_t count) override {
        if (fails("write", outputOf(pathOf(fd)))) return -1;
        return FileCalls::write(fd, bytes, count);
    }
    int sync(int fd) override {
        struct stat info {};
        const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        if (fails("sync", folder ? "folder" : outputOf(pathOf(fd)))) return -1;
        return FileCalls::sync(fd);
    }
    int rename(const char* from, const char* to) override {
        if (fails("rename", outputOf(to))) return -1;
        return FileCalls::rename(from, to);
    }
    int link(const char* existing, const char* name) override {
        if (fails("link", outputOf(existing))) return -1;
        return FileCalls::link(existing, name);
    }
    int remove(const char* name) override {
        calls.push_back("remove " + outputOf(name));
        return FileCalls::remove(name);
    }

private:
    bool fails(const std::string& call, const std::string& output) {
        // Writes come a buffer at a time: one note for a file's run of them.
        const std::string noted = call + " " + output;
        if (call != "write" || calls.empty() || calls.back() != noted) calls.push_back(noted);
        if (call != failing_ || output != file_) return false;
        errno = error_;
        return true;
    }

    std::string failing_;
    std::string file_;
    int error_;
};

// Runs a registered command in this process, in the folder, as the program
// would (host paths); its status and what it printed on standard error.
struct Outcome {
    int status = -1;
    std::string err;
};
Outcome runHere(const std::vector<std::string>& args, const std::string& folder) {
    pc::setPathStyle(pc::PathStyle::kHost);
    const quotool::Command* command = quotool::findCommand(args[0], args[1]);
    if (!command) return {};
    const std::vector<std::string_view> rest(args.begin() + 2, args.end());
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    testing::internal::CaptureStderr();
    const int status = quotool::runCommand(*command, rest);
    Outcome outcome{status, testing::internal::GetCapturedStderr()};
    fs::current_path(before);
    return outcome;
}

// ---- The disk fails at one file ------------------------------------------------

struct DiskFailure {
    std::string name;
    const SetCommand* command;
    std::string file;  // the output whose call fails
    std::string call;  // write, sync, rename or link
    int error;
    bool oldFiles;
};
void PrintTo(const DiskFailure& f, std::ostream* os) { *os << f.name; }

std::vector<DiskFailure> diskFailures() {
    struct Call {
        const char* call;
        int error;
    };
    // A full disk shows in a write, a failing one in the sync or a rename;
    // a link (keeping an old file until the whole set is in place) may fail
    // as a rename does.
    const Call calls[] = {{"write", ENOSPC}, {"sync", EIO}, {"rename", EIO}, {"link", EIO}};
    std::vector<DiskFailure> cases;
    for (const SetCommand* command : kCommands)
        for (std::size_t i = 0; i < command->outputs.size(); ++i)
            for (const Call& call : calls)
                for (const bool oldFiles : {true, false}) {
                    // Only a file with an old one and another after it is kept.
                    const bool last = i + 1 == command->outputs.size();
                    if (std::string_view(call.call) == "link" && (last || !oldFiles)) continue;
                    const std::string& file = command->outputs[i];
                    cases.push_back({testsupport::caseName(std::string(command->name) + " " + call.call + " " + file +
                                                           (oldFiles ? " over old files" : " new")),
                                     command, file, call.call, call.error, oldFiles});
                }
    return cases;
}

class OutputSetDiskFailure : public ::testing::TestWithParam<DiskFailure> {};

TEST_P(OutputSetDiskFailure, LeavesEveryOldFileAndNoNewOne) {
    const DiskFailure& f = GetParam();
    ScratchDir dir;
    prepare(dir, *f.command, f.oldFiles);
    const auto before = testsupport::folderContents(dir.path());

    FailingCalls calls(f.call, f.file, f.error);
    const Outcome outcome = runHere(f.command->args, dir.path());

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quotool: " + f.file + ": error writing: " + std::strerror(f.error) + "\n");
    EXPECT_EQ(testsupport::folderContents(dir.path()), before) << "every old file as it was, nothing new, nothing left";
    const auto failed = std::find(calls.calls.begin(), calls.calls.end(), f.call + " " + f.file);
    EXPECT_NE(failed, calls.calls.end()) << "the call was made";
    // Nothing is put in place before every file is whole: a write or sync
    // that fails comes before any rename.
    if (f.call == "write" || f.call == "sync") {
        EXPECT_TRUE(std::none_of(calls.calls.begin(), failed, [](const std::string& c) { return c.starts_with("rename"); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Quotool, OutputSetDiskFailure, ::testing::ValuesIn(diskFailures()), testsupport::NamedCase{});

// ---- A folder in the way of one output -------------------------------------------

struct FolderInTheWay {
    std::string name;
    const SetCommand* command;
    std::string folder;  // the output a folder stands in the way of
    bool oldFiles;
};
void PrintTo(const FolderInTheWay& f, std::ostream* os) { *os << f.name; }

std::vector<FolderInTheWay> foldersInTheWay() {
    std::vector<FolderInTheWay> cases;
    for (const SetCommand* command : kCommands)
        for (const std::string& output : command->outputs)
            for (const bool oldFiles : {true, false})
                cases.push_back({testsupport::caseName(std::string(command->name) + " " + output +
                                                       (oldFiles ? " over old files" : " new")),
                                 command, output, oldFiles});
    return cases;
}

class OutputSetFolderInTheWay : public ::testing::TestWithParam<FolderInTheWay> {};

TEST_P(OutputSetFolderInTheWay, LeavesEveryOldFileAndNoNewOne) {
    const FolderInTheWay& f = GetParam();
    ScratchDir dir;
    prepare(dir, *f.command, f.oldFiles);
    fs::remove(dir.path(f.folder));
    fs::create_directory(dir.path(f.folder));
    const auto before = testsupport::folderContents(dir.path());

    const quotooltest::Run run = quotooltest::runQuotool(f.command->args, dir.path());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quotool: " + f.folder + ": can't write: it is a folder\n");
    EXPECT_EQ(testsupport::folderContents(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Quotool, OutputSetFolderInTheWay, ::testing::ValuesIn(foldersInTheWay()),
                         testsupport::NamedCase{});

// ---- Good runs ----------------------------------------------------------------

// Over old files: every new file is whole on the disk before the first one
// takes its name; they take their names in order, each found by the one
// after it; the old files kept meanwhile are gone after; the files are
// those a run into an empty folder writes.
TEST(OutputSet, EveryFileIsWholeBeforeAnyIsPutInPlace) {
    for (const SetCommand* command : kCommands) {
        ScratchDir fresh;
        prepare(fresh, *command, false);
        ASSERT_EQ(runHere(command->args, fresh.path()).status, 0) << command->name;

        ScratchDir dir;
        prepare(dir, *command, true);
        FailingCalls calls("none", "", 0);
        const Outcome outcome = runHere(command->args, dir.path());
        ASSERT_EQ(outcome.status, 0) << command->name << ": " << outcome.err;
        EXPECT_EQ(testsupport::folderContents(dir.path()), testsupport::folderContents(fresh.path())) << command->name;

        std::vector<std::string> synced;
        std::vector<std::string> renamed;
        std::size_t lastSync = 0;
        std::size_t firstRename = calls.calls.size();
        for (std::size_t i = 0; i < calls.calls.size(); ++i) {
            const std::string& c = calls.calls[i];
            if (c.starts_with("sync ") && c != "sync folder") {
                synced.push_back(c.substr(5));
                lastSync = i;
            }
            if (c.starts_with("rename ")) {
                renamed.push_back(c.substr(7));
                firstRename = std::min(firstRename, i);
            }
        }
        std::vector<std::string> written = synced;
        std::sort(written.begin(), written.end());
        std::vector<std::string> outputs = command->outputs;
        std::sort(outputs.begin(), outputs.end());
        EXPECT_EQ(written, outputs) << command->name << ": each file synced once";
        EXPECT_LT(lastSync, firstRename) << command->name;
        EXPECT_EQ(renamed, command->outputs) << command->name;
    }
}

// A file system without hard links (some network and removable ones): the
// old files can't be kept meanwhile, and the set is written as before.
TEST(OutputSet, AFileSystemWithoutHardLinksStillGetsTheFiles) {
    for (const SetCommand* command : {&kBoardTmx, &kSheetData}) {
        ScratchDir fresh;
        prepare(fresh, *command, false);
        ASSERT_EQ(runHere(command->args, fresh.path()).status, 0);
        ScratchDir dir;
        prepare(dir, *command, true);
        for (const std::string& output : command->outputs) {
            FailingCalls calls("link", output, EPERM);
            const Outcome outcome = runHere(command->args, dir.path());
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_EQ(testsupport::folderContents(dir.path()), testsupport::folderContents(fresh.path()))
                << command->name << ", no link for " << output;
        }
    }
}

// Outputs given as symbolic links, one to an old file and one leading
// nowhere yet: both stay links, and the files they lead to get what a run
// with plain names writes.
TEST(OutputSet, LinksGivenAsOutputsAreWrittenThrough) {
    ScratchDir plain;
    prepare(plain, kSheetData, false);
    ASSERT_EQ(quotooltest::runQuotool(kSheetData.args, plain.path()).status, 0);

    ScratchDir dir;
    prepare(dir, kSheetData, false);
    fs::create_directory(dir.path("sub"));
    dir.write("sub/old.png", "the old picture");
    fs::create_symlink("sub/old.png", dir.path("p.png"));
    fs::create_symlink("sub/data.json", dir.path("p.json"));
    const quotooltest::Run run = quotooltest::runQuotool(kSheetData.args, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;

    for (const auto& [link, file] : {std::pair{"p.png", "sub/old.png"}, std::pair{"p.json", "sub/data.json"}}) {
        EXPECT_TRUE(fs::is_symlink(dir.path(link))) << link;
        EXPECT_EQ(fs::read_symlink(dir.path(link)), file) << link;
        EXPECT_EQ(dir.read(file), plain.read(link)) << link;
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"b", "default.pix", "p.json", "p.png", "sub"}));
    std::vector<std::string> inSub;
    for (const auto& entry : fs::directory_iterator(dir.path("sub"))) inSub.push_back(entry.path().filename().string());
    std::sort(inSub.begin(), inSub.end());
    EXPECT_EQ(inSub, (std::vector<std::string>{"data.json", "old.png"}));
}

// ---- A read or an open fails ---------------------------------------------------

// A call the host fails on one of a command's files: the command says so
// with the host's own reason, carried from the failing call, and writes
// nothing.
struct CallFailure {
    const char* name;
    std::vector<std::string> args;
    testsupport::FileCall call;
    const char* file;
    int error;
    const char* err;
};
void PrintTo(const CallFailure& f, std::ostream* os) { *os << f.name; }

class FailingCall : public testing::TestWithParam<CallFailure> {};

TEST_P(FailingCall, SaysTheHostsReasonAndWritesNothing) {
    const CallFailure& f = GetParam();
    ScratchDir dir;
    prepare(dir, kSheetData, false);
    ASSERT_EQ(quotooltest::runQuotool({"board", "export", "b", "-o", "m.tmj"}, dir.path()).status, 0);
    ASSERT_EQ(quotooltest::runQuotool({"sheet", "export", "default.pix", "-o", "p.png"}, dir.path()).status, 0);
    const auto before = testsupport::folderContents(dir.path());
    Outcome outcome;
    {
        testsupport::FailingFileCalls calls(f.call, f.file, f.error);
        outcome = runHere(f.args, dir.path());
        EXPECT_TRUE(calls.failed());
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, f.err);
    EXPECT_EQ(testsupport::folderContents(dir.path()), before);
}

using testsupport::FileCall;
const CallFailure kCallFailures[] = {
    {"MapOpen", {"board", "import", "m.tmj", "-o", "out"}, FileCall::kOpenForReading, "m.tmj", EACCES,
     "quotool: m.tmj: can't read: Permission denied\n"},
    {"MapRead", {"board", "import", "m.tmj", "-o", "out"}, FileCall::kRead, "m.tmj", EIO,
     "quotool: m.tmj: can't read: Input/output error\n"},
    {"TilesetRead", {"board", "import", "m.tmj", "-o", "out"}, FileCall::kRead, "m-tiles.tsj", EIO,
     "quotool: m-tiles.tsj: can't read: Input/output error\n"},
    {"BoardOpen", {"board", "export", "b", "-o", "x.tmx"}, FileCall::kOpenForReading, "b", EACCES,
     "quotool: b: can't read: Permission denied\n"},
    {"BoardRead", {"board", "export", "b", "-o", "x.tmx"}, FileCall::kRead, "b", EIO, "quotool: b: can't read: Input/output error\n"},
    {"SheetRead", {"sheet", "export", "default.pix", "-o", "p.png"}, FileCall::kRead, "default.pix", EIO,
     "quotool: default.pix: can't read: Input/output error\n"},
    {"OutputOpen", {"board", "import", "m.tmj", "-o", "out"}, FileCall::kOpenForWriting, "out", EROFS,
     "quotool: out: can't write: Read-only file system\n"},
    {"OutputSync", {"board", "import", "m.tmj", "-o", "out"}, FileCall::kSync, "out", EIO,
     "quotool: out: error writing: Input/output error\n"},
    {"OutputWrite", {"board", "import", "m.tmj", "-o", "out"}, FileCall::kWrite, "out", ENOSPC,
     "quotool: out: error writing: No space left on device\n"},
    {"OutputRename", {"board", "import", "m.tmj", "-o", "out"}, FileCall::kRename, "out", EXDEV,
     "quotool: out: error writing: Invalid cross-device link\n"},
    {"SheetOpen", {"board", "export", "b", "-o", "x.tmx"}, FileCall::kOpenForReading, "default.pix", EACCES,
     "quotool: default.pix: can't read the sprite sheet: can't read: Permission denied\n"},
    {"PictureRead", {"sheet", "import", "p.png", "-o", "s.pix"}, FileCall::kRead, "p.png", EIO,
     "quotool: p.png: can't read: Input/output error\n"},
};

INSTANTIATE_TEST_SUITE_P(Quotool, FailingCall, testing::ValuesIn(kCallFailures), testsupport::NamedCase{});

// A set put back after its last file failed to take its name: a new file
// that can't be removed again is named, with the host's reason for the
// remove as well as for the rename.
TEST(OutputSet, ANewFileThatCantBeRemovedAgainIsNamed) {
    ScratchDir dir;
    prepare(dir, kBoardTmx, false);
    Outcome outcome;
    {
        testsupport::FailingFileCalls calls({{FileCall::kRename, "m.tmx", EIO}, {FileCall::kRemove, "m-tiles.png", EACCES}});
        outcome = runHere(kBoardTmx.args, dir.path());
        EXPECT_TRUE(calls.failed());
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quotool: m.tmx: error writing: Input/output error\n"
                           "quotool: m-tiles.png: can't remove the new file: Permission denied\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"b", "default.pix", "m-tiles.png"}))
        << "the other new file is removed";
}

}  // namespace
