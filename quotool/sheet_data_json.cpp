/*
 * Builds the text of sheet export's --data file and formats it by hand. sheetDataJson collects
 * every sprite whose frames all lie inside the layout, with each frame's rectangle already scaled,
 * into an ordered_json tree. ordered_json keeps keys in insertion order, so the file lists them as
 * they are written here. layOut then prints the outer two levels one member or element to a line,
 * and hands anything deeper to oneLine, which prints it on a single line.
 */
#include "quotool/sheet_data_json.h"

#include <nlohmann/json.hpp>

namespace quotool {

namespace {

using json = nlohmann::ordered_json;

// Values this deep or deeper are written on one line: a sprite with its
// frames is one line of the file.
constexpr int kOneLineDepth = 2;

// Compact dump (indent -1); the replace handler substitutes invalid UTF-8 in names instead of
// throwing.
std::string scalarText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// A value on one line, with a space after each ':' and ','.
void oneLine(const json& value, std::string& out) {
    // Numbers, strings, booleans and null are printed as they are; only objects and arrays are
    // walked.
    if (!value.is_structured()) {
        out += scalarText(value);
        return;
    }
    out += value.is_object() ? '{' : '[';
    // Empty before the first item, then ", " before each later one, so no separator trails.
    const char* separator = "";
    for (auto item = value.begin(); item != value.end(); ++item) {
        out += separator;
        separator = ", ";
        if (value.is_object()) out += scalarText(item.key()) + ": ";
        oneLine(item.value(), out);
    }
    out += value.is_object() ? '}' : ']';
}

// The outer levels a member or an element to a line, indented by two.
void layOut(const json& value, int depth, std::string& out) {
    // Depth 0 is the root object and depth 1 its members' values, such as the sprites array; each
    // sprite sits at depth 2 and goes on one line.
    if (depth >= kOneLineDepth || !value.is_structured()) {
        oneLine(value, out);
        return;
    }
    // Children are indented two spaces per level: 2 spaces under the root, 4 under the sprites
    // array. The closing bracket drops two of them, so it lines up with its opener.
    const std::string indent(static_cast<std::size_t>(2 * (depth + 1)), ' ');
    out += value.is_object() ? '{' : '[';
    const char* separator = "\n";
    for (auto item = value.begin(); item != value.end(); ++item) {
        out += separator + indent;
        separator = ",\n";
        if (value.is_object()) out += scalarText(item.key()) + ": ";
        layOut(item.value(), depth + 1, out);
    }
    out += "\n" + indent.substr(2) + (value.is_object() ? '}' : ']');
}

}  // namespace

std::string sheetDataJson(const SheetLayout& layout, int scale, const std::string& image) {
    // One past the layout's last frame.
    const int last = layout.firstFrame + layout.frameCount;
    json sprites = json::array();
    for (const display::SpriteEntry& sprite : display::spriteTable) {
        // Only sprites lying wholly inside the layout are listed. For a strip of frames 10 to 13,
        // a sprite on 10..13 is kept, and one on 12..15 is dropped.
        if (sprite.firstFrame < layout.firstFrame || sprite.firstFrame + sprite.frameCount > last) continue;
        json frames = json::array();
        for (int k = sprite.firstFrame; k < sprite.firstFrame + sprite.frameCount; ++k) {
            frames.push_back({{"frame", k},
                              {"x", layout.frameX(k) * scale},
                              {"y", layout.frameY(k) * scale},
                              {"w", display::kFrameWidth * scale},
                              {"h", display::kFrameHeight * scale}});
        }
        sprites.push_back({{"name", sprite.name}, {"frames", frames}});
    }
    // The width and height are the picture's size in pixels after scaling, matching the PNG that
    // export writes.
    const json data = {{"image", image},
                       {"width", layout.width() * scale},
                       {"height", layout.height() * scale},
                       {"scale", scale},
                       {"sprites", sprites}};
    std::string text;
    layOut(data, 0, text);
    // The file ends with a newline after the closing brace.
    return text + "\n";
}

}  // namespace quotool
