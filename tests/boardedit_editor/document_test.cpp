// The document's dialogues and file operations, called directly on a
// Quoboard with the headless screen running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "display/input.h"
#include "display/screen.h"
#include "pc/screen_point.h"
#include "tests/boardedit_editor/editor_fixture.h"
#include "tests/support/file_faults.h"

namespace editortest {
namespace {

using display::Answer;
using display::kKeyEnter;
using display::kKeyEsc;

// Each test starts from a new document on the board editor screen, so doc has a board, no file
// name and modified 0 unless a test changes them.
class Document : public EditorRun {
protected:
    void SetUp() override {
        EditorRun::SetUp();
        ASSERT_TRUE(screen.init(display::kBoardEditorScreen));
        doc.newDocument();
    }
    const pc::RecordedFrame& last() const { return machine.lastFrame(); }

    display::SpriteSheet sheet{};
    boardedit::Quoboard doc{screen, sheet, runState};
};

TEST_F(Document, StartsWithTheDatPrefixAndNoName) {
    boardedit::Quoboard fresh(screen, sheet, runState);
    // The path is the dat prefix followed by the name part, and the name part holds up to 248
    // characters.
    EXPECT_EQ(fresh.filePath(), ".\\dat\\");
    EXPECT_EQ(fresh.fileName(), "");
    EXPECT_EQ(fresh.fileNameCapacity(), 248u);
    EXPECT_EQ(fresh.modified, 0);
    EXPECT_EQ(fresh.redraw, 0);
    EXPECT_EQ(fresh.board, nullptr);
}

TEST_F(Document, MessageBoxes) {
    struct Case {
        const char* text;
        int bar;
    };
    // The bar runs one character past the text: "Loaded File" is 11 characters and its bar is 12*8
    // = 96 pixels; "Error Opening File for Reading" is 30 characters, 31*8 = 248.
    for (const Case c : {Case{"Loaded File", 96}, Case{"Error Opening File for Reading", 248},
                         Case{"Error Reading File", 152}, Case{"Saved File", 88},
                         Case{"Error Opening File for Writing", 248}, Case{"Error Writing File", 152}}) {
        doc.messageBox(c.text);
        EXPECT_EQ(barWidth(last()), c.bar) << c.text;
        EXPECT_EQ(boxText(last()), c.text);
    }
    EXPECT_EQ(doc.redraw, 0);
}

TEST_F(Document, PromptTakesKeysIntoTheFileNamePart) {
    doc.setFileName("old");
    // The six keys give "1", "12", "1", "13" and then "13H" from Up; Enter answers, so there are
    // seven frames: one before any key, one after each of the five others, and the plain picture.
    machine.key('1').key('2').key(display::kKeyBackspace).key('3').key(display::kKeyUp).key(kKeyEnter);
    EXPECT_TRUE(doc.promptFileName("Save Filename: "));
    EXPECT_EQ(doc.fileName(), "13H");
    // The first picture shows the empty text: the old name is not offered.
    const auto& frames = machine.frames();
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(boxText(frames[0]), "Save Filename:");
    // "Save Filename:" plus the space after it is 15 characters, so an empty answer gives a bar of
    // 16 characters; with "13H" it is 18 characters and 19 wide.
    EXPECT_EQ(barWidth(frames[0]), 8 * 16);
    EXPECT_EQ(boxText(frames[5]), "Save Filename: 13H");
    EXPECT_EQ(barWidth(frames[5]), 8 * 19);
    // The answer takes the box away.
    EXPECT_EQ(boxText(frames[6]), "");
}

TEST_F(Document, PromptCancelledLeavesNoName) {
    doc.setFileName("old");
    machine.text("abc").key(kKeyEsc);
    EXPECT_FALSE(doc.promptFileName("Load Filename: "));
    EXPECT_EQ(doc.fileName(), "");
    // Frame 3 is the one drawn after the third typed key, 'c'.
    EXPECT_EQ(boxText(machine.frames()[3]), "Load Filename: abc");
    EXPECT_EQ(boxText(last()), "");
}

TEST_F(Document, PromptTakesAnEmptyName) {
    doc.setFileName("old");
    machine.key(display::kKeyBackspace).key(kKeyEnter);
    EXPECT_TRUE(doc.promptFileName("Save Filename: "));
    EXPECT_EQ(doc.fileName(), "");
}

TEST_F(Document, PromptStopsWhenTheFileNamePartIsFull) {
    // Of the 250 q's only 248 are taken; Backspace leaves 247, the first z fills the part to 248
    // again and the second z is dropped.
    machine.text(std::string(250, 'q')).key(display::kKeyBackspace).text("zz").key(kKeyEnter);
    EXPECT_TRUE(doc.promptFileName("Save Filename: "));
    EXPECT_EQ(doc.fileName(), std::string(247, 'q') + "z");
    EXPECT_EQ(doc.filePath().size(), boardedit::Editor::kPathCapacity);
}

// Whether two pictures agree below the box bar, where a prompt shows the
// editor's own picture.
bool sameBelowTheBox(const pc::RecordedFrame& a, const pc::RecordedFrame& b) {
    // The box bar lies at y=20 and is 8 rows high, rows 20 to 27, so comparing from row 28 down
    // leaves the box out.
    constexpr size_t kBelow = 28 * pc::kScreenWidth;
    return std::equal(a.video.begin() + kBelow, a.video.end(), b.video.begin() + kBelow);
}

TEST_F(Document, PromptShowsThePictureBelowItsBoxForEveryKey) {
    sheet.fill(7);  // every sprite drawn, so that the board shows
    struct Case {
        const char* what;
        int8_t dragged;
        pc::ScreenPoint pointerTo;  // after the first key
    };
    for (const Case c : {Case{"nothing dragged", 0, {250, 60}},
                         Case{"a powerup dragged", static_cast<int8_t>(display::powerupFrame(2)), {60, 150}}}) {
        // A nonzero draggedPowerup makes the prompt draw the powerup's icon at the pointer, so
        // moving the pointer changes the picture below the box.
        runState.editing.draggedPowerup = c.dragged;
        const size_t first = machine.frames().size();
        machine.key('a').move(c.pointerTo.x, c.pointerTo.y).key('b').key(kKeyEnter);
        ASSERT_TRUE(doc.promptFileName("Save Filename: ")) << c.what;
        // Before any key, after each, and the plain picture the answer shows.
        const auto& frames = machine.frames();
        // The pointer move gives no frame of its own: before any key, after 'a', after 'b', and
        // the plain picture.
        ASSERT_EQ(frames.size(), first + 4) << c.what;
        const pc::RecordedFrame& plain = frames.back();
        EXPECT_EQ(boxText(plain), "") << c.what;
        EXPECT_TRUE(sameBelowTheBox(frames[first + 1], frames[first])) << c.what;
        // The pointer has moved: a dragged powerup's icon with it, as the
        // plain picture has it too.
        EXPECT_TRUE(sameBelowTheBox(frames[first + 2], plain)) << c.what;
        // Before the move the picture matches the plain one only when nothing is dragged, since
        // otherwise the icon was still at the old pointer position.
        EXPECT_EQ(sameBelowTheBox(frames[first], plain), c.dragged == 0) << c.what;
    }
}

TEST_F(Document, SaveQuestionBarWidths) {
    struct Case {
        const char* name;
        int bar;
    };
    for (const Case c : {Case{"level1", 152}, Case{"", 104}}) {
        doc.setFileName(c.name);
        machine.key('c');
        EXPECT_FALSE(doc.confirmSave());
        const auto& frames = machine.frames();
        // The last frame is the plain picture drawn once the question is answered, so the question
        // itself is the one before it.
        const auto& question = frames[frames.size() - 2];
        // A question fills its bar exactly: "Save level1?(Y/n/c)" is 19 characters, 152 pixels;
        // with no name, "Save ?(Y/n/c)" is 13, 104 pixels.
        EXPECT_EQ(barWidth(question), c.bar);
        EXPECT_EQ(boxText(question), std::string("Save ") + c.name + "?(Y/n/c)");
    }
}

TEST_F(Document, OverwriteQuestionBarWidths) {
    struct Case {
        const char* name;
        int bar;
    };
    for (const Case c : {Case{"", 96}, Case{"a", 96}, Case{"level1", 136}}) {
        doc.setFileName(c.name);
        machine.key('n');
        EXPECT_EQ(doc.confirmOverwrite(), Answer::No);
        const auto& frames = machine.frames();
        const auto& question = frames[frames.size() - 2];
        // The bar is 16 rows high and covers both lines; "File Exists" keeps it at least 96 wide,
        // so "" and "a" both give 96, while "Save level1?(y/n)", 17 characters, widens it to 136.
        EXPECT_EQ(barWidth(question, 20, 20, 16), c.bar);
        EXPECT_EQ(barWidth(question, 20, 36, 1), 0);  // 16 pixels high, no more
        EXPECT_EQ(boxText(question), "File Exists");
        EXPECT_EQ(boxText(question, 20, 28), std::string("Save ") + c.name + "?(y/n)");
    }
}

TEST_F(Document, QuestionAnswers) {
    struct Case {
        int key;
        Answer overwrite;  // confirmOverwrite's answer
    };
    for (const Case c : {Case{'y', Answer::Yes}, Case{'Y', Answer::Yes}, Case{kKeyEnter, Answer::Yes},
                         Case{'n', Answer::No}, Case{'N', Answer::No}, Case{kKeyEsc, Answer::No}}) {
        machine.key('c').key(c.key);  // c is no answer here: ignored
        EXPECT_EQ(doc.confirmOverwrite(), c.overwrite) << c.key;
    }
    machine.close();
    // Once the script has closed, no answer can come and confirmOverwrite gives No.
    EXPECT_EQ(doc.confirmOverwrite(), Answer::No);
}

TEST_F(Document, SaveQuestionYesSavesUnderTheName) {
    doc.setFileName("level1");
    doc.modified = 1;
    machine.key('q').key('y');  // q is no answer: ignored
    EXPECT_TRUE(doc.confirmSave());
    EXPECT_EQ(datFile("level1"), defaultBoardFile());
    EXPECT_EQ(doc.modified, 0);
}

TEST_F(Document, SaveRefusesANameLongerThanTheFileNamePart) {
    doc.setFileName("kept");
    doc.modified = 1;
    const std::string tooLong(249, 'x');
    // 249 characters is one more than the name part holds, so the save fails before any file is
    // touched.
    EXPECT_FALSE(doc.saveFile(tooLong.c_str()));
    EXPECT_EQ(boxText(last()), "Error Opening File for Writing");
    EXPECT_EQ(doc.fileName(), "kept");
    EXPECT_EQ(doc.modified, 1);
    EXPECT_TRUE(datListing().empty());
    // A name that just fits is taken (in folders: a file's own name can't
    // be that long on every host).
    const std::string folder(200, 'd');
    std::filesystem::create_directory(workspace / "dat" / folder);
    // 200 + 1 + 47 = 248 characters, exactly the capacity of the name part.
    const std::string fits = folder + "/" + std::string(47, 'x');
    EXPECT_TRUE(doc.saveFile(fits.c_str()));
    EXPECT_EQ(doc.fileName(), fits);
    EXPECT_EQ(datFile(fits), defaultBoardFile());
}

TEST_F(Document, LoadRefusesANameLongerThanTheFileNamePart) {
    putDatFile(std::string(248, 'x'), boardLine("2 0 0"));
    doc.setFileName("kept");
    EXPECT_FALSE(doc.loadFile(std::string(249, 'x').c_str()));
    EXPECT_EQ(boxText(last()), "Error Opening File for Reading");
    EXPECT_EQ(doc.fileName(), "kept");
}

TEST_F(Document, FailedSavesFailAndChangeNothing) {
    namespace fs = std::filesystem;
    const std::string old = boardLine("3 0 2");
    struct Case {
        const char* what;
        const char* name;
        const char* box;
        // Sets the fault up over dat/, which holds level1; it lasts as long
        // as what it returns. Null when this machine can't make it.
        std::function<std::shared_ptr<void>(const fs::path& dat)> fault;
    };
    const Case cases[] = {
        {"a name that is a folder", "sub", "Error Opening File for Writing",
         [](const fs::path& dat) {
             fs::create_directory(dat / "sub");
             // Any non-null pointer marks the fault as made; a folder at the name needs nothing
             // kept alive.
             return std::make_shared<int>();
         }},
        {"a read-only folder", "level1", "Error Opening File for Writing",
         [](const fs::path& dat) -> std::shared_ptr<void> {
             auto folder = std::make_shared<testsupport::ReadOnlyFolder>(dat);
             return folder->readOnly() ? folder : nullptr;
         }},
        {"a file size limit", "level1", "Error Writing File",
         [](const fs::path&) { return std::make_shared<testsupport::FileSizeLimit>(100); }},
        {"a full file system", "level1", "Error Writing File",
         [&old](const fs::path& dat) -> std::shared_ptr<void> {
             auto disk = std::make_shared<testsupport::SmallFileSystem>(dat, 64 * 1024);
             if (!disk->mounted()) return nullptr;
             // level1 is written again once the small file system lies over dat/, and then that
             // file system is filled, so the save has a board to replace and no room to write it.
             writeBytes(dat / "level1", old);
             return disk->fill("filler") ? disk : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putDatFile("level1", old);
        {
            // The fault lasts until the end of this block, so it is undone before the folder is
            // cleaned up below.
            const auto fault = c.fault(workspace / "dat");
            if (!fault) {
                std::printf("not tried on this machine: %s\n", c.what);
                continue;
            }
            const auto before = testsupport::folderContents(workspace / "dat");
            doc.setFileName("other");
            doc.modified = 1;
            EXPECT_FALSE(doc.saveFile(c.name));
            EXPECT_EQ(boxText(last()), c.box);
            EXPECT_EQ(doc.fileName(), "other");
            EXPECT_EQ(doc.modified, 1);
            // Comparing the whole folder shows that the failed save left no partial or temporary
            // file behind.
            EXPECT_EQ(testsupport::folderContents(workspace / "dat"), before);
        }
        // Removes the folder the first case made so that it can't affect the later cases.
        std::filesystem::remove_all(workspace / "dat" / "sub");
    }
}

// With no name to keep, a plain save asks for one exactly as save as does:
// the same prompt, and the same question before replacing a file.
TEST_F(Document, PlainSaveWithoutANameAsksForOne) {
    doc.modified = 1;
    machine.text("level1").key(kKeyEnter);
    EXPECT_TRUE(doc.saveFile(""));
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: level1"));
    EXPECT_EQ(boxText(last()), "Saved File");
    EXPECT_EQ(doc.fileName(), "level1");
    EXPECT_EQ(datFile("level1"), defaultBoardFile());
    EXPECT_EQ(doc.modified, 0);
}

TEST_F(Document, PlainSaveWithoutANameAsksBeforeReplacingAFile) {
    putDatFile("level1", "old");
    doc.modified = 1;
    // Enter takes the name, then 'n' turns down replacing the existing file.
    machine.text("level1").key(kKeyEnter).key('n');
    EXPECT_FALSE(doc.saveFile(""));
    EXPECT_TRUE(framesShow(machine.frames(), "File Exists"));
    EXPECT_EQ(datFile("level1"), "old");
    EXPECT_EQ(doc.fileName(), "");
    EXPECT_EQ(doc.modified, 1);
}

TEST_F(Document, PlainSaveWithoutANameCancelledInThePromptSavesNothing) {
    doc.modified = 1;
    machine.text("ab").key(kKeyEsc);
    EXPECT_FALSE(doc.saveFile(""));
    EXPECT_EQ(doc.fileName(), "");
    EXPECT_EQ(doc.modified, 1);
    EXPECT_TRUE(datListing().empty());
    EXPECT_FALSE(framesShow(machine.frames(), "Error Opening File for Writing"));
}

TEST_F(Document, SaveWithAnEmptyNameKeepsTheCurrentOne) {
    doc.setFileName("level1");
    putDatFile("level1", "old");
    EXPECT_TRUE(doc.saveFile(""));  // named by the caller: no question
    EXPECT_EQ(datFile("level1"), defaultBoardFile());
    EXPECT_EQ(boxText(last()), "Saved File");
}

TEST_F(Document, SaveWithItsOwnNameAsTheArgument) {
    doc.setFileName("level1");
    EXPECT_TRUE(doc.saveFile(doc.fileName().c_str()));
    EXPECT_EQ(doc.fileName(), "level1");
    EXPECT_EQ(datFile("level1"), defaultBoardFile());
}

TEST_F(Document, DeclinedOverwriteKeepsTheEarlierName) {
    putDatFile("level1", "old");
    doc.setFileName("mine");
    doc.modified = 1;
    machine.text("level1").key(kKeyEnter).key('n');
    // A null name prompts as save as does; declining the overwrite returns false and leaves both
    // the file and the earlier name as they were.
    EXPECT_FALSE(doc.saveFile(nullptr)) << "nothing was saved";
    EXPECT_EQ(datFile("level1"), "old");
    EXPECT_EQ(doc.fileName(), "mine");
    EXPECT_EQ(doc.modified, 1);
    EXPECT_FALSE(datFileExists("mine"));
}

TEST_F(Document, FailedReadKeepsBoardNameAndModified) {
    // Text that is no valid board makes the read fail after the file was opened.
    putDatFile("bad", "1 8 0  1 8 0\r\n");
    doc.setFileName("level1");
    doc.modified = 1;
    const boardedit::Board* before = doc.board.get();
    EXPECT_FALSE(doc.loadFile("bad"));
    EXPECT_EQ(boxText(last()), "Error Reading File");
    EXPECT_EQ(doc.board.get(), before);
    EXPECT_EQ(doc.fileName(), "level1");
    EXPECT_EQ(doc.modified, 1);
}

TEST_F(Document, LoadCancelledInThePromptLeavesNoName) {
    doc.setFileName("level1");
    doc.modified = 1;
    machine.text("ab").key(kKeyEsc);
    EXPECT_FALSE(doc.loadFile(nullptr));
    EXPECT_EQ(doc.fileName(), "");
    EXPECT_EQ(doc.modified, 1);
}

TEST_F(Document, LoadReadsTextStreams) {
    // CR bytes are dropped and Ctrl-Z ends the data.
    putDatFile("dos", boardLine("2 0 0") + "\r\n" + boardLine("3 8 1") + "\x1A" + "garbage");
    doc.modified = 1;
    EXPECT_TRUE(doc.loadFile("dos"));
    EXPECT_EQ(doc.modified, 0);
    EXPECT_EQ(doc.fileName(), "dos");
    EXPECT_EQ(boxText(last()), "Loaded File");
    EXPECT_TRUE(doc.saveFile("copy"));
    // The copy has the two rows that were loaded, joined by CRLF, which shows that the CR was
    // dropped and nothing after Ctrl-Z was kept.
    EXPECT_EQ(datFile("copy"), boardLine("2 0 0") + "\r\n" + boardLine("3 8 1"));
}

TEST_F(Document, NewFile) {
    doc.setFileName("level1");
    doc.modified = 1;
    const boardedit::Board* before = doc.board.get();
    machine.key('c');
    // 'c' cancels the save question, so the board, the name and the modified flag all stay.
    EXPECT_FALSE(doc.newFile());
    EXPECT_EQ(doc.board.get(), before);
    EXPECT_EQ(doc.fileName(), "level1");
    EXPECT_EQ(doc.modified, 1);

    // 'n' discards the changes: a new board replaces the old one and the name is cleared.
    machine.key('n');
    EXPECT_TRUE(doc.newFile());
    EXPECT_NE(doc.board, nullptr);
    EXPECT_EQ(doc.fileName(), "");
    EXPECT_EQ(doc.modified, 0);

    // Not modified: no question, nothing drawn.
    const size_t frames = machine.frames().size();
    doc.setFileName("x");
    EXPECT_TRUE(doc.newFile());
    // With nothing modified there is no question, so no frame is added.
    EXPECT_EQ(machine.frames().size(), frames);
    EXPECT_EQ(doc.fileName(), "");
}

TEST_F(Document, DialoguesWorkBeforeThereIsABoard) {
    boardedit::Quoboard empty(screen, sheet, runState);
    empty.messageBox("Loaded File");
    EXPECT_EQ(boxText(last()), "Loaded File");
    // Loading a missing file fails and leaves the document with no board at all.
    EXPECT_FALSE(empty.loadFile("missing"));
    EXPECT_EQ(empty.board, nullptr);
}

}  // namespace
}  // namespace editortest
