// quopix: the sprite editor in a desktop window.
#include "pc/run_in_window.h"
#include "spriteedit/quopix_main.h"

int main(int argc, char** argv) { return pc::runInWindow("quopix", argc, argv, spriteedit::runQuopix); }
