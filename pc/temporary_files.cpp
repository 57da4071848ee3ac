#include "pc/temporary_files.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace pc {

namespace {

// A program has a few files in the making at a time (a command's outputs,
// an editor's save): more than enough.
constexpr int kNotes = 16;

enum NoteState : int { kFree, kFilling, kNoted };

struct Note {
    std::atomic<int> state{kFree};
    char name[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "a handler reads the notes");

std::array<Note, kNotes> notes;

extern "C" void onEndingSignal(int signal) {
    removeTemporaries();
    // The default action again, and the signal once more: the program ends
    // as the signal ends it, which its parent sees.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace

int noteTemporary(const char* name) {
    const std::size_t length = std::strlen(name);
    if (length >= PATH_MAX) return -1;
    for (int i = 0; i < kNotes; ++i) {
        int expected = kFree;
        if (!notes[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(notes[i].name, name, length + 1);
        notes[i].state.store(kNoted, std::memory_order_release);
        return i;
    }
    return -1;
}

void forgetTemporary(int note) {
    if (note >= 0 && note < kNotes) notes[note].state.store(kFree, std::memory_order_release);
}

void removeTemporaries() {
    for (Note& note : notes)
        if (note.state.load(std::memory_order_acquire) == kNoted) unlink(note.name);
}

void removeTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    // One handler at a time: a second signal waits until the first one's
    // ending, which it then shares.
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace pc
