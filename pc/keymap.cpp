#include "pc/keymap.h"

#include <array>
#include <optional>
#include <string_view>

#include "pc/code_page_437.h"

namespace pc {

namespace {

// A table value: 0 nothing, 1..255 a character, kExt | scan an extended key.
constexpr uint16_t kExt = 0x100;
constexpr uint16_t X(uint16_t scan) { return kExt | scan; }

constexpr KeyPlace place(int usage) { return static_cast<KeyPlace>(usage); }
constexpr KeyPlace digitPlace(int d) { return place(d == 0 ? 39 : 29 + d); }
constexpr KeyPlace numpadPlace(int d) { return place(d == 0 ? 98 : 88 + d); }

PcKey fromValue(uint16_t v) {
    if (v == 0) return PcKey::none();
    if (v & kExt) return PcKey::extended(static_cast<uint8_t>(v & 0xFF));
    return PcKey::character(static_cast<uint8_t>(v));
}

// Keys that Shift, Ctrl and Alt change in the BIOS's own way.
// Each row names its place twice: by number, and as a browser names it.
struct KeyRow {
    KeyPlace place;
    const char* code;
    uint16_t normal, shift, ctrl, alt;
};

// clang-format off
constexpr KeyRow kKeys[] = {
    {KeyPlace::Escape, "Escape",       27,   27,   27,   X(0x01)},
    {digitPlace(1), "Digit1",            '1',  '!',  0,    X(0x78)},
    {digitPlace(2), "Digit2",            '2',  '@',  X(0x03), X(0x79)},  // Ctrl+2 is the NUL key: 0, 3
    {digitPlace(3), "Digit3",            '3',  '#',  0,    X(0x7A)},
    {digitPlace(4), "Digit4",            '4',  '$',  0,    X(0x7B)},
    {digitPlace(5), "Digit5",            '5',  '%',  0,    X(0x7C)},
    {digitPlace(6), "Digit6",            '6',  '^',  0x1E, X(0x7D)},
    {digitPlace(7), "Digit7",            '7',  '&',  0,    X(0x7E)},
    {digitPlace(8), "Digit8",            '8',  '*',  0,    X(0x7F)},
    {digitPlace(9), "Digit9",            '9',  '(',  0,    X(0x80)},
    {digitPlace(0), "Digit0",            '0',  ')',  0,    X(0x81)},
    {KeyPlace::Minus, "Minus",        '-',  '_',  0x1F, X(0x82)},
    {KeyPlace::Equal, "Equal",       '=',  '+',  0,    X(0x83)},
    {KeyPlace::Backspace, "Backspace",    8,    8,    0x7F, X(0x0E)},
    {KeyPlace::Tab, "Tab",          9,    X(0x0F), X(0x94), X(0xA5)},
    {KeyPlace::BracketLeft, "BracketLeft",  '[',  '{',  0x1B, X(0x1A)},
    {KeyPlace::BracketRight, "BracketRight", ']',  '}',  0x1D, X(0x1B)},
    {KeyPlace::Enter, "Enter",       13,   13,   10,   X(0x1C)},
    {KeyPlace::Semicolon, "Semicolon",    ';',  ':',  0,    X(0x27)},
    {KeyPlace::Quote, "Quote",   '\'', '"',  0,    X(0x28)},
    {KeyPlace::Backquote, "Backquote",        '`',  '~',  0,    X(0x29)},
    {KeyPlace::Backslash, "Backslash",    '\\', '|',  0x1C, X(0x2B)},
    {KeyPlace::IntlBackslash, "IntlBackslash", '\\', '|', 0,   0},  // the 102nd key of a US keyboard
    {KeyPlace::Comma, "Comma",        ',',  '<',  0,    X(0x33)},
    {KeyPlace::Period, "Period",       '.',  '>',  0,    X(0x34)},
    {KeyPlace::Slash, "Slash",        '/',  '?',  0,    X(0x35)},
    {KeyPlace::Space, "Space",        ' ',  ' ',  ' ',  ' '},
    {functionKeyPlace(1), "F1",  X(0x3B), X(0x54), X(0x5E), X(0x68)},
    {functionKeyPlace(2), "F2",  X(0x3C), X(0x55), X(0x5F), X(0x69)},
    {functionKeyPlace(3), "F3",  X(0x3D), X(0x56), X(0x60), X(0x6A)},
    {functionKeyPlace(4), "F4",  X(0x3E), X(0x57), X(0x61), X(0x6B)},
    {functionKeyPlace(5), "F5",  X(0x3F), X(0x58), X(0x62), X(0x6C)},
    {functionKeyPlace(6), "F6",  X(0x40), X(0x59), X(0x63), X(0x6D)},
    {functionKeyPlace(7), "F7",  X(0x41), X(0x5A), X(0x64), X(0x6E)},
    {functionKeyPlace(8), "F8",  X(0x42), X(0x5B), X(0x65), X(0x6F)},
    {functionKeyPlace(9), "F9",  X(0x43), X(0x5C), X(0x66), X(0x70)},
    {functionKeyPlace(10), "F10", X(0x44), X(0x5D), X(0x67), X(0x71)},
    {functionKeyPlace(11), "F11", X(0x57), X(0x87), X(0x89), X(0x8B)},
    {functionKeyPlace(12), "F12", X(0x58), X(0x88), X(0x8A), X(0x8C)},
    // The grey cursor block: Shift leaves it alone.
    {KeyPlace::Insert, "Insert",   X(0x52), X(0x52), X(0x92), X(0xA2)},
    {KeyPlace::Delete, "Delete",   X(0x53), X(0x53), X(0x93), X(0xA3)},
    {KeyPlace::Home, "Home",     X(0x47), X(0x47), X(0x77), X(0x97)},
    {KeyPlace::End, "End",      X(0x4F), X(0x4F), X(0x75), X(0x9F)},
    {KeyPlace::PageUp, "PageUp",   X(0x49), X(0x49), X(0x84), X(0x99)},
    {KeyPlace::PageDown, "PageDown", X(0x51), X(0x51), X(0x76), X(0xA1)},
    {KeyPlace::ArrowUp, "ArrowUp",       X(0x48), X(0x48), X(0x8D), X(0x98)},
    {KeyPlace::ArrowDown, "ArrowDown",     X(0x50), X(0x50), X(0x91), X(0xA0)},
    {KeyPlace::ArrowLeft, "ArrowLeft",     X(0x4B), X(0x4B), X(0x73), X(0x9B)},
    {KeyPlace::ArrowRight, "ArrowRight",    X(0x4D), X(0x4D), X(0x74), X(0x9D)},
    // Keypad keys that Num Lock does not change.
    {KeyPlace::NumpadDivide, "NumpadDivide",   '/', '/', X(0x95), X(0xA4)},
    {KeyPlace::NumpadMultiply, "NumpadMultiply", '*', '*', X(0x96), X(0x37)},
    {KeyPlace::NumpadSubtract, "NumpadSubtract",    '-', '-', X(0x8E), X(0x4A)},
    {KeyPlace::NumpadAdd, "NumpadAdd",     '+', '+', X(0x90), X(0x4E)},
    {KeyPlace::NumpadEnter, "NumpadEnter",    13,  13,  10,      X(0xA6)},
};

// Keypad keys that Num Lock (or Shift, which inverts it) turns into digits.
struct KeypadRow {
    KeyPlace place;
    const char* code;
    uint8_t digit;
    uint16_t cursor, ctrl;
};
constexpr KeypadRow kKeypad[] = {
    {numpadPlace(7), "Numpad7", '7', X(0x47), X(0x77)},
    {numpadPlace(8), "Numpad8", '8', X(0x48), X(0x8D)},
    {numpadPlace(9), "Numpad9", '9', X(0x49), X(0x84)},
    {numpadPlace(4), "Numpad4", '4', X(0x4B), X(0x73)},
    {numpadPlace(5), "Numpad5", '5', 0,       X(0x8F)},
    {numpadPlace(6), "Numpad6", '6', X(0x4D), X(0x74)},
    {numpadPlace(1), "Numpad1", '1', X(0x4F), X(0x75)},
    {numpadPlace(2), "Numpad2", '2', X(0x50), X(0x91)},
    {numpadPlace(3), "Numpad3", '3', X(0x51), X(0x76)},
    {numpadPlace(0), "Numpad0", '0', X(0x52), X(0x92)},
    {KeyPlace::NumpadDecimal, "NumpadDecimal", '.', X(0x53), X(0x93)},
};

// PC scan codes of the letters a..z.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
// clang-format on

// The letter keys A..Z are numbered in a row.
std::optional<int> letterIndex(KeyPlace p) {
    const int v = static_cast<int>(p) - static_cast<int>(KeyPlace::A);
    if (v >= 0 && v < 26) return v;
    return std::nullopt;
}

template <typename Row, std::size_t N>
const Row* findRow(const Row (&rows)[N], KeyPlace p) {
    for (const auto& row : rows)
        if (row.place == p) return &row;
    return nullptr;
}

template <typename Row, std::size_t N>
KeyPlace placeNamed(const Row (&rows)[N], std::string_view code) {
    for (const auto& row : rows)
        if (code == row.code) return row.place;
    return KeyPlace::Unknown;
}

bool isPrintable(PcKey key) { return key.kind == PcKey::Kind::Char && key.code >= 32 && key.code != 127; }

// The keys whose US characters a layout decides besides the letters: digit
// row and punctuation.
constexpr char kLayoutKeys[] = {
    static_cast<char>(KeyPlace::Backquote),   30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
    static_cast<char>(KeyPlace::Minus),       static_cast<char>(KeyPlace::Equal),
    static_cast<char>(KeyPlace::BracketLeft), static_cast<char>(KeyPlace::BracketRight),
    static_cast<char>(KeyPlace::Backslash),   static_cast<char>(KeyPlace::Semicolon),
    static_cast<char>(KeyPlace::Quote),       static_cast<char>(KeyPlace::Comma),
    static_cast<char>(KeyPlace::Period),      static_cast<char>(KeyPlace::Slash),
};

// Whether a key's text is one character beyond ASCII (a well-formed
// UTF-8 sequence of two to four bytes; the code page conversion checks it).
bool isOneNonAsciiCharacter(std::string_view utf8) {
    if (utf8.empty()) return false;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    return length != 0 && utf8.size() == length;
}

// The letter (0..25) a key's text is, or kNoHostLetter.
int letterOf(std::string_view text) {
    if (text.size() != 1) return kNoHostLetter;
    const char c = text[0];
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return kNoHostLetter;
}

}  // namespace

KeyPlace keyPlaceFromCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return letterPlace(code[3] - 'A');
    if (KeyPlace p = placeNamed(kKeys, code); p != KeyPlace::Unknown) return p;
    return placeNamed(kKeypad, code);
}

