// quopix and a sheet that another program saves while it is open: a save
// over it asks first. And the wheel, which steps through the frames as +
// and - do.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/spriteedit/quopix_session.h"

namespace quopixtest {
namespace {

const std::string kHeading = "File changed elsewhere. ";

class QuopixChangedElsewhere : public QuopixSession {
protected:
    static bool asks(const pc::RecordedFrame& frame, const std::string& name) {
        // The second line is as wide as the first, or one cell past its question.
        std::string question = "Save  " + name + "?(y/n) ";
        question.resize(std::max(question.size(), kHeading.size()), ' ');
        return showsBox(frame, 20, 20, kHeading) && showsBox(frame, 20, 28, question);
    }
    size_t timesAsked(const std::string& name) const {
        const auto& frames = machine.frames();
        return static_cast<size_t>(
            std::count_if(frames.begin(), frames.end(), [&](const auto& f) { return asks(f, name); }));
    }
    // A fresh run for the next case: a new folder and a new machine.
    void again() {
        TearDown();
        machine = pc::HeadlessBackend();
        SetUp();
    }
};

const std::string kMine = makeSheet([](size_t) { return 3; });
const std::string kTheirs = makeSheet([](size_t i) { return i % 7 + 1; });

// Another program saves art.pix as careful programs do: a new file renamed
// over the old one.
void anotherProgramSaves(const std::string& bytes) {
    std::ofstream("art.new", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::filesystem::rename("art.new", "art.pix");
}

TEST_F(QuopixChangedElsewhere, ASaveOverTheOtherProgramsSheetAsksAndTheAnswerDecides) {
    struct Case {
        int answer;
        bool written;
    };
    for (const Case c : {Case{'n', false}, Case{'N', false}, Case{kKeyEsc, false}, Case{'y', true}, Case{'Y', true}}) {
        SCOPED_TRACE(c.answer);
        again();
        write("art.pix", kMine);
        machine.click(zoomX(0), zoomY(0)).then([] { anotherProgramSaves(kTheirs); });
        machine.key('s').key(c.answer).then([this] { EXPECT_TRUE(showsNoBox(last())); });
        machine.key('q');
        if (!c.written) machine.key('n');  // the changes are still there to give up
        EXPECT_EQ(run({"art.pix"}), 0);
        std::string expected = kMine;
        expected[0] = 31;
        EXPECT_EQ(read("art.pix"), c.written ? expected : kTheirs);
        EXPECT_EQ(timesAsked("art.pix"), 1u);
        EXPECT_EQ(names(), std::vector<std::string>{"art.pix"});
    }
}

TEST_F(QuopixChangedElsewhere, EnterIsNoAnswer) {
    write("art.pix", kMine);
    // Written in place, longer.
    machine.click(zoomX(0), zoomY(0)).then([this] { write("art.pix", kTheirs + "x"); });
    machine.key('s').key(kKeyEnter).key('n').key('q').key('n');
    EXPECT_EQ(run({"art.pix"}), 0);
    EXPECT_EQ(read("art.pix"), kTheirs + "x");
}

TEST_F(QuopixChangedElsewhere, NothingIsAskedWhenOnlyOtherFilesChanged) {
    write("art.pix", kMine);
    machine.click(zoomX(0), zoomY(0)).then([this] { write("other.pix", kTheirs); });
    machine.key('s').key('q');
    EXPECT_EQ(run({"art.pix"}), 0);
    EXPECT_EQ(timesAsked("art.pix"), 0u);
    EXPECT_EQ(byteAt(read("art.pix"), 0, 0, 0), 31);
    // A save under a known name still draws nothing: start, paint.
    EXPECT_EQ(presented(), 2u);
}

TEST_F(QuopixChangedElsewhere, DecliningTheSaveThatQuitOfferedKeepsTheEditorRunning) {
    write("art.pix", kMine);
    machine.click(zoomX(0), zoomY(0)).then([] { anotherProgramSaves(kTheirs); });
    machine.key('q').key('y').key('n');
    machine.key('a').text("mine.pix").key(kKeyEnter).key('q');
    EXPECT_EQ(run({"art.pix"}), 0);
    EXPECT_EQ(read("art.pix"), kTheirs);
    EXPECT_EQ(byteAt(read("mine.pix"), 0, 0, 0), 31);
}

TEST_F(QuopixChangedElsewhere, TheSheetSavedOnceIsTheEditorsAgain) {
    write("art.pix", kMine);
    machine.click(zoomX(0), zoomY(0)).then([] { anotherProgramSaves(kTheirs); });
    machine.key('s').key('y').click(zoomX(1), zoomY(0)).key('s').key('q');
    EXPECT_EQ(run({"art.pix"}), 0);
    EXPECT_EQ(timesAsked("art.pix"), 1u);
    EXPECT_EQ(byteAt(read("art.pix"), 0, 1, 0), 31);
}

// ---- The wheel ---------------------------------------------------------------

const std::string kFramed = makeSheet(framedBar);

std::string frameOf(const std::string& sheet, int k) {
    return sheet.substr(static_cast<size_t>(k) * display::kFrameBytes, display::kFrameBytes);
}

TEST_F(QuopixChangedElsewhere, EachNotchOfTheWheelStepsAFrameAsPlusAndMinusDo) {
    // Sprite 18 has the frames 19, 20 and 21: frame 0 is copied, the wheel
    // turned there, and the copy pasted where it leads.
    struct Case {
        int notches;
        int frame;
    };
    for (const Case c : {Case{1, 20}, Case{-1, 21}, Case{2, 21}, Case{4, 20}, Case{-5, 20}, Case{3, 19}}) {
        SCOPED_TRACE(c.notches);
        again();
        write("a.pix", kFramed);
        machine.gap(5).key('c');
        for (int i = 0; i < 18; ++i) machine.key(kKeyPgUp);
        machine.wheel(c.notches).key('p').key('s').key('q');
        EXPECT_EQ(run({"a.pix"}), 0);
        const std::string saved = read("a.pix");
        for (int k = 19; k <= 21; ++k)
            EXPECT_EQ(frameOf(saved, k), frameOf(kFramed, k == c.frame ? 0 : k)) << "frame " << k;
    }
}

TEST_F(QuopixChangedElsewhere, TheWheelStepsNothingWhileAPromptWaits) {
    write("a.pix", kFramed);
    machine.gap(5).key('c');
    for (int i = 0; i < 18; ++i) machine.key(kKeyPgUp);
    // The load prompt, cancelled: its error box, then the paste.
    machine.key('l').wheel(1).key(kKeyEsc).key('p').key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(frameOf(read("a.pix"), 19), frameOf(kFramed, 0));
}

}  // namespace
}  // namespace quopixtest
