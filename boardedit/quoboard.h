// The board editor's document: a board, its file below ".\dat\", and the
// dialogues and commands that work on it.
#pragma once

#include <cstdint>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "boardedit/board_history.h"
#include "boardedit/board_model.h"
#include "display/answer.h"
#include "display/input.h"
#include "display/spritesheet.h"
#include "pc/dos_file.h"
#include "pc/screen_point.h"

namespace boardedit {

// The document base: a file path made of a directory prefix and a file-name
// part, the modified flag, and loading, saving and starting anew with the
// dialogues that go with them on the graphics screen.
class Editor {
public:
    // With the prefix and the terminating zero the path held 255 characters.
    static constexpr size_t kPathCapacity = 254;

    Editor() = default;
    virtual ~Editor() = default;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Dialogues and file operations: true when done, false when cancelled
    // or failed (a message box has told the user why).
    [[nodiscard]] bool loadFile(const char* name);  // nullptr or "" asks for a name
    // nullptr asks (save as); "" keeps the current name. True when the
    // document is in its file; a declined overwrite saves nothing.
    [[nodiscard]] bool saveFile(const char* name);
    [[nodiscard]] bool newFile();
    // Offers to save: true to go on (saved, or not wanted), false when
    // cancelled or the save failed.
    [[nodiscard]] bool confirmSave();
    // Whether to replace an existing file: Yes or No (Esc and a closed
    // window say No).
    display::Answer confirmOverwrite();
    // False when cancelled; the file-name part is then empty.
    [[nodiscard]] bool promptFileName(const char* label);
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

    // The whole path and the file-name part of it.
    std::string filePath() const { return prefix + name; }
    const std::string& fileName() const { return name; }
    void setFileName(std::string n) { name = std::move(n); }
    // How many characters the file-name part holds.
    size_t fileNameCapacity() const { return kPathCapacity - prefix.size(); }
    // The path of the file with this file-name part.
    std::string pathFor(std::string_view fileName) const { return prefix + std::string(fileName); }
    // The file-name part of the copy of unsaved work for a document of that
    // name: beside its file, the name followed by ".recover"
    // ("untitled.recover" without a name), cut to fit the file-name part so
    // that the editor can load the copy by name.
    std::string recoveryNameFor(std::string_view fileName) const;
    std::string recoveryPath() const { return pathFor(recoveryNameFor(name)); }

    uint8_t modified = 0;

protected:
    std::string prefix;  // the directory part of filePath
    std::string name;    // the file-name part

private:
    // The picture without a dialogue box, drawn and presented.
    void showPlainScreen();
    // "Save name?(Y/n/c)"
    display::Answer askSave();
};

// What a key or the mouse asks the editor to do. The values are the
// command bytes the editor has always used.
enum class Command : uint8_t {
    None = 0,  // no key was waiting
    Help = 1,
    Quit = 2,
    Redraw = 3,
    ScrollUp = 4,
    ScrollDown = 5,
    ValueUp = 7,
    ValueDown = 8,
    InsertRow = 9,
    DeleteRow = 10,
    New = 11,
    Save = 12,
    SaveAs = 13,
    Load = 14,
    Zoom = 19,
    DrawMode = 20,
    Left = 23,
    Right = 24,
    Up = 25,
    Down = 26,
    Powerup = 27,
    Undo = 28,  // Ctrl+Z
    Redo = 29,  // Ctrl+Y
    Unknown = 255,  // a key without a command
};

// What the mouse handler remembers between passes.
struct PointerHistory {
    pc::ScreenPoint moved, leftPress, rightPress, leftRelease, rightRelease;
};

class Quoboard final : public Editor {
public:
    explicit Quoboard(const display::SpriteSheet& sheet);
    ~Quoboard() override = default;

    void drawScreen() override;                         // board_render.cpp
    bool pictureFollowsPointer() const override;        // board_render.cpp
    bool writeDocument(pc::TextWriter& out) override;  // quoboard.cpp
    bool readDocument(pc::TextReader& in) override;
    void newDocument() override;
    void documentSaved() override;

    Command keyCommand();  // board_commands.cpp
    // True when the command ended the editor: a quit that went through.
    [[nodiscard]] bool executeCommand(Command command);
    Command handleMouse();  // board_mouse.cpp

    std::unique_ptr<Board> board;
    uint8_t redraw = 0;
    PointerHistory pointer;
    // The steps of this board that can be undone and redone.
    BoardHistory history;

private:
    const display::SpriteSheet& sheet;
    void showHelp();
    bool quit();
    // Undo (or redo) one step from the main loop: the cursor goes where it
    // happened, modified tells whether the board differs from the saved one.
    // Nothing at all happens when there is no step or a gesture is going on.
    void undoCommand(bool redoing);
};

// The board editor's main routine, from the command line to the end of the
// run. Messages go to out; the result is the exit status (0 or -1).
// Ended by TERM or HUP, the unsaved work goes to a recovery copy named on
// err, and the result is 128 + the signal's number.
int runQuoboard(int argc, const char* const* argv, std::ostream& out, std::ostream& err = std::cerr);

}  // namespace boardedit
