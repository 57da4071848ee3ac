/*
 * Holds the helpers the sheet subcommands share. readSheetFile loads through
 * display::loadSpriteSheet, then opens the file a second time only to warn about its size.
 * writeSheetFile writes the bytes through OutputFile's open, write and commit. layoutOption turns
 * --sprite into a SheetLayout, and spriteNamesHelp builds the wrapped list of names once.
 */
#include "quotool/sheet_files.h"

#include <cstdio>
#include <filesystem>

#include "pc/dos_file.h"
#include "quotool/input_file.h"
#include "quotool/output_file.h"

namespace quotool {

bool readSheetFile(const std::string& path, display::SpriteSheet& sheet) {
    // The sheet is cleared first, so bytes the loader leaves unset stay 0, which is transparent.
    sheet.fill(0);
    if (const pc::FileOutcome loaded = display::loadSpriteSheet(path, sheet); !loaded) {
        failure(path + ": " + unreadable(loaded.error()));
        return false;
    }
    pc::BinaryReader file;
    // If this second open fails, the size defaults to kSheetBytes, so no warning appears; the load
    // itself has already succeeded.
    const std::uintmax_t size = file.open(path) ? file.size() : display::kSheetBytes;
    if (size != static_cast<std::uintmax_t>(display::kSheetBytes)) {
        std::fprintf(stderr,
                     "quotool: %s: warning: %ju bytes, not %d; read as the editors read it (missing bytes "
                     "transparent, extra ones ignored)\n",
                     path.c_str(), static_cast<std::uintmax_t>(size), display::kSheetBytes);
    }
    return true;
}

bool writeSheetFile(const std::string& path, const display::SpriteSheet& sheet) {
    OutputFile out;
    if (!out.open(path)) return false;
    out.write(sheet.data(), sheet.size());
    return out.commit();
}

bool layoutOption(const Invocation& call, SheetLayout& layout, int& status) {
    const std::string* name = call.arguments.value("sprite");
    // With no --sprite, the whole grid is used.
    if (!name) {
        layout = sheetGrid();
        return true;
    }
    const std::optional<int> row = findSprite(*name);
    if (!row) {
        // status carries the usage error's code back to run, which returns it.
        status = usageError(call.command, "no sprite is named \"" + *name + "\" (the names are listed by 'quotool help " +
                                              call.command.group + " " + call.command.verb + "')");
        return false;
    }
    layout = spriteStrip(*row);
    return true;
}

const char* spriteNamesHelp() {
    // Built on the first call. Each name is added as a space and the quoted name, and a line is
    // started afresh before it would pass 78 characters. For example, a 72-character line plus a
    // 10-character name gives 82, so the name starts the next line. The list ends with a full
    // stop.
    static const std::string text = [] {
        std::string names = "Sprite names are those the sprite editor shows, in any case:\n";
        std::string line;
        for (const display::SpriteEntry& sprite : display::spriteTable) {
            const std::string name = std::string(" \"") + sprite.name + "\"";
            if (line.size() + name.size() > 78) {
                names += line + "\n";
                line.clear();
            }
            line += name;
        }
        return names + line + ".";
    }();
    return text.c_str();
}

}  // namespace quotool
