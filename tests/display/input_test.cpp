/*
 * Tests key and mouse reading against a scripted headless machine. Each test installs its own
 * backend. TearDown clears the global mousePresent, because detectMouse sets it and the value
 * would otherwise carry into the next test. Keys must arrive as key codes, the key test must not
 * wait, and a window close must be reported once. The tests also cover mouse detection, press and
 * release counts, positions, held buttons and the show/hide balance of the pointer.
 */
#include <gtest/gtest.h>

#include "display/input.h"
#include "pc/headless/headless_backend.h"

using namespace display;

namespace {

class InputTest : public ::testing::Test {
protected:
    pc::HeadlessBackend machine;
    void SetUp() override { pc::useBackend(&machine); }
    void TearDown() override {
        mousePresent = false;
        pc::useBackend(nullptr);
    }
};

TEST_F(InputTest, KeysArriveAsKeyCodes) {
    machine.key('h').key('H').key(kKeyUp).key(kKeyF9).key(kKeyEsc).key(kKeyDel);
    // Plain keys come as their character, and the extended keys fit 256 plus their BIOS scan code,
    // e.g. Up 72 gives 328 and Del 83 gives 339.
    const KeyCode expected[] = {104, 72, 328, 323, 27, 339};
    for (KeyCode k : expected) EXPECT_EQ(readKeyCode(), k);
}

TEST_F(InputTest, ExtendedKeyReadRawIsZeroThenScanCode) {
    // A raw read of an extended key gives 0 and then the scan code; PgDn's 81 is the 337 that
    // readKeyCode would return.
    machine.key(kKeyPgDn);
    EXPECT_EQ(readRawKey(), 0);
    EXPECT_EQ(readRawKey(), 81);
}

TEST_F(InputTest, KeyTestNeverWaits) {
    // The key is scripted for 500 ms; keyWaiting must answer at once (the clock stays under 10
    // ms), while readKeyCode advances the clock to the key.
    machine.wait(500).key('x');
    EXPECT_FALSE(keyWaiting());
    EXPECT_LT(machine.now(), 10u);
    EXPECT_EQ(readKeyCode(), 'x');  // the blocking read waits for it
    EXPECT_GE(machine.now(), 500u);
}

TEST_F(InputTest, ClosingTheWindowWhileWaitingAnswersCloseRequest) {
    machine.close();
    EXPECT_EQ(readKeyCode(), kKeyCloseRequest);
    // It was taken by the question; the main loop does not see it again.
    EXPECT_FALSE(closeRequested());
}

TEST_F(InputTest, CloseRequestSeenByTheMainLoopOnce) {
    machine.close();
    // The delay lets the machine deliver the close event before the main loop polls for it.
    machine.delayMs(100);
    EXPECT_TRUE(closeRequested());
    EXPECT_FALSE(closeRequested());
}

TEST_F(InputTest, DetectMouse) {
    // 99 is a marker, so the test can see whether detectMouse writes the count.
    int16_t buttons = 99;
    EXPECT_TRUE(detectMouse(buttons));
    EXPECT_TRUE(mousePresent);
    EXPECT_EQ(buttons, 3);

    pc::HeadlessBackend noMouse;
    noMouse.withoutMouse();
    pc::useBackend(&noMouse);
    buttons = 99;
    EXPECT_FALSE(detectMouse(buttons));
    EXPECT_FALSE(mousePresent);
    EXPECT_EQ(buttons, 99);  // not written when there is no driver
}

TEST_F(InputTest, PressCountsCollectBetweenPollsWithTheLastPosition) {
    int16_t buttons;
    detectMouse(buttons);
    // Two clicks are reported together as a count of 2, with the second click's position; x is in
    // driver units, so x >> 1 gives the column 30.
    machine.click(10, 20).click(30, 40);
    machine.delayMs(1000);
    int16_t count, x, y;
    readMousePress(0, count, x, y);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(x >> 1, 30);
    EXPECT_EQ(y, 40);
    // Reading a count resets it, while the release count and the other button's count are kept
    // apart.
    readMousePress(0, count, x, y);
    EXPECT_EQ(count, 0);
    readMouseRelease(0, count, x, y);
    EXPECT_EQ(count, 2);
    readMousePress(1, count, x, y);
    EXPECT_EQ(count, 0);
}

TEST_F(InputTest, PositionIsInDriverUnitsThatHalveToColumns) {
    int16_t buttons, x, y;
    detectMouse(buttons);
    // The third move is out of range and must come back clamped to column 319, row 0, with driver
    // x kept within 0..639.
    machine.move(319, 199).move(0, 0).move(500, -7);
    for (auto [col, row] : {std::pair{319, 199}, std::pair{0, 0}, std::pair{319, 0}}) {
        machine.delayMs(20);
        readMouse(x, y);
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 639);
        EXPECT_EQ(x >> 1, col);
        EXPECT_EQ(y, row);
    }
    // The halving of odd driver units is the callers' (see the quopix
    // mouse tests).
}

TEST_F(InputTest, ButtonBitsWhileHeld) {
    int16_t buttons, x, y;
    detectMouse(buttons);
    // The reads come about 21, 41 and 61 ms in, and they see the presses and the release one step
    // at a time: left, then both, then right.
    machine.press(0).press(1).release(0);
    machine.delayMs(20 + 1);
    EXPECT_EQ(readMouse(x, y), kMouseLeft);
    machine.delayMs(20);
    EXPECT_EQ(readMouse(x, y), kMouseLeft | kMouseRight);
    machine.delayMs(20);
    EXPECT_EQ(readMouse(x, y), kMouseRight);
}

TEST_F(InputTest, PointerIsVisibleOnlyWhenEveryHideWasMatched) {
    int16_t buttons;
    detectMouse(buttons);
    EXPECT_FALSE(pc::machine().pointerVisible());  // the reset hides it
    // Visibility works as a balance: each hide must be matched by a show, and shows beyond the
    // balance are not saved up. The trace runs hidden, shown, shown, hidden, then hidden after one
    // more hide and one show, and shown after a second show.
    showMouse();
    EXPECT_TRUE(pc::machine().pointerVisible());
    showMouse();  // a second show does not bank a spare one
    hideMouse();
    EXPECT_FALSE(pc::machine().pointerVisible());
    hideMouse();
    showMouse();
    EXPECT_FALSE(pc::machine().pointerVisible());
    showMouse();
    EXPECT_TRUE(pc::machine().pointerVisible());
}

}  // namespace