PcKey translateKey(KeyPlace p, int hostLetter, ShiftState s) {
    if (auto letter = letterIndex(p)) {
        if (s.alt) return PcKey::extended(kLetterScan[*letter]);
        if (s.ctrl) {
            const int ctrlLetter = (hostLetter >= 0 && hostLetter < 26) ? hostLetter : *letter;
            return PcKey::character(static_cast<uint8_t>(ctrlLetter + 1));
        }
        bool upper = s.shift != s.capsLock;
        return PcKey::character(static_cast<uint8_t>((upper ? 'A' : 'a') + *letter));
    }
    if (const KeypadRow* pad = findRow(kKeypad, p)) {
        if (s.alt) return PcKey::none();  // Alt + keypad digits composed a code; not supported
        if (s.ctrl) return fromValue(pad->ctrl);
        if (s.numLock != s.shift) return PcKey::character(pad->digit);
        return fromValue(pad->cursor);
    }
    if (const KeyRow* row = findRow(kKeys, p)) {
        if (s.alt) return fromValue(row->alt);
        if (s.ctrl) return fromValue(row->ctrl);
        if (s.shift) return fromValue(row->shift);
        return fromValue(row->normal);
    }
    return PcKey::none();
}

std::string_view layoutKeyPlaces() { return {kLayoutKeys, sizeof kLayoutKeys}; }

