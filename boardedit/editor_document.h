// The document base of the board editor: a file below a directory prefix,
// the modified flag, and loading, saving and starting anew with the
// dialogues that go with them on the graphics screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/answer.h"
#include "display/changed_file.h"
#include "display/file_failure.h"
#include "pc/dos_file.h"

namespace display {
class Screen;
}

namespace boardedit {

// The document base: a file path made of a directory prefix and a file-name
// part, the modified flag, and loading, saving and starting anew with the
// dialogues that go with them on the graphics screen.
class Editor {
public:
    // With the prefix and the terminating zero the path held 255 characters.
    static constexpr size_t kPathCapacity = 254;

    explicit Editor(display::Screen& drawingOn) : screen(drawingOn) {}
    virtual ~Editor() = default;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Dialogues and file operations: true when done, false when cancelled
    // or failed (a message box has told the user, and fileFailures why).
    // A name given comes from where origin says: a path of the host names
    // its file exactly, anything else is a name below the prefix.
    [[nodiscard]] bool loadFile(const char* name,  // nullptr or "" asks for a name
                                pc::PathOrigin origin = pc::PathOrigin::kTyped);
    // nullptr asks (save as); "" keeps the current name, and asks when
    // there is none. True when the document is in its file; a declined
    // overwrite saves nothing.
    [[nodiscard]] bool saveFile(const char* name, pc::PathOrigin origin = pc::PathOrigin::kTyped);
    [[nodiscard]] bool newFile();
    // Offers to save: true to go on (saved, or not wanted), false when
    // cancelled or the save failed.
    [[nodiscard]] bool confirmSave();
    // Whether to replace an existing file: Yes or No (Esc and a closed
    // window say No).
    display::Answer confirmOverwrite();
    // False when cancelled; the file-name part is then empty.
    [[nodiscard]] bool promptFileName(const char* label);
    // The prompt itself: the label, then what is typed into text, of the
    // characters takes accepts and at most capacity of them. False when
    // cancelled (text is then empty).
    [[nodiscard]] bool promptLine(std::string_view label, std::string& text, size_t capacity,
                                  bool (*takes)(char));
    // A one-line box over the current picture; no key is awaited.
    void messageBox(std::string_view message);

    // Draw the whole picture into the back buffer (no present).
    virtual void drawScreen() = 0;
    // Whether that picture follows the pointer, and so may change while a
    // dialogue waits for keys.
    virtual bool pictureFollowsPointer() const { return false; }
    [[nodiscard]] virtual bool writeDocument(pc::TextWriter& out) = 0;
    [[nodiscard]] virtual bool readDocument(pc::TextReader& in) = 0;
    virtual void newDocument() = 0;
    // The document was written to its file (after writeDocument succeeded
    // and the file is in place).
    virtual void documentSaved() {}

    // The whole path and the file-name part of it; a path of the host is
    // the file-name part alone.
    std::string filePath() const { return pathFor(name, nameOrigin).text; }
    const std::string& fileName() const { return name; }
    pc::PathOrigin fileNameOrigin() const { return nameOrigin; }
    pc::Path documentPath() const { return pathFor(name, nameOrigin); }
    void setFileName(std::string n) { name = std::move(n); }
    // How many characters the file-name part holds.
    size_t fileNameCapacity() const { return capacityFor(nameOrigin); }
    // The path of the file with this file-name part.
    pc::Path pathFor(std::string_view fileName, pc::PathOrigin origin = pc::PathOrigin::kTyped) const;
    // The file-name part of the copy of unsaved work for a document of that
    // name: beside its file, the name followed by ".recover"
    // ("untitled.recover" without a name), cut to fit the file-name part so
    // that the editor can load the copy by name.
    std::string recoveryNameFor(std::string_view fileName,
                                pc::PathOrigin origin = pc::PathOrigin::kTyped) const;
    pc::Path recoveryPath() const { return pathFor(recoveryNameFor(name, nameOrigin), nameOrigin); }

    // What the document and its dialogues draw on.
    display::Screen& screen;
    uint8_t modified = 0;
    // Where failed loads and saves are told, with the system's reason.
    display::FileFailureReport fileFailures;
    // The document's file as it was read or last saved: a save over what
    // something else wrote there since asks first.
    display::KnownFile knownFile;

protected:
    std::string prefix;  // the directory part of filePath
    std::string name;    // the file-name part
    pc::PathOrigin nameOrigin = pc::PathOrigin::kTyped;

private:
    // The file-name part's capacity for a name of that origin: a path of
    // the host has the whole path to itself.
    size_t capacityFor(pc::PathOrigin origin) const {
        return origin == pc::PathOrigin::kHost ? kPathCapacity : kPathCapacity - prefix.size();
    }
    // The file-name part as it was, to put back when a step fails.
    struct KeptName {
        std::string name;
        pc::PathOrigin origin;
    };
    KeptName keepName() const { return {name, nameOrigin}; }
    void putBack(const KeptName& kept) {
        name = kept.name;
        nameOrigin = kept.origin;
    }
    // The path a failed step names: none when the document has no name.
    pc::Path namedPath() const { return name.empty() ? pc::Path() : documentPath(); }
    // The picture without a dialogue box, drawn and presented.
    void showPlainScreen();
    // "Save name?(Y/n/c)"
    display::Answer askSave();
    // True unless the file was changed elsewhere and the user would not
    // replace it.
    bool mayReplaceChangedFile();
};

}  // namespace boardedit
