/*
 * Compiles the sprite source folder into a sheet. colours.txt defines named colour sets that map
 * art characters to palette indices, and sheet.txt lists the sprites in frame order, each with its
 * art file and sets. compileSheet loads the sets first. Then, for each sprite line, it checks the
 * frame order, merges the sprite's sets into one map with colorMapOf, loads the art and writes
 * each character as an index, with '.' as 0. Every reader stops at the first problem with a
 * "path:line: " message, and the sheet keeps whatever was written before it.
 */
#include "content/tools/sheet_source.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace content {

namespace {

// Eight ramps of 32 shades cover indices 0-255; a ramp's position times 32 is its shade 0.
constexpr const char* kRampNames[8] = {"grey", "green", "blue", "red", "yellow", "magenta", "cyan", "grey2"};

}  // namespace

// Numbers lines from 1 and strips a trailing CR, so CR LF and LF files read alike. Lines are
// appended to whatever the vector holds.
bool readLines(const std::string& path, std::vector<Line>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        lines.push_back({number, text});
    }
    return true;
}

// An empty string counts as blank; isComment needs '#' as the first character that is not a space
// or tab.
bool isBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }
bool isComment(const std::string& s) {
    size_t start = s.find_first_not_of(" \t");
    return start != std::string::npos && s[start] == '#';
}

