// The PC's character set, code page 437, and the host's text, UTF-8. Keys
// typed in the host's layout come into the machine as code page 437 bytes;
// names the programs build from them go out to the host (file names, the
// window's title) as the same characters in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

// Host text as code page 437 bytes; characters that have no code there,
// and control characters, are dropped, as are malformed bytes.
std::string utf8ToCodePage437(std::string_view utf8);

// Code page 437 bytes as host text: bytes 128 to 255 become the characters
// they show on the PC; every byte below 128 stays as it is.
std::string codePage437ToUtf8(std::string_view text);

// Host text (a name the shell gave) as it can be shown: valid UTF-8 as it
// is, each malformed sequence as the replacement mark U+FFFD.
std::string shownHostText(std::string_view bytes);

// Where to cut host text to at most `size` bytes without splitting a
// character: `size`, or less when a character starts before it and ends
// after it.
std::size_t hostTextCut(std::string_view text, std::size_t size);

}  // namespace pc
