#include "pc/file_calls.h"

#include <unistd.h>

#include <cstdio>

namespace pc {

namespace {
FileCalls hostCalls;
FileCalls* current = &hostCalls;
}  // namespace

int FileCalls::sync(int fd) { return fsync(fd); }

int FileCalls::rename(const char* from, const char* to) { return std::rename(from, to); }

FileCalls& fileCalls() { return *current; }

void useFileCalls(FileCalls* calls) { current = calls ? calls : &hostCalls; }

}  // namespace pc
