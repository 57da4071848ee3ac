#include "pc/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace pc {

namespace {
FileCalls hostCalls;
FileCalls* current = &hostCalls;
}  // namespace

ssize_t FileCalls::write(int fd, const void* bytes, std::size_t count) { return ::write(fd, bytes, count); }

int FileCalls::sync(int fd) { return fsync(fd); }

int FileCalls::rename(const char* from, const char* to) { return std::rename(from, to); }

int FileCalls::link(const char* existing, const char* name) { return ::link(existing, name); }

int FileCalls::remove(const char* name) { return ::unlink(name); }

int FileCalls::startWriting([[maybe_unused]] int fd, [[maybe_unused]] int64_t from, [[maybe_unused]] int64_t count) {
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    return sync_file_range(fd, static_cast<off64_t>(from), static_cast<off64_t>(count), SYNC_FILE_RANGE_WRITE);
#else
    return 0;
#endif
}

FileCalls& fileCalls() { return *current; }

void useFileCalls(FileCalls* calls) { current = calls ? calls : &hostCalls; }

}  // namespace pc
