/*
 * Writes a sheet painted in the sprite editor back into the art source folder, so that compiling
 * the folder gives that sheet again. writeSheetIntoArt compiles the current source, loads its
 * colour sets and art, checks that every painted frame outside the sprites is empty and no sprite
 * frame is, and finds the sprites whose frames differ. For each of those paintSprite draws art
 * with the sprite's colours, adding a colour set when needed, and placeSprite chooses the art file
 * to hold it; a Plan gathers these choices. writePlan writes the Plan into a scratch copy, which
 * must compile to the painted sheet, and only then into the folder.
 */
#include "content/tools/art_from_sheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

#include "pc/dos_file.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Characters a new colour may take in the art, most readable first. '.'
// (transparent), '#' (comments) and blanks are never art characters.
constexpr std::string_view kFreshCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+*=%@&$!?~^<>/|()[]{}-_:;,'`\"\\";

using Frames = std::vector<std::string>;  // art frames, 336 characters each

// Frame k is the kFrameBytes bytes from offset k * kFrameBytes of the sheet, each byte a colour
// index.
std::string paintedFrame(const Sheet& sheet, int k) {
    return std::string(reinterpret_cast<const char*>(sheet.data()) + static_cast<size_t>(k) * kFrameBytes,
                       kFrameBytes);
}

// A frame of zero bytes only is empty, index 0 being what '.' draws.
bool frameEmpty(const std::string& frame) { return frame.find_first_not_of('\0') == std::string::npos; }

// "Player 2 (up)" -> "player<sep>2<sep>up"
std::string slug(const std::string& name, char separator) {
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c)) {
            out += static_cast<char>(std::tolower(c));
        } else if (!out.empty() && out.back() != separator) {
            out += separator;
        }
    }
    while (!out.empty() && out.back() == separator) out.pop_back();
    // Runs of other characters become one separator, never at either end; a name without letters
    // or digits gives "sprite".
    return out.empty() ? "sprite" : out;
}

// True when the art, drawn with the map, gives exactly the painted frames.
bool drawsAs(const Frames& art, const ColorMap& map, const Sheet& painted, int firstFrame) {
    // '.' draws index 0; any other character the map lacks fails the match at once.
    for (size_t f = 0; f < art.size(); ++f) {
        const std::string want = paintedFrame(painted, firstFrame + static_cast<int>(f));
        for (int i = 0; i < kFrameBytes; ++i) {
            const char c = art[f][i];
            uint8_t index = 0;
            if (c != '.') {
                auto found = map.find(c);
                if (found == map.end()) return false;
                index = found->second;
            }
            if (index != static_cast<uint8_t>(want[i])) return false;
        }
    }
    return true;
}

std::string spriteLine(const SpriteSource& sprite) {
    char head[96];
    std::snprintf(head, sizeof head, "%-4d %-2d %-30s %-16s", sprite.firstFrame, sprite.frameCount,
                  ("\"" + sprite.name + "\"").c_str(), sprite.art.c_str());
    std::string line = head;
    for (const std::string& set : sprite.colorSets) line += " " + set;
    return line;
}

std::string joinLines(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) text += line.text + "\n";
    return text;
}

// An art file with its rows replaced by the new frames' rows, everything
// else as it was (rows found by the compiler's own rule).
std::string rewrittenArt(const std::vector<Line>& lines, const Frames& frames) {
    std::vector<Line> out = lines;
    size_t row = 0;
    for (Line& line : out) {
        // Only non-empty, non-comment lines are rows; row r becomes line r % kFrameHeight of frame
        // r / kFrameHeight, so row kFrameHeight + 2 is the third line of the second frame.
        if (isComment(line.text) || line.text.empty()) continue;
        line.text = frames[row / kFrameHeight].substr((row % kFrameHeight) * kFrameWidth, kFrameWidth);
        ++row;
    }
    return joinLines(out);
}

