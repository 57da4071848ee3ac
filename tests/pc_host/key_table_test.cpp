// The shared key table as a browser feeds it: keys named as
// KeyboardEvent.code names them, each key-down carrying the text it types
// in the user's layout.
// (The table's own BIOS codes are proven through the desktop window's
// events in tests/pc_sdl/keymap_test.cpp.)
#include "pc/keymap.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace pc {
namespace {

struct BrowserKeyCase {
    const char* name;
    const char* code;  // KeyboardEvent.code
    const char* key;   // KeyboardEvent.key
    bool shift, ctrl, alt;
    int keyCode;  // 1..255 a character, 256 + scan code an extended key, 0 none
};

const BrowserKeyCase kBrowserKeys[] = {
    {"LetterTypesItsUsCharacter", "KeyH", "h", false, false, false, 'h'},
    {"ShiftLetter", "KeyH", "H", true, false, false, 'H'},
    // Characters are the layout's, wherever its keys sit.
    {"GermanZKeyTypesY", "KeyZ", "y", false, false, false, 'y'},
    {"FrenchQKeyTypesA", "KeyQ", "a", false, false, false, 'a'},
    {"GermanSlashKeyTypesMinus", "Slash", "-", false, false, false, '-'},
    {"FrenchDigitRowTypesWithoutShift", "Digit1", "&", false, false, false, '&'},
    {"GermanShiftDigitTypesQuote", "Digit2", "\"", true, false, false, '"'},
    {"AltGrComposedAt", "KeyQ", "@", false, false, false, '@'},
    {"NumpadDecimalComma", "NumpadDecimal", ",", false, false, false, ','},
    {"CapsLockedLetter", "KeyA", "A", false, false, false, 'A'},
    {"OnScreenKeyboardWithoutPlace", "", "z", false, false, false, 'z'},
    {"ControlCharacterText", "KeyA", "\x01", false, false, false, 0},
    {"Space", "Space", " ", false, false, false, ' '},
    {"Enter", "Enter", "Enter", false, false, false, 13},
    {"NumpadEnter", "NumpadEnter", "Enter", false, false, false, 13},
    {"Escape", "Escape", "Escape", false, false, false, 27},
    {"Backspace", "Backspace", "Backspace", false, false, false, 8},
    {"F1", "F1", "F1", false, false, false, 256 + 0x3B},
    {"F10", "F10", "F10", false, false, false, 256 + 0x44},
    {"ArrowUp", "ArrowUp", "ArrowUp", false, false, false, 256 + 0x48},
    {"ArrowLeft", "ArrowLeft", "ArrowLeft", false, false, false, 256 + 0x4B},
    {"PageDown", "PageDown", "PageDown", false, false, false, 256 + 0x51},
    {"Insert", "Insert", "Insert", false, false, false, 256 + 0x52},
    {"Delete", "Delete", "Delete", false, false, false, 256 + 0x53},
    {"Home", "Home", "Home", false, false, false, 256 + 0x47},
    {"End", "End", "End", false, false, false, 256 + 0x4F},
    {"ShiftSlashIsQuestionMark", "Slash", "?", true, false, false, '?'},
    {"NumpadWithoutNumLockIsACursorKey", "Numpad8", "ArrowUp", false, false, false, 256 + 0x48},
    {"IntlBackslash", "IntlBackslash", "<", false, false, false, '<'},
    // Text beyond ASCII is the layout's character, in code page 437.
    {"UmlautFromTheLayout", "Semicolon", "\xC3\xB6", false, false, false, 0x94},
    {"ShiftedUmlaut", "Quote", "\xC3\x84", true, false, false, 0x8E},
    {"PoundSign", "Digit3", "\xC2\xA3", true, false, false, 0x9C},
    {"NoCodeForTheEuroSign", "KeyE", "\xE2\x82\xAC", false, false, false, 0},
    // A dead key types nothing of its own; the next press brings the
    // character it composed.
    {"DeadKeyTypesNothing", "BracketLeft", "Dead", false, false, false, 0},
    {"ComposedAfterDeadKey", "KeyE", "\xC3\xAA", false, false, false, 0x88},
    {"UnidentifiedLetterKeyTypesNothing", "KeyA", "Unidentified", false, false, false, 0},
    // Ctrl+letter follows the letter on the key, wherever it sits.
    {"CtrlZ", "KeyZ", "z", false, true, false, 26},
    {"CtrlY", "KeyY", "y", false, true, false, 25},
    {"CtrlZOnAGermanKeyboard", "KeyY", "z", false, true, false, 26},
    {"CtrlShiftZ", "KeyZ", "Z", true, true, false, 26},
    {"AltLetterIsItsScanCode", "KeyS", "s", false, false, true, 256 + 0x1F},
    {"AltLetterByPlaceOnAzerty", "KeyQ", "a", false, false, true, 256 + 0x10},
    {"CtrlLetterOnAzertyFollowsTheLetter", "KeyQ", "a", false, true, false, 1},
    {"CtrlDigitByPlace", "Digit6", "-", false, true, false, 0x1E},
    {"CtrlUmlautIsThePlace", "Semicolon", "\xC3\xB6", false, true, false, 0},
    // Keys the BIOS put nothing in the buffer for.
    {"ShiftAlone", "ShiftLeft", "Shift", true, false, false, 0},
    {"UnknownPlace", "MediaPlayPause", "MediaPlayPause", false, false, false, 0},
    {"NoCodeAtAll", "", "Unidentified", false, false, false, 0},
};

class BrowserKeys : public ::testing::TestWithParam<BrowserKeyCase> {};

TEST_P(BrowserKeys, GiveOneBiosKeyAPress) {
    const BrowserKeyCase& c = GetParam();
    ShiftState state;
    state.shift = c.shift;
    state.ctrl = c.ctrl;
    state.alt = c.alt;
    EXPECT_EQ(KeyTranslator::keyDownWithText(keyPlaceFromCode(c.code), state, c.key).keyCode(), c.keyCode);
}

INSTANTIATE_TEST_SUITE_P(Table, BrowserKeys, ::testing::ValuesIn(kBrowserKeys), testsupport::NamedCase{});

TEST(KeyPlaceFromCode, NamesEveryPlaceOfTheTable) {
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(keyPlaceFromCode(std::string("Key") + static_cast<char>('A' + i)), letterPlace(i));
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(keyPlaceFromCode("F" + std::to_string(n)), functionKeyPlace(n));
    EXPECT_EQ(keyPlaceFromCode("Digit1"), KeyPlace::Digit1);
    EXPECT_EQ(keyPlaceFromCode("Digit0"), KeyPlace::Digit0);
    EXPECT_EQ(keyPlaceFromCode("Numpad1"), KeyPlace::Numpad1);
    EXPECT_EQ(keyPlaceFromCode("Numpad0"), KeyPlace::Numpad0);
    EXPECT_EQ(keyPlaceFromCode("NumpadDecimal"), KeyPlace::NumpadDecimal);
    EXPECT_EQ(keyPlaceFromCode("Backquote"), KeyPlace::Backquote);
    // Near misses name nothing.
    for (const char* code : {"Key", "KeyAB", "Keya", "keyA", "F13", "Digit", "arrowup"})
        EXPECT_EQ(keyPlaceFromCode(code), KeyPlace::Unknown) << code;
}

TEST(KeyPlaceFromCode, EveryLayoutPlaceHasAUsCharacter) {
    for (char usage : layoutKeyPlaces()) {
        const auto p = static_cast<KeyPlace>(static_cast<unsigned char>(usage));
        const PcKey key = translateKey(p, kNoHostLetter, ShiftState{});
        EXPECT_EQ(key.kind, PcKey::Kind::Char) << static_cast<int>(usage);
        EXPECT_GE(key.code, 32) << static_cast<int>(usage);
    }
}

}  // namespace
}  // namespace pc
