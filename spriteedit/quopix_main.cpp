#include "spriteedit/quopix_main.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/font.h"
#include "display/input.h"
#include "display/palette.h"
#include "display/recovery_copy.h"
#include "display/screen.h"
#include "display/window_title.h"
#include "pc/pc.h"
#include "pc/signals.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/main_pass.h"
#include "spriteedit/run_state.h"
#include "spriteedit/sprite_commands.h"
#include "spriteedit/sprite_document.h"
#include "spriteedit/sprite_mouse.h"

namespace spriteedit {

namespace {

constexpr std::string_view kProgramName = "quopix";

void printUsage(std::ostream& out) {
    out << "Usage:" << std::endl;
    out << "  quopix [options] [filename]" << std::endl;
    out << "    options:" << std::endl;
    out << "      quopix -?       - this help screen" << std::endl;
}

enum class CommandLine { Run, Usage, Invalid };

// Reads the arguments strictly in order; the first option that ends the
// program wins. The last file name replaces earlier ones. A path of the host
// ("/home/me/art/default.pix") is a file name, never an option.
CommandLine readCommandLine(int argc, const char* const* argv, pc::Path& fileName, std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const pc::PathOrigin origin = pc::commandLineOrigin(arg);
        if (origin != pc::PathOrigin::kHost && !arg.empty() && (arg[0] == '-' || arg[0] == '/')) {
            if (arg.size() < 2) continue;  // a lone "-" or "/"
            const char option = arg[1];
            if (option == '?' || option == 'H' || option == 'h') {
                printUsage(out);
                return CommandLine::Usage;
            }
            out << arg << " - invalid command line option" << std::endl;
            return CommandLine::Invalid;
        }
        fileName = pc::Path(arg, origin);
    }
    return CommandLine::Run;
}

display::RecoveryCopy::Writer sheetWriter(const SpriteDocument& doc) {
    return [&doc](pc::ByteSink& sink) { return sink.write(doc.frames.data(), doc.frames.size()); };
}

// Runs until the quit command (0) or TERM or HUP ends the run (128 + the
// signal's number).
int runEditor(SpriteDocument& doc, MouseMemory& mouse, std::ostream& err) {
    display::RecoveryCopy recovery(display::recoveryIntervalMs(), doc.fileFailures);
    const auto writer = sheetWriter(doc);
    for (;;) {
        if (const int signal = pc::terminationSignal())
            return recovery.endOnSignal(signal, kProgramName, doc.modified != 0, writer, err);
        display::showDocumentTitle(kProgramName, {doc.fileName, doc.fileNameOrigin}, doc.modified != 0);
        if (runCommands(doc, mouse)) {
            // Saved, or the changes given up: the copy has done its work.
            recovery.discard();
            return 0;
        }
        recovery.pass({recoveryNameFor(doc.fileName, doc.fileNameOrigin), doc.fileNameOrigin}, doc.modified != 0,
                      writer);
        redrawWhenDue(doc);
        // Besides the preview's frames, only the recovery copy has a moment
        // of its own: until then the loop may rest, or until input.
        pc::restUntilInput();
        if (const std::optional<uint32_t> due = recovery.nextDueAt()) pc::wakeAt(*due);
    }
}

// A recovery copy newer than the sheet the editor starts on (left by a run
// that could not save) is worth a line before the window opens.
void tellAboutRecoveryCopy(const pc::Path& fileName, std::ostream& out) {
    const pc::Path copy(recoveryNameFor(fileName.text, fileName.origin), fileName.origin);
    if (!display::recoveryCopyIsNewer(copy, fileName)) return;
    out << "Recovery copy " << display::shownPath(copy) << " holds unsaved work";
    if (!fileName.text.empty()) out << " newer than " << display::shownPath(fileName);
    out << "; open it with: " << kProgramName << " " << display::shownName(copy) << std::endl;
}

}  // namespace

int runQuopix(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // Each run starts from the document as constructed, and without a mouse
    // until one is detected.
    const auto runState = std::make_unique<RunState>();
    display::mousePresent = false;
    // The run's own screen, which everything of the run draws on.
    const auto screen = std::make_unique<display::Screen>();
    SpriteDocument& document = runState->document;
    document.screen = screen.get();
    document.fileFailures = display::FileFailureReport(kProgramName, err);

    pc::Path fileName;
    switch (readCommandLine(argc, argv, fileName, out)) {
    case CommandLine::Usage:
        return 0;
    case CommandLine::Invalid:
        return -1;
    case CommandLine::Run:
        break;
    }
    int16_t buttons = 0;
    if (!display::detectMouse(buttons)) {
        out << "No Mouse Detected!" << std::endl;
        return -1;
    }

    if (!fitsNameField(fileName.text, fileName.origin)) {
        out << fileName.text << " - file name too long (at most " << kNameLimit << " characters)" << std::endl;
        return -1;
    }

    // The sheet is read before the screen exists; a failure is shown on
    // the first screen, so the artist knows why the sheet is empty.
    const bool loadFailed = !fileName.text.empty() && !document.readSheet(fileName.text, fileName.origin);

    tellAboutRecoveryCopy(fileName, out);

    if (!screen->init(display::kSpriteEditorScreen)) {
        out << "quopix: graphics could not start: " << pc::videoError() << std::endl;
        return -1;
    }
    display::setPalette();
    display::initFont(*screen);
    if (loadFailed) {
        document.showErrorBox();
    } else {
        drawScreen(*screen, document);
        screen->present();
    }
    display::showMouse();

    const int status = runEditor(document, runState->mouse, err);

    display::hideMouse();
    screen->restoreTextMode();
    return status;
}

}  // namespace spriteedit
