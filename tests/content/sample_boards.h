// The sample boards shipped in content/dat.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Lists only regular files, sorted because directory order is unspecified, so every run visits the
// boards in the same order.
inline std::vector<std::string> sampleBoardPaths() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUOBBLE_SOURCE_DIR) + "/content/dat"))
        if (entry.is_regular_file()) paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}
