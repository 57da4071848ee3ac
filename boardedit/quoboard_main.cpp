// The board editor's main routine: the command line, the start-up in its
// fixed order, the title screen, the paced main loop and the end.
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <tuple>

#include "boardedit/command_line.h"
#include "boardedit/frame_pacing.h"
#include "boardedit/main_pass.h"
#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/changed_file.h"
#include "display/font.h"
#include "display/input.h"
#include "display/palette.h"
#include "display/screen.h"
#include "display/shown_box.h"
#include "display/recovery_copy.h"
#include "display/spritesheet.h"
#include "display/window_title.h"
#include "pc/pc.h"
#include "pc/signals.h"

namespace boardedit {

namespace {

constexpr std::string_view kProgramName = "quoboard";

// The title's black band and its two centred lines.
constexpr int kTitleX = 70, kTitleY = 79, kTitleWidth = 170, kTitleHeight = 22;
constexpr int kTitleFirstLineY = 80, kTitleSecondLineY = 90;

void showTitleScreen(Quoboard& document) {
    document.drawScreen();
    display::Screen& screen = document.screen;
    screen.fillRect(kTitleX, kTitleY, kTitleWidth, kTitleHeight, display::kBlack);
    display::drawCenteredString(screen, kTitleFirstLineY, "Quobble Board Editor", display::kBoxText);
    display::drawCenteredString(screen, kTitleSecondLineY, "? - For Help", display::kBoxText);
    screen.present();
}

void showTitle(const Quoboard& document) {
    display::showDocumentTitle(kProgramName, {document.fileName(), document.fileNameOrigin()},
                               document.modified != 0);
}

display::RecoveryCopy::Writer boardWriter(Quoboard& document) {
    return [&document](pc::ByteSink& sink) {
        pc::TextWriter out(sink);
        return document.writeDocument(out) && out.flush();
    };
}

// Runs until the quit command is confirmed (0) or TERM or HUP ends the run
// (128 + the signal's number).
// The sheet the editor started with, read again whenever the sprite editor
// (in another tab, or another program) has written it, so the board shows
// the sprites as they are now. Board, cursor and undo stay as they are; a
// sheet that can't be read keeps the sprites shown.
void followSheet(display::FileWatch& watch, const pc::Path& sheet, Quoboard& document) {
    if (watch.changed() && display::loadSpriteSheet(sheet, document.runState.frameStore)) document.redraw = 1;
}

int mainLoop(Quoboard& document, const pc::Path& sheet, std::ostream& err) {
    display::RecoveryCopy recovery(display::recoveryIntervalMs(), document.fileFailures);
    display::FileWatch sheetWatch(sheet, display::kFileWatchIntervalMs);
    const auto writer = boardWriter(document);
    // Saved, or the changes given up: the copy has done its work.
    const auto quitDone = [&recovery] {
        recovery.discard();
        return 0;
    };
    uint32_t schedule = pc::clockMs();
    for (;;) {
        if (const int signal = pc::terminationSignal()) {
            const int status = recovery.endOnSignal(signal, kProgramName, document.modified != 0, writer, err);
            document.screen.restoreTextMode();
            return status;
        }
        showTitle(document);
        if (runCommands(document)) return quitDone();
        followSheet(sheetWatch, sheet, document);
        recovery.pass(document.recoveryPath(), document.modified != 0, writer);
        // A message box the redraw would replace is seen first, with the
        // title already telling what the command did.
        showTitle(document);
        display::holdShownBox(document.screen, document.redraw != 0);

        if (document.redraw) {
            const uint32_t wait = pacingWait(pc::clockMs(), schedule);
            if (wait > 0) pc::delayMs(wait);
            schedule += kFramePeriodMs;
            redrawScreen(document);
        }
        // Nothing else happens of its own accord: the loop may rest until
        // the sheet's next look or the recovery copy's moment, or input.
        pc::wakeAt(sheetWatch.nextLookAt());
        if (const std::optional<uint32_t> due = recovery.nextDueAt()) pc::wakeAt(*due);
    }
}

// A recovery copy newer than the board the editor starts on (left by a run
// that could not save) is worth a line before the window opens.
void tellAboutRecoveryCopy(const Quoboard& document, std::string_view boardName, pc::PathOrigin origin,
                           std::ostream& out) {
    const pc::Path copyName(document.recoveryNameFor(boardName, origin), origin);
    const pc::Path copy = document.pathFor(copyName.text, origin);
    if (!display::recoveryCopyIsNewer(copy, document.pathFor(boardName, origin))) return;
    out << "Recovery copy " << display::shownPath(copy) << " holds unsaved work";
    if (!boardName.empty()) out << " newer than " << display::shownPath(document.pathFor(boardName, origin));
    out << "; open it with: " << kProgramName << " " << display::shownName(copyName) << std::endl;
}

}  // namespace

int runQuoboard(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    const CommandLine commandLine = readCommandLine(argc, argv, out);
    if (!commandLine.run) return commandLine.exitStatus;

    // A run starts as the program did: empty frame store, start-up view,
    // and no mouse until one is detected.
    const auto run = std::make_unique<RunState>();
    display::mousePresent = false;
    // The run's own screen, which everything of the run draws on.
    const auto screen = std::make_unique<display::Screen>();
    Quoboard document(*screen, run->frameStore, *run);
    document.fileFailures = display::FileFailureReport(kProgramName, err);

    int16_t buttons = 0;
    if (display::detectMouse(buttons)) out << "Mouse detected. Type=" << buttons << "." << std::endl;

    const pc::Path sheet(commandLine.spriteSheetPath, commandLine.spriteSheetOrigin);
    if (const pc::FileOutcome loaded = display::loadSpriteSheet(sheet, run->frameStore); !loaded) {
        document.fileFailures.tell(display::FileStep::kLoading, sheet, loaded.error());
        out << "Error Loading Sprite File \"" << commandLine.spriteSheetPath << "\"." << std::endl;
        return -1;
    }
    out << "Loaded Sprite File." << std::endl;

    tellAboutRecoveryCopy(document, commandLine.boardFileName ? commandLine.boardFileName : "",
                          commandLine.boardFileOrigin, out);

    if (!screen->init(display::kBoardEditorScreen)) {
        out << "Can't start the graphics screen: " << pc::videoError() << "." << std::endl;
        return -1;
    }

    const char* boardName = commandLine.boardFileName;
    const bool loaded = boardName && *boardName && document.loadFile(boardName, commandLine.boardFileOrigin);
    // Nothing is modified yet, so starting anew asks nothing and can't fail.
    if (!loaded) std::ignore = document.newFile();

    if (display::mousePresent) {
        display::showMouse();
        display::hideMouse();
    }
    showTitle(document);
    showTitleScreen(document);
    if (display::mousePresent) display::showMouse();

    return mainLoop(document, sheet, err);
}

}  // namespace boardedit
