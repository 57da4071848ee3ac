// The window backend under SDL's dummy video driver (set for every test):
// a real SDL window and renderer with no screen, fed with synthetic events.
#include "pc/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace pc {
namespace {

class SdlBackendTest : public ::testing::Test {
protected:
    explicit SdlBackendTest(SdlBackend::Layout layout = SdlBackend::Layout::Detect)
        : backend("quobble-test", layout) {}
    void SetUp() override { useBackend(&backend); }
    void TearDown() override { useBackend(nullptr); }

    void open() {
        ASSERT_TRUE(setVideoMode(kModeGraphics)) << videoError();
        ASSERT_NE(backend.window(), nullptr);
    }

    uint32_t windowId() const { return SDL_GetWindowID(backend.window()); }

    void pushKey(SDL_Scancode sc, SDL_Keycode sym, uint16_t mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId();
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void pushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId();
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void pushButton(bool down, uint8_t button, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void pushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId();
        e.motion.x = x;
        e.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    // The KeyCode the editors read: getch, and once more after a 0.
    static int readKeyCode() {
        int c = getch();
        return c == 0 ? 256 + getch() : c;
    }

    uint32_t outputPixel(int x, int y) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        if (!backend.readOutput(pixels, w, h) || x >= w || y >= h) return 0xDEADBEEF;
        return pixels[static_cast<size_t>(y * w + x)];
    }

    SdlBackend backend;
};

TEST(SdlBackendLife, ConstructingTouchesNoDisplay) {
    SdlBackend backend("quobble-test");
    EXPECT_EQ(SDL_WasInit(0), 0u);
    EXPECT_EQ(backend.window(), nullptr);
}

TEST_F(SdlBackendTest, GraphicsModeOpensTheWindowAndTextModeClosesIt) {
    open();
    SDL_Window* w = backend.window();
    EXPECT_STREQ(SDL_GetWindowTitle(w), "quobble-test");
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 720);
    uint32_t flags = SDL_GetWindowFlags(w);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Asking for graphics again keeps the one window.
    EXPECT_TRUE(setVideoMode(kModeGraphics));
    EXPECT_EQ(backend.window(), w);

