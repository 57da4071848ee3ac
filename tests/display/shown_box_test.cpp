// How long a box that tells how a command went stays on the screen, on the
// headless machine's clock, and that the input ending it is left in place.
#include "display/shown_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "display/input.h"
#include "display/screen.h"
#include "pc/pc.h"
#include "tests/display/screen_fixture.h"
#include "tests/support/case_name.h"

namespace {

using display::kShownBoxMs;

struct HoldCase {
    std::string name;
    // The script, from the moment the box is shown (the clock is then 0).
    std::function<void(pc::HeadlessBackend&)> input;
    uint32_t endsAt;
    // What must still be there for the program afterwards.
    std::function<bool()> left = [] { return true; };
};

class HeldBoxWait : public ScreenFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HeldBoxWait, EndsAtTheFirstInputOrAfterTwoSeconds) {
    const HoldCase& c = GetParam();
    c.input(machine.gap(0));
    machine.wait(5000).key('x');  // the script goes on past the hold
    ASSERT_TRUE(screen.init(display::kBoardEditorScreen));
    screen.present();
    display::boxPresented(screen);
    display::holdShownBox(screen, true);
    EXPECT_EQ(machine.now(), c.endsAt);
    EXPECT_TRUE(c.left()) << "the input is left for the program";
}

int16_t pressesOf(int16_t button) {
    int16_t count = 0, x = 0, y = 0;
    pc::mousePressInfo(button, count, x, y);
    return count;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, HeldBoxWait,
    ::testing::Values(
        HoldCase{"nothing", [](auto&) {}, kShownBoxMs},
        HoldCase{"a key", [](auto& m) { m.wait(300).key('s'); }, 300,
                 [] { return display::keyWaiting() && display::readKeyCode() == 's'; }},
        HoldCase{"a left press", [](auto& m) { m.wait(300).press(0); }, 300, [] { return pressesOf(0) == 1; }},
        HoldCase{"a right press", [](auto& m) { m.wait(700).press(1); }, 700, [] { return pressesOf(1) == 1; }},
        // A release or a move is no answer.
        HoldCase{"moves and a release", [](auto& m) { m.wait(100).move(5, 5).release(0).move(9, 9); }, kShownBoxMs},
        HoldCase{"a close", [](auto& m) { m.wait(400).close(); }, 400, [] { return display::closeRequested(); }}),
    testsupport::NamedCase{});

using ShownBoxFixture = ScreenFixture;

TEST_F(ShownBoxFixture, APressOfAButtonNoOneAsksAboutEndsOnlyOneWait) {
    // The middle button keeps its count: pressed before the box, it is no
    // answer to it; pressed while the box is up, it is.
    machine.gap(0).press(2).release(2).wait(500).press(2).wait(5000).key('x');
    ASSERT_TRUE(screen.init(display::kBoardEditorScreen));
    pc::kbhit();  // the first press arrives
    screen.present();
    display::boxPresented(screen);
    display::holdShownBox(screen, true);
    EXPECT_EQ(machine.now(), 500u);
}

TEST_F(ShownBoxFixture, NoWaitWithoutARedrawOrOnceAnotherPictureIsShown) {
    machine.wait(5000).key('x');
    ASSERT_TRUE(screen.init(display::kBoardEditorScreen));
    display::holdShownBox(screen, true);
    EXPECT_EQ(machine.now(), 0u) << "no box";

    screen.present();
    display::boxPresented(screen);
    display::holdShownBox(screen, false);
    EXPECT_EQ(machine.now(), 0u) << "the box stays anyway";
    display::holdShownBox(screen, true);
    EXPECT_EQ(machine.now(), 0u) << "and is forgotten";

    screen.present();
    display::boxPresented(screen);
    screen.present();
    display::holdShownBox(screen, true);
    EXPECT_EQ(machine.now(), 0u) << "another picture replaced the box";
}

}  // namespace