std::string newArt(const SpriteSource& sprite, const Frames& frames) {
    std::string text = "# \"" + sprite.name + "\", as painted in the sprite editor.\n";
    for (size_t f = 0; f < frames.size(); ++f) {
        if (f) text += "\n";
        for (int y = 0; y < kFrameHeight; ++y) text += frames[f].substr(y * kFrameWidth, kFrameWidth) + "\n";
    }
    return text;
}

bool writeFile(const fs::path& path, const std::string& text) {
    pc::SafeReplace file;
    // The && chain stops at the first failing step, so commit runs only after open and write have
    // both succeeded.
    return file.open(path.string()) && file.write(text.data(), text.size()) && file.commit();
}

// Everything the update decides, before anything is written.
struct Plan {
    std::vector<SpriteSource> sprites;
    // One per sprite: whether its sheet.txt line must be rewritten, set when it gains a colour set
    // or moves to another drawing.
    std::vector<bool> lineChanged;
    ColorSets sets;
    std::string appendedSets;                 // text for the end of colours.txt
    // drawings holds every art name settled so far; oldArt holds each art file as loaded,
    // including ones no sprite ends up drawn from.
    std::map<std::string, Frames> drawings;   // art name -> frames it must hold
    std::map<std::string, Frames> oldArt;     // art name -> frames as they are
};

// The art of one changed sprite with the map it is drawn with, new colours
// added to a new set when needed.
bool paintSprite(Plan& plan, size_t s, const Sheet& painted, Frames& art, std::string& error) {
    SpriteSource& sprite = plan.sprites[s];
    ColorMap map = colorMapOf(sprite, plan.sets);
    const Frames& old = plan.oldArt.at(sprite.art);
    std::map<uint8_t, char> fresh;
    ColorMap freshSet;
    // Every pixel starts as '.', so painted index 0 stays transparent and a pixel still '.' after
    // the search below has found no character.
    art.assign(sprite.frameCount, std::string(kFrameBytes, '.'));
    for (int f = 0; f < sprite.frameCount; ++f) {
        const std::string want = paintedFrame(painted, sprite.firstFrame + f);
        for (int i = 0; i < kFrameBytes; ++i) {
            const auto index = static_cast<uint8_t>(want[i]);
            if (index == 0) continue;
            char& out = art[f][i];
            // The character the old art had here is kept when it still maps to the painted index,
            // so unchanged pixels keep their characters.
            auto kept = map.find(old[f][i]);
            if (kept != map.end() && kept->second == index) {
                out = old[f][i];
                continue;
            }
            // Else the first character of the map, in character order, that gives this index.
            for (auto [c, value] : map)
                if (value == index) {
                    out = c;
                    break;
                }
            if (out != '.') continue;
            // A new index takes the first fresh character the map lacks, once per sprite; it goes
            // into the map too, so the next new index skips it.
            if (!fresh.count(index)) {
                auto c = std::find_if(kFreshCharacters.begin(), kFreshCharacters.end(),
                                      [&](char candidate) { return !map.count(candidate); });
                if (c == kFreshCharacters.end()) {
                    error = "\"" + sprite.name + "\" uses more colours than the art has characters for";
                    return false;
                }
                fresh[index] = *c;
                freshSet[*c] = index;
                map[*c] = index;
            }
            out = fresh[index];
        }
    }
    if (!freshSet.empty()) {
        std::string name = slug(sprite.name, '-') + "-painted";
        // The set is named <slug>-painted, or -painted-2, -painted-3 and on, whichever is first
        // not already a set.
        for (int n = 2; plan.sets.count(name); ++n) name = slug(sprite.name, '-') + "-painted-" + std::to_string(n);
        plan.sets[name] = freshSet;
        plan.appendedSets += "set " + name + "\n";
        for (auto [c, index] : freshSet) plan.appendedSets += std::string(1, c) + " " + colorWord(index) + "\n";
        // The sprite names the new set, so colorMapOf in placeSprite and the rewritten sheet line
        // both include it.
        sprite.colorSets.push_back(name);
        plan.lineChanged[s] = true;
    }
    return true;
}

