// Host key events turned into what the PC keyboard BIOS put in its
// type-ahead buffer: a character code, or 0 followed by a scan code. Every
// host (a desktop window, a browser page) reads its keys through this one
// table.
//
// A key is named by its place on the keyboard, not by what the host's
// layout prints on it: the USB usage number of the key, which is also SDL's
// scancode and what a browser's KeyboardEvent.code names.
//
// Keyboard layouts. The BIOS knew one layout, US; users of other layouts
// loaded a keyboard driver that placed their own characters on the keys.
// We do the same:
//   - US layout on the host (every character key carries its US character):
//     key-down events give everything, exactly as the BIOS translated the
//     keys, Shift and Caps Lock included. Text events are ignored.
//   - Any other layout: characters come from the host's text events (with
//     the user's layout, dead keys and AltGr), turned into code page 437;
//     key-down events give only what is not text: Enter, Esc, Backspace,
//     Tab, the extended keys, and Ctrl or Alt combinations. A key press that
//     key-down already delivered drops the text event the host makes of the
//     same press (Alt+A also arrives as the text "a"), so no press ever
//     gives two keys.
//   - A host that delivers the character with the key-down itself (a
//     browser) gives one key a press: the place's US key, unless the
//     character is beyond ASCII, which comes through code page 437.
// Held keys repeat: the host's repeated key-down and text events count as
// keys, as the BIOS's typematic repeat did.
//
// Pure functions of the event fields; nothing here calls a host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// A key's place: its USB usage number (keyboard page).
enum class KeyPlace : uint16_t {
    Unknown = 0,
    A = 4,  // ... Z = 29
    Digit1 = 30,  // ... Digit9 = 38
    Digit0 = 39,
    Enter = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    Minus = 45,
    Equal = 46,
    BracketLeft = 47,
    BracketRight = 48,
    Backslash = 49,
    Semicolon = 51,
    Quote = 52,
    Backquote = 53,
    Comma = 54,
    Period = 55,
    Slash = 56,
    CapsLock = 57,
    F1 = 58,  // ... F12 = 69
    PrintScreen = 70,
    Insert = 73,
    Home = 74,
    PageUp = 75,
    Delete = 76,
    End = 77,
    PageDown = 78,
    ArrowRight = 79,
    ArrowLeft = 80,
    ArrowDown = 81,
    ArrowUp = 82,
    NumLock = 83,
    NumpadDivide = 84,
    NumpadMultiply = 85,
    NumpadSubtract = 86,
    NumpadAdd = 87,
    NumpadEnter = 88,
    Numpad1 = 89,  // ... Numpad9 = 97
    Numpad0 = 98,
    NumpadDecimal = 99,
    IntlBackslash = 100,
    F13 = 104,
    ShiftLeft = 225,
};
constexpr KeyPlace letterPlace(int index) { return static_cast<KeyPlace>(4 + index); }
constexpr KeyPlace functionKeyPlace(int number) { return static_cast<KeyPlace>(57 + number); }

// The place a browser's KeyboardEvent.code names ("KeyA", "ArrowUp",
// "Numpad7"); Unknown for places the BIOS had no key for.
KeyPlace keyPlaceFromCode(std::string_view code);

// A key as the BIOS delivered it.
struct PcKey {
    enum class Kind : uint8_t { None, Char, Extended };
    Kind kind = Kind::None;
    uint8_t code = 0;  // the character code, or the scan code

    static constexpr PcKey none() { return {}; }
    static constexpr PcKey character(uint8_t c) { return {Kind::Char, c}; }
    static constexpr PcKey extended(uint8_t scan) { return {Kind::Extended, scan}; }
    // As the editors number keys: the character, or 256 + scan code; 0 none.
    constexpr int keyCode() const {
        return kind == Kind::Char ? code : kind == Kind::Extended ? 256 + code : 0;
    }
    bool operator==(const PcKey&) const = default;
};

// The shift state the BIOS looked at.
struct ShiftState {
    bool shift = false, ctrl = false, alt = false, capsLock = false, numLock = false;
};

enum class KeyboardLayout : uint8_t { Us, Host };

// No letter from the host layout: the place's US letter counts.
constexpr int kNoHostLetter = -1;

// The key the BIOS gave for this key press with a US keyboard.
// `hostLetter` (0..25 for a..z) is the letter the host layout has on the
// key: a letter there decides Ctrl+letter, so that Ctrl+Z is 26 wherever Z
// sits; kNoHostLetter falls back to the US letter.
PcKey translateKey(KeyPlace place, int hostLetter, ShiftState state);

// The character keys whose US characters a layout decides (digit row and
// punctuation; the letters are A..Z), for telling a US layout from others.
std::string_view layoutKeyPlaces();  // each char is a KeyPlace number

// Text typed in the host layout as code page 437 bytes; characters that
// have no code there, and control characters, are dropped.
std::string textToCodePage437(const char* utf8);

// One keyboard's translation state: which layout, and whether the text
// event of the current key press was already delivered by its key-down.
class KeyTranslator {
public:
    explicit KeyTranslator(KeyboardLayout layout = KeyboardLayout::Us) : layout_(layout) {}
    void setLayout(KeyboardLayout layout) { layout_ = layout; }
    KeyboardLayout layout() const { return layout_; }

    // A key-down (first or repeated) of a host that sends text separately:
    // the key to deliver now, if any.
    PcKey keyDown(KeyPlace place, int hostLetter, ShiftState state);
    // A text event: the characters to deliver, in order.
    std::string text(const char* utf8);

    // A key-down that carries the character it types (`keyText`, UTF-8;
    // a name such as "Shift" or "Dead" for keys that type none): the one
    // key this press gives.
    static PcKey keyDownWithText(KeyPlace place, ShiftState state, std::string_view keyText);

private:
    KeyboardLayout layout_;
    bool textAlreadyDelivered_ = false;
};

}  // namespace pc
