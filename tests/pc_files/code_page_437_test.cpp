#include "pc/code_page_437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The PC's upper half as its character chart shows it, a row of sixteen
// codes per line: the characters' Unicode code points, which the compiler
// turns into UTF-8.
constexpr const char* kUpperHalf[128] = {
    // 0x80: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "\u00C7", "\u00FC", "\u00E9", "\u00E2", "\u00E4", "\u00E0", "\u00E5", "\u00E7",
    "\u00EA", "\u00EB", "\u00E8", "\u00EF", "\u00EE", "\u00EC", "\u00C4", "\u00C5",
    // 0x90: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "\u00C9", "\u00E6", "\u00C6", "\u00F4", "\u00F6", "\u00F2", "\u00FB", "\u00F9",
    "\u00FF", "\u00D6", "\u00DC", "\u00A2", "\u00A3", "\u00A5", "\u20A7", "\u0192",
    // 0xA0: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    "\u00E1", "\u00ED", "\u00F3", "\u00FA", "\u00F1", "\u00D1", "\u00AA", "\u00BA",
    "\u00BF", "\u2310", "\u00AC", "\u00BD", "\u00BC", "\u00A1", "\u00AB", "\u00BB",
    // 0xB0: ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "\u2591", "\u2592", "\u2593", "\u2502", "\u2524", "\u2561", "\u2562", "\u2556",
    "\u2555", "\u2563", "\u2551", "\u2557", "\u255D", "\u255C", "\u255B", "\u2510",
    // 0xC0: └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "\u2514", "\u2534", "\u252C", "\u251C", "\u2500", "\u253C", "\u255E", "\u255F",
    "\u255A", "\u2554", "\u2569", "\u2566", "\u2560", "\u2550", "\u256C", "\u2567",
    // 0xD0: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "\u2568", "\u2564", "\u2565", "\u2559", "\u2558", "\u2552", "\u2553", "\u256B",
    "\u256A", "\u2518", "\u250C", "\u2588", "\u2584", "\u258C", "\u2590", "\u2580",
    // 0xE0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "\u03B1", "\u00DF", "\u0393", "\u03C0", "\u03A3", "\u03C3", "\u00B5", "\u03C4",
    "\u03A6", "\u0398", "\u03A9", "\u03B4", "\u221E", "\u03C6", "\u03B5", "\u2229",
    // 0xF0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ and the no-break space
    "\u2261", "\u00B1", "\u2265", "\u2264", "\u2320", "\u2321", "\u00F7", "\u2248",
    "\u00B0", "\u2219", "\u00B7", "\u221A", "\u207F", "\u00B2", "\u25A0", "\u00A0",
};

TEST(CodePage437, EveryByteOfTheUpperHalfIsItsCharacterBothWays) {
    for (int code = 128; code < 256; ++code) {
        const std::string pc(1, static_cast<char>(code));
        const std::string host = kUpperHalf[code - 128];
        EXPECT_EQ(pc::codePage437ToUtf8(pc), host) << "code " << code;
        EXPECT_EQ(pc::utf8ToCodePage437(host), pc) << "code " << code;
    }
}

TEST(CodePage437, EveryByteOfTheUpperHalfGoesToUtf8AndBack) {
    for (int code = 128; code < 256; ++code) {
        const std::string pc(1, static_cast<char>(code));
        const std::string host = pc::codePage437ToUtf8(pc);
        EXPECT_GE(host.size(), 2u) << code;
        EXPECT_EQ(pc::utf8ToCodePage437(host), pc) << code;
    }
}

TEST(CodePage437, KnownCharacters) {
    struct Case {
        const char* pc;
        const char* host;
    };
    for (const Case c : {Case{"Ab1 ~", "Ab1 ~"}, Case{"\x82", "\xC3\xA9"},  // é
                         Case{"\x84\xE1", "\xC3\xA4\xC3\x9F"},              // ä ß
                         Case{"\x9C", "\xC2\xA3"},                          // £
                         Case{"\xDA\xC4", "\xE2\x94\x8C\xE2\x94\x80"},      // ┌─
                         Case{"\xFF", "\xC2\xA0"}}) {                       // no-break space
        EXPECT_EQ(pc::codePage437ToUtf8(c.pc), c.host);
        EXPECT_EQ(pc::utf8ToCodePage437(c.host), c.pc);
    }
}

TEST(CodePage437, HostTextWithoutACodeIsDropped) {
    EXPECT_EQ(pc::utf8ToCodePage437("a\xE2\x82\xAC" "b"), "ab");   // €
    EXPECT_EQ(pc::utf8ToCodePage437("\xF0\x9F\x98\x80"), "");      // an emoji
    EXPECT_EQ(pc::utf8ToCodePage437("\xFF" "a\xC3" "b\x80"), "ab");  // malformed
    EXPECT_EQ(pc::utf8ToCodePage437("\xC3"), "");                   // cut short
}

TEST(HostText, ShownAsItIsWhereItIsUtf8AndWithAMarkWhereNot) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const std::string mark = "\xEF\xBF\xBD";  // U+FFFD
    for (const Case& c : {Case{"level1", "level1"},
                          Case{"caf\xC3\xA9", "caf\xC3\xA9"},                       // é
                          Case{"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80"},  // € and an emoji
                          Case{"caf\xE9", "caf" + mark},                            // Latin-1 é
                          Case{"a\xE2\x82" "b", "a" + mark + "b"},                    // cut short
                          Case{"\xC3", mark},                                       // cut at the end
                          Case{"\x80\x80", mark + mark},                           // lone continuations
                          Case{"\xC0\xAF", mark + mark},                           // overlong '/'
                          Case{"\xE0\x80\xAF", mark},                              // overlong, three bytes
                          Case{"\xED\xA0\x80", mark},                              // a surrogate
                          Case{"\xF4\x90\x80\x80", mark},                          // past U+10FFFF
                          Case{"\xFF" "x", mark + "x"}}) {
        EXPECT_EQ(pc::shownHostText(c.bytes), c.shown) << ::testing::PrintToString(c.bytes);
    }
}

TEST(HostText, CutBetweenCharacters) {
    struct Case {
        std::string text;
        std::size_t size;
        std::size_t cut;
    };
    for (const Case& c : {Case{"abcdef", 3, 3}, Case{"abc", 10, 3},
                          Case{"a\xC3\xA9", 2, 1},                  // é would be split
                          Case{"a\xC3\xA9", 3, 3},
                          Case{"\xF0\x9F\x98\x80z", 3, 0},         // an emoji would be split
                          Case{"\xF0\x9F\x98\x80z", 4, 4},
                          Case{"\x80\x80\x80\x80\x80", 4, 4}}) {  // no UTF-8: cut where asked
        EXPECT_EQ(pc::hostTextCut(c.text, c.size), c.cut) << ::testing::PrintToString(c.text) << " " << c.size;
    }
}

}  // namespace
