/*
 * Feeds SDL's key events to the shared translator. Scancodes become key places by a plain cast,
 * which the static asserts check against the shared USB numbering. SDL's letter keycodes become
 * host letter indices for Ctrl+letter.
 */
#include "pc/sdl/keymap.h"

namespace pc::sdl {

namespace {

// SDL numbers its scancodes by the keys' USB usages, as KeyPlace does.
static_assert(SDL_SCANCODE_A == static_cast<int>(KeyPlace::A));
static_assert(SDL_SCANCODE_0 == static_cast<int>(KeyPlace::Digit0));
static_assert(SDL_SCANCODE_F1 == static_cast<int>(KeyPlace::F1));
static_assert(SDL_SCANCODE_UP == static_cast<int>(KeyPlace::ArrowUp));
static_assert(SDL_SCANCODE_KP_0 == static_cast<int>(KeyPlace::Numpad0));
static_assert(SDL_SCANCODE_NONUSBACKSLASH == static_cast<int>(KeyPlace::IntlBackslash));

KeyPlace placeOf(SDL_Scancode scancode) { return static_cast<KeyPlace>(scancode); }

// The letter index 0..25, e.g. SDLK_c gives 2; any other keycode, shifted or not a letter, gives
// kNoHostLetter.
int hostLetterOf(SDL_Keycode sym) { return (sym >= SDLK_a && sym <= SDLK_z) ? sym - SDLK_a : kNoHostLetter; }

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
        // Right Alt is AltGr here: while it is held Ctrl is ignored, since it comes along with it,
        // and only Left Alt counts as Alt.
        bool altGr = (sdlMod & KMOD_RALT) != 0;
        s.ctrl = !altGr && (sdlMod & KMOD_CTRL) != 0;
        s.alt = (sdlMod & KMOD_LALT) != 0;
    }
    return s;
}

PcKey translateKey(SDL_Scancode scancode, SDL_Keycode sym, ShiftState s) {
    return pc::translateKey(placeOf(scancode), hostLetterOf(sym), s);
}

bool layoutIsUs(SDL_Keycode (*hostKeyFor)(SDL_Scancode)) {
    // First each of the 26 letter keys must report its own lowercase letter, then each layout key
    // must report the character the US table gives it.
    for (int i = 0; i < 26; ++i) {
        auto sc = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i);
        if (hostKeyFor(sc) != SDLK_a + i) return false;
    }
    for (char usage : pc::layoutKeyPlaces()) {
        auto sc = static_cast<SDL_Scancode>(static_cast<unsigned char>(usage));
        // No host letter and no modifiers give the plain unshifted US character.
        PcKey us = translateKey(sc, SDLK_UNKNOWN, ShiftState{});
        if (hostKeyFor(sc) != static_cast<SDL_Keycode>(us.code)) return false;
    }
    return true;
}

PcKey KeyTranslator::keyDown(SDL_Scancode scancode, SDL_Keycode sym, uint16_t sdlMod) {
    // The shift state is read with the translator's current layout, so a layout change alters how
    // Right Alt counts.
    return keys_.keyDown(placeOf(scancode), hostLetterOf(sym), shiftStateFrom(sdlMod, keys_.layout()));
}

}  // namespace pc::sdl
