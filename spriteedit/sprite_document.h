// The sprite editor's whole state: the sheet being edited, where the editor
// stands in it, the two mouse colours, the colour mode, the file names, the
// one-frame clipboard and the two flags. One instance exists for the run.
//
// The file operations answer true when done, false when they failed or
// were cancelled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display/answer.h"
#include "display/changed_file.h"
#include "display/file_failure.h"
#include "display/folder_names.h"
#include "display/spritesheet.h"
#include "pc/dos_file.h"
#include "spriteedit/animation_view.h"
#include "spriteedit/drawing_tools.h"
#include "spriteedit/sprite_history.h"

namespace display {
class Screen;
}

namespace spriteedit {

// The name fields hold at most this many characters; longer names are
// refused rather than cut, so a name is never silently changed. A path of
// the host, which only the command line gives, is held whole.
constexpr std::size_t kNameLimit = display::kSheetNameLimit;
constexpr bool fitsNameField(std::string_view name, pc::PathOrigin origin = pc::PathOrigin::kTyped) {
    return origin == pc::PathOrigin::kHost || name.size() <= kNameLimit;
}

// The name of the copy of unsaved work for a sheet of that name: beside the
// sheet, its name followed by ".recover", cut to fit the name fields so that
// the editor can load the copy by name; in the current folder when the
// sheet's folder leaves no room, or the sheet has no name
// ("untitled.recover"). A path of the host is not cut, as the command line
// takes it whole; a name the shell gave is cut between its characters.
std::string recoveryNameFor(std::string_view fileName, pc::PathOrigin origin = pc::PathOrigin::kTyped);

// What a click on the zoomed frame does (Space cycles them).
enum ColorMode : uint16_t { Paint = 0, ChangeColor = 1, GetColor = 2, kColorModeCount = 3 };

class SpriteDocument {
public:
    SpriteDocument();

    int16_t leftColor;        // palette index the left button applies
    int16_t rightColor;       // palette index the right button applies
    uint16_t spriteIndex;     // row of the sprite table
    uint16_t frameInSprite;   // counted within the current sprite
    uint16_t mode;            // a ColorMode
    int16_t frameIndex;       // absolute frame being edited
    display::SpriteSheet frames;
    std::string fileName;     // last loaded from or saved to; empty for none
    std::string nameEntry;    // the name being typed or tried
    // Where the two names came from: typed, or the command line's.
    pc::PathOrigin fileNameOrigin = pc::PathOrigin::kTyped;
    pc::PathOrigin nameEntryOrigin = pc::PathOrigin::kTyped;
    display::Frame copyBuffer;
    uint16_t modified;        // unsaved changes
    uint16_t redraw;          // the main loop must redraw the whole screen
    // The steps of this sheet that can be undone and redone; cleared by
    // load and new, told about saves.
    SpriteHistory history;
    // Where failed loads and saves are told, with the system's reason.
    display::FileFailureReport fileFailures;
    // The sheet's file as it was loaded or last saved: a save over what
    // something else wrote there since asks first.
    display::KnownFile knownFile;
    // The preview and the onion skin; load and new leave them as they are.
    AnimationView animation;
    // The tool, mirror painting and a shape being drawn; load and new leave
    // them as they are.
    DrawingTools tools;
    // What the sheet and its dialogues are drawn on: the run's screen.
    display::Screen* screen = nullptr;

    // Where the editor stands in the sheet.
    SheetPlace place() const { return {spriteIndex, frameInSprite}; }

    // The frame being edited.
    uint8_t* currentFrame() { return display::frameAt(frames, frameIndex); }
    const uint8_t* currentFrame() const { return display::frameAt(frames, frameIndex); }

    // An empty sheet without a name; everything else stays.
    void newSheet();
    // Without a name, prompts for one. Reports a failure with the error box
    // (and why to fileFailures).
    [[nodiscard]] bool loadSheet(std::optional<std::string_view> name = std::nullopt);
    // Without a name, or with an empty one, prompts for one. The earlier
    // file stays as it was unless all of the new sheet was written.
    [[nodiscard]] bool saveSheet(std::optional<std::string_view> name = std::nullopt,
                                 pc::PathOrigin origin = pc::PathOrigin::kTyped);
    // Lets the user type a name of up to kNameLimit characters into buffer.
    void promptFileName(int x, int y, std::string_view prompt, std::string& buffer, int color);
    // Asks whether to save unsaved changes: true to go on, false when
    // cancelled (also when the save it starts fails).
    [[nodiscard]] bool confirmSave();

    // The reading part of loadSheet, which needs no screen: true when the
    // file was read, false when it can't be opened (nothing changes but
    // nameEntry).
    [[nodiscard]] bool readSheet(std::string_view name, pc::PathOrigin origin = pc::PathOrigin::kTyped);
    // "Error opening file." over the editor screen, presented at once.
    void showErrorBox();

private:
    // Reads the file named by nameEntry.
    [[nodiscard]] bool readEntry();
    // "Save name?(y/n/c)"
    display::Answer askSave();
    // True unless the file at path was changed elsewhere and the user would
    // not replace it.
    bool mayReplaceChangedFile(const pc::Path& path);
};

}  // namespace spriteedit
