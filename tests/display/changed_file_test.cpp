// A document's file written by something else, and a watched file read
// again: what counts as a change (a new file under the name, a write in
// place that changes the time or the size) and what does not (another file,
// a file that is gone), and when a watched file is looked at.
#include "display/changed_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "display/input.h"
#include "pc/headless/headless_backend.h"
#include "pc/pc.h"
#include "tests/pc_files/scratch_dir.h"

namespace {

pc::Path hostFile(const ScratchDir& dir, const std::string& name) {
    return {dir.path(name), pc::PathOrigin::kHost};
}

// Rewrites the file in place (same file, same size), dated at `seconds`.
void rewriteInPlace(const ScratchDir& dir, const std::string& name, const std::string& bytes, time_t seconds) {
    std::fstream(dir.path(name), std::ios::in | std::ios::out | std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.path(name).c_str(), times, 0), 0);
}

// Puts a new file under the name, as a safe replace does.
void replaceFile(const ScratchDir& dir, const std::string& name, const std::string& bytes) {
    dir.write(name + ".new", bytes);
    std::filesystem::rename(dir.path(name + ".new"), dir.path(name));
}

TEST(KnownFile, TellsWhatSomethingElseDidToTheNotedFile) {
    struct Case {
        const char* what;
        std::function<void(const ScratchDir&)> elsewhere;
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](const ScratchDir&) {}, false},
        {"a new file put under its name", [](const ScratchDir& d) { replaceFile(d, "board", "other"); }, true},
        {"the same bytes put under its name", [](const ScratchDir& d) { replaceFile(d, "board", "mine!"); }, true},
        {"a write in place of the same size at another time",
         [](const ScratchDir& d) { rewriteInPlace(d, "board", "yours", 1'000'000'000); }, true},
        {"a longer write in place", [](const ScratchDir& d) { std::ofstream(d.path("board"), std::ios::app) << "+"; },
         true},
        {"another file written", [](const ScratchDir& d) { replaceFile(d, "other", "x"); }, false},
        {"the file removed", [](const ScratchDir& d) { std::filesystem::remove(d.path("board")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("board", "mine!");
        display::KnownFile known;
        known.note(hostFile(dir, "board"));
        c.elsewhere(dir);
        EXPECT_EQ(known.changedElsewhere(hostFile(dir, "board")), c.changed);
        // Only the noted file is the document's own.
        EXPECT_FALSE(known.changedElsewhere(hostFile(dir, "other")));
    }
}

TEST(KnownFile, IsRenewedByANoteAndForgottenForANewDocument) {
    ScratchDir dir;
    dir.write("board", "mine");
    display::KnownFile known;
    EXPECT_FALSE(known.changedElsewhere(hostFile(dir, "board")));  // nothing noted yet

    known.note(hostFile(dir, "board"));
    replaceFile(dir, "board", "theirs");
    ASSERT_TRUE(known.changedElsewhere(hostFile(dir, "board")));
    known.note(hostFile(dir, "board"));  // the document was written there again
    EXPECT_FALSE(known.changedElsewhere(hostFile(dir, "board")));

    replaceFile(dir, "board", "again");
    known.forget();
    EXPECT_FALSE(known.changedElsewhere(hostFile(dir, "board")));
}

TEST(KnownFile, AFileNotedBeforeItExistedIsChangedOnceSomethingMakesIt) {
    ScratchDir dir;
    display::KnownFile known;
    known.note(hostFile(dir, "board"));
    EXPECT_FALSE(known.changedElsewhere(hostFile(dir, "board")));
    dir.write("board", "theirs");
    EXPECT_TRUE(known.changedElsewhere(hostFile(dir, "board")));
}

class Watch : public ::testing::Test {
protected:
    void SetUp() override {
        pc::useBackend(&machine);
        dir.write("sheet", "first");
    }
    void TearDown() override { pc::useBackend(nullptr); }
    void after(uint32_t ms) { pc::delayMs(ms); }

    ScratchDir dir;
    pc::HeadlessBackend machine;
};

TEST_F(Watch, LooksAtTheFileOnceAnInterval) {
    display::FileWatch watch(hostFile(dir, "sheet"), 500);
    replaceFile(dir, "sheet", "second");
    after(499);
    EXPECT_FALSE(watch.changed());  // not looked at yet
    after(1);
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());  // once for each change
    after(500);
    EXPECT_FALSE(watch.changed());  // looked at, unchanged
    replaceFile(dir, "sheet", "third");
    after(500);
    EXPECT_TRUE(watch.changed());
}

TEST_F(Watch, NamesTheMomentOfItsNextLook) {
    after(30);
    display::FileWatch watch(hostFile(dir, "sheet"), 500);
    EXPECT_EQ(watch.nextLookAt(), 530u);
    replaceFile(dir, "sheet", "second");
    // A loop that rests until then finds the change right there.
    after(watch.nextLookAt() - pc::clockMs() - 1);
    EXPECT_FALSE(watch.changed());
    after(1);
    EXPECT_TRUE(watch.changed());
    EXPECT_EQ(watch.nextLookAt(), 1030u);
    // A notice is a look too.
    after(100);
    pc::machine().filesChangedElsewhere();
    EXPECT_FALSE(watch.changed());
    EXPECT_EQ(watch.nextLookAt(), 1130u);
}

TEST_F(Watch, LooksAtOnceWhenTheHostTellsOfFilesChangedElsewhere) {
    display::FileWatch watch(hostFile(dir, "sheet"), 500);
    replaceFile(dir, "sheet", "second");
    pc::machine().filesChangedElsewhere();
    EXPECT_TRUE(watch.changed());
    // A notice about some other file: looked at, nothing to read.
    pc::machine().filesChangedElsewhere();
    EXPECT_FALSE(watch.changed());
}

TEST_F(Watch, AFileThatIsGoneIsNothingToReadAndOneThatComesBackIs) {
    display::FileWatch watch(hostFile(dir, "sheet"), 500);
    std::filesystem::remove(dir.path("sheet"));
    after(500);
    EXPECT_FALSE(watch.changed());
    dir.write("sheet", "back");
    after(500);
    EXPECT_TRUE(watch.changed());
}

// The wheel as the driver counts it.
TEST_F(Watch, WheelNotchesAddUpUntilAskedForAndAreGoneWithoutAMouse) {
    int16_t buttons = 0;
    ASSERT_TRUE(display::detectMouse(buttons));
    machine.wheel(2).wheel(-5).wheel(1);
    after(100);
    EXPECT_EQ(display::readMouseWheel(), -2);
    EXPECT_EQ(display::readMouseWheel(), 0);

    machine.wheel(3);
    after(100);
    pc::setMouseDisabled(true);
    EXPECT_EQ(pc::mouseWheelNotches(), 0);
    pc::setMouseDisabled(false);
    display::detectMouse(buttons);  // the driver's reset forgets the notches
    EXPECT_EQ(display::readMouseWheel(), 0);
}

TEST_F(Watch, AQuestionWaitingForAKeyDropsTheWheel) {
    int16_t buttons = 0;
    ASSERT_TRUE(display::detectMouse(buttons));
    machine.wheel(-4).key('y');
    EXPECT_EQ(display::readKeyCode(), 'y');
    EXPECT_EQ(display::readMouseWheel(), 0);
}

}  // namespace
