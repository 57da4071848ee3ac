#include "pc/sdl/keymap.h"

#include <array>
#include <optional>

#include "pc/code_page_437.h"

namespace pc::sdl {

namespace {

// A table value: 0 nothing, 1..255 a character, kExt | scan an extended key.
constexpr uint16_t kExt = 0x100;
constexpr uint16_t X(uint16_t scan) { return kExt | scan; }

PcKey fromValue(uint16_t v) {
    if (v == 0) return PcKey::none();
    if (v & kExt) return PcKey::extended(static_cast<uint8_t>(v & 0xFF));
    return PcKey::character(static_cast<uint8_t>(v));
}

// Keys that Shift, Ctrl and Alt change in the BIOS's own way.
struct KeyRow {
    SDL_Scancode scancode;
    uint16_t normal, shift, ctrl, alt;
};

// clang-format off
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE,       27,   27,   27,   X(0x01)},
    {SDL_SCANCODE_1,            '1',  '!',  0,    X(0x78)},
    {SDL_SCANCODE_2,            '2',  '@',  X(0x03), X(0x79)},  // Ctrl+2 is the NUL key: 0, 3
    {SDL_SCANCODE_3,            '3',  '#',  0,    X(0x7A)},
    {SDL_SCANCODE_4,            '4',  '$',  0,    X(0x7B)},
    {SDL_SCANCODE_5,            '5',  '%',  0,    X(0x7C)},
    {SDL_SCANCODE_6,            '6',  '^',  0x1E, X(0x7D)},
    {SDL_SCANCODE_7,            '7',  '&',  0,    X(0x7E)},
    {SDL_SCANCODE_8,            '8',  '*',  0,    X(0x7F)},
    {SDL_SCANCODE_9,            '9',  '(',  0,    X(0x80)},
    {SDL_SCANCODE_0,            '0',  ')',  0,    X(0x81)},
    {SDL_SCANCODE_MINUS,        '-',  '_',  0x1F, X(0x82)},
    {SDL_SCANCODE_EQUALS,       '=',  '+',  0,    X(0x83)},
    {SDL_SCANCODE_BACKSPACE,    8,    8,    0x7F, X(0x0E)},
    {SDL_SCANCODE_TAB,          9,    X(0x0F), X(0x94), X(0xA5)},
    {SDL_SCANCODE_LEFTBRACKET,  '[',  '{',  0x1B, X(0x1A)},
    {SDL_SCANCODE_RIGHTBRACKET, ']',  '}',  0x1D, X(0x1B)},
    {SDL_SCANCODE_RETURN,       13,   13,   10,   X(0x1C)},
    {SDL_SCANCODE_SEMICOLON,    ';',  ':',  0,    X(0x27)},
    {SDL_SCANCODE_APOSTROPHE,   '\'', '"',  0,    X(0x28)},
    {SDL_SCANCODE_GRAVE,        '`',  '~',  0,    X(0x29)},
    {SDL_SCANCODE_BACKSLASH,    '\\', '|',  0x1C, X(0x2B)},
    {SDL_SCANCODE_NONUSBACKSLASH, '\\', '|', 0,   0},  // the 102nd key of a US keyboard
    {SDL_SCANCODE_COMMA,        ',',  '<',  0,    X(0x33)},
    {SDL_SCANCODE_PERIOD,       '.',  '>',  0,    X(0x34)},
    {SDL_SCANCODE_SLASH,        '/',  '?',  0,    X(0x35)},
    {SDL_SCANCODE_SPACE,        ' ',  ' ',  ' ',  ' '},
    {SDL_SCANCODE_F1,  X(0x3B), X(0x54), X(0x5E), X(0x68)},
    {SDL_SCANCODE_F2,  X(0x3C), X(0x55), X(0x5F), X(0x69)},
    {SDL_SCANCODE_F3,  X(0x3D), X(0x56), X(0x60), X(0x6A)},
    {SDL_SCANCODE_F4,  X(0x3E), X(0x57), X(0x61), X(0x6B)},
    {SDL_SCANCODE_F5,  X(0x3F), X(0x58), X(0x62), X(0x6C)},
    {SDL_SCANCODE_F6,  X(0x40), X(0x59), X(0x63), X(0x6D)},
    {SDL_SCANCODE_F7,  X(0x41), X(0x5A), X(0x64), X(0x6E)},
    {SDL_SCANCODE_F8,  X(0x42), X(0x5B), X(0x65), X(0x6F)},
    {SDL_SCANCODE_F9,  X(0x43), X(0x5C), X(0x66), X(0x70)},
    {SDL_SCANCODE_F10, X(0x44), X(0x5D), X(0x67), X(0x71)},
    {SDL_SCANCODE_F11, X(0x57), X(0x87), X(0x89), X(0x8B)},
    {SDL_SCANCODE_F12, X(0x58), X(0x88), X(0x8A), X(0x8C)},
    // The grey cursor block: Shift leaves it alone.
    {SDL_SCANCODE_INSERT,   X(0x52), X(0x52), X(0x92), X(0xA2)},
    {SDL_SCANCODE_DELETE,   X(0x53), X(0x53), X(0x93), X(0xA3)},
    {SDL_SCANCODE_HOME,     X(0x47), X(0x47), X(0x77), X(0x97)},
    {SDL_SCANCODE_END,      X(0x4F), X(0x4F), X(0x75), X(0x9F)},
    {SDL_SCANCODE_PAGEUP,   X(0x49), X(0x49), X(0x84), X(0x99)},
    {SDL_SCANCODE_PAGEDOWN, X(0x51), X(0x51), X(0x76), X(0xA1)},
    {SDL_SCANCODE_UP,       X(0x48), X(0x48), X(0x8D), X(0x98)},
    {SDL_SCANCODE_DOWN,     X(0x50), X(0x50), X(0x91), X(0xA0)},
    {SDL_SCANCODE_LEFT,     X(0x4B), X(0x4B), X(0x73), X(0x9B)},
    {SDL_SCANCODE_RIGHT,    X(0x4D), X(0x4D), X(0x74), X(0x9D)},
    // Keypad keys that Num Lock does not change.
    {SDL_SCANCODE_KP_DIVIDE,   '/', '/', X(0x95), X(0xA4)},
    {SDL_SCANCODE_KP_MULTIPLY, '*', '*', X(0x96), X(0x37)},
    {SDL_SCANCODE_KP_MINUS,    '-', '-', X(0x8E), X(0x4A)},
    {SDL_SCANCODE_KP_PLUS,     '+', '+', X(0x90), X(0x4E)},
    {SDL_SCANCODE_KP_ENTER,    13,  13,  10,      X(0xA6)},
};

