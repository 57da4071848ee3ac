#include "boardedit/main_pass.h"

#include <cstdlib>
#include <tuple>

#include "display/input.h"
#include "display/screen.h"
#include "display/shown_box.h"

namespace boardedit {

namespace {

// Each notch of the wheel scrolls as PgUp (away from the user) or PgDn
// (towards the user) does.
void scrollByWheel(Quoboard& document) {
    const int notches = display::readMouseWheel();
    const Command scroll = notches > 0 ? Command::ScrollDown : Command::ScrollUp;
    for (int i = 0; i < std::abs(notches); ++i) std::ignore = document.executeCommand(scroll);
}

}  // namespace

bool runCommands(Quoboard& document) {
    // Closing the window asks to quit the way Q does, question and all.
    const Command command = display::closeRequested() ? Command::Quit : document.keyCommand();
    if (command != Command::Unknown && document.executeCommand(command)) return true;
    if (!display::mousePresent) return false;
    scrollByWheel(document);
    const Command mouseCommand = document.handleMouse();
    return mouseCommand != Command::Unknown && document.executeCommand(mouseCommand);
}

void redrawScreen(Quoboard& document) {
    if (display::mousePresent) display::hideMouse();
    document.drawScreen();
    document.screen.present();
    if (display::mousePresent) display::showMouse();
    document.redraw = 0;
}

bool runPass(Quoboard& document) {
    if (runCommands(document)) return true;
    display::holdShownBox(document.screen, document.redraw != 0);
    if (document.redraw) redrawScreen(document);
    return false;
}

}  // namespace boardedit
