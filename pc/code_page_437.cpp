/*
 * Converts text between UTF-8 and code page 437 and cleans host bytes for display. A shared UTF-8
 * decoder, nextCodePoint, feeds the conversion to code page 437, which looks each code point up in
 * the 128-entry table of the page's upper half, and also feeds shownHostText. The reverse
 * conversion indexes that same table and re-encodes through appendUtf8. hostTextCut only inspects
 * UTF-8 continuation bytes to choose where a byte limit may cut.
 */
#include "pc/code_page_437.h"

#include <array>
#include <optional>

namespace pc {

namespace {

// Code page 437's upper half, as Unicode.
constexpr std::array<char32_t, 128> kCodePage437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Printable ASCII maps to itself; control characters and DEL get no code. Table entry i becomes
// byte 128 + i.
std::optional<char> codeFor(char32_t c) {
    if (c >= 32 && c < 127) return static_cast<char>(c);
    for (std::size_t i = 0; i < kCodePage437High.size(); ++i)
        if (kCodePage437High[i] == c) return static_cast<char>(128 + i);
    return std::nullopt;
}

// The next code point of a UTF-8 text; malformed bytes are skipped one at
// a time.
std::optional<char32_t> nextCodePoint(std::string_view& text) {
    // The caller must pass non-empty text, because the lead byte is read without a check.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    // Leads 0x80 to 0xC1 are rejected after one byte has been consumed.
    const int extra = (lead >= 0xF0 && lead < 0xF8) ? 3 : (lead >= 0xE0) ? 2 : (lead >= 0xC2 && lead < 0xE0) ? 1 : -1;
    if (extra < 0) return std::nullopt;
    // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For example, C3 A9 gives (0x03 << 6) |
    // 0x29 = U+00E9.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // A bad continuation ends the character but is not consumed, so the next call starts with
        // it.
        if (text.empty() || (byte(0) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(0) & 0x3F);
        text.remove_prefix(1);
    }
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // The table holds nothing beyond the Basic Multilingual Plane.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

// Characters that do not decode or have no code page 437 byte are dropped without notice.
std::string utf8ToCodePage437(std::string_view utf8) {
    std::string out;
    while (!utf8.empty())
        if (auto c = nextCodePoint(utf8))
            if (auto code = codeFor(*c)) out.push_back(*code);
    return out;
}

std::string codePage437ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        // Bytes below 128, control bytes included, pass through unchanged.
        if (code < 128)
            out.push_back(byte);
        else
            appendUtf8(out, kCodePage437High[code - 128]);
    }
    return out;
}

std::string shownHostText(std::string_view bytes) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::string_view rest = bytes;
        const auto c = nextCodePoint(bytes);
        // This is the number of bytes the decoder consumed, so a rejected run becomes one
        // replacement character.
        const std::size_t length = rest.size() - bytes.size();
        // Beyond what the decoder checks: the shortest form, no surrogate,
        // nothing past U+10FFFF.
        const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
        // For example, E0 80 80 decodes to 0 but is shorter than 0x800, so it is replaced.
        const bool valid = c && *c >= shortest && !(*c >= 0xD800 && *c < 0xE000) && *c <= 0x10FFFF;
        if (valid)
            out.append(rest.substr(0, length));
        else
            out.append(kReplacement);
    }
    return out;
}

std::size_t hostTextCut(std::string_view text, std::size_t size) {
    if (size >= text.size()) return text.size();
    // Back over continuation bytes to the start of the character that the
    // cut would split (a character has at most three); bytes that are no
    // UTF-8 are cut where the size says.
    const auto continues = [text](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    // For example, with "aé" (61 C3 A9) and size 2, the cut moves back from the continuation byte
    // A9 to 1.
    std::size_t cut = size;
    while (cut > 0 && size - cut < 3 && continues(cut)) --cut;
    return continues(cut) ? size : cut;
}

}  // namespace pc