// Keypad keys that Num Lock (or Shift, which inverts it) turns into digits.
struct KeypadRow {
    SDL_Scancode scancode;
    uint8_t digit;
    uint16_t cursor, ctrl;
};
constexpr KeypadRow kKeypad[] = {
    {SDL_SCANCODE_KP_7, '7', X(0x47), X(0x77)},
    {SDL_SCANCODE_KP_8, '8', X(0x48), X(0x8D)},
    {SDL_SCANCODE_KP_9, '9', X(0x49), X(0x84)},
    {SDL_SCANCODE_KP_4, '4', X(0x4B), X(0x73)},
    {SDL_SCANCODE_KP_5, '5', 0,       X(0x8F)},
    {SDL_SCANCODE_KP_6, '6', X(0x4D), X(0x74)},
    {SDL_SCANCODE_KP_1, '1', X(0x4F), X(0x75)},
    {SDL_SCANCODE_KP_2, '2', X(0x50), X(0x91)},
    {SDL_SCANCODE_KP_3, '3', X(0x51), X(0x76)},
    {SDL_SCANCODE_KP_0, '0', X(0x52), X(0x92)},
    {SDL_SCANCODE_KP_PERIOD, '.', X(0x53), X(0x93)},
};

// PC scan codes of the letters a..z.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
// clang-format on

// SDL numbers the letter keys A..Z in a row.
std::optional<int> letterIndex(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return sc - SDL_SCANCODE_A;
    return std::nullopt;
}

const KeyRow* findKey(SDL_Scancode sc) {
    for (const auto& row : kKeys)
        if (row.scancode == sc) return &row;
    return nullptr;
}

const KeypadRow* findKeypad(SDL_Scancode sc) {
    for (const auto& row : kKeypad)
        if (row.scancode == sc) return &row;
    return nullptr;
}

bool isPrintable(PcKey key) { return key.kind == PcKey::Kind::Char && key.code >= 32 && key.code != 127; }

