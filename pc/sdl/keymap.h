// SDL's key events through the shared key table (pc/keymap.h): SDL's
// scancodes are the keys' places, its modifier bits the shift state.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <string>

#include "pc/keymap.h"

namespace pc::sdl {

using pc::KeyboardLayout;
using pc::PcKey;
using pc::ShiftState;
using pc::textToCodePage437;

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

// The shared translator fed with SDL's events.
class KeyTranslator {
public:
    explicit KeyTranslator(KeyboardLayout layout = KeyboardLayout::Us) : keys_(layout) {}
    void setLayout(KeyboardLayout layout) { keys_.setLayout(layout); }
    KeyboardLayout layout() const { return keys_.layout(); }

    // A key-down (first or repeated): the key to deliver now, if any.
    PcKey keyDown(SDL_Scancode scancode, SDL_Keycode sym, uint16_t sdlMod);
    // A text event: the characters to deliver, in order.
    std::string text(const char* utf8) { return keys_.text(utf8); }

private:
    pc::KeyTranslator keys_;
};

}  // namespace pc::sdl
