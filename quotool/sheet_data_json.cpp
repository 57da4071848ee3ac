#include "quotool/sheet_data_json.h"

#include <cstdio>

namespace quotool {

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string number(int n) { return std::to_string(n); }

}  // namespace

std::string sheetDataJson(const SheetLayout& layout, int scale, const std::string& image) {
    const int last = layout.firstFrame + layout.frameCount;
    std::string json = "{\n  \"image\": " + quoted(image) + ",\n  \"width\": " + number(layout.width() * scale) +
                       ",\n  \"height\": " + number(layout.height() * scale) + ",\n  \"scale\": " + number(scale) +
                       ",\n  \"sprites\": [";
    const char* spriteSeparator = "\n";
    for (const display::SpriteEntry& sprite : display::spriteTable) {
        if (sprite.firstFrame < layout.firstFrame || sprite.firstFrame + sprite.frameCount > last) continue;
        json += spriteSeparator;
        spriteSeparator = ",\n";
        json += "    {\"name\": " + quoted(sprite.name) + ", \"frames\": [";
        for (int k = sprite.firstFrame; k < sprite.firstFrame + sprite.frameCount; ++k) {
            if (k != sprite.firstFrame) json += ", ";
            json += "{\"frame\": " + number(k) + ", \"x\": " + number(layout.frameX(k) * scale) +
                    ", \"y\": " + number(layout.frameY(k) * scale) + ", \"w\": " +
                    number(display::kFrameWidth * scale) + ", \"h\": " + number(display::kFrameHeight * scale) + "}";
        }
        json += "]}";
    }
    return json + "\n  ]\n}\n";
}

}  // namespace quotool
