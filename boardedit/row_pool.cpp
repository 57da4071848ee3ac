#include "boardedit/row_pool.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "boardedit/board_model.h"
#include "pc/large_pages.h"

namespace boardedit {

namespace {

// A freed row's place in a block, linked to the next free one.
struct FreePlace {
    FreePlace* next;
};

constexpr std::size_t kPlace = sizeof(Row);
static_assert(kPlace >= sizeof(FreePlace) && kPlace % alignof(FreePlace) == 0);

// Blocks grow from a few rows (a short board costs little) to 256 Ki rows,
// 12 MiB, which large pages can back.
constexpr std::size_t kFirstBlockRows = 64;
constexpr std::size_t kLargestBlockRows = std::size_t{1} << 18;

struct Block {
    const std::byte* start;
    const std::byte* end;
};

struct Pool {
    int scopes = 0;
    FreePlace* free = nullptr;
    std::byte* next = nullptr;  // the current block's first unused place
    std::size_t left = 0;       // places left in it
    std::size_t blockRows = kFirstBlockRows;
    std::vector<Block> blocks;  // by address
    std::size_t lastFound = 0;  // the block of the row last freed

    bool grow() noexcept {
        auto* block = static_cast<std::byte*>(::operator new(blockRows * kPlace, std::nothrow));
        if (!block) return false;
        pc::preferLargePages(block, blockRows * kPlace);
        const Block made{block, block + blockRows * kPlace};
        try {
            blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), made,
                                           [](const Block& a, const Block& b) { return a.start < b.start; }),
                          made);
        } catch (const std::bad_alloc&) {
            ::operator delete(block);
            return false;
        }
        next = block;
        left = blockRows;
        blockRows = std::min(blockRows * 2, kLargestBlockRows);
        return true;
    }

    bool inBlock(const void* place) {
        const auto* at = static_cast<const std::byte*>(place);
        // A board's rows go in the order they were made, block after block.
        if (lastFound < blocks.size() && at >= blocks[lastFound].start && at < blocks[lastFound].end) return true;
        const auto after = std::upper_bound(blocks.begin(), blocks.end(), at,
                                            [](const std::byte* p, const Block& b) { return p < b.start; });
        if (after == blocks.begin() || at >= std::prev(after)->end) return false;
        lastFound = static_cast<std::size_t>(std::prev(after) - blocks.begin());
        return true;
    }
};

// Never destroyed: rows may outlive every object that could free it.
Pool& pool() {
    static Pool* const made = new Pool;
    return *made;
}

}  // namespace

RowBlocks::RowBlocks() { ++pool().scopes; }
RowBlocks::~RowBlocks() { --pool().scopes; }

namespace rowpool {

void* take() noexcept {
    Pool& p = pool();
    if (!kBlocks || p.scopes == 0) return ::operator new(kPlace, std::nothrow);
    if (FreePlace* place = p.free) {
        p.free = place->next;
        return place;
    }
    if (p.left == 0 && !p.grow()) return nullptr;
    --p.left;
    void* place = p.next;
    p.next += kPlace;
    return place;
}

void give(void* place) noexcept {
    Pool& p = pool();
    if (!place) return;
    if (p.blocks.empty() || !p.inBlock(place)) return ::operator delete(place);
    auto* freed = static_cast<FreePlace*>(place);
    freed->next = p.free;
    p.free = freed;
}

}  // namespace rowpool
}  // namespace boardedit
