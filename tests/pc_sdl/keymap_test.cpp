/*
 * Checks the SDL side of the key table: a desktop window's key-down, given as an SDL scancode,
 * keycode and modifier mask, must come out as the KeyCode the BIOS would have buffered. In the US
 * layout, translateKey fed by shiftStateFrom and a KeyTranslator's keyDown must agree on every
 * table row, and text events are dropped. In the host layout, character keys give nothing on
 * key-down and arrive through text calls instead, converted to code page 437. Non-text keys and
 * Ctrl or Alt combinations still come from key-down in that layout. Last, layoutIsUs is run
 * against a faked host lookup from scancodes to keycodes.
 */
#include "pc/sdl/keymap.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/case_name.h"

namespace pc::sdl {
namespace {

// One table row: the fields of an SDL key-down and the KeyCode it must give. Rows whose keyCode is
// 0 are presses that must give nothing.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    // SDL modifier mask, with several held modifiers joined by |, as in KMOD_CAPS | KMOD_LSHIFT.
    // The test hands it to shiftStateFrom for translateKey, and raw to keyDown.
    uint16_t mod;
    int keyCode;  // 1..255 a character, 256 + scan code an extended key, 0 none
};

// What the BIOS put in its buffer for keys of a US keyboard, as KeyCodes.
const KeyCase kUsKeys[] = {
    {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 328},
    {"ShiftH", SDL_SCANCODE_H, SDLK_h, KMOD_LSHIFT, 72},
    {"RightShiftH", SDL_SCANCODE_H, SDLK_h, KMOD_RSHIFT, 72},
    {"h", SDL_SCANCODE_H, SDLK_h, KMOD_NONE, 104},
    {"F9", SDL_SCANCODE_F9, SDLK_F9, KMOD_NONE, 323},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, 256 + 0x3B},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, 256 + 0x44},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, 256 + 0x57},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 256 + 0x58},
    {"ShiftF1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, 256 + 0x54},
    {"CtrlF1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL, 256 + 0x5E},
    {"AltF1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, 256 + 0x68},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, 329},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 331},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, 333},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 336},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, 337},
    {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, 338},
    {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, 339},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, 256 + 0x47},
    {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, 256 + 0x4F},
    {"ShiftUpStaysUp", SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, 328},
    {"CtrlLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, 256 + 0x73},
    {"AltUp", SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT, 256 + 0x98},
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
    {"CtrlEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, 10},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
    {"CtrlBackspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, 127},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 9},
    {"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, 256 + 0x0F},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, 32},
    {"ShiftSpace", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LSHIFT, 32},
    {"Plus", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LSHIFT, 43},
    {"Minus", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, 45},
    {"Question", SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_LSHIFT, 63},
    {"ShiftDigit", SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, '!'},
    {"Quote", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, KMOD_LSHIFT, '"'},
    // Caps Lock shifts letters only, and Shift undoes it.
    {"CapsH", SDL_SCANCODE_H, SDLK_h, KMOD_CAPS, 72},
    {"CapsShiftH", SDL_SCANCODE_H, SDLK_h, KMOD_CAPS | KMOD_LSHIFT, 104},
    {"CapsDigit", SDL_SCANCODE_1, SDLK_1, KMOD_CAPS, '1'},
    {"CapsSemicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_CAPS, ';'},
    // Ctrl+letter is 1..26 whatever Shift or Caps Lock say.
    {"CtrlA", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 1},
    {"CtrlZ", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, 26},
    {"CtrlY", SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL, 25},
    {"CtrlShiftS", SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL | KMOD_LSHIFT, 19},
    {"CtrlCapsS", SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL | KMOD_CAPS, 19},
    // Where the host layout puts A on the US Q key, Ctrl+A still gives 1.
    {"CtrlLetterFollowsHostLayout", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, 1},
    {"CtrlDigitNone", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, 0},
    {"CtrlTwoIsNul", SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL, 256 + 3},
    {"CtrlLeftBracket", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL, 27},
    // Alt+letter is the letter's scan code, so Alt+S is no S command.
    {"AltS", SDL_SCANCODE_S, SDLK_s, KMOD_LALT, 256 + 0x1F},
    {"RightAltS", SDL_SCANCODE_S, SDLK_s, KMOD_RALT, 256 + 0x1F},
    {"AltQ", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, 256 + 0x10},
    {"AltDigit1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, 256 + 0x78},
    // Keypad: cursor keys without Num Lock, digits with it; Shift inverts.
    {"Keypad8", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, 328},
    {"Keypad8NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, '8'},
    {"Keypad8NumLockShift", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, 328},
    {"Keypad8Shift", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT, '8'},
    {"Keypad0", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, 338},
    {"Keypad9", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, 329},
    {"Keypad3", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, 337},
    {"Keypad5", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, 0},
    {"Keypad5NumLock", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM, '5'},
    {"KeypadPeriod", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, 339},
    {"KeypadPeriodNumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, '.'},
    {"KeypadCtrl7", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_LCTRL | KMOD_NUM, 256 + 0x77},
    {"KeypadPlus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, '+'},
    {"KeypadMinus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NUM, '-'},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, 13},
    {"KeypadDivide", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NONE, '/'},
    // Keys the BIOS put nothing in the buffer for.
    {"ShiftAlone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 0},
    {"CapsLockKey", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_NONE, 0},
    {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, 0},
    {"F13", SDL_SCANCODE_F13, SDLK_F13, KMOD_NONE, 0},
};

// Parameterized over kUsKeys; the instantiation below turns each row into its own test.
class UsKeys : public ::testing::TestWithParam<KeyCase> {};

// Each row goes through both entry points, so the free function and the stateful translator cannot
// drift apart in the US layout.
TEST_P(UsKeys, GiveTheBiosKeyCode) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(translateKey(c.scancode, c.sym, shiftStateFrom(c.mod, KeyboardLayout::Us)).keyCode(), c.keyCode);
    KeyTranslator keys(KeyboardLayout::Us);
    EXPECT_EQ(keys.keyDown(c.scancode, c.sym, c.mod).keyCode(), c.keyCode);
}

INSTANTIATE_TEST_SUITE_P(Table, UsKeys, ::testing::ValuesIn(kUsKeys),
                         testsupport::NamedCase{});

// An extended key's KeyCode is 256 plus its PcKey code. Up is kind Extended with code 72, so 256 +
// 72 = 328 as in the table, and F9 is extended(67), which gives 323.
TEST(UsKeys, ExtendedKeysComeAsZeroThenScanCode) {
    PcKey up = translateKey(SDL_SCANCODE_UP, SDLK_UP, {});
    EXPECT_EQ(up.kind, PcKey::Kind::Extended);
    EXPECT_EQ(up.code, 72);
    PcKey f9 = translateKey(SDL_SCANCODE_F9, SDLK_F9, {});
    EXPECT_EQ(f9, PcKey::extended(67));
}

// Steps through the letter scancodes and keycodes side by side, which relies on both SDL enums
// running from A to Z in order. At i = 25 the three results are 'z', 'Z' and Ctrl's 26.
TEST(UsKeys, EveryLetterInBothCases) {
    for (int i = 0; i < 26; ++i) {
        auto sc = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i);
        auto sym = static_cast<SDL_Keycode>(SDLK_a + i);
        EXPECT_EQ(translateKey(sc, sym, {}).keyCode(), 'a' + i);
        ShiftState shifted;
        shifted.shift = true;
        EXPECT_EQ(translateKey(sc, sym, shifted).keyCode(), 'A' + i);
        ShiftState ctrl;
        ctrl.ctrl = true;
        EXPECT_EQ(translateKey(sc, sym, ctrl).keyCode(), 1 + i);
    }
}

// In the US layout the key-down alone yields the character. So the text event from the same press
// must give an empty string, whether ASCII or not, or 'h' would be typed twice.
TEST(UsKeys, TextEventsAreIgnoredSoNoPressCountsTwice) {
    KeyTranslator keys(KeyboardLayout::Us);
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_H, SDLK_h, KMOD_NONE).keyCode(), 'h');
    EXPECT_EQ(keys.text("h"), "");
    EXPECT_EQ(keys.text("\xC3\xA4"), "");
}

// ---- Host layouts: characters from text events -------------------------

TEST(HostLayout, CharacterKeysWaitForTheirText) {
    // In the host layout a character key's keyDown returns PcKey::none(), and its character comes
    // only from the matching text call. The host's layout therefore decides what is typed,
    // whichever scancode was pressed.
    KeyTranslator keys(KeyboardLayout::Host);
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_H, SDLK_h, KMOD_NONE), PcKey::none());
    EXPECT_EQ(keys.text("h"), "h");
    // German layout: the US Y key types z.
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_Y, SDLK_z, KMOD_NONE), PcKey::none());
    EXPECT_EQ(keys.text("z"), "z");
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT), PcKey::none());
    EXPECT_EQ(keys.text("\""), "\"");
    // A held key: the host repeats both events.
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT), PcKey::none());
    EXPECT_EQ(keys.text("\""), "\"");
}

