// Files in the browser's storage. The programs' working folder is kept in
// IndexedDB (host.js loads it before the program starts). Whatever puts a
// file in place or takes one away (the safe replace's rename, the removal
// of a recovery copy) writes the folder back to storage before it returns,
// so a reload a moment later finds it; storage that refuses (quota, a
// private window) makes the rename fail and leaves the old file as it was,
// so the save fails the way a full disk fails it.
//
// Storage takes one file at a time, never the whole folder: two pages of
// the site (both editors in two tabs) each hold the folder as it was when
// they started, and storing a whole folder would take away what the other
// stored since. emscripten's fsync stores the whole folder, so it is left
// out: the file reaches storage when it is put in place.
#include <emscripten.h>
#include <fcntl.h>

#include <cerrno>

#include "pc/web/stored_files.h"

// clang-format off
// 0 when done; an errno when the rename failed; -1 when storage refused
// (the target then holds its old content again).
EM_ASYNC_JS(int, quobble_replace_file, (const char* from, const char* to), {
    return await Module.quobbleHost.replaceFile(UTF8ToString(from), UTF8ToString(to));
});
EM_ASYNC_JS(int, quobble_remove_file, (const char* path), {
    return await Module.quobbleHost.removeFile(UTF8ToString(path));
});
// clang-format on

namespace pc {

namespace {

int failWith(int result) {
    errno = result > 0 ? result : EIO;
    return -1;
}

}  // namespace

int StoredFileCalls::rename(const char* from, const char* to) {
    const int result = quobble_replace_file(from, to);
    return result == 0 ? 0 : failWith(result);
}

int StoredFileCalls::remove(const char* name) {
    const int result = quobble_remove_file(name);
    return result == 0 ? 0 : failWith(result);
}

int StoredFileCalls::sync(int fd) {
    // Only whether the descriptor is open, as fsync answers.
    return fcntl(fd, F_GETFD) == -1 ? -1 : 0;
}

}  // namespace pc
