// The document base: loading, saving and starting anew, with the file-name
// prompt, the two questions and the one-line message boxes they show on the
// graphics screen.
#include <string>
#include <string_view>

#include "boardedit/quoboard.h"
#include "display/font.h"
#include "display/input.h"
#include "display/screen.h"

namespace boardedit {

namespace {

constexpr int kBoxX = 20;
constexpr int kBoxY = 20;
constexpr int kCharWidth = 8;
constexpr int kLineHeight = 8;
constexpr int kBoxColor = 75;   // dark blue bar
constexpr int kTextColor = 63;  // bright green text
// Where the prompt's typed text starts: behind the 15-character label.
constexpr int kPromptTextX = 140;
// "Save " takes five characters before the name in both questions.
constexpr int kQuestionNameX = kBoxX + 5 * kCharWidth;

constexpr std::string_view kLoadedFile = "Loaded File";
constexpr std::string_view kErrorOpeningForReading = "Error Opening File for Reading";
constexpr std::string_view kErrorReading = "Error Reading File";
constexpr std::string_view kSavedFile = "Saved File";
constexpr std::string_view kErrorOpeningForWriting = "Error Opening File for Writing";
constexpr std::string_view kErrorWriting = "Error Writing File";

int textWidth(size_t characters) { return static_cast<int>(characters) * kCharWidth; }

bool isYes(display::KeyCode key) { return key == display::KEY_ENTER || key == 'Y' || key == 'y'; }
bool isNo(display::KeyCode key) { return key == 'N' || key == 'n'; }
// A window closed while a question waits is answered like Esc.
bool isEscape(display::KeyCode key) {
    return key == display::KEY_ESC || key == display::KEY_CLOSE_REQUEST;
}

}  // namespace

// Every dialogue ends by putting the plain picture back on screen.
void Editor::showPlainScreen() {
    drawScreen();
    display::presentBackBuffer();
}

void Editor::messageBox(std::string_view text) {
    drawScreen();
    display::fillRect(kBoxX, kBoxY, textWidth(text.size() + 1), kLineHeight, kBoxColor);
    display::drawString(kBoxX, kBoxY, text, kTextColor);
    display::presentBackBuffer();
}

uint8_t Editor::promptFileName(const char* label) {
    name.clear();
    for (;;) {
        drawScreen();
        display::fillRect(kBoxX, kBoxY, textWidth(16 + name.size()), kLineHeight, kBoxColor);
        display::drawString(kBoxX, kBoxY, label, kTextColor);
        display::drawString(kPromptTextX, kBoxY, name, kTextColor);
        display::presentBackBuffer();

        const display::KeyCode key = display::readKeyCode();
        if (key == display::KEY_BACKSPACE) {
            if (!name.empty()) name.pop_back();
        } else if (key == display::KEY_ENTER) {
            showPlainScreen();
            return 0;
        } else if (isEscape(key)) {
            name.clear();
            showPlainScreen();
            return 255;
        } else {
            // An extended key adds its scan code as a character (Up gives
            // "H"). Once the file-name part is full, further characters are
            // not taken: the path must keep its terminating zero.
            const auto character = static_cast<char>(key & 0xFF);
            if (character != '\0' && name.size() < fileNameCapacity()) name.push_back(character);
        }
    }
}

uint8_t Editor::confirmSave() {
    const size_t n = name.size();
    drawScreen();
    display::fillRect(kBoxX, kBoxY, textWidth(n + 13), kLineHeight, kBoxColor);
    display::drawString(kBoxX, kBoxY, "Save ", kTextColor);
    display::drawString(kQuestionNameX, kBoxY, name, kTextColor);
    display::drawString(kQuestionNameX + textWidth(n), kBoxY, "?(Y/n/c)", kTextColor);
    display::presentBackBuffer();

    for (;;) {
        const display::KeyCode key = display::readKeyCode();
        if (isYes(key)) {
            showPlainScreen();
            return saveFile(name.c_str());
        }
        if (isNo(key)) {
            showPlainScreen();
            return 0;
        }
        if (isEscape(key) || key == 'C' || key == 'c') {
            showPlainScreen();
            return 255;
        }
    }
}

uint8_t Editor::confirmOverwrite() {
    const size_t n = name.size();
    const size_t width = n + 11 < 12 ? 12 : n + 11;
    drawScreen();
    display::fillRect(kBoxX, kBoxY, textWidth(width), 2 * kLineHeight, kBoxColor);
    display::drawString(kBoxX, kBoxY, "File Exists", kTextColor);
    display::drawString(kBoxX, kBoxY + kLineHeight, "Save ", kTextColor);
    display::drawString(kQuestionNameX, kBoxY + kLineHeight, name, kTextColor);
    display::drawString(kQuestionNameX + textWidth(n), kBoxY + kLineHeight, "?(y/n)", kTextColor);
    display::presentBackBuffer();

    for (;;) {
        const display::KeyCode key = display::readKeyCode();
        if (isYes(key)) {
            showPlainScreen();
            return 1;
        }
        if (isEscape(key) || isNo(key)) {
            showPlainScreen();
            return 0;
        }
    }
}

uint8_t Editor::loadFile(const char* given) {
    const std::string kept = name;
    const std::string_view requested = given ? std::string_view(given) : std::string_view();

    if (!requested.empty()) {
        // A name that does not fit the file-name part can't name a file the
        // editor could keep: refuse it whole rather than cut it.
        if (requested.size() > fileNameCapacity()) {
            messageBox(kErrorOpeningForReading);
            return 255;
        }
        name = std::string(requested);
    } else if (promptFileName("Load Filename: ") != 0) {
        return 255;
    }

    pc::TextReader in;
    if (!in.open(filePath())) {
        messageBox(kErrorOpeningForReading);
        name = kept;
        return 255;
    }
    if (readDocument(in) != 0) {
        in.close();
        messageBox(kErrorReading);
        name = kept;
        return 255;
    }
    in.close();
    modified = 0;
    messageBox(kLoadedFile);
    return 0;
}

uint8_t Editor::saveFile(const char* given) {
    const std::string kept = name;
    const bool typed = given == nullptr;

    if (typed) {
        if (promptFileName("Save Filename: ") != 0) return 255;
    } else if (*given != '\0') {
        // given may be the file-name part itself: the new text is built
        // before the old one is replaced.
        const std::string_view requested(given);
        if (requested.size() > fileNameCapacity()) {
            messageBox(kErrorOpeningForWriting);
            return 255;
        }
        name = std::string(requested);
    }

    // Only a typed name asks before replacing a file; a file named by the
    // caller is the document's own. A refused name is not taken: the next
    // plain save must not replace, without a question, the very file the
    // user just refused to overwrite.
    if (typed && pc::fileExists(filePath()) && confirmOverwrite() == 0) {
        name = kept;
        return 0;
    }

    // The new content goes into a file of its own beside the old one, which
    // is replaced only once the whole board is on disk: a failed save leaves
    // the earlier file as it was.
    pc::SafeReplace file;
    if (!file.open(filePath())) {
        messageBox(kErrorOpeningForWriting);
        name = kept;
        return 255;
    }
    pc::TextWriter out(file);
    if (writeDocument(out) != 0 || !file.commit()) {
        file.abandon();
        messageBox(kErrorWriting);
        name = kept;
        return 255;
    }
    documentSaved();
    messageBox(kSavedFile);
    modified = 0;
    return 0;
}

uint8_t Editor::newFile() {
    if (modified && confirmSave() != 0) return 255;
    newDocument();
    modified = 0;
    name.clear();
    return 0;
}

}  // namespace boardedit
