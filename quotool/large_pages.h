// Long maps and their boards fill buffers of tens of megabytes, written
// once from start to end. Backed by the machine's large pages, such a
// buffer costs the kernel one page fault for each 2 MiB instead of one for
// each 4 KiB, which is a good part of a long import's time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quotool {

// Asks for large pages under the bytes from `data`, for what of them is
// not written yet. Only a hint: smaller buffers, and hosts without such
// pages, are left as they are.
void preferLargePages(const void* data, std::size_t bytes);

// The same for a container's whole capacity (reserve first).
template <class T>
void preferLargePages(const std::vector<T>& buffer) {
    preferLargePages(buffer.data(), buffer.capacity() * sizeof(T));
}
inline void preferLargePages(const std::string& buffer) { preferLargePages(buffer.data(), buffer.capacity()); }

}  // namespace quotool
