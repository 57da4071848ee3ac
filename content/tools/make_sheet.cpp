// Compiles the text art under content/sprites into the raw sprite sheet, and
// puts a sheet painted in the sprite editor back into that art.
//   make_sheet <sprites-dir> <output.pix>
//   make_sheet --from-sheet <sheet.pix> <sprites-dir>
// The second form rewrites the art so that it compiles to the painted sheet
// (as the editors load it), then rewrites the sheet from the art, so the two
// agree byte for byte.
#include <cstdio>
#include <cstring>
#include <string>

#include "content/tools/art_from_sheet.h"
#include "content/tools/sheet_source.h"
#include "pc/dos_file.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: make_sheet <sprites-dir> <output.pix>\n"
                 "       make_sheet --from-sheet <sheet.pix> <sprites-dir>\n");
    return 2;
}

bool writeSheet(const content::Sheet& sheet, const std::string& path) {
    pc::SafeReplace out;
    return out.open(path) && out.write(sheet.data(), sheet.size()) && out.commit();
}

int compile(const std::string& dir, const std::string& output) {
    content::Sheet sheet;
    content::CompileResult result = content::compileSheet(dir, sheet);
    if (!result.ok) {
        std::fprintf(stderr, "make_sheet: %s\n", result.error.c_str());
        return 1;
    }
    if (!writeSheet(sheet, output)) {
        std::fprintf(stderr, "make_sheet: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s: %zu sprites, %d bytes\n", output.c_str(), result.sprites.size(), content::kSheetBytes);
    return 0;
}

int fromSheet(const std::string& sheetPath, const std::string& dir) {
    content::Sheet painted{};
    if (!display::loadSpriteSheet(sheetPath, painted)) {
        std::fprintf(stderr, "make_sheet: %s: cannot be read\n", sheetPath.c_str());
        return 1;
    }
    content::ArtUpdate update = content::writeSheetIntoArt(dir, painted);
    if (!update.ok) {
        std::fprintf(stderr, "make_sheet: %s: %s\n", sheetPath.c_str(), update.error.c_str());
        return 1;
    }
    if (update.changedSprites.empty()) std::printf("%s: the art already gives this sheet\n", dir.c_str());
    for (const std::string& name : update.changedSprites) std::printf("changed: \"%s\"\n", name.c_str());
    for (const std::string& file : update.writtenFiles) std::printf("wrote %s/%s\n", dir.c_str(), file.c_str());
    return compile(dir, sheetPath);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--from-sheet") == 0) return fromSheet(argv[2], argv[3]);
    if (argc == 3 && argv[1][0] != '-') return compile(argv[1], argv[2]);
    return usage();
}
