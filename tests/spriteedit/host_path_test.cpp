// Sheets named the host's way on the command line ("/home/me/art/default.pix"),
// names beyond ASCII, and the line on standard error that says why a load or
// a save failed. The screen and standard output stay as they are for a plain
// name.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <cstring>

#include "tests/spriteedit/quopix_session.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/file_faults.h"

namespace quopixtest {
namespace {

namespace fs = std::filesystem;

// U+FFFD, what stands for bytes that are no UTF-8.
const std::string kMark = "\xEF\xBF\xBD";

// Only the video memory of each frame is kept, so comparing runs ignores everything else a
// recorded frame holds.
std::vector<pc::VideoMemory> pictures(const std::vector<pc::RecordedFrame>& frames) {
    std::vector<pc::VideoMemory> result;
    for (const auto& f : frames) result.push_back(f.video);
    return result;
}

// Drops a leading "./", so "./art/missing.pix" becomes "art/missing.pix", matching how messages
// name the sheet. Absolute and "../" spellings pass through unchanged.
std::string shown(const std::string& path) { return path.starts_with("./") ? path.substr(2) : path; }

class QuopixHostPath : public QuopixSession {
protected:
    // The three ways a shell names art/<name> from the working folder.
    std::vector<std::string> hostSpellings(const std::string& name) const {
        // Absolute, relative with "./", and up to the parent and back in through the working
        // folder's own name.
        return {dir() + "/art/" + name, "./art/" + name, "../" + fs::path(dir()).filename().string() + "/art/" + name};
    }
    // A fresh run in a fresh working folder.
    void again() {
        // TearDown must run before the streams and the backend are replaced, and SetUp after, so
        // that no frames, titles or output of the previous run carry over.
        TearDown();
        out.str("");
        err.str("");
        machine = pc::HeadlessBackend();
        SetUp();
    }
    // The click changes pixel (0,0), 's' saves, and 'q' then finds nothing unsaved, so no question
    // is queued.
    void paintAndSave() { machine.click(zoomX(0), zoomY(0)).key('s').key('q'); }
};

TEST_F(QuopixHostPath, EveryHostSpellingOpensTheSheetAndSSavesItBackThere) {
    // A run with the plain name gives the saved bytes and the pictures every host spelling must
    // reproduce.
    const std::string before = makeSheet([](size_t i) { return i % 9 + 1; });
    write("a.pix", before);
    paintAndSave();
    ASSERT_EQ(run({"a.pix"}), 0);
    const std::string saved = read("a.pix");
    ASSERT_NE(saved, before);
    const auto shownPictures = pictures(machine.frames());

    // Longer than the name fields hold: the command line's path is kept whole.
    const std::string name = "a sheet with a long name.pix";
    for (size_t spelling = 0; spelling < 3; ++spelling) {
        again();
        const std::string path = hostSpellings(name)[spelling];
        SCOPED_TRACE(path);
        fs::create_directory("art");
        write("art/" + name, before);
        paintAndSave();
        ASSERT_EQ(run({path}), 0);
        EXPECT_EQ(read("art/" + name), saved);
        // Only the "art" folder may exist in the working folder, so the save went back into art
        // and no other file was made.
        EXPECT_EQ(names(), std::vector<std::string>{"art"}) << "nothing else written";
        EXPECT_EQ(pictures(machine.frames()), shownPictures) << "the screen is the one for a.pix";
        // titles().front() is the first title the run set; it carries the path exactly as given.
        EXPECT_EQ(machine.titles().front(), path + " - quopix");
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "");
    }
}

TEST_F(QuopixHostPath, AMissingFileBehavesAsAMissingNameDoes) {
    machine.key('q');
    ASSERT_EQ(run({"missing.pix"}), 0);
    ASSERT_TRUE(showsErrorBox(frame(0)));
    const auto shownPictures = pictures(machine.frames());
    // The reason is the system's text for the failed open; the error box is shown and the title
    // falls back to untitled.
    EXPECT_EQ(err.str(), "quopix: loading missing.pix: No such file or directory\n");
    EXPECT_EQ(machine.title(), "untitled - quopix");

    for (size_t spelling = 0; spelling < 3; ++spelling) {
        again();
        fs::create_directory("art");
        const std::string path = hostSpellings("missing.pix")[spelling];
        SCOPED_TRACE(path);
        machine.key('q');
        ASSERT_EQ(run({path}), 0);
        EXPECT_EQ(pictures(machine.frames()), shownPictures);
        EXPECT_EQ(out.str(), "");
        // shown(path) strips only the "./" spelling; the absolute and "../" forms appear whole in
        // the message.
        EXPECT_EQ(err.str(), "quopix: loading " + shown(path) + ": No such file or directory\n");
        EXPECT_EQ(machine.title(), "untitled - quopix");
    }
}

// ---- Names beyond ASCII ---------------------------------------------------

TEST(QuopixRecoveryName, AHostPathIsNotCutAndAShellNameIsCutBetweenCharacters) {
    using pc::PathOrigin;
    struct Case {
        std::string sheet;
        PathOrigin origin;
        std::string copy;
    };
    // A host path keeps every byte and just gains ".recover". A shell name is cut so that at most
    // 16 bytes come before ".recover". In the third case, "a" plus seven two-byte characters is 15
    // bytes, and an eighth would reach byte 17. So it is dropped whole, together with ".p",
    // instead of being split.
    for (const Case& c : {
             Case{"/home/me/art/a sheet with a long name.pix", PathOrigin::kHost,
                  "/home/me/art/a sheet with a long name.pix.recover"},
             Case{"./x.pix", PathOrigin::kHost, "./x.pix.recover"},
             // 16 bytes of room before ".recover": an "é" would be split.
             Case{"a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.p", PathOrigin::kShell,
                  "a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.recover"},
             Case{"caf\xC3\xA9.pix", PathOrigin::kShell, "caf\xC3\xA9.pix.recover"},
         }) {
        EXPECT_EQ(spriteedit::recoveryNameFor(c.sheet, c.origin), c.copy) << c.sheet;
    }
}

class QuopixHostNames : public QuopixHostPath {
protected:
    // A one-second recovery interval lets a copy be written within the test's waits. The variable
    // is overwritten if set, and it is removed in TearDown so that other tests keep the default.
    void SetUp() override {
        QuopixHostPath::SetUp();
        setenv("QUOBBLE_RECOVERY_SECONDS", "1", 1);
    }
    void TearDown() override {
        unsetenv("QUOBBLE_RECOVERY_SECONDS");
        QuopixHostPath::TearDown();
    }
};

TEST_F(QuopixHostNames, TheTitleAndTheRecoveryCopyShowTheNameAsTheShellGaveIt) {
    struct Case {
        const char* what;
        std::string name;   // the file's name on disk
        std::string shown;  // as the title and the messages show it
        bool byPath;        // given as a path of the host
    };
    // A lone byte 0xE9 is not UTF-8, so the title and messages show kMark in its place while the
    // file on disk keeps its own byte.
    const Case cases[] = {
        {"UTF-8", "caf\xC3\xA9.pix", "caf\xC3\xA9.pix", false},
        {"Latin-1", "caf\xE9.pix", "caf" + kMark + ".pix", false},
        {"UTF-8 by path", "\xC3\x84rger \xE2\x82\xAC.pix", "\xC3\x84rger \xE2\x82\xAC.pix", true},
        {"Latin-1 by path", "caf\xE9.pix", "caf" + kMark + ".pix", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        again();
        const std::string sheet = makeSheet([](size_t i) { return i % 9 + 1; });
        write(c.name, sheet);
        const std::string folder = c.byPath ? dir() + "/" : "";
        const std::string argument = folder + c.name;

        bool copyThere = false;
        // After 3000 ms, at least one one-second interval has passed. The check then looks for the
        // copy under the file's raw bytes, not under the shown name.
        machine.click(zoomX(0), zoomY(0)).wait(3000).then([&] { copyThere = fs::exists(c.name + ".recover"); });
        machine.signal(SIGTERM);
        // 143 is 128 plus SIGTERM's number 15.
        ASSERT_EQ(run({argument}), 143);
        EXPECT_FALSE(showsErrorBox(frame(0))) << "the file is found";
        EXPECT_EQ(machine.titles().front(), folder + c.shown + " - quopix");
        EXPECT_TRUE(copyThere) << "the copy is named with the file's own bytes";
        EXPECT_EQ(err.str(), "quopix: unsaved work written to " + folder + c.shown + ".recover\n");

        // The next run tells about the copy with the same names. (The sheet
        // is made older: the two files may have been written within one tick
        // of the file system's clock.)
        fs::last_write_time(c.name, fs::last_write_time(c.name) - std::chrono::hours(1));
        // The second run reuses the same working folder, so the sheet and its copy are still
        // there. A fresh backend is installed in place of again(), which would start in a new
        // folder.
        out.str("");
        machine = pc::HeadlessBackend();
        pc::useBackend(&machine);
        machine.key('q');
        ASSERT_EQ(run({argument}), 0);
        EXPECT_EQ(out.str(), "Recovery copy " + folder + c.shown + ".recover holds unsaved work newer than " + folder +
                                 c.shown + "; open it with: quopix " + folder + c.shown + ".recover\n");
    }
}

// ---- Why a load or a save failed --------------------------------------------

using QuopixFileFailure = QuopixHostPath;

TEST_F(QuopixFileFailure, TheSheetAtStartUp) {
    struct Case {
        const char* what;
        std::string argument;
        std::string line;
    };
    // "a.pix" is written in every case, so "./a.pix/x.pix" passes through a regular file and fails
    // with "Not a directory". An empty line marks the 25-character name, one over the 24 the
    // fields take.
    const Case cases[] = {
        {"a folder in the sheet's place", "sheets", "quopix: loading sheets: Is a directory\n"},
        {"a folder at the host path", "./sheets", "quopix: loading sheets: Is a directory\n"},
        {"a path through a file", "./a.pix/x.pix", "quopix: loading a.pix/x.pix: Not a directory\n"},
        {"a name the fields can't hold", "abcdefghijklmnopqrstuvwxy", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        again();
        fs::create_directory("sheets");
        write("a.pix", makeSheet([](size_t) { return 1; }));
        machine.key('q');
        const int status = run({c.argument});
        EXPECT_EQ(err.str(), c.line);
        if (c.line.empty()) {
            // Refused on the command line, as it always was.
            EXPECT_EQ(status, -1);
            EXPECT_EQ(out.str(), c.argument + " - file name too long (at most 24 characters)\n");
            continue;
        }
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(showsErrorBox(frame(0)));
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(QuopixFileFailure, TheLoadPromptSaveAsAndANameLeftEmpty) {
    fs::create_directory("sub");
    // Loading "sub" and saving as "sub" both hit a folder. A second save-as cancelled with Esc is
    // reported as having no file name. That gives three error boxes and three lines, in that
    // order.
    machine.key('l').text("sub").key(kKeyEnter).key('a').text("sub").key(kKeyEnter);
    machine.key('a').key(kKeyEsc).key('q');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(errorBoxes(), 3u);
    EXPECT_EQ(err.str(),
              "quopix: loading sub: Is a directory\nquopix: saving sub: Is a directory\nquopix: saving: no file name\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(QuopixFileFailure, SaveAsOntoAFullDevice) {
    // Writes to /dev/full fail with ENOSPC, so the error must carry that reason.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    machine.key('a').text("/dev/full").key(kKeyEnter).key('q');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(errorBoxes(), 1u);
    EXPECT_EQ(err.str(), "quopix: saving /dev/full: No space left on device\n");
}

TEST_F(QuopixFileFailure, SBackToAHostPath) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;  // after the start
        std::string reason;
        rlim_t sizeLimit;  // 0: none
    };
    const Case cases[] = {
        {"its file became a folder", [] {
             fs::remove("art/a.pix");
             fs::create_directory("art/a.pix");
         },
         "Is a directory", 0},
        {"its file may not grow", [] {}, "File too large", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        again();
        fs::create_directory("art");
        write("art/a.pix", makeSheet([](size_t) { return 1; }));
        const std::string path = hostSpellings("a.pix")[0];
        // then(c.meanwhile) runs after the click and before 's'. The wait lets the save finish,
        // and since it fails the work stays unsaved, so 'q' asks and 'n' declines.
        machine.click(zoomX(0), zoomY(0)).then(c.meanwhile).key('s').wait(100).key('q').key('n');
        int status;
        {
            // The size limit lives only for the run's scope. The optional leaves it unset when
            // sizeLimit is 0.
            std::optional<testsupport::FileSizeLimit> limit;
            if (c.sizeLimit) limit.emplace(c.sizeLimit);
            status = run({path});
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(errorBoxes(), 1u);
        // The absolute spelling is used, so the message repeats the path whole.
        EXPECT_EQ(err.str(), "quopix: saving " + path + ": " + c.reason + "\n");
    }
}

// Each call of a load and a save failing in turn, the way the host fails
// it: an error box, and the host's own reason on standard error, carried
// from the failing call; the sheet on disk as it was.
TEST_F(QuopixFileFailure, EachFileCallFailingInTurn) {
    using testsupport::FileCall;
    struct Case {
        FileCall call;
        int error;
        bool saving;
    };
    const Case cases[] = {
        {FileCall::kOpenForReading, EACCES, false}, {FileCall::kRead, EIO, false},
        {FileCall::kOpenForWriting, EROFS, true},   {FileCall::kWrite, ENOSPC, true},
        {FileCall::kSync, EIO, true},               {FileCall::kRename, EXDEV, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::callName(c.call));
        again();
        const std::string sheet = makeSheet([](size_t) { return 1; });
        write("a.pix", sheet);
        if (c.saving)
            machine.click(zoomX(0), zoomY(0)).key('s').wait(100).key('q').key('n');
        else
            machine.key('q');
        int status = -1;
        {
            // For its lifetime, calls makes the named call on "a.pix" fail with the given error.
            // failed() proves the run really reached that call, so a case cannot pass by skipping
            // it.
            testsupport::FailingFileCalls calls(c.call, "a.pix", c.error);
            status = run({"a.pix"});
            EXPECT_TRUE(calls.failed());
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(errorBoxes(), 1u);
        EXPECT_EQ(err.str(), std::string("quopix: ") + (c.saving ? "saving" : "loading") + " a.pix: " +
                                 std::strerror(c.error) + "\n");
        // Even when the write, sync or rename fails, the sheet on disk keeps its earlier bytes.
        EXPECT_EQ(read("a.pix"), sheet);
    }
}

TEST_F(QuopixFileFailure, SOntoAFullDisk) {
    fs::create_directory("disk");
    // A 64 KiB file system is mounted on "disk", and the test is skipped where that cannot be
    // done.
    testsupport::SmallFileSystem disk("disk", 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no small file system to fill: " << disk.whyNot();
    write("disk/a.pix", makeSheet([](size_t) { return 1; }));
    ASSERT_TRUE(disk.fill("filler", 8192));
    machine.click(zoomX(0), zoomY(0)).key('s').wait(100).key('q').key('n');
    // Given as "./disk/a.pix", the sheet is named "disk/a.pix" in the message.
    ASSERT_EQ(run({"./disk/a.pix"}), 0);
    EXPECT_EQ(errorBoxes(), 1u);
    EXPECT_EQ(err.str(), "quopix: saving disk/a.pix: No space left on device\n");
}

TEST_F(QuopixFileFailure, SAndTheRecoveryCopyInAReadOnlyFolder) {
    fs::create_directory("ro");
    write("ro/a.pix", makeSheet([](size_t) { return 1; }));
    testsupport::ReadOnlyFolder folder("ro");
    if (!folder.readOnly()) GTEST_SKIP() << "no way to make a folder read-only for this user";
    // refusal() is the reason text the system gives for writing into the read-only folder, so the
    // expected lines match this host.
    const std::string reason = folder.refusal();
    setenv("QUOBBLE_RECOVERY_SECONDS", "1", 1);
    // The copy fails at each interval, but is told about once.
    machine.click(zoomX(0), zoomY(0)).wait(2500).click(zoomX(1), zoomY(0)).wait(2500).key('s').wait(100);
    machine.signal(SIGTERM);
    const int status = run({"ro/a.pix"});
    // The variable is unset before any ASSERT can end the test early, so it never leaks into later
    // tests.
    unsetenv("QUOBBLE_RECOVERY_SECONDS");
    ASSERT_EQ(status, 143);
    EXPECT_EQ(errorBoxes(), 1u);
    EXPECT_EQ(err.str(), "quopix: saving ro/a.pix.recover: " + reason + "\nquopix: saving ro/a.pix: " + reason +
                             "\nquopix: unsaved work could not be written to ro/a.pix.recover: " + reason + "\n");
}

}  // namespace
}  // namespace quopixtest
