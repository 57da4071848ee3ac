// The temporary files a program has made and not yet renamed or removed,
// noted where a signal handler can reach them: a program ended by TERM,
// INT or HUP in the middle of a save removes them first, instead of
// leaving hidden files (some hundreds of megabytes) beside its outputs.
//
// The notes live in a fixed table of this process, filled and read with
// nothing allocated, so that the handler uses only calls a handler may.
#pragma once

namespace pc {

// Notes the file's name; answers the note's number for forgetTemporary, or
// -1 when the table is full or the name too long (the file is then not
// removed at a signal, and everything else works as before).
int noteTemporary(const char* name);
// The file was renamed or removed: forgets note `note` (-1: nothing).
void forgetTemporary(int note);

// Removes every noted file. Only calls a signal handler may make.
void removeTemporaries();

// From now on TERM, INT and HUP remove the noted files, then end the
// program by the signal as if no handler had been there (a shell shows
// 143, 130, 129). A signal ignored when the program started stays ignored
// (nohup, a background job of a script).
void removeTemporariesOnSignals();

}  // namespace pc
