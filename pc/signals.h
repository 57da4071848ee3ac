// Signals from the host. A handler only notes what came; the programs look
// at it where they go round or wait: the main loops, and every key wait of
// the machine, which a pending signal ends.
//
// TERM and HUP (the session ends, the terminal went away) ask the program
// to end at once, keeping the unsaved work; INT (Ctrl+C in the terminal)
// asks it to quit the way the window's close button does.
#pragma once

namespace pc {

// Puts the handlers in place of the host's defaults.
void installSignalHandlers();
// What a handler does for this signal (the headless machine sends its
// scripted signals this way).
void noteSignal(int signal);
// TERM or HUP came: its number; 0 while neither came.
int terminationSignal();
// INT came since the last call.
bool takeInterrupt();
// Something came that a waiting program must look at.
bool signalPending();
// Forgets every signal noted (a new run starts clean).
void forgetSignals();

// The exit status of a program ended by the signal, as a shell shows it.
constexpr int exitStatusFor(int signal) { return 128 + signal; }

}  // namespace pc
