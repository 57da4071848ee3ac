/*
 * Keeps what the TERM, HUP and INT handler saw in two sig_atomic_t flags, and the loops read them
 * later. TERM and HUP share one slot holding a signal number; INT has its own flag, which
 * takeInterrupt clears as it reads it.
 */
#include "pc/signals.h"

#include <csignal>
#include <initializer_list>

namespace pc {

namespace {

volatile std::sig_atomic_t terminatedBy = 0;
volatile std::sig_atomic_t interrupted = 0;

extern "C" void onSignal(int signal) { noteSignal(signal); }

}  // namespace

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in the window system returns at once and looks.
    action.sa_flags = 0;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

void noteSignal(int signal) {
    // A later TERM or HUP never replaces the first one, so exitStatusFor gets the signal that came
    // first.
    if (signal == SIGINT)
        interrupted = 1;
    else if (terminatedBy == 0)
        terminatedBy = signal;
}

int terminationSignal() { return terminatedBy; }

bool takeInterrupt() {
    if (interrupted == 0) return false;
    interrupted = 0;
    return true;
}

bool signalPending() { return terminatedBy != 0 || interrupted != 0; }

void forgetSignals() {
    terminatedBy = 0;
    interrupted = 0;
}

}  // namespace pc
