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

}  // namespace