namespace {

std::string where(const std::string& path, int line) { return path + ":" + std::to_string(line) + ": "; }

// "ramp:shade" or a plain palette index. Shade 0 of every ramp is refused:
// loading a sheet turns it into the transparent 0.
std::optional<int> parseColor(const std::string& word) {
    // The whole text must be digits: trailing text or an empty word is refused. A leading '-'
    // parses, and the range checks below then refuse the negative value.
    auto number = [](const std::string& text) -> std::optional<int> {
        int value = 0;
        auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (status != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return value;
    };
    int index = -1;
    size_t colon = word.find(':');
    if (colon == std::string::npos) {
        std::optional<int> plain = number(word);
        if (!plain) return std::nullopt;
        index = *plain;
    } else {
        const std::string rampName = word.substr(0, colon);
        const auto* ramp = std::find(std::begin(kRampNames), std::end(kRampNames), rampName);
        std::optional<int> shade = number(word.substr(colon + 1));
        if (ramp == std::end(kRampNames) || !shade || *shade < 0 || *shade > 31) return std::nullopt;
        // Example: "blue:5" is ramp 2, so 32 * 2 + 5 = 69.
        index = 32 * static_cast<int>(ramp - std::begin(kRampNames)) + *shade;
    }
    // Index 0 is the transparent value, and an index the load rule clears would load as 0, so
    // neither can be a colour.
    if (index < 1 || index > 255 || display::loadRuleClears(static_cast<uint8_t>(index))) return std::nullopt;
    return index;
}

}  // namespace

// The ramp form of parseColor, reversed: 69 gives "blue:5". A colour given as a plain index comes
// back in this form too.
std::string colorWord(uint8_t index) {
    return std::string(kRampNames[index / 32]) + ":" + std::to_string(index % 32);
}

bool loadColorSets(const std::string& path, ColorSets& out, std::string& error) {
    std::vector<Line> lines;
    if (!readLines(path, lines)) {
        error = path + ": cannot be read";
        return false;
    }
    // Colour lines before the first "set" have no set to go into and are refused below.
    ColorMap* current = nullptr;
    for (const Line& line : lines) {
        if (isBlank(line.text) || isComment(line.text)) continue;
        std::istringstream words(line.text);
        std::string first;
        words >> first;
        if (first == "set") {
            std::string name, word;
            words >> name;
            if (name.empty() || out.count(name)) {
                error = where(path, line.number) + "a set needs a new name";
                return false;
            }
            ColorMap map;
            // Base sets are copied in when the set is defined, in the order listed, and a later
            // base wins for a shared character. Each base must be defined higher up the file. The
            // set's own lines then override what it inherited.
            if (words >> word) {
                if (word != ":") {
                    error = where(path, line.number) + "expected ':' before the base sets";
                    return false;
                }
                while (words >> word) {
                    auto base = out.find(word);
                    if (base == out.end()) {
                        error = where(path, line.number) + "unknown base set '" + word + "'";
                        return false;
                    }
                    for (auto [c, index] : base->second) map[c] = index;
                }
            }
            // current points into the std::map, whose elements stay put as more sets are inserted.
            current = &(out[name] = map);
            continue;
        }
        std::string colorWord, extra;
        words >> colorWord;
        std::optional<int> color = parseColor(colorWord);
        // '.' is the art's transparent character and '#' starts a comment, so neither may take a
        // colour. A word after the colour is refused. A character given twice keeps its last
        // colour.
        if (!current || first.size() != 1 || first[0] == '.' || first[0] == '#' || !color || (words >> extra)) {
            error = where(path, line.number) + "expected 'CHAR COLOUR' inside a set (no shade 0, no '.' or '#')";
            return false;
        }
        (*current)[first[0]] = static_cast<uint8_t>(*color);
    }
    return true;
}

namespace {

// first count "name" art set...
bool parseSpriteLine(const std::string& text, SpriteSource& sprite) {
    // Example: 0 3 "a b" art s1 s2 gives frames 0..2, the name a b (a name may hold spaces), art
    // file art, and sets s1 then s2. At least one set is required.
    std::istringstream in(text);
    if (!(in >> sprite.firstFrame >> sprite.frameCount)) return false;
    in >> std::ws;
    if (in.get() != '"') return false;
    if (!std::getline(in, sprite.name, '"')) return false;
    if (!(in >> sprite.art)) return false;
    std::string set;
    while (in >> set) sprite.colorSets.push_back(set);
    return !sprite.colorSets.empty();
}

}  // namespace

// Builds each frame as kFrameHeight rows of kFrameWidth characters in one string, and records each
// frame's first file line for error messages. Comment lines are skipped anywhere, even inside a
// frame, and are not counted as rows. An empty line may fall only between frames.
bool loadArt(const std::string& path, std::vector<std::string>& frames, std::vector<int>& frameLines,
             std::string& error) {
    std::vector<Line> lines;
    if (!readLines(path, lines)) {
        error = path + ": cannot be read";
        return false;
    }
    std::string frame;
    int rows = 0;
    for (const Line& line : lines) {
        if (isComment(line.text)) continue;
        if (line.text.empty()) {
            if (rows != 0) {
                error = where(path, line.number) + "a frame has 14 rows, this one " + std::to_string(rows);
                return false;
            }
            continue;
        }
        if (static_cast<int>(line.text.size()) != kFrameWidth) {
            error = where(path, line.number) + "an art row has 24 characters";
            return false;
        }
        if (rows == 0) frameLines.push_back(line.number);
        frame += line.text;
        if (++rows == kFrameHeight) {
            frames.push_back(frame);
            frame.clear();
            rows = 0;
        }
    }
    if (rows != 0) {
        error = path + ": the last frame has " + std::to_string(rows) + " rows, not 14";
        return false;
    }
    return true;
}

// Later sets override earlier ones for the same character. Names with no set are skipped here;
// compileSheet refuses them before calling this.
ColorMap colorMapOf(const SpriteSource& sprite, const ColorSets& sets) {
    ColorMap map;
    for (const std::string& name : sprite.colorSets) {
        auto set = sets.find(name);
        if (set != sets.end())
            for (auto [c, index] : set->second) map[c] = index;
    }
    return map;
}

CompileResult compileSheet(const std::string& dir, Sheet& sheet) {
    CompileResult result;
    // Cleared first, so frames after the last sprite stay 0.
    sheet.fill(0);

    ColorSets colors;
    if (!loadColorSets(dir + "/colours.txt", colors, result.error)) return result;

    const std::string listPath = dir + "/sheet.txt";
    std::vector<Line> lines;
    if (!readLines(listPath, lines)) {
        result.error = listPath + ": cannot be read";
        return result;
    }
    int nextFrame = 0;
    for (const Line& line : lines) {
        if (isBlank(line.text) || isComment(line.text)) continue;
        SpriteSource sprite;
        const std::string at = where(listPath, line.number);
        if (!parseSpriteLine(line.text, sprite)) {
            result.error = at + "expected: first count \"name\" art colour-set...";
            return result;
        }
        // Example: a first sprite "0 3" means the next must start at 3. The lines must cover
        // frames from 0 without gaps, though they need not reach frame 119.
        if (sprite.firstFrame != nextFrame || sprite.frameCount < 1 || sprite.firstFrame + sprite.frameCount > kFrameCount) {
            result.error = at + "sprites cover the frames in order from 0, without gaps, within 120 frames";
            return result;
        }
        nextFrame += sprite.frameCount;

        sprite.line = line.number;
        for (const std::string& name : sprite.colorSets) {
            if (!colors.count(name)) {
                result.error = at + "unknown colour set '" + name + "'";
                return result;
            }
        }
        const ColorMap map = colorMapOf(sprite, colors);

        const std::string artPath = dir + "/art/" + sprite.art + ".txt";
        std::vector<std::string> frames;
        std::vector<int> frameLines;
        if (!loadArt(artPath, frames, frameLines, result.error)) return result;
        if (static_cast<int>(frames.size()) != sprite.frameCount) {
            result.error = at + "'" + sprite.art + "' has " + std::to_string(frames.size()) + " frames, the sprite " +
                           std::to_string(sprite.frameCount);
            return result;
        }
        for (int f = 0; f < sprite.frameCount; ++f) {
            // Frame f of the sprite lands at (firstFrame + f) * kFrameBytes.
            uint8_t* out = sheet.data() + static_cast<size_t>(sprite.firstFrame + f) * kFrameBytes;
            bool drawn = false;
            for (int i = 0; i < kFrameBytes; ++i) {
                char c = frames[f][i];
                if (c == '.') {
                    out[i] = 0;
                    continue;
                }
                auto color = map.find(c);
                if (color == map.end()) {
                    // The error names the frame's first line plus the row: i = 50 with rows of 24
                    // is row 2, so frameLines[f] + 2.
                    result.error = where(artPath, frameLines[f] + i / kFrameWidth) + "'" + std::string(1, c) +
                                   "' has no colour in the sets of \"" + sprite.name + "\"";
                    return result;
                }
                out[i] = color->second;
                drawn = true;
            }
            // A frame that is all '.' is refused, so every sprite frame draws at least one pixel.
            if (!drawn) {
                result.error = where(artPath, frameLines[f]) + "frame is empty";
                return result;
            }
        }
        result.sprites.push_back(sprite);
    }
    result.ok = true;
    return result;
}

}  // namespace content