// Keys with no text still give their KeyCode straight from keyDown in the host layout: cursor
// keys, Enter, Escape, Backspace, function keys and the keypad without Num Lock. The values match
// the US table, 328 for Up and 323 for F9.
TEST(HostLayout, KeysThatAreNoTextComeFromKeyDown) {
    KeyTranslator keys(KeyboardLayout::Host);
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE).keyCode(), 328);
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE).keyCode(), 13);
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE).keyCode(), 27);
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE).keyCode(), 8);
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_F9, SDLK_F9, KMOD_NONE).keyCode(), 323);
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE).keyCode(), 328);
    // Text that follows them (an input method committing) is its own input.
    EXPECT_EQ(keys.text("x"), "x");
}

// After a key-down that produced a Ctrl or Alt KeyCode, the next text call returns an empty
// string. That way a host that also reports text for the combination does not type the letter a
// second time. A later plain press gets its text again, as the J press shows.
TEST(HostLayout, CtrlAndAltCombinationsNeverCountTwice) {
    KeyTranslator keys(KeyboardLayout::Host);
    // X11 makes the text "h" of Alt+H as well.
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_H, SDLK_h, KMOD_LALT).keyCode(), 256 + 0x23);
    EXPECT_EQ(keys.text("h"), "");
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL).keyCode(), 0);
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL).keyCode(), 26);
    EXPECT_EQ(keys.text("z"), "");
    // The next plain press is text again.
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_J, SDLK_j, KMOD_NONE), PcKey::none());
    EXPECT_EQ(keys.text("j"), "j");
}

