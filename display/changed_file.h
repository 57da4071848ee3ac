// Files that something other than the editor writes while the editor has
// them: another program on the desktop, another page of the site in the
// browser (an editor in another tab, an upload).
//
// A document remembers its file as it was when the editor read it or last
// wrote it (KnownFile). A save over that file once something else has
// written it asks first (askSaveOverChange), so that neither side's work
// is lost without a word. A file the editor only reads, such as the board
// editor's sprite sheet, is watched (FileWatch) and read again when it
// changes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "display/answer.h"
#include "pc/dos_file.h"
#include "pc/file_stamp.h"

namespace display {

class Screen;

// The file a document was read from or last written to, with its stamp of
// that moment.
class KnownFile {
public:
    // The document was just read from, or written to, the file at path.
    void note(const pc::Path& path);
    // The document has no file any more (a new one).
    void forget();
    // Whether writing the document to path would replace what something
    // else wrote there since note(): path leads to the noted file, and the
    // file there now is not the one noted. A file that is gone holds
    // nothing to lose.
    bool changedElsewhere(const pc::Path& path) const;

private:
    std::string hostPath_;  // empty: no file noted
    std::optional<pc::FileStamp> stamp_;
};

// How often a watched file is looked at when the host gives no notice of
// changes (the desktop): a stat call, so an idle editor pays nothing to
// speak of.
constexpr uint32_t kFileWatchIntervalMs = 500;

// A file the editor read and shows, looked at now and then.
class FileWatch {
public:
    // Watches the file at path, as it is now.
    FileWatch(pc::Path path, uint32_t intervalMs);
    // True once after each change of the file: when the host told of files
    // changed elsewhere, or intervalMs after the last look. A file that is
    // gone is no change to read; one that comes back is.
    bool changed();
    // When the next look at the file is due.
    uint32_t nextLookAt() const { return lastLook_ + intervalMs_; }

private:
    pc::Path path_;
    uint32_t intervalMs_;
    uint32_t lastLook_;
    uint32_t noticesSeen_;
    std::optional<pc::FileStamp> stamp_;
};

// How an editor draws the question, in the style of its own questions.
struct ChangeQuestionStyle {
    std::string_view heading;  // the first line
    // Empty character cells between "Save " and the name on the second line.
    int gapBeforeName;
    // Empty character cells the bar reaches past the second line's text.
    int cellsAfterQuestion;
};
// The board editor's, as its overwrite question: "File Changed Elsewhere" /
// "Save name?(y/n)".
constexpr ChangeQuestionStyle kBoardEditorChangeQuestion{"File Changed Elsewhere", 0, 0};
// The sprite editor's, as its save question: "File changed elsewhere." /
// "Save  name?(y/n)".
constexpr ChangeQuestionStyle kSpriteEditorChangeQuestion{"File changed elsewhere.", 1, 1};

// Asks whether to save over a file that changed elsewhere, on a box over
// the picture drawScreen draws into the screen's back buffer: Yes for "y" or "Y"
// (replace it), No for "n", "N", Esc or a closed window (save nothing).
// Other keys are passed over: Enter, which answers the editors' other
// questions, is no answer here, as a reflex must not throw away someone
// else's work. After the answer, showPlain puts the plain picture back.
Answer askSaveOverChange(Screen& screen, const ChangeQuestionStyle& style, std::string_view name,
                         const std::function<void()>& drawScreen, const std::function<void()>& showPlain);

}  // namespace display
