// The browser host's files: the working folder lives in memory and in the
// browser's storage, and each file put in place or taken away is written
// back to storage before the call returns (stored_files.cpp says how).
#pragma once

#include "pc/file_calls.h"

namespace pc {

class StoredFileCalls final : public FileCalls {
public:
    int rename(const char* from, const char* to) override;
    int remove(const char* name) override;
    int sync(int fd) override;
};

}  // namespace pc