// Right Alt, alone or together with Left Ctrl, is taken as AltGr: keyDown gives nothing and the
// composed character comes through text. Left Alt with Q instead gives the Alt scan code 256 +
// 0x10, the same as in the US table.
TEST(HostLayout, AltGrTypesCharacters) {
    KeyTranslator keys(KeyboardLayout::Host);
    // German AltGr+Q is @; X11 reports AltGr as Right Alt.
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), PcKey::none());
    EXPECT_EQ(keys.text("@"), "@");
    // Windows reports it as Ctrl + Right Alt.
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT), PcKey::none());
    EXPECT_EQ(keys.text("@"), "@");
    // Left Alt stays Alt.
    EXPECT_EQ(keys.keyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_LALT).keyCode(), 256 + 0x10);
}

// textToCodePage437 keeps printable ASCII as it is and maps UTF-8 characters the code page has to
// their single bytes. It drops characters the code page lacks, control characters and undecodable
// bytes one at a time, and the characters around them survive. A null pointer gives an empty
// string.
TEST(HostLayout, TextBecomesCodePage437) {
    EXPECT_EQ(textToCodePage437("Ab1 ~"), "Ab1 ~");
    EXPECT_EQ(textToCodePage437("\xC3\xA4"), "\x84");              // ä
    EXPECT_EQ(textToCodePage437("\xC3\xA9\xC3\x9F"), "\x82\xE1");  // é ß
    EXPECT_EQ(textToCodePage437("\xC2\xA3"), "\x9C");              // £
    EXPECT_EQ(textToCodePage437("\xC2\xA0"), "\xFF");              // no-break space
    // No code for the euro sign or emoji; control characters are no text.
    EXPECT_EQ(textToCodePage437("a\xE2\x82\xAC" "b"), "ab");
    EXPECT_EQ(textToCodePage437("\xF0\x9F\x98\x80"), "");
    EXPECT_EQ(textToCodePage437("\x01\x7F\t"), "");
    // Broken UTF-8 loses only the broken bytes.
    EXPECT_EQ(textToCodePage437("\xFF" "a\xC3" "b\x80"), "ab");
    EXPECT_EQ(textToCodePage437(nullptr), "");
}