// Which drawing a changed sprite is drawn from: the one it had when that
// still fits or nobody else needs it as it was, another settled drawing that
// fits, or else a new one of its own.
void placeSprite(Plan& plan, size_t s, const Sheet& painted, const Frames& art, const std::string& dir) {
    SpriteSource& sprite = plan.sprites[s];
    // Called after paintSprite, so the map includes any set that added.
    const ColorMap map = colorMapOf(sprite, plan.sets);
    auto fits = [&](const Frames& frames) {
        return frames.size() == art.size() && drawsAs(frames, map, painted, sprite.firstFrame);
    };
    auto own = plan.drawings.find(sprite.art);
    // An art name no drawing has settled yet is free: no unchanged sprite and no earlier changed
    // one needs it as it was, so the new frames replace it.
    if (own == plan.drawings.end()) {
        plan.drawings[sprite.art] = art;
        return;
    }
    // A settled drawing that already draws this sprite as painted is kept.
    if (fits(own->second)) return;
    std::string name;
    // Of several fitting drawings the last in name order wins, the loop overwriting name.
    for (const auto& [other, frames] : plan.drawings)
        if (fits(frames)) name = other;
    if (name.empty()) {
        name = slug(sprite.name, '_');
        // The new name clashes with no planned drawing, loaded art or file in art/: "Player 2"
        // tries player_2, then player_2_2, player_2_3.
        for (int n = 2; plan.drawings.count(name) || plan.oldArt.count(name) || fs::exists(dir + "/art/" + name + ".txt");
             ++n)
            name = slug(sprite.name, '_') + "_" + std::to_string(n);
        plan.drawings[name] = art;
    }
    sprite.art = name;
    plan.lineChanged[s] = true;
}

// Writes the planned source into `target` (a copy of the source folder, or
// the folder itself); the files written are listed.
bool writePlan(const Plan& plan, const std::string& target, std::vector<std::string>& written) {
    for (const auto& drawing : plan.drawings) {
        const std::string& name = drawing.first;
        const Frames& frames = drawing.second;
        auto old = plan.oldArt.find(name);
        // A drawing equal to its loaded art needs no write.
        if (old != plan.oldArt.end() && old->second == frames) continue;
        const std::string relative = "art/" + name + ".txt";
        std::string text;
        // An existing art file is read from target and only its rows replaced, so its comments and
        // blank lines stay.
        if (old != plan.oldArt.end()) {
            std::vector<Line> lines;
            if (!readLines(target + "/" + relative, lines)) return false;
            text = rewrittenArt(lines, frames);
        } else {
            // Drawings absent from oldArt come only from placeSprite's new names, each given to
            // the sprite that made it, so a user is found.
            const auto user = std::find_if(plan.sprites.begin(), plan.sprites.end(),
                                           [&](const SpriteSource& sp) { return sp.art == name; });
            text = newArt(*user, frames);
        }
        if (!writeFile(target + "/" + relative, text)) return false;
        written.push_back(relative);
    }
    if (!plan.appendedSets.empty()) {
        std::vector<Line> lines;
        if (!readLines(target + "/colours.txt", lines)) return false;
        std::string text = joinLines(lines);
        // The new sets go after the file's own lines and a marker comment.
        text += "\n# ---- painted in the sprite editor ----------------------------------------\n" + plan.appendedSets;
        if (!writeFile(target + "/colours.txt", text)) return false;
        written.push_back("colours.txt");
    }
    if (std::find(plan.lineChanged.begin(), plan.lineChanged.end(), true) != plan.lineChanged.end()) {
        std::vector<Line> lines;
        if (!readLines(target + "/sheet.txt", lines)) return false;
        // Each changed sprite's line is found by the line number its source recorded.
        for (size_t s = 0; s < plan.sprites.size(); ++s)
            if (plan.lineChanged[s])
                for (Line& line : lines)
                    if (line.number == plan.sprites[s].line) line.text = spriteLine(plan.sprites[s]);
        if (!writeFile(target + "/sheet.txt", joinLines(lines))) return false;
        written.push_back("sheet.txt");
    }
    return true;
}

}  // namespace