    EXPECT_TRUE(setVideoMode(kModeText));
    EXPECT_EQ(backend.window(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    // And the program may come back to graphics.
    open();
}

TEST_F(SdlBackendTest, OtherVideoModesAreRefused) {
    EXPECT_FALSE(backend.setVideoMode(0x12));
    EXPECT_STRNE(backend.lastError(), "");
    EXPECT_EQ(backend.window(), nullptr);
}

TEST_F(SdlBackendTest, ShowsVideoMemoryThroughTheColorTable) {
    open();
    setDac(5, 63, 32, 0);
    std::fill_n(videoMemory(), kScreenBytes, uint8_t{5});
    videoMemory()[0] = 6;  // top-left pixel, dark blue
    setDac(6, 0, 0, 20);
    videoMemoryUpdated();
    EXPECT_EQ(outputPixel(480, 360), 0xFFFF8200u);
    // 960 x 720 shows each pixel 3 wide and 3.6 high.
    EXPECT_EQ(outputPixel(0, 0), 0xFF000051u);
    EXPECT_EQ(outputPixel(2, 2), 0xFF000051u);
    EXPECT_EQ(outputPixel(3, 0), 0xFFFF8200u);
    EXPECT_EQ(outputPixel(0, 4), 0xFFFF8200u);
    EXPECT_EQ(outputPixel(959, 719), 0xFFFF8200u);
}

TEST_F(SdlBackendTest, WiderWindowsGetBlackBarsAndClicksFollowTheScaling) {
    open();
    setDac(5, 63, 63, 63);
    std::fill_n(videoMemory(), kScreenBytes, uint8_t{5});
    videoMemoryUpdated();
    SDL_SetWindowSize(backend.window(), 1200, 600);
    backend.pump(machine(), false);

    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(backend.readOutput(pixels, w, h));
    ASSERT_EQ(w, 1200);
    ASSERT_EQ(h, 600);
    auto px = [&](int x, int y) { return pixels[static_cast<size_t>(y * w + x)]; };
    EXPECT_EQ(px(100, 300), 0xFF000000u);   // left bar
    EXPECT_EQ(px(199, 300), 0xFF000000u);
    EXPECT_EQ(px(200, 300), 0xFFFFFFFFu);   // picture from x = 200 to 999
    EXPECT_EQ(px(999, 0), 0xFFFFFFFFu);
    EXPECT_EQ(px(1000, 300), 0xFF000000u);  // right bar

    int16_t buttons = 0;
    ASSERT_EQ(mouseReset(buttons), -1);
    pushButton(true, SDL_BUTTON_LEFT, 600, 300);
    pushButton(false, SDL_BUTTON_LEFT, 600, 300);
    int16_t count = 0, x = 0, y = 0;
    mousePressInfo(0, count, x, y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x / 2, 160);
    EXPECT_EQ(y, 100);
    // A click on the left bar lands on the picture's left edge.
    pushButton(true, SDL_BUTTON_LEFT, 50, 599);
    mousePressInfo(0, count, x, y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 199);
}

TEST_F(SdlBackendTest, ThePointerFollowsShowHideAndTheMouse) {
    open();
    setDac(5, 0, 0, 63);
    setDac(255, 63, 63, 0);
    std::fill_n(videoMemory(), kScreenBytes, uint8_t{5});
    videoMemoryUpdated();
    int16_t buttons = 0;
    ASSERT_EQ(mouseReset(buttons), -1);
    EXPECT_EQ(buttons, 3);
    // Screen pixel (161, 102) is inside the arrow at the reset position
    // (160, 100); at 960 x 720 output pixel (484, 369) shows it.
    EXPECT_EQ(outputPixel(484, 369), 0xFF0000FFu);  // reset leaves it hidden
    mouseShowCursor();
    EXPECT_EQ(outputPixel(484, 369), 0xFFFFFF00u);
    mouseHideCursor();
    EXPECT_EQ(outputPixel(484, 369), 0xFF0000FFu);
    mouseShowCursor();
    // The pointer moves with the mouse, without the program drawing.
    pushMotion(30, 30);  // screen (10, 8)
    backend.pump(machine(), false);
    EXPECT_EQ(machine().pointerX(), 10);
    EXPECT_EQ(machine().pointerY(), 8);
    EXPECT_EQ(outputPixel(484, 369), 0xFF0000FFu);
    EXPECT_EQ(outputPixel(3 * 11 + 1, 33), 0xFFFFFF00u);  // screen (11, 9)
}

// The window sends the screen the rectangles that show what changed; a
// window event (exposed, resized) sends it all again.
TEST_F(SdlBackendTest, OnlyWhatChangedIsSentToTheScreen) {
    open();
    setDac(5, 0, 0, 63);
    setDac(6, 63, 0, 0);
    std::fill_n(videoMemory(), kScreenBytes, uint8_t{5});
    videoMemoryUpdated();
    backend.pump(machine(), false);
    using Rects = std::vector<Rect>;
    EXPECT_EQ(backend.screenUpdates().last, (Rects{{0, 0, 960, 720}}));

    // The sprite editor's preview area alone.
    for (int y = 74; y < 116; ++y) std::fill_n(videoMemory() + y * kScreenWidth, 72, uint8_t{6});
    videoMemoryUpdated();
    const auto before = backend.screenUpdates();
    backend.pump(machine(), false);
    EXPECT_EQ(backend.screenUpdates().count, before.count + 1);
    EXPECT_EQ(backend.screenUpdates().last, (Rects{{0, 266, 216, 152}}));
    EXPECT_EQ(backend.screenUpdates().pixels - before.pixels, 216u * 152u);
    EXPECT_EQ(outputPixel(0, 266), 0xFFFF0000u);
    EXPECT_EQ(outputPixel(215, 417), 0xFFFF0000u);
    EXPECT_EQ(outputPixel(216, 417), 0xFF0000FFu);
    EXPECT_EQ(outputPixel(0, 418), 0xFF0000FFu);

    // Presented again unchanged: nothing to send.
    videoMemoryUpdated();
    backend.pump(machine(), false);
    EXPECT_EQ(backend.screenUpdates().count, before.count + 1);

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.windowID = windowId();
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    backend.pump(machine(), false);
    EXPECT_EQ(backend.screenUpdates().last, (Rects{{0, 0, 960, 720}}));

    SDL_SetWindowSize(backend.window(), 1200, 600);
    backend.pump(machine(), false);
    EXPECT_EQ(backend.screenUpdates().last, (Rects{{0, 0, 1200, 600}}));
    EXPECT_EQ(outputPixel(199, 300), 0xFF000000u);  // the bar
    // The preview, now 2.5 output pixels wide and 3 high a screen pixel.
    EXPECT_EQ(outputPixel(200, 222), 0xFFFF0000u);
    EXPECT_EQ(outputPixel(379, 347), 0xFFFF0000u);
    EXPECT_EQ(outputPixel(380, 347), 0xFF0000FFu);
    EXPECT_EQ(outputPixel(379, 348), 0xFF0000FFu);
}

TEST_F(SdlBackendTest, KeysArriveAsTheBiosGaveThem) {
    open();
    ASSERT_EQ(backend.keyboardLayout(), sdl::KeyboardLayout::Us);  // the dummy driver's keymap
    pushKey(SDL_SCANCODE_UP, SDLK_UP);
    pushKey(SDL_SCANCODE_H, SDLK_h, KMOD_LSHIFT);
    pushKey(SDL_SCANCODE_H, SDLK_h);
    pushKey(SDL_SCANCODE_F9, SDLK_F9);
    pushKey(SDL_SCANCODE_H, SDLK_h, KMOD_CAPS);
    pushKey(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
    pushKey(SDL_SCANCODE_KP_8, SDLK_KP_8);
    pushKey(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM);
    pushText("x");  // US layout: the key-downs already said it all
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 72);
    const int rest[] = {72, 104, 323, 72, 1, 328, '8'};
    for (int code : rest) EXPECT_EQ(readKeyCode(), code);
    EXPECT_FALSE(kbhit());
}

TEST_F(SdlBackendTest, HeldKeysRepeat) {
    open();
    pushKey(SDL_SCANCODE_DOWN, SDLK_DOWN);
    pushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, true);
    pushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readKeyCode(), 336);
    EXPECT_FALSE(kbhit());
}

TEST_F(SdlBackendTest, AltEnterTogglesFullScreenAndIsNoKey) {
    open();
    pushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    pushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true);  // held: toggles once
    pushKey(SDL_SCANCODE_B, SDLK_b);
    EXPECT_EQ(readKeyCode(), 'b');
    EXPECT_FALSE(kbhit());
    EXPECT_TRUE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    pushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT);
    EXPECT_FALSE(kbhit());
    EXPECT_FALSE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_FULLSCREEN);
    // Enter alone is Enter.
    pushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(readKeyCode(), 13);
}

