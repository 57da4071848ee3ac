/*
 * Replaces every global new and delete so that all allocation goes through malloc and free, and
 * counts nothrow allocations and non-null deletions in file-level counters. A FailNothrowAfter
 * guard sets a countdown: once that many nothrow allocations have succeeded, each later nothrow
 * new returns null until the guard's destructor lifts the limit. Throwing new ignores the
 * countdown.
 */
#include "tests/boardedit_model/allocation_probe.h"

#include <cstdlib>
#include <new>

namespace {
// Negative means no limit, zero means the next nothrow new fails, and a positive value is counted
// down by each nothrow allocation that goes ahead.
long successesLeft = -1;  // -1: never fail
long nothrowCount = 0;
long deleteCount = 0;

// A zero-byte request asks malloc for one byte, because malloc(0) may return null, which would
// look like a failure.
void* allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }
void release(void* p) {
    if (!p) return;
    // Only non-null pointers are counted, so deleting null leaves deallocations() unchanged.
    ++deleteCount;
    std::free(p);
}
}  // namespace

namespace allocation_probe {
FailNothrowAfter::FailNothrowAfter(long successes) { successesLeft = successes; }
FailNothrowAfter::~FailNothrowAfter() { successesLeft = -1; }
long nothrowAllocations() { return nothrowCount; }
long deallocations() { return deleteCount; }
}  // namespace allocation_probe

// Every form of new and delete is replaced, so that all memory of this
// program comes from malloc and goes back to free.
void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // A refused allocation is not added to nothrowCount.
    if (successesLeft == 0) return nullptr;
    if (successesLeft > 0) --successesLeft;
    ++nothrowCount;
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