std::string textToCodePage437(const char* utf8) { return utf8 ? utf8ToCodePage437(utf8) : std::string(); }

PcKey KeyTranslator::keyDown(KeyPlace p, int hostLetter, ShiftState s) {
    PcKey key = translateKey(p, hostLetter, s);
    if (layout_ == KeyboardLayout::Us) return key;

    // Host layout: the character keys speak through text events.
    if (!s.ctrl && !s.alt && isPrintable(key)) {
        textAlreadyDelivered_ = false;
        return PcKey::none();
    }
    // Keys the US table doesn't know (a layout's extra keys) also type text.
    // A key that types text when pressed alone may still make text with
    // Ctrl or Alt held; that text is this press again.
    textAlreadyDelivered_ =
        key.kind != PcKey::Kind::None && isPrintable(translateKey(p, kNoHostLetter, ShiftState{}));
    return key;
}

std::string KeyTranslator::text(const char* utf8) {
    if (layout_ == KeyboardLayout::Us) return {};
    if (textAlreadyDelivered_) {
        textAlreadyDelivered_ = false;
        return {};
    }
    return textToCodePage437(utf8);
}

PcKey KeyTranslator::keyDownWithText(KeyPlace p, ShiftState s, std::string_view keyText) {
    if (!s.ctrl && !s.alt) {
        // The character the layout typed (dead keys and AltGr already
        // composed by the host): ASCII as it is, beyond ASCII as the PC
        // character where code page 437 has one.
        if (keyText.size() == 1) {
            const auto c = static_cast<unsigned char>(keyText[0]);
            return c >= 32 && c < 127 ? PcKey::character(c) : PcKey::none();
        }
        if (isOneNonAsciiCharacter(keyText)) {
            const std::string pc = utf8ToCodePage437(keyText);
            return pc.size() == 1 ? PcKey::character(static_cast<uint8_t>(pc[0])) : PcKey::none();
        }
        // A named key ("Enter", "ArrowUp") is the place's own; a key that
        // would type a character but typed none ("Dead", "Unidentified",
        // "Process") gives nothing: the layout's character comes with a
        // later press.
        if (isPrintable(translateKey(p, kNoHostLetter, s))) return PcKey::none();
    }
    // Ctrl+letter follows the letter the layout has on the key.
    return translateKey(p, letterOf(keyText), s);
}

}  // namespace pc
