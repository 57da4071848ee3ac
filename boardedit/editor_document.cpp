// The document base: loading, saving and starting anew, with the file-name
// prompt, the two questions and the one-line message boxes they show on the
// graphics screen.
#include <algorithm>
#include <string>
#include <string_view>

#include "boardedit/editor_document.h"
#include "display/dialogue_box.h"
#include "display/font.h"
#include "display/input.h"
#include "display/palette.h"
#include "display/recovery_copy.h"
#include "display/screen.h"
#include "display/shown_box.h"
#include "display/window_title.h"
#include "pc/code_page_437.h"
#include "pc/pc.h"

namespace boardedit {

namespace {

using display::kBoxX;
using display::kBoxY;
using display::kCharWidth;
constexpr int kLineHeight = display::kCharHeight;
// "Save " takes five characters before the name in both questions.
constexpr int kQuestionNameX = kBoxX + 5 * kCharWidth;

constexpr std::string_view kLoadedFile = "Loaded File";
constexpr std::string_view kErrorOpeningForReading = "Error Opening File for Reading";
constexpr std::string_view kErrorReading = "Error Reading File";
constexpr std::string_view kSavedFile = "Saved File";
constexpr std::string_view kErrorOpeningForWriting = "Error Opening File for Writing";
constexpr std::string_view kErrorWriting = "Error Writing File";
// Why a file that opened did not load, when the system had no complaint.
pc::FileError notABoard() { return {pc::FileStep::kRead, 0, "not a board file"}; }

int textWidth(size_t characters) { return static_cast<int>(characters) * kCharWidth; }

bool isYes(display::KeyCode key) { return key == display::kKeyEnter || key == 'Y' || key == 'y'; }
bool isNo(display::KeyCode key) { return key == 'N' || key == 'n'; }
// A window closed while a question waits is answered like Esc.
bool isEscape(display::KeyCode key) {
    return key == display::kKeyEsc || key == display::kKeyCloseRequest;
}

}  // namespace

// Every dialogue ends by putting the plain picture back on screen.
void Editor::showPlainScreen() {
    drawScreen();
    screen.present();
}

void Editor::messageBox(std::string_view text) {
    drawScreen();
    screen.fillRect(kBoxX, kBoxY, textWidth(text.size() + 1), kLineHeight, display::kBoxBackground);
    display::drawString(screen, kBoxX, kBoxY, text, display::kBoxText);
    screen.present();
    display::boxPresented(screen);
}

bool Editor::promptFileName(const char* label) {
    nameOrigin = pc::PathOrigin::kTyped;
    // Once the file-name part is full, further characters are not taken:
    // the path must keep its terminating zero.
    return promptLine(label, name, fileNameCapacity(), [](char c) { return c != '\0'; });
}

bool Editor::promptLine(std::string_view label, std::string& text, size_t capacity, bool (*takes)(char)) {
    text.clear();
    const pc::TypingText typing;
    const int textX = kBoxX + textWidth(label.size());
    // The picture below the box stays as it is while the text is typed: it
    // is drawn once and put back for each key, unless it follows the pointer.
    bool kept = false;
    for (;;) {
        if (kept) {
            screen.putBackPicture();
        } else {
            drawScreen();
            kept = !pictureFollowsPointer();
            if (kept) screen.keepPicture();
        }
        screen.fillRect(kBoxX, kBoxY, textWidth(label.size() + 1 + text.size()), kLineHeight, display::kBoxBackground);
        display::drawString(screen, kBoxX, kBoxY, label, display::kBoxText);
        display::drawString(screen, textX, kBoxY, text, display::kBoxText);
        screen.present();

        const display::KeyCode key = display::readKeyCode();
        if (key == display::kKeyBackspace) {
            if (!text.empty()) text.pop_back();
        } else if (key == display::kKeyEnter) {
            showPlainScreen();
            return true;
        } else if (isEscape(key)) {
            text.clear();
            showPlainScreen();
            return false;
        } else {
            // An extended key adds its scan code as a character (Up gives
            // "H").
            const auto character = static_cast<char>(key & 0xFF);
            if (takes(character) && text.size() < capacity) text.push_back(character);
        }
    }
}

bool Editor::confirmSave() {
    const display::Answer answer = askSave();
    if (answer == display::Answer::Yes) return saveFile(name.c_str(), nameOrigin);
    return answer == display::Answer::No;
}

display::Answer Editor::askSave() {
    const size_t n = name.size();
    drawScreen();
    screen.fillRect(kBoxX, kBoxY, textWidth(n + 13), kLineHeight, display::kBoxBackground);
    display::drawString(screen, kBoxX, kBoxY, "Save ", display::kBoxText);
    display::drawString(screen, kQuestionNameX, kBoxY, name, display::kBoxText);
    display::drawString(screen, kQuestionNameX + textWidth(n), kBoxY, "?(Y/n/c)", display::kBoxText);
    screen.present();

    for (;;) {
        const display::KeyCode key = display::readKeyCode();
        if (isYes(key)) {
            showPlainScreen();
            return display::Answer::Yes;
        }
        if (isNo(key)) {
            showPlainScreen();
            return display::Answer::No;
        }
        if (isEscape(key) || key == 'C' || key == 'c') {
            showPlainScreen();
            return display::Answer::Cancel;
        }
    }
}

display::Answer Editor::confirmOverwrite() {
    const size_t n = name.size();
    const size_t width = n + 11 < 12 ? 12 : n + 11;
    drawScreen();
    screen.fillRect(kBoxX, kBoxY, textWidth(width), 2 * kLineHeight, display::kBoxBackground);
    display::drawString(screen, kBoxX, kBoxY, "File Exists", display::kBoxText);
    display::drawString(screen, kBoxX, kBoxY + kLineHeight, "Save ", display::kBoxText);
    display::drawString(screen, kQuestionNameX, kBoxY + kLineHeight, name, display::kBoxText);
    display::drawString(screen, kQuestionNameX + textWidth(n), kBoxY + kLineHeight, "?(y/n)", display::kBoxText);
    screen.present();

    for (;;) {
        const display::KeyCode key = display::readKeyCode();
        if (isYes(key)) {
            showPlainScreen();
            return display::Answer::Yes;
        }
        if (isEscape(key) || isNo(key)) {
            showPlainScreen();
            return display::Answer::No;
        }
    }
}

bool Editor::loadFile(const char* given, pc::PathOrigin origin) {
    const KeptName kept = keepName();
    const std::string_view requested = given ? std::string_view(given) : std::string_view();

    if (!requested.empty()) {
        // A name that does not fit the file-name part can't name a file the
        // editor could keep: refuse it whole rather than cut it.
        if (requested.size() > capacityFor(origin)) {
            fileFailures.tell(display::FileStep::kLoading, pathFor(requested, origin), display::nameTooLong());
            messageBox(kErrorOpeningForReading);
            return false;
        }
        name = std::string(requested);
        nameOrigin = origin;
    } else if (!promptFileName("Load Filename: ")) {
        return false;
    }

    pc::TextReader in;
    if (const pc::FileOutcome opened = in.open(documentPath()); !opened) {
        fileFailures.tell(display::FileStep::kLoading, namedPath(), opened.error());
        messageBox(kErrorOpeningForReading);
        putBack(kept);
        return false;
    }
    if (!readDocument(in)) {
        fileFailures.tell(display::FileStep::kLoading, namedPath(), in.failed() ? *in.error() : notABoard());
        in.close();
        messageBox(kErrorReading);
        putBack(kept);
        return false;
    }
    in.close();
    knownFile.note(documentPath());
    modified = 0;
    messageBox(kLoadedFile);
    return true;
}

bool Editor::saveFile(const char* given, pc::PathOrigin origin) {
    const KeptName kept = keepName();
    // A document without a name gets one the way save as gives it, also
    // when the caller asked to keep the current name: there is none to keep.
    const bool typed = given == nullptr || (*given == '\0' && name.empty());

    if (typed) {
        if (!promptFileName("Save Filename: ")) return false;
    } else if (*given != '\0') {
        // given may be the file-name part itself: the new text is built
        // before the old one is replaced.
        const std::string_view requested(given);
        if (requested.size() > capacityFor(origin)) {
            fileFailures.tell(display::FileStep::kSaving, pathFor(requested, origin), display::nameTooLong());
            messageBox(kErrorOpeningForWriting);
            return false;
        }
        name = std::string(requested);
        nameOrigin = origin;
    }

    // Only a typed name asks before replacing a file; a file named by the
    // caller is the document's own. A refused name is not taken: the next
    // plain save must not replace, without a question, the very file the
    // user just refused to overwrite. Nothing is saved then.
    if (typed && pc::fileExists(documentPath()) && confirmOverwrite() != display::Answer::Yes) {
        putBack(kept);
        return false;
    }

    if (!typed && !mayReplaceChangedFile()) {
        putBack(kept);
        return false;
    }

    // The new content goes into a file of its own beside the old one, which
    // is replaced only once the whole board is on disk: a failed save leaves
    // the earlier file as it was.
    pc::SafeReplace file;
    if (const pc::FileOutcome opened = file.open(documentPath()); !opened) {
        fileFailures.tell(display::FileStep::kSaving, namedPath(), opened.error());
        messageBox(kErrorOpeningForWriting);
        putBack(kept);
        return false;
    }
    pc::TextWriter out(file);
    if (!writeDocument(out) || !file.commit()) {
        const pc::FileError writeFailed{pc::FileStep::kWrite, 0, {}};
        fileFailures.tell(display::FileStep::kSaving, namedPath(), file.error().value_or(writeFailed));
        file.abandon();
        messageBox(kErrorWriting);
        putBack(kept);
        return false;
    }
    knownFile.note(documentPath());
    documentSaved();
    messageBox(kSavedFile);
    modified = 0;
    return true;
}

bool Editor::mayReplaceChangedFile() {
    // A typed name that exists has had its own question; this one is for
    // the document's own file, which another program or page wrote since
    // the editor read or saved it.
    if (!knownFile.changedElsewhere(documentPath())) return true;
    return display::askSaveOverChange(
               screen, display::kBoardEditorChangeQuestion, name, [this] { drawScreen(); },
               [this] { showPlainScreen(); }) == display::Answer::Yes;
}

pc::Path Editor::pathFor(std::string_view fileName, pc::PathOrigin origin) const {
    if (origin == pc::PathOrigin::kHost) return {fileName, origin};
    return {prefix + std::string(fileName), origin};
}

std::string Editor::recoveryNameFor(std::string_view fileName, pc::PathOrigin origin) const {
    const std::string_view suffix = display::kRecoverySuffix;
    std::string copy(fileName.empty() ? display::kUntitled : fileName);
    const size_t room = capacityFor(origin) - suffix.size();
    // A name from the host's shell is cut between its characters, so that
    // the copy's name shows as the name does.
    copy.resize(origin == pc::PathOrigin::kTyped ? std::min(copy.size(), room) : pc::hostTextCut(copy, room));
    return copy + std::string(suffix);
}

bool Editor::newFile() {
    if (modified && !confirmSave()) return false;
    newDocument();
    knownFile.forget();
    modified = 0;
    name.clear();
    nameOrigin = pc::PathOrigin::kTyped;
    return true;
}

}  // namespace boardedit
