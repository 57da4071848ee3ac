#include "pc/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Whether the kernel may back memory with large pages where a program asks.
bool largePagesOnRequest() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(setting, line) && line.find("[never]") == std::string::npos;
}

// The kernel's flags of the mapping that holds the address ("rd wr mr ...
// hg": hg is the advice for large pages).
std::string flagsOfMappingAt(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-') inside = at >= start && at < end;
        if (inside && line.starts_with("VmFlags:")) return line.substr(8) + " ";
    }
    return {};
}

struct Freed {
    void operator()(void* p) const { std::free(p); }
};

TEST(LargePages, ALongBufferIsAdvisedAShortOneIsNot) {
    if (!largePagesOnRequest()) GTEST_SKIP() << "this machine has no large pages on request";
    constexpr std::size_t kLong = std::size_t{64} << 20;
    const std::unique_ptr<char, Freed> longBuffer(static_cast<char*>(std::malloc(kLong)));
    ASSERT_TRUE(longBuffer);
    pc::preferLargePages(longBuffer.get(), kLong);
    // The middle of the buffer: its first page may share a mapping with
    // what lies before it.
    EXPECT_NE(flagsOfMappingAt(longBuffer.get() + kLong / 2).find(" hg "), std::string::npos);

    constexpr std::size_t kShort = std::size_t{1} << 20;
    const std::unique_ptr<char, Freed> shortBuffer(static_cast<char*>(std::malloc(kShort)));
    ASSERT_TRUE(shortBuffer);
    pc::preferLargePages(shortBuffer.get(), kShort);
    EXPECT_EQ(flagsOfMappingAt(shortBuffer.get() + kShort / 2).find(" hg "), std::string::npos);
}

}  // namespace
