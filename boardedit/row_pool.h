// Where the board's rows live. Each row is an allocation of its own, which
// is what the editor needs, except while a long board is made at once: a
// board of a million rows made one allocation a row (and freed one a row)
// took as long as reading its text. While a RowBlocks lives, the rows made
// are cut from blocks of many rows instead. Such a row is freed like any
// other; its place is kept for the next row made in blocks. Blocks stay for
// the program's life.
#pragma once

#include "pc/sanitizers.h"

namespace boardedit {

class RowBlocks {
public:
    RowBlocks();
    ~RowBlocks();
    RowBlocks(const RowBlocks&) = delete;
    RowBlocks& operator=(const RowBlocks&) = delete;
};

namespace rowpool {

// Under AddressSanitizer every row is an allocation of its own, so that a
// row used after it is freed is still caught.
constexpr bool kBlocks = !QUOBBLE_ADDRESS_SANITIZER;

// A place for one row; nullptr when memory is out.
void* take() noexcept;
// The place of a row that is gone.
void give(void* place) noexcept;

}  // namespace rowpool
}  // namespace boardedit
