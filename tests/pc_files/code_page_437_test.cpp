#include "pc/code_page_437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
