// The host calls by which the safe replace writes a new file, makes its
// content durable and puts it in place. They go through here so that a test
// can put its own in front of the host's and see what is called, on what
// and in what order, or make one fail as a full or failing disk would; the
// programs always use the host's.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace pc {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    // Hands bytes to the file: write, answering how many it took or -1.
    virtual ssize_t write(int fd, const void* bytes, std::size_t count);
    // What is written to the file (or the folder's entries) reaches the
    // disk: fsync.
    virtual int sync(int fd);
    virtual int rename(const char* from, const char* to);
    // A second name for an existing file: link (no symbolic link followed).
    virtual int link(const char* existing, const char* name);
    // Removes a name of a file: unlink.
    virtual int remove(const char* name);
    // The disk starts writing count bytes of the file from offset `from`,
    // without waiting for them (sync_file_range); nothing where the host
    // has no such call.
    virtual int startWriting(int fd, int64_t from, int64_t count);
};

// The calls in use: the host's unless a test put others in.
FileCalls& fileCalls();
// Puts calls in (not owned); nullptr goes back to the host's.
void useFileCalls(FileCalls* calls);

}  // namespace pc
