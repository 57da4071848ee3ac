// Compiles the text art under content/sprites into the raw sprite sheet.
//   make_sheet <sprites-dir> <output.pix>
#include <cstdio>
#include <fstream>

#include "content/tools/sheet_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sheet <sprites-dir> <output.pix>\n");
        return 2;
    }
    content::Sheet sheet;
    content::CompileResult result = content::compileSheet(argv[1], sheet);
    if (!result.ok) {
        std::fprintf(stderr, "make_sheet: %s\n", result.error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(sheet.data()), static_cast<std::streamsize>(sheet.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu sprites, %d bytes\n", argv[2], result.sprites.size(), content::kSheetBytes);
    return 0;
}
