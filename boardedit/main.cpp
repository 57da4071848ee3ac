// quoboard: the board editor in a desktop window.
#include "boardedit/quoboard.h"
#include "pc/run_in_window.h"

int main(int argc, char** argv) { return pc::runInWindow("quoboard", argc, argv, boardedit::runQuoboard); }
