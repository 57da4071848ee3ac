// Long files and what is made of them (a map of a million board rows, its
// board) fill buffers of tens of megabytes, written once from start to end.
// Backed by the machine's large pages, such a buffer costs the kernel one
// page fault for each 2 MiB instead of one for each 4 KiB, which is a good
// part of the time to read such a file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pc {

// Asks for large pages under the bytes from `data`, for what of them is
// not written yet. Only a hint: smaller buffers, and hosts without such
// pages, are left as they are.
// The bytes themselves are not read: they may be fresh, unwritten memory.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::access(none, 1)]]
#endif
void preferLargePages(const void* data, std::size_t bytes);

// The same for a container's whole capacity (reserve first).
template <class T>
void preferLargePages(const std::vector<T>& buffer) {
    preferLargePages(buffer.data(), buffer.capacity() * sizeof(T));
}
inline void preferLargePages(const std::string& buffer) { preferLargePages(buffer.data(), buffer.capacity()); }

}  // namespace pc