ArtUpdate writeSheetIntoArt(const std::string& dir, const Sheet& painted) {
    ArtUpdate update;
    Sheet compiled;
    CompileResult source = compileSheet(dir, compiled);
    if (!source.ok) {
        update.error = "the art source does not compile: " + source.error;
        return update;
    }

    Plan plan;
    plan.sprites = source.sprites;
    plan.lineChanged.assign(plan.sprites.size(), false);
    if (!loadColorSets(dir + "/colours.txt", plan.sets, update.error)) return update;

    // Frames outside every sprite must be empty, since only sprites' frames have art.
    std::vector<bool> covered(kFrameCount, false);
    for (const SpriteSource& sprite : plan.sprites)
        for (int k = sprite.firstFrame; k < sprite.firstFrame + sprite.frameCount; ++k) covered[k] = true;
    for (int k = 0; k < kFrameCount; ++k) {
        if (!covered[k] && !frameEmpty(paintedFrame(painted, k))) {
            update.error = "frame " + std::to_string(k) + " belongs to no sprite, so the art cannot hold it; clear it";
            return update;
        }
    }

    std::vector<size_t> changed;
    for (size_t s = 0; s < plan.sprites.size(); ++s) {
        const SpriteSource& sprite = plan.sprites[s];
        std::vector<int> lines;
        // Each art file is loaded once, however many sprites share it.
        if (!plan.oldArt.count(sprite.art) &&
            !loadArt(dir + "/art/" + sprite.art + ".txt", plan.oldArt[sprite.art], lines, update.error))
            return update;
        bool same = true;
        for (int f = 0; f < sprite.frameCount; ++f) {
            const int k = sprite.firstFrame + f;
            if (frameEmpty(paintedFrame(painted, k))) {
                update.error = "frame " + std::to_string(f + 1) + " of \"" + sprite.name +
                               "\" is empty, and the art holds no empty frames; draw something in it";
                return update;
            }
            // One frame differing from the compiled sheet marks the whole sprite changed.
            same = same && paintedFrame(painted, k) == paintedFrame(compiled, k);
        }
        // Unchanged sprites settle their art as it is before any changed sprite is placed, so
        // placeSprite sees those drawings as taken.
        if (same)
            plan.drawings[sprite.art] = plan.oldArt[sprite.art];
        else
            changed.push_back(s);
    }

    // Changed sprites go in sheet order; each placement sees the drawings earlier ones settled,
    // and each new colour set name avoids those earlier sprites added.
    for (size_t s : changed) {
        Frames art;
        if (!paintSprite(plan, s, painted, art, update.error)) return update;
        placeSprite(plan, s, painted, art, dir);
        update.changedSprites.push_back(plan.sprites[s].name);
    }
    if (changed.empty()) {
        update.ok = true;
        return update;
    }

    // Try the new source in a scratch copy; only a source that compiles to
    // the painted sheet is written.
    std::error_code failure;
    // The scratch folder is named from the process id and the count of changed sprites, and
    // cleared before the copy; filesystem errors land in failure instead of throwing.
    const fs::path scratch =
        fs::temp_directory_path() / ("quobble_art_" + std::to_string(::getpid()) + "_" + std::to_string(changed.size()));
    fs::remove_all(scratch, failure);
    fs::copy(dir, scratch, fs::copy_options::recursive, failure);
    std::vector<std::string> tried;
    bool fits = !failure && writePlan(plan, scratch.string(), tried);
    Sheet check;
    CompileResult recompiled = compileSheet(scratch.string(), check);
    fits = fits && recompiled.ok && check == painted;
    // The scratch copy is removed whatever the outcome.
    fs::remove_all(scratch, failure);
    if (!fits) {
        update.error = recompiled.ok ? "the new art does not give the painted sheet (a fault of this tool)"
                                     : "the new art does not compile (a fault of this tool): " + recompiled.error;
        return update;
    }
    if (!writePlan(plan, dir, update.writtenFiles)) {
        update.error = "could not write the art source in " + dir;
        return update;
    }
    update.ok = true;
    return update;
}

}  // namespace content
