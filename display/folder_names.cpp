/*
 * Decides where a file named in host UTF-8 goes in the working folder, or why it can't go there.
 * The name is walked one UTF-8 character at a time, and characters no key types are refused. Then
 * names with folder separators or a leading dot are refused. Sheet or board follows the content
 * flag or the ".pix" suffix, and the character count is checked against that kind's limit. Boards
 * get the host-form board folder in front. The C entry point packs either result into one prefixed
 * string.
 */
#include "display/folder_names.h"

#include <algorithm>

#include "pc/code_page_437.h"

namespace display {

namespace {

// The bytes of the UTF-8 character that starts with lead (a malformed
// byte stands alone).
std::size_t characterBytes(unsigned char lead) {
    // Lead bytes 0xF0–0xF7 open four-byte characters, 0xE0–0xEF three, 0xC0–0xDF two; continuation
    // bytes and 0xF8 upward count as one byte each.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xC0 && lead < 0xE0) return 2;
    return 1;
}

bool isControl(std::string_view character) {
    const auto byte = static_cast<unsigned char>(character[0]);
    // Only a one-byte character can be a control, so a multi-byte character whose first byte is
    // below 0x20 never is.
    return character.size() == 1 && (byte < 0x20 || byte == 0x7F);
}

// Why no key types this character into a name; empty when one does.
std::string untypable(std::string_view character) {
    if (isControl(character)) return "a name cannot hold control characters";
    const std::string typed = pc::utf8ToCodePage437(character);
    // A character is typable only when it becomes exactly one code page 437 byte that turns back
    // into the same UTF-8.
    if (typed.size() == 1 && pc::codePage437ToUtf8(typed) == character) return {};
    return "the editors cannot type \"" + pc::shownHostText(character) + "\" in a name";
}

bool isSheetName(std::string_view name) {
    if (name.size() < kSheetSuffix.size()) return false;
    const std::string_view end = name.substr(name.size() - kSheetSuffix.size());
    // Only the name's letters are lowered, against a suffix that is already lower case, so
    // "ART.PIX" ends like ".pix".
    return std::equal(end.begin(), end.end(), kSheetSuffix.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
    });
}

// The board folder as the host writes it: "dat/".
std::string boardFolderOnHost() {
    // ".\dat\" loses everything up to its first backslash, giving "dat\", and then "dat/".
    std::string folder(kBoardFolder.substr(kBoardFolder.find('\\') + 1));
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

FolderEntry refused(std::string problem) { return {{}, std::move(problem)}; }

}  // namespace

FolderEntry folderEntryFor(std::string_view hostName, bool sheetContent) {
    if (hostName.empty()) return refused("a file needs a name");
    // Counted as the prompt counts them: one character, one key.
    std::size_t characters = 0;
    // The count grows once per character in the loop's step, not per byte: "café" counts 4
    // although it has 5 bytes.
    for (std::size_t i = 0; i < hostName.size(); ++characters) {
        // A sequence cut off by the name's end is shortened to the bytes left, so i never passes
        // the end.
        const std::size_t size = std::min(characterBytes(static_cast<unsigned char>(hostName[i])), hostName.size() - i);
        if (std::string problem = untypable(hostName.substr(i, size)); !problem.empty()) return refused(problem);
        i += size;
    }
    if (hostName.find_first_of("/\\") != std::string_view::npos)
        return refused("a name cannot hold \"/\" or \"\\\": they lead into a folder");
    if (hostName.front() == '.') return refused("a name cannot start with a dot");
    const bool sheet = sheetContent || isSheetName(hostName);
    // The board limit is 254 minus the 6 characters of ".\dat\", which is 248; the sheet limit is
    // 24.
    const std::size_t limit = sheet ? kSheetNameLimit : kBoardNameLimit;
    if (characters > limit)
        return refused("the editors take names of at most " + std::to_string(limit) + " characters for a " +
                       (sheet ? "sheet" : "board"));
    // Sheets sit at the top of the folder, and boards go below "dat/".
    return {sheet ? std::string(hostName) : boardFolderOnHost() + std::string(hostName), {}};
}

}  // namespace display

extern "C" const char* quobble_folder_entry(const char* hostName, std::size_t size, int sheetContent) {
    // Static, so the returned pointer outlives the call until the next call overwrites it.
    static std::string answer;
    // The explicit size keeps zero bytes inside the name, where they are refused as control
    // characters.
    const display::FolderEntry entry = display::folderEntryFor(std::string_view(hostName, size), sheetContent != 0);
    answer = entry.problem.empty() ? "+" + entry.place : "-" + entry.problem;
    return answer.c_str();
}
