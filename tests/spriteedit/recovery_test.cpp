// The sheet's unsaved work is never lost: a recovery copy beside the sheet,
// under a name the editor loads, written while there are unsaved changes and
// gone once they are saved or given up; TERM ends the editor with the work
// in the copy; a newer copy is told about at start.
#include <stdlib.h>

#include <csignal>
#include <filesystem>

#include "spriteedit/sprite_document.h"
#include "tests/spriteedit/quopix_session.h"

namespace quopixtest {
namespace {

class QuopixRecovery : public QuopixSession {
protected:
    void SetUp() override {
        QuopixSession::SetUp();
        setenv("QUOBBLE_RECOVERY_SECONDS", "1", 1);
    }
    void TearDown() override {
        unsetenv("QUOBBLE_RECOVERY_SECONDS");
        QuopixSession::TearDown();
    }
    const std::string sheet = makeSheet([](size_t i) { return i % 3 + 1; });
    // The sheet after a left click on the frame's first pixel (colour 31).
    std::string painted() const {
        std::string bytes = sheet;
        bytes[0] = 31;
        return bytes;
    }
};

TEST(QuopixRecoveryName, FitsTheNameFieldsBesideTheSheet) {
    struct Case {
        const char* sheet;
        const char* copy;
    };
    for (const Case c : {
             Case{"", "untitled.recover"},
             Case{"a.pix", "a.pix.recover"},
             Case{"default.pix", "default.pix.recover"},
             Case{"content/default.pix", "content/default.recover"},  // cut to 24, no dot at the cut
             Case{"abcdefghijklmnopqrstuvwx", "abcdefghijklmnop.recover"},
             Case{"sub\\a.pix", "sub\\a.pix.recover"},
             Case{"abcdefghijklmnopqr/x.pix", "x.pix.recover"},  // no room in the folder
             Case{"abcdefghijklmn/", "abcdefghijklmn/u.recover"},
         }) {
        SCOPED_TRACE(c.sheet);
        const std::string copy = spriteedit::recoveryNameFor(c.sheet);
        EXPECT_EQ(copy, c.copy);
        EXPECT_LE(copy.size(), spriteedit::kNameLimit);
    }
}

TEST_F(QuopixRecovery, ACopyBesideTheSheetAfterTheIntervalGoesWithTheSave) {
    write("a.pix", sheet);
    std::string early = "?", late = "?", saved = "?";
    const auto look = [this](std::string& seen) {
        machine.then([this, &seen] { seen = std::filesystem::exists("a.pix.recover") ? read("a.pix.recover") : "-"; });
    };
    machine.click(zoomX(0), zoomY(0));
    look(early);
    machine.wait(3000);
    look(late);
    machine.key('s');
    look(saved);
    machine.key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(early, "-");
    EXPECT_EQ(late, painted());
    EXPECT_EQ(saved, "-");
    EXPECT_EQ(read("a.pix"), painted());
}

TEST_F(QuopixRecovery, QuitAnsweredNoRemovesTheCopy) {
    write("a.pix", sheet);
    machine.click(zoomX(0), zoomY(0)).wait(3000);
    machine.then([this] { EXPECT_TRUE(std::filesystem::exists("a.pix.recover")); });
    machine.key('q').key('n');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"a.pix"});
    EXPECT_EQ(read("a.pix"), sheet);
}

TEST_F(QuopixRecovery, TermWritesTheWorkAndEndsWithoutAQuestion) {
    write("a.pix", sheet);
    machine.click(zoomX(0), zoomY(0)).signal(SIGTERM);
    EXPECT_EQ(run({"a.pix"}), 143);
    EXPECT_EQ(read("a.pix.recover"), painted());
    EXPECT_EQ(read("a.pix"), sheet);
    EXPECT_EQ(err.str(), "quopix: unsaved work written to a.pix.recover\n");
    EXPECT_EQ(machine.modes().back(), 0x03) << "the window is closed";
}

TEST_F(QuopixRecovery, TheCopyIsToldAboutAndOpensByItsName) {
    write("a.pix", sheet);
    write("a.pix.recover", painted());
    std::filesystem::last_write_time("a.pix", std::filesystem::last_write_time("a.pix") - std::chrono::hours(1));
    machine.key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(out.str(),
              "Recovery copy a.pix.recover holds unsaved work newer than a.pix; open it with: quopix a.pix.recover\n");

    out.str("");
    machine = pc::HeadlessBackend();
    machine.key('q');
    pc::useBackend(&machine);
    EXPECT_EQ(run({"a.pix.recover"}), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(machine.title(), "a.pix.recover - quopix");
}

}  // namespace
}  // namespace quopixtest