// ---- Which layout the host has -------------------------------------------

std::map<SDL_Scancode, SDL_Keycode> usKeys() {
    // Builds the scancode-to-keycode lookup of a plain US layout. The letters are filled in by
    // enum order, then the digit row and punctuation, whose keycodes are the characters themselves
    // stored as SDL_Keycode values.
    std::map<SDL_Scancode, SDL_Keycode> m;
    for (int i = 0; i < 26; ++i) m[static_cast<SDL_Scancode>(SDL_SCANCODE_A + i)] = SDLK_a + i;
    const std::pair<SDL_Scancode, char> others[] = {
        {SDL_SCANCODE_GRAVE, '`'},      {SDL_SCANCODE_1, '1'},          {SDL_SCANCODE_2, '2'},
        {SDL_SCANCODE_3, '3'},          {SDL_SCANCODE_4, '4'},          {SDL_SCANCODE_5, '5'},
        {SDL_SCANCODE_6, '6'},          {SDL_SCANCODE_7, '7'},          {SDL_SCANCODE_8, '8'},
        {SDL_SCANCODE_9, '9'},          {SDL_SCANCODE_0, '0'},          {SDL_SCANCODE_MINUS, '-'},
        {SDL_SCANCODE_EQUALS, '='},     {SDL_SCANCODE_LEFTBRACKET, '['}, {SDL_SCANCODE_RIGHTBRACKET, ']'},
        {SDL_SCANCODE_BACKSLASH, '\\'}, {SDL_SCANCODE_SEMICOLON, ';'},  {SDL_SCANCODE_APOSTROPHE, '\''},
        {SDL_SCANCODE_COMMA, ','},      {SDL_SCANCODE_PERIOD, '.'},     {SDL_SCANCODE_SLASH, '/'},
        // pc105 US maps the extra key to <, which is still a US layout.
        {SDL_SCANCODE_NONUSBACKSLASH, '<'},
    };
    for (auto [sc, c] : others) m[sc] = c;
    return m;
}

// Shared state read by fakeHostKey, which is passed to layoutIsUs as the host's lookup. Every
// LayoutDetection test assigns it afresh before calling, so the order the tests run in does not
// matter.
std::map<SDL_Scancode, SDL_Keycode> fakeHost;
SDL_Keycode fakeHostKey(SDL_Scancode sc) {
    auto it = fakeHost.find(sc);
    return it == fakeHost.end() ? SDLK_UNKNOWN : it->second;
}

TEST(LayoutDetection, UsLayoutIsRecognised) {
    // This map includes the extra pc105 key reporting '<', which must still count as US.
    fakeHost = usKeys();
    EXPECT_TRUE(layoutIsUs(fakeHostKey));
}

// Each case starts again from the full US map and changes one thing, so a single differing key is
// enough to reject the layout. The changes are swapped Y and Z, another character on backslash, or
// a key that reports SDLK_UNKNOWN.
TEST(LayoutDetection, OtherLayoutsAreNot) {
    fakeHost = usKeys();
    fakeHost[SDL_SCANCODE_Y] = SDLK_z;  // German
    fakeHost[SDL_SCANCODE_Z] = SDLK_y;
    EXPECT_FALSE(layoutIsUs(fakeHostKey));

    fakeHost = usKeys();
    fakeHost[SDL_SCANCODE_BACKSLASH] = '#';  // British
    EXPECT_FALSE(layoutIsUs(fakeHostKey));

    fakeHost = usKeys();
    fakeHost[SDL_SCANCODE_GRAVE] = SDLK_UNKNOWN;  // a dead key
    EXPECT_FALSE(layoutIsUs(fakeHostKey));
}

}  // namespace
}  // namespace pc::sdl
