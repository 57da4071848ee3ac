/*
 * Runs a program on the browser page. For the length of the run, renames and removals go through
 * browser storage. Afterwards the output streams are flushed and the page is told the exit status.
 */
#include "pc/run_in_window.h"

#include <emscripten.h>

#include <iostream>
#include <string>

#include "pc/web/stored_files.h"
#include "pc/web/web_backend.h"

// The page shows that the program has ended.
EM_JS(void, quobble_program_ended, (int status), { Module.quobbleHost.programEnded(status); });

namespace pc {

int runInWindow(std::string_view title, int argc, char** argv, ProgramRun run) {
    WebBackend page;
    StoredFileCalls storage;
    useFileCalls(&storage);
    page.setTitle(std::string(title));
    const int status = runProgram(page, argc, argv, run);
    useFileCalls(nullptr);
    std::cout.flush();
    std::cerr.flush();
    quobble_program_ended(status);
    return status;
}

}  // namespace pc
