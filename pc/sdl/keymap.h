// Window key events turned into what the PC keyboard BIOS put in its
// type-ahead buffer: a character code, or 0 followed by a scan code.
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
// Held keys repeat: the host's repeated key-down and text events count as
// keys, as the BIOS's typematic repeat did.
//
// Pure functions of the event fields; nothing here calls SDL.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <string>

namespace pc::sdl {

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

// The shift state from SDL's modifier bits. With a US layout both Alt keys
// are Alt, as on the PC; with another layout Right Alt is AltGr, which picks
// characters (Windows reports it as Ctrl + Right Alt), so neither Alt nor
// Ctrl then.
ShiftState shiftStateFrom(uint16_t sdlMod, KeyboardLayout layout);

// The key the BIOS gave for this key press with a US keyboard. `sym` is the
// host layout's key for it: a letter there decides Ctrl+letter, so that
// Ctrl+Z is 26 wherever Z sits; any other value falls back to the US letter.
PcKey translateKey(SDL_Scancode scancode, SDL_Keycode sym, ShiftState state);

// Whether the host layout puts the US characters on the character keys,
// judged by the unshifted key the host reports for each of them.
bool layoutIsUs(SDL_Keycode (*hostKeyFor)(SDL_Scancode));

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

    // A key-down (first or repeated): the key to deliver now, if any.
    PcKey keyDown(SDL_Scancode scancode, SDL_Keycode sym, uint16_t sdlMod);
    // A text event: the characters to deliver, in order.
    std::string text(const char* utf8);

private:
    KeyboardLayout layout_;
    bool textAlreadyDelivered_ = false;
};

}  // namespace pc::sdl
