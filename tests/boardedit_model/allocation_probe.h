// Counts and fails allocations of this test program: the rows and boards of
// the model are made with nothrow new, so a failing nothrow new is how a
// test sees the model run out of memory.
#pragma once

namespace allocation_probe {

// The next `successes` nothrow allocations succeed, all later ones fail,
// until the guard goes.
class FailNothrowAfter {
public:
    explicit FailNothrowAfter(long successes);
    ~FailNothrowAfter();
    FailNothrowAfter(const FailNothrowAfter&) = delete;
    FailNothrowAfter& operator=(const FailNothrowAfter&) = delete;
};

// Running totals since the program started.
long nothrowAllocations();
long deallocations();

}  // namespace allocation_probe