class SdlBackendHostLayoutTest : public SdlBackendTest {
protected:
    SdlBackendHostLayoutTest() : SdlBackendTest(SdlBackend::Layout::Host) {}
};

TEST_F(SdlBackendHostLayoutTest, CharactersComeFromTextOnceEach) {
    open();
    pushKey(SDL_SCANCODE_H, SDLK_h);
    pushText("h");
    pushKey(SDL_SCANCODE_H, SDLK_h, KMOD_LALT);  // X11 sends text for it too
    pushText("h");
    pushKey(SDL_SCANCODE_APOSTROPHE, SDLK_a);  // a German umlaut key
    pushText("\xC3\xA4");
    pushKey(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
    const int expected[] = {104, 256 + 0x23, 0x84, 337};
    for (int code : expected) EXPECT_EQ(readKeyCode(), code);
    EXPECT_FALSE(kbhit());
}

TEST_F(SdlBackendHostLayoutTest, AnEventThatEndsAnIdleWaitKeepsItsPlace) {
    open();
    pushKey(SDL_SCANCODE_H, SDLK_h, KMOD_LALT);
    pushText("h");
    pushKey(SDL_SCANCODE_J, SDLK_j);
    pushText("j");
    // The idle wait takes the first event off the queue; it must still be
    // handled first, or Alt+H's text would count as a key of its own.
    backend.idle();
    EXPECT_EQ(readKeyCode(), 256 + 0x23);
    EXPECT_EQ(readKeyCode(), 'j');
    EXPECT_FALSE(kbhit());
}

TEST_F(SdlBackendHostLayoutTest, AnEventThatEndsAWaitForTheNextFrameKeepsItsPlace) {
    open();
    pushKey(SDL_SCANCODE_H, SDLK_h, KMOD_LALT);
    pushText("h");
    pushKey(SDL_SCANCODE_J, SDLK_j);
    pushText("j");
    // A program waiting for its animation's next frame: the first event
    // ends the wait and is still handled first.
    backend.idleUntil(backend.clockMs() + 1000);
    EXPECT_EQ(readKeyCode(), 256 + 0x23);
    EXPECT_EQ(readKeyCode(), 'j');
    EXPECT_FALSE(kbhit());
}

TEST_F(SdlBackendTest, AClickShorterThanAPollStillCounts) {
    open();
    int16_t buttons = 0;
    ASSERT_EQ(mouseReset(buttons), -1);
    // Press and release both before the program looks.
    pushButton(true, SDL_BUTTON_LEFT, 30, 36);    // screen (10, 10)
    pushButton(false, SDL_BUTTON_LEFT, 30, 36);
    pushButton(true, SDL_BUTTON_LEFT, 300, 360);  // screen (100, 100)
    pushButton(false, SDL_BUTTON_LEFT, 303, 364);
    pushButton(true, SDL_BUTTON_RIGHT, 9, 9);
    int16_t x = 0, y = 0;
    uint16_t state = mouseState(x, y);
    EXPECT_EQ(state, 2u);  // right still held, left up
    int16_t count = 0;
    mousePressInfo(0, count, x, y);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(x, 200);  // driver units: screen x 100
    EXPECT_EQ(y, 100);
    mouseReleaseInfo(0, count, x, y);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(x, 202);
    EXPECT_EQ(y, 101);
    mousePressInfo(0, count, x, y);
    EXPECT_EQ(count, 0);
    mousePressInfo(1, count, x, y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 2);
    // The middle button is button 2; extra buttons are no driver buttons.
    pushButton(true, SDL_BUTTON_MIDDLE, 9, 9);
    pushButton(true, SDL_BUTTON_X1, 9, 9);
    EXPECT_EQ(mouseState(x, y), 6u);
}

TEST_F(SdlBackendTest, PointerPositionsUseTheDriversUnits) {
    open();
    int16_t buttons = 0;
    ASSERT_EQ(mouseReset(buttons), -1);
    int16_t x = 0, y = 0;
    pushMotion(959, 719);
    mouseState(x, y);
    EXPECT_EQ(x, 638);
    EXPECT_EQ(y, 199);
    pushMotion(0, 0);
    mouseState(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    pushMotion(-20, 2000);  // dragged beyond the window
    mouseState(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 199);
}

TEST_F(SdlBackendTest, APointerThatLeavesTheWindowStepsOffTheEdgeRows) {
    open();
    int16_t buttons = 0;
    ASSERT_EQ(mouseReset(buttons), -1);
    auto leave = [&] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = SDL_WINDOWEVENT_LEAVE;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    struct Case {
        int windowY;
        int16_t rowAfterLeaving;
    };
    // Out over the top or bottom edge: no longer on the rows that scroll.
    // Out at the side: where it was.
    for (Case c : {Case{0, 1}, Case{719, 198}, Case{360, 100}}) {
        pushMotion(480, c.windowY);
        leave();
        int16_t x = 0, y = 0;
        mouseState(x, y);
        EXPECT_EQ(y, c.rowAfterLeaving) << "left from window row " << c.windowY;
        EXPECT_EQ(x, 320);
    }
}

TEST_F(SdlBackendTest, ClosingTheWindowIsAQuitRequest) {
    open();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_TRUE(takeCloseRequest());
    EXPECT_FALSE(takeCloseRequest());
    // While a key read waits, the close answers it.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(getch(), kCloseRequest);
}

TEST_F(SdlBackendTest, AKeyReadWaitsForTheKey) {
    open();
    uint32_t windowID = windowId();
    std::thread typist([windowID] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowID;
        e.key.keysym.scancode = SDL_SCANCODE_Y;
        e.key.keysym.sym = SDLK_y;
        SDL_PushEvent(&e);
    });
    auto start = std::chrono::steady_clock::now();
    int key = getch();
    auto waited = std::chrono::steady_clock::now() - start;
    typist.join();
    EXPECT_EQ(key, 'y');
    EXPECT_GE(waited, std::chrono::milliseconds(100));
}

TEST_F(SdlBackendTest, AKeyReadWithoutAWindowDoesNotHang) {
    // Text mode: there is no keyboard to wait for.
    EXPECT_EQ(getch(), kCloseRequest);
}

TEST(SdlBackendWithoutDisplay, GraphicsFailsWithAReason) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SdlBackend backend("quobble-test");
    useBackend(&backend);
    EXPECT_FALSE(setVideoMode(kModeGraphics));
    EXPECT_EQ(backend.window(), nullptr);
    EXPECT_NE(std::string(videoError()).find("no display"), std::string::npos) << videoError();
    useBackend(nullptr);
}

TEST(SdlBackendWithoutDisplay, ADeadDisplayFailsWithSdlsReason) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", ":97", 1);  // no server there
    SdlBackend backend("quobble-test");
    EXPECT_FALSE(backend.setVideoMode(kModeGraphics));
    std::string why = backend.lastError();
    EXPECT_EQ(why.rfind("cannot open a window: ", 0), 0u) << why;
    EXPECT_GT(why.size(), std::string("cannot open a window: ").size());
}

TEST(SdlBackendWithoutDisplay, NeverFallsBackToADriverThatShowsNothing) {
    // X11 can't connect, there is no Wayland: SDL itself would settle on
    // its offscreen driver and the program would run unseen.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":97", 1);
    SdlBackend backend("quobble-test");
    EXPECT_FALSE(backend.setVideoMode(kModeGraphics));
    EXPECT_EQ(backend.window(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(std::string(backend.lastError()).rfind("cannot open a window", 0), 0u) << backend.lastError();
}

}  // namespace
}  // namespace pc
