/*
 * KnownFile compares a file's host path and stamp against those recorded when the document was
 * last read or written, so that a save can tell whether something else wrote the file meanwhile.
 * FileWatch polls one file's stamp, but only when the host's count of change notices has moved or
 * its interval has passed, and reports each new stamp once. askSaveOverChange draws a two-line
 * question box over the picture drawScreen makes, presents it, then reads keys until one of them
 * answers.
 */
#include "display/changed_file.h"

#include <algorithm>
#include <utility>

#include "display/dialogue_box.h"
#include "display/font.h"
#include "display/input.h"
#include "display/palette.h"
#include "display/screen.h"
#include "pc/pc.h"

namespace display {

void KnownFile::note(const pc::Path& path) {
    hostPath_ = pc::hostPath(path);
    stamp_ = pc::fileStamp(path);
}

void KnownFile::forget() {
    hostPath_.clear();
    stamp_.reset();
}

bool KnownFile::changedElsewhere(const pc::Path& path) const {
    // An empty hostPath_ means nothing was noted, or forget() ran; a path that leads to another
    // file cannot overwrite the noted one.
    if (hostPath_.empty() || pc::hostPath(path) != hostPath_) return false;
    const std::optional<pc::FileStamp> now = pc::fileStamp(path);
    // A vanished file (no stamp now) holds nothing to lose; a file noted as absent that now exists
    // counts as changed.
    return now && now != stamp_;
}

FileWatch::FileWatch(pc::Path path, uint32_t intervalMs)
    : path_(std::move(path)),
      intervalMs_(intervalMs),
      lastLook_(pc::clockMs()),
      noticesSeen_(pc::machine().filesChangedCount()),
      stamp_(pc::fileStamp(path_)) {}

bool FileWatch::changed() {
    const uint32_t notices = pc::machine().filesChangedCount();
    const uint32_t now = pc::clockMs();
    // The unsigned subtraction survives the clock wrapping: lastLook_ 0xFFFFFF00 and now 0x100
    // differ by 512, past an interval of 500.
    if (notices == noticesSeen_ && now - lastLook_ < intervalMs_) return false;
    noticesSeen_ = notices;
    lastLook_ = now;
    std::optional<pc::FileStamp> stamp = pc::fileStamp(path_);
    if (stamp == stamp_) return false;
    stamp_ = stamp;
    // The stamp is kept even when the file is gone, so a later reappearance differs from the empty
    // stamp and reports true once.
    return stamp.has_value();
}

Answer askSaveOverChange(Screen& screen, const ChangeQuestionStyle& style, std::string_view name,
                         const std::function<void()>& drawScreen, const std::function<void()>& showPlain) {
    constexpr std::string_view kSave = "Save ", kKeys = "?(y/n)";
    // Example: the board style's gap 0 puts the name at 20 + 5 * 8 = 60; the sprite style's gap 1
    // puts it at 68.
    const int nameX = kBoxX + (static_cast<int>(kSave.size()) + style.gapBeforeName) * kCharWidth;
    const int secondLine = kBoxY + kCharHeight;
    // The heading's line ends one cell past its text, as "File Exists" does.
    const size_t cells =
        std::max(style.heading.size() + 1, kSave.size() + static_cast<size_t>(style.gapBeforeName) + name.size() +
                                               kKeys.size() + static_cast<size_t>(style.cellsAfterQuestion));
    drawScreen();
    // Example: "File Changed Elsewhere" is 22 cells, plus 1 gives 23; the name "level1" gives 5 +
    // 6 + 6 = 17, so the bar is 23 * 8 = 184 pixels wide.
    screen.fillRect(kBoxX, kBoxY, static_cast<int>(cells) * kCharWidth, 2 * kCharHeight, kBoxBackground);
    drawString(screen, kBoxX, kBoxY, style.heading, kBoxText);
    drawString(screen, kBoxX, secondLine, kSave, kBoxText);
    drawString(screen, nameX, secondLine, name, kBoxText);
    drawString(screen, nameX + static_cast<int>(name.size()) * kCharWidth, secondLine, kKeys, kBoxText);
    screen.present();

    // Every other key, Enter included, is read and dropped without an answer.
    for (;;) {
        const KeyCode key = readKeyCode();
        if (key == 'Y' || key == 'y') {
            showPlain();
            return Answer::Yes;
        }
        // A closed window answers No, so nothing is overwritten without a typed yes.
        if (key == 'N' || key == 'n' || key == kKeyEsc || key == kKeyCloseRequest) {
            showPlain();
            return Answer::No;
        }
    }
}

}  // namespace display
