/*
 * Turns a parsed Tiled map into a board. boardOfMap checks the map's width, height and its pads
 * and powerups layers, then walks the map rows from bottom to top, appending one board row for
 * each and filling its seven cells. One TileReader per layer turns each tile number into a
 * one-byte code; it resolves a number against the tilesets and their tile properties only the
 * first time it meets it and keeps the result in a table or hash map. When a code is refused, the
 * reader resolves the number again to get the message, and place() puts the layer, column and row
 * in front of it. The board is handed out only after every cell is read; on any failure the
 * caller's pointer stays as it was.
 */
#include "quotool/map_board.h"

#include <array>
#include <charconv>
#include <new>
#include <optional>
#include <unordered_map>

#include "boardedit/row_pool.h"
#include "quotool/board_tiles.h"

namespace quotool {

namespace {

using boardedit::Board;
using boardedit::Cell;
using boardedit::kColumns;
using Properties = std::map<std::string, TileProperty>;

// An int property within [low, high]; nullopt when it is missing, of
// another type or out of range.
std::optional<int> intProperty(const Properties& properties, const char* name, int low, int high) {
    const auto found = properties.find(name);
    if (found == properties.end() || found->second.type != "int") return std::nullopt;
    int value = 0;
    const std::string& text = found->second.value;
    // from_chars must take the whole text: "7x" stops early and " 7" or "+7" fail, so each counts
    // as missing. A number past int's range fails as well.
    const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<bool> boolProperty(const Properties& properties, const char* name) {
    const auto found = properties.find(name);
    if (found == properties.end() || found->second.type != "bool") return std::nullopt;
    // Only the exact words "true" and "false" count; "True" or "1" give nullopt.
    if (found->second.value == "true") return true;
    if (found->second.value == "false") return false;
    return std::nullopt;
}

// What one tile number stands for in a layer, or why it can't be read.
struct TileMeaning {
    std::optional<TileKind> kind;  // nullopt: no tile
    std::string fault;             // not empty: refused
};

// A tile number's meaning in one byte, as the board's loop reads it: a
// pad's value and painted state, or a powerup; kRefused for a tile the
// layer can't hold.
using TileCode = uint8_t;
// Lies above every pad code, the highest being value 9 with the painted bit, 0x19.
constexpr TileCode kRefused = 0xFF;
// Pad values stay at 9 or below, so they fit under this bit. Value 5 painted is coded as 0x15.
constexpr TileCode kPaintedBit = 0x10;

class TileReader {
public:
    TileReader(const TiledMap& map, bool powerups) : map_(map), powerups_(powerups) {}

    // Each tile number is looked up once; small ones, as maps have them,
    // through a table.
    TileCode code(uint32_t gid) {
        // A number below kTable that was seen before is answered from the table. Anything else
        // goes to the out-of-line firstCode.
        if (gid < kTable && table_[gid] != kUnknown) return table_[gid];
        return firstCode(gid);
    }

    // Why the tile number is refused.
    std::string fault(uint32_t gid) const { return resolve(gid).fault; }

    // The cell a pad's code stands for, its powerup not set.
    static void setPad(Cell& cell, TileCode code) {
        // The painted bit is masked off, so value holds 0 to 9 alone.
        cell.value = static_cast<int8_t>(code & ~kPaintedBit);
        cell.painted = (code & kPaintedBit) ? 1 : 0;
    }

private:
    // Marks table slots that are not resolved yet. It differs from kRefused and from every code
    // encode gives.
    static constexpr TileCode kUnknown = 0xFE;

    // Kept out of line so that code() stays small in the board loop. Numbers at or above kTable
    // are cached in known_ instead, and each is still resolved only once per reader.
    [[gnu::noinline]] TileCode firstCode(uint32_t gid) {
        if (gid < kTable) return table_[gid] = encode(resolve(gid));
        auto [slot, fresh] = known_.try_emplace(gid);
        if (fresh) slot->second = encode(resolve(gid));
        return slot->second;
    }

    TileCode encode(const TileMeaning& meaning) const {
        if (!meaning.fault.empty()) return kRefused;
        // No tile (number 0) is coded as 0. The pads reader takes that as an empty, unpainted
        // value-0 cell, the powerups reader as no powerup.
        if (!meaning.kind) return 0;
        // The powerups reader keeps only the powerup number; the pads reader packs the value and
        // the painted bit.
        if (powerups_) return static_cast<TileCode>(meaning.kind->powerup);
        return static_cast<TileCode>(meaning.kind->value | (meaning.kind->painted ? kPaintedBit : 0));
    }

    TileMeaning resolve(uint32_t gid) const {
        // Tile number 0 is an empty cell: no kind and no fault.
        if (gid == 0) return {};
        if (gid & kFlipBits) return {std::nullopt, "a flipped or rotated tile (the board's tiles stand upright)"};
        const Tileset* owner = nullptr;
        for (const Tileset& tileset : map_.tilesets)
            if (tileset.firstGid <= gid && (!owner || tileset.firstGid > owner->firstGid)) owner = &tileset;
        if (!owner) return {std::nullopt, "tile number " + std::to_string(gid) + " is in no tileset"};
        const uint32_t id = gid - owner->firstGid;
        const std::string which = "tile " + std::to_string(id) + " of tileset '" + owner->name + "'";
        // A tile with no properties entry is checked against an empty set, so it is refused rather
        // than skipped.
        static const Properties none;
        const auto tile = owner->tiles.find(id);
        const Properties& properties = tile == owner->tiles.end() ? none : tile->second;
        if (powerups_) {
            const auto powerup = intProperty(properties, kPowerupProperty, 1, kPowerupCount);
            if (!powerup) return {std::nullopt, which + " is no powerup (no int property 'powerup' from 1 to 5)"};
            return {TileKind{0, false, static_cast<int8_t>(*powerup)}, {}};
        }
        const auto value = intProperty(properties, kValueProperty, 0, 9);
        const auto painted = boolProperty(properties, kPaintedProperty);
        // A pad tile that also carries a powerup property is refused, so one tile can't stand for
        // both.
        if (!value || !painted || properties.count(kPowerupProperty))
            return {std::nullopt, which + " is no pad (no int property 'value' from 0 to 9 with a bool 'painted')"};
        return {TileKind{static_cast<int8_t>(*value), *painted, 0}, {}};
    }

    static constexpr uint32_t kTable = 4096;
    const TiledMap& map_;
    bool powerups_;
    // Filled with kUnknown at construction, so each reader starts with nothing cached.
    std::array<TileCode, kTable> table_ = [] {
        std::array<TileCode, kTable> unknown;
        unknown.fill(kUnknown);
        return unknown;
    }();
    std::unordered_map<uint32_t, TileCode> known_;
};

std::string place(const TileLayer& layer, std::size_t index, int64_t height) {
    const int64_t column = static_cast<int64_t>(index % kColumns) + 1;
    // Rows are counted from 1 at the bottom. In a map of height 10, index 0 (top left) is column
    // 1, row 10, and index 69 is column 7, row 1.
    const int64_t row = height - static_cast<int64_t>(index / kColumns);
    return "layer '" + layer.name + "', column " + std::to_string(column) + ", row " + std::to_string(row);
}

// The one tile layer of that name; false with a fault when there are two.
bool findLayer(const TiledMap& map, const char* name, const TileLayer*& found, std::string& error) {
    // A layer that is missing altogether is no fault here: found stays null and the caller
    // decides.
    found = nullptr;
    for (const TileLayer& layer : map.tileLayers) {
        if (layer.name != name) continue;
        if (found) {
            error = std::string("two tile layers are named '") + name + "'";
            return false;
        }
        found = &layer;
    }
    return true;
}

bool checkSize(const TileLayer& layer, const TiledMap& map, std::string& error) {
    // Widened to 64 bits so that width times height can't overflow before it is compared with the
    // number count.
    const auto tiles = static_cast<uint64_t>(map.width) * static_cast<uint64_t>(map.height);
    if (layer.width == map.width && layer.height == map.height && layer.gids.size() == tiles) return true;
    error = "layer '" + layer.name + "' holds " + std::to_string(layer.gids.size()) + " tiles in " +
            std::to_string(layer.width) + " x " + std::to_string(layer.height) + ", not the map's 7 x " +
            std::to_string(map.height);
    return false;
}

}  // namespace

bool boardOfMap(const TiledMap& map, std::unique_ptr<Board>& board, std::vector<std::string>& ignored,
                std::string& error) {
    if (map.infinite) {
        error = "an infinite map; a board is a finite map 7 tiles wide (untick Infinite in the map's properties)";
        return false;
    }
    if (map.width != kColumns) {
        error = "the map is " + std::to_string(map.width) + " tiles wide; a board is 7";
        return false;
    }
    // Heights from 1 to INT32_MAX are accepted. An empty map or a taller one is refused before any
    // row is built.
    if (map.height < 1 || map.height > INT32_MAX) {
        error = "the map has " + std::to_string(map.height) + " rows; a board has from 1 to " + std::to_string(INT32_MAX);
        return false;
    }
    const TileLayer* pads = nullptr;
    const TileLayer* powerups = nullptr;
    if (!findLayer(map, kPadsLayer, pads, error) || !findLayer(map, kPowerupsLayer, powerups, error)) return false;
    // Only the pads layer is required. Without a powerups layer every cell gets powerup 0.
    if (!pads) {
        error = std::string("no tile layer named '") + kPadsLayer + "'";
        return false;
    }
    // Sizes are checked before anything is allocated, so both number arrays can then be indexed as
    // y * 7 + x with no bounds checks.
    if (!checkSize(*pads, map, error) || (powerups && !checkSize(*powerups, map, error))) return false;

    ignored.clear();
    for (const TileLayer& layer : map.tileLayers)
        if (&layer != pads && &layer != powerups) ignored.push_back("tile layer '" + layer.name + "'");
    ignored.insert(ignored.end(), map.ignored.begin(), map.ignored.end());

    // A map may hold millions of rows: made in blocks, not one by one.
    const boardedit::RowBlocks blocks;
    // With nothrow new, a failed allocation becomes an ordinary error rather than an exception.
    std::unique_ptr<Board> fresh(new (std::nothrow) Board());
    if (!fresh) {
        error = "out of memory";
        return false;
    }
    TileReader padTiles(map, false);
    // Each layer has its own reader, because one tile number means different things in the two
    // layers and each keeps its own codes.
    TileReader powerupTiles(map, true);
    const int64_t height = map.height;
    const uint32_t* const padGids = pads->gids.data();
    const uint32_t* const powerupGids = powerups ? powerups->gids.data() : nullptr;
    // Rows are added from the bottom: the map's last row first.
    for (int64_t y = height - 1; y >= 0; --y) {
        // A null row is taken as running out of memory. The board built so far is freed along with
        // fresh.
        boardedit::Row* row = fresh->appendRow();
        if (!row) {
            error = "out of memory";
            return false;
        }
        // For y, the map row counted from the top, the first tile number is at y * 7. In a 3-row
        // map the first pass (y = 2) reads indices 14 to 20.
        const std::size_t first = static_cast<std::size_t>(y) * kColumns;
        for (int x = 0; x < kColumns; ++x) {
            const std::size_t index = first + static_cast<std::size_t>(x);
            const TileCode pad = padTiles.code(padGids[index]);
            if (pad == kRefused) {
                error = place(*pads, index, height) + ": " + padTiles.fault(padGids[index]);
                return false;
            }
            Cell& cell = row->cells[x];
            TileReader::setPad(cell, pad);
            cell.powerup = 0;
            if (!powerupGids) continue;
            const TileCode powerup = powerupTiles.code(powerupGids[index]);
            // Code 0, no tile, is passed over before the checks, so an empty powerup cell is never
            // a fault.
            if (powerup == 0) continue;
            if (powerup == kRefused) {
                error = place(*powerups, index, height) + ": " + powerupTiles.fault(powerupGids[index]);
                return false;
            }
            // The pad is set before the powerup, so this sees the value from the same map place. A
            // powerup needs a pad whose value is above 0.
            if (cell.value == 0) {
                error = place(*powerups, index, height) + ": a powerup over an empty cell";
                return false;
            }
            cell.powerup = static_cast<int8_t>(powerup);
        }
    }
    // board is set only here, after every row is read, so on any failure the caller's board is
    // untouched.
    board = std::move(fresh);
    return true;
}

}  // namespace quotool
