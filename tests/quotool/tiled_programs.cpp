/*
 * Helpers for the quotool tests. One runs a Tiled program in a child process with no display,
 * keeping its output and settings in files under the given folder and deleting them once it ends.
 * Another decodes a PNG into packed RGBA bytes and reads one pixel as the visible colour. Two more
 * build board text from rows of cells and a set of rows holding every cell kind. The helpers share
 * no state and can be called in any order.
 */
#include "tests/quotool/tiled_programs.h"

#include <fcntl.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quotooltest {

std::string runTiledProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& folder) {
    const std::string log = folder + "/.tiled-log";
    const std::string settings = folder + "/.tiled-settings";
    // The settings folder also serves as HOME and both XDG folders, so anything Tiled saves lands
    // here and is removed with it after the run.
    std::filesystem::create_directories(settings);
    std::filesystem::permissions(settings, std::filesystem::perms::owner_all);
    std::vector<std::string> copies{program};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // These are set only in the child after fork, so the test process's own environment is
        // left unchanged.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_RUNTIME_DIR", settings.c_str(), 1);
        setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
        setenv("HOME", settings.c_str(), 1);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        // A failed open or chdir exits with 127, the same code as a failed exec, so the caller
        // reports both the same way.
        if (out < 0 || in < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // A fork failure or a child ended by a signal counts as not exited and is reported as status
    // -1.
    const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
    std::ifstream in(log);
    std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(log);
    std::filesystem::remove_all(settings);
    if (exited && WEXITSTATUS(status) == 0) return {};
    return program + " failed (status " + std::to_string(exited ? WEXITSTATUS(status) : -1) + "): " + printed;
}

uint32_t RgbaPicture::shownAt(uint32_t x, uint32_t y) const {
    // Pixels are packed four bytes each with no row padding: at width 10, pixel (2, 1) starts at
    // byte (1 * 10 + 2) * 4 = 48.
    const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    // Only alpha 0 counts as transparent; a partly transparent pixel keeps its RGB.
    if (p[3] == 0) return 0;
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

RgbaPicture readRgbaPng(const std::string& path) {
    RgbaPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    // The format must be set to RGBA before PNG_IMAGE_SIZE, because the buffer size depends on it.
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.width = image.width;
    picture.height = image.height;
    picture.ok = true;
    return picture;
}

std::string boardText(const std::vector<std::vector<boardedit::Cell>>& rows) {
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows are joined by CRLF with no line end after the last. A cell with value 3, painted
        // and powerup 2 is written as "3 8 2".
        if (r > 0) text += "\r\n";
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            const boardedit::Cell& cell = rows[r][k];
            if (k > 0) text += "  ";
            text += std::to_string(cell.value) + (cell.painted ? " 8 " : " 0 ") + std::to_string(cell.powerup);
        }
    }
    return text;
}

std::vector<std::vector<boardedit::Cell>> everyCellKind() {
    // There are 2 + 9 * 2 * 6 = 110 cells; with seven columns, 110 rounds up to 112 cells, which
    // makes sixteen rows.
    std::vector<boardedit::Cell> cells{{10, 0, 0, 0}, {10, 0, 1, 0}};
    for (int8_t value = 1; value <= 9; ++value)
        for (uint8_t painted = 0; painted <= 1; ++painted)
            for (int8_t powerup = 0; powerup <= 5; ++powerup) cells.push_back({10, value, painted, powerup});
    while (cells.size() % boardedit::kColumns != 0) cells.push_back({10, 0, 0, 0});
    std::vector<std::vector<boardedit::Cell>> rows;
    for (std::size_t i = 0; i < cells.size(); i += boardedit::kColumns)
        rows.emplace_back(cells.begin() + static_cast<std::ptrdiff_t>(i),
                          cells.begin() + static_cast<std::ptrdiff_t>(i + boardedit::kColumns));
    return rows;
}

}  // namespace quotooltest
