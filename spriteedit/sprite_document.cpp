/*
 * Loads, saves and clears the whole sheet, and draws the one-line boxes these need: the typed file
 * name, the save question and the error box. Load and save stage the name in nameEntry and
 * nameEntryOrigin, which become fileName and fileNameOrigin only after the file step succeeds; the
 * history is then reset or marked saved and knownFile notes the path. Every box first draws the
 * whole screen, so screen must be set before any of them.
 */
#include "spriteedit/sprite_document.h"

#include <optional>

#include "display/dialogue_box.h"
#include "display/shown_box.h"
#include "display/font.h"
#include "display/input.h"
#include "display/palette.h"
#include "display/recovery_copy.h"
#include "display/screen.h"
#include "display/window_title.h"
#include "pc/code_page_437.h"
#include "pc/dos_file.h"
#include "pc/pc.h"
#include "spriteedit/editor_screen.h"

namespace spriteedit {

using display::kBoxX;
using display::kBoxY;
using display::kCharWidth;

namespace {

constexpr std::string_view kFilenamePrompt = "Filename: ";
constexpr std::string_view kErrorOpening = "Error opening file.";

}  // namespace

// A host path just gains the suffix. Other names are split after the last slash or backslash and
// cut to fit kNameLimit, dropping the folder when it leaves no room for one base character.
std::string recoveryNameFor(std::string_view fileName, pc::PathOrigin origin) {
    const std::string_view suffix = display::kRecoverySuffix;
    if (origin == pc::PathOrigin::kHost) return std::string(fileName) + std::string(suffix);
    const size_t folderEnd = fileName.find_last_of("/\\") + 1;  // 0 without a folder
    std::string_view folder = fileName.substr(0, folderEnd);
    std::string_view base = fileName.substr(folderEnd);
    if (folder.size() + 1 + suffix.size() > kNameLimit) folder = {};
    const size_t room = kNameLimit - folder.size() - suffix.size();
    // Typed names are cut to room bytes; other origins are cut at the length pc::hostTextCut gives
    // for room.
    base = base.substr(0, origin == pc::PathOrigin::kTyped ? room : pc::hostTextCut(base, room));
    while (!base.empty() && base.back() == '.') base.remove_suffix(1);
    if (base.empty()) base = display::kUntitled.substr(0, room);
    return std::string(folder) + std::string(base) + std::string(suffix);
}

// Starts on sprite 0, frame 0 in Paint mode; newSheet then gives the blank sheet, no name and a
// history based on it.
SpriteDocument::SpriteDocument()
    : leftColor(display::kGreyBright),
      rightColor(display::kBlack),
      spriteIndex(0),
      frameInSprite(0),
      mode(Paint),
      frameIndex(0),
      frames{},
      copyBuffer{},
      modified(0),
      redraw(0) {
    newSheet();
    copyBuffer.fill(0);
}

void SpriteDocument::newSheet() {
    frames.fill(0);
    modified = 0;
    fileName.clear();
    fileNameOrigin = pc::PathOrigin::kTyped;
    history.reset(frames);
    knownFile.forget();
}

// Checks the name before it touches nameEntry and draws nothing, so it can run before the screen
// exists.
bool SpriteDocument::readSheet(std::string_view name, pc::PathOrigin origin) {
    // A name the fields can't hold can't be kept as the file's name either.
    if (!fitsNameField(name, origin)) {
        fileFailures.tell(display::FileStep::kLoading, {name, origin}, display::nameTooLong());
        return false;
    }
    nameEntry = name;
    nameEntryOrigin = origin;
    return readEntry();
}

// A failed load keeps the old fileName; a loaded sheet becomes the history's base and knownFile's
// file.
bool SpriteDocument::readEntry() {
    const pc::Path path(nameEntry, nameEntryOrigin);
    if (const pc::FileOutcome loaded = display::loadSpriteSheet(path, frames); !loaded) {
        fileFailures.tell(display::FileStep::kLoading, path, loaded.error());
        return false;
    }
    fileName = nameEntry;
    fileNameOrigin = nameEntryOrigin;
    history.reset(frames);
    knownFile.note(path);
    return true;
}

// A given name goes through readSheet's default origin, a typed one counts as kTyped; only this
// path draws the error box.
bool SpriteDocument::loadSheet(std::optional<std::string_view> name) {
    bool result;
    if (name) {
        result = readSheet(*name);
    } else {
        promptFileName(kBoxX, kBoxY, kFilenamePrompt, nameEntry, display::kBoxText);
        nameEntryOrigin = pc::PathOrigin::kTyped;
        result = readEntry();
    }
    if (!result) showErrorBox();
    return result;
}

// No name or an empty one prompts; a given name that does not fit the name fields fails at once
// with the error box.
bool SpriteDocument::saveSheet(std::optional<std::string_view> name, pc::PathOrigin origin) {
    if (name && !name->empty()) {
        if (!fitsNameField(*name, origin)) {
            fileFailures.tell(display::FileStep::kSaving, {*name, origin}, display::nameTooLong());
            showErrorBox();
            return false;
        }
        nameEntry = *name;
        nameEntryOrigin = origin;
    } else {
        promptFileName(kBoxX, kBoxY, kFilenamePrompt, nameEntry, display::kBoxText);
        nameEntryOrigin = pc::PathOrigin::kTyped;
    }

    // The sheet goes to a new file beside the old one, which is replaced
    // only when all of it was written: a full disk never costs the artist
    // the sheet saved before.
    const pc::Path path(nameEntry, nameEntryOrigin);
    // If knownFile reports a change elsewhere, anything but Yes returns false without an error
    // box.
    if (!mayReplaceChangedFile(path)) return false;
    pc::SafeReplace file;
    // Open, write, commit: the first failing step skips the rest, and its error is reported and
    // shown.
    if (!file.open(path) || !file.write(frames.data(), frames.size()) || !file.commit()) {
        fileFailures.tell(display::FileStep::kSaving, path, *file.error());
        showErrorBox();
        return false;
    }
    fileName = nameEntry;
    fileNameOrigin = nameEntryOrigin;
    history.markSaved(frames);
    knownFile.note(path);
    return true;
}

bool SpriteDocument::mayReplaceChangedFile(const pc::Path& path) {
    if (!knownFile.changedElsewhere(path)) return true;
    return display::askSaveOverChange(
               *screen, display::kSpriteEditorChangeQuestion, nameEntry, [this] { drawScreen(*screen, *this); },
               [this] { redrawNow(*screen, *this); }) == display::Answer::Yes;
}

// boxPresented records the box, so redrawWhenDue's holdShownBox lets it be seen before a redraw
// replaces it.
void SpriteDocument::showErrorBox() {
    drawScreen(*screen, *this);
    fillBoxBar(*screen, kBoxX, kBoxY, static_cast<int>(kErrorOpening.size()));
    display::drawString(*screen, kBoxX, kBoxY, kErrorOpening, display::kBoxText);
    screen->present();
    display::boxPresented(*screen);
}

// Blocks until Enter, Esc or a close request; the buffer starts empty, so Esc and close leave an
// empty name.
void SpriteDocument::promptFileName(int x, int y, std::string_view prompt, std::string& buffer, int color) {
    buffer.clear();
    const pc::TypingText typing;
    // The picture below the box stays as it is while the name is typed: it
    // is drawn once and put back for each key.
    bool kept = false;
    for (;;) {
        if (kept) {
            screen->putBackPicture();
        } else {
            drawScreen(*screen, *this);
            screen->keepPicture();
            kept = true;
        }
        fillBoxBar(*screen, x, y, static_cast<int>(prompt.size() + buffer.size()));
        display::drawString(*screen, x, y, prompt, color);
        display::drawString(*screen, x + kCharWidth * static_cast<int>(prompt.size()), y, buffer, color);
        screen->present();

        const display::KeyCode key = display::readKeyCode();
        switch (key) {
        case display::kKeyBackspace:
            if (!buffer.empty()) buffer.pop_back();
            break;
        case display::kKeyEnter:
            return;
        case display::kKeyEsc:
        case display::kKeyCloseRequest:
            buffer.clear();
            return;
        default: {
            // An extended key types the character of its scan code.
            const auto c = static_cast<char>(key & 0xFF);
            // A zero low byte types nothing, and typing stops at kNameLimit characters.
            if (c != '\0' && buffer.size() < kNameLimit) buffer.push_back(c);
            break;
        }
        }
    }
}

// Yes saves under fileName, prompting when it is empty, and answers whether that worked; No lets
// the changes go; Cancel keeps them.
bool SpriteDocument::confirmSave() {
    if (!modified) return true;
    const display::Answer answer = askSave();
    if (answer != display::Answer::Yes) return answer == display::Answer::No;
    // When the save failed, the command that asked goes on with a redraw;
    // its error box stays until the user has seen it (display::holdShownBox).
    return saveSheet(fileName, fileNameOrigin);
}

display::Answer SpriteDocument::askSave() {
    drawScreen(*screen, *this);
    const int nameX = kBoxX + kCharWidth * 6;
    // Cells: six for "Save " and a gap, the name, eight for "?(y/n/c)", and one spare; a
    // 5-character name gives 20.
    fillBoxBar(*screen, kBoxX, kBoxY, static_cast<int>(fileName.size()) + 15);
    display::drawString(*screen, kBoxX, kBoxY, "Save ", display::kBoxText);
    display::drawString(*screen, nameX, kBoxY, fileName, display::kBoxText);
    display::drawString(*screen, nameX + kCharWidth * static_cast<int>(fileName.size()), kBoxY, "?(y/n/c)",
                        display::kBoxText);
    screen->present();

    for (;;) {
        // Any key that is not an answer is ignored.
        int key = display::readRawKey();
        switch (key) {
        case 'Y':
        case 'y':
            return display::Answer::Yes;
        case 'N':
        case 'n':
            return display::Answer::No;
        case 'C':
        case 'c':
        case pc::kCloseRequest:
            return display::Answer::Cancel;
        case 0:
            // The second half of an extended key is a scan code, never an
            // answer: F9 (scan code 67) must not read as "C".
            if (display::readRawKey() == pc::kCloseRequest) return display::Answer::Cancel;
            break;
        default:
            break;
        }
    }
}

}  // namespace spriteedit