// The keys whose US characters a layout decides: letters, digit row, punctuation.
constexpr SDL_Scancode kLayoutKeys[] = {
    SDL_SCANCODE_GRAVE,     SDL_SCANCODE_1,          SDL_SCANCODE_2,           SDL_SCANCODE_3,
    SDL_SCANCODE_4,         SDL_SCANCODE_5,          SDL_SCANCODE_6,           SDL_SCANCODE_7,
    SDL_SCANCODE_8,         SDL_SCANCODE_9,          SDL_SCANCODE_0,           SDL_SCANCODE_MINUS,
    SDL_SCANCODE_EQUALS,    SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_BACKSLASH,
    SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_COMMA,       SDL_SCANCODE_PERIOD,
    SDL_SCANCODE_SLASH,
};

}  // namespace

ShiftState shiftStateFrom(uint16_t sdlMod, KeyboardLayout layout) {
    ShiftState s;
    s.shift = (sdlMod & KMOD_SHIFT) != 0;
    s.capsLock = (sdlMod & KMOD_CAPS) != 0;
    s.numLock = (sdlMod & KMOD_NUM) != 0;
    if (layout == KeyboardLayout::Us) {
        s.ctrl = (sdlMod & KMOD_CTRL) != 0;
        s.alt = (sdlMod & KMOD_ALT) != 0;
    } else {
        bool altGr = (sdlMod & KMOD_RALT) != 0;
        s.ctrl = !altGr && (sdlMod & KMOD_CTRL) != 0;
        s.alt = (sdlMod & KMOD_LALT) != 0;
    }
    return s;
}

PcKey translateKey(SDL_Scancode scancode, SDL_Keycode sym, ShiftState s) {
    if (auto letter = letterIndex(scancode)) {
        if (s.alt) return PcKey::extended(kLetterScan[*letter]);
        if (s.ctrl) {
            int hostLetter = (sym >= SDLK_a && sym <= SDLK_z) ? sym - SDLK_a : *letter;
            return PcKey::character(static_cast<uint8_t>(hostLetter + 1));
        }
        bool upper = s.shift != s.capsLock;
        return PcKey::character(static_cast<uint8_t>((upper ? 'A' : 'a') + *letter));
    }
    if (const KeypadRow* pad = findKeypad(scancode)) {
        if (s.alt) return PcKey::none();  // Alt + keypad digits composed a code; not supported
        if (s.ctrl) return fromValue(pad->ctrl);
        if (s.numLock != s.shift) return PcKey::character(pad->digit);
        return fromValue(pad->cursor);
    }
    if (const KeyRow* row = findKey(scancode)) {
        if (s.alt) return fromValue(row->alt);
        if (s.ctrl) return fromValue(row->ctrl);
        if (s.shift) return fromValue(row->shift);
        return fromValue(row->normal);
    }
    return PcKey::none();
}

bool layoutIsUs(SDL_Keycode (*hostKeyFor)(SDL_Scancode)) {
    for (int i = 0; i < 26; ++i) {
        auto sc = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i);
        if (hostKeyFor(sc) != SDLK_a + i) return false;
    }
    for (SDL_Scancode sc : kLayoutKeys) {
        PcKey us = translateKey(sc, SDLK_UNKNOWN, ShiftState{});
        if (hostKeyFor(sc) != static_cast<SDL_Keycode>(us.code)) return false;
    }
    return true;
}

std::string textToCodePage437(const char* utf8) { return utf8 ? utf8ToCodePage437(utf8) : std::string(); }

PcKey KeyTranslator::keyDown(SDL_Scancode scancode, SDL_Keycode sym, uint16_t sdlMod) {
    ShiftState s = shiftStateFrom(sdlMod, layout_);
    PcKey key = translateKey(scancode, sym, s);
    if (layout_ == KeyboardLayout::Us) return key;

    // Host layout: the character keys speak through text events.
    if (!s.ctrl && !s.alt && isPrintable(key)) {
        textAlreadyDelivered_ = false;
        return PcKey::none();
    }
    // Keys the US table doesn't know (a layout's extra keys) also type text.
    // A key that types text when pressed alone may still make text with
    // Ctrl or Alt held; that text is this press again.
    textAlreadyDelivered_ = key.kind != PcKey::Kind::None && isPrintable(translateKey(scancode, sym, ShiftState{}));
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

}  // namespace pc::sdl
