// The program's arrays made with new[], large ones on large pages.
//
// The JSON parser indexes a map's text in an array of its own, four bytes
// for each number and comma: hundreds of megabytes for a long board, which
// filled one page fault for each 4 KiB, a sixth of a long import's time.
// Every form of new[] and delete[] is replaced together, so that each
// array goes back to the allocator it came from (malloc, as the library's
// own arrays). Under AddressSanitizer the sanitizer's own forms stay, which
// check every use.
#include <cstdlib>
#include <new>

#include "pc/large_pages.h"
#include "pc/sanitizers.h"

#if !QUOBBLE_ADDRESS_SANITIZER

namespace {

void* newArray(std::size_t size) noexcept {
    void* array = std::malloc(size == 0 ? 1 : size);
    if (array) pc::preferLargePages(array, size);
    return array;
}

}  // namespace

void* operator new[](std::size_t size) {
    if (void* array = newArray(size)) return array;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return newArray(size); }
void operator delete[](void* array) noexcept { std::free(array); }
void operator delete[](void* array, std::size_t) noexcept { std::free(array); }
void operator delete[](void* array, const std::nothrow_t&) noexcept { std::free(array); }

#endif
