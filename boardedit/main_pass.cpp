#include "boardedit/main_pass.h"

#include "display/input.h"
#include "display/screen.h"
#include "display/shown_box.h"

namespace boardedit {

bool runCommands(Quoboard& document) {
    // Closing the window asks to quit the way Q does, question and all.
    const Command command = display::closeRequested() ? Command::Quit : document.keyCommand();
    if (command != Command::Unknown && document.executeCommand(command)) return true;
    if (!display::mousePresent) return false;
    const Command mouseCommand = document.handleMouse();
    return mouseCommand != Command::Unknown && document.executeCommand(mouseCommand);
}

void redrawScreen(Quoboard& document) {
    if (display::mousePresent) display::hideMouse();
    document.drawScreen();
    display::presentBackBuffer();
    if (display::mousePresent) display::showMouse();
    document.redraw = 0;
}

bool runPass(Quoboard& document) {
    if (runCommands(document)) return true;
    display::holdShownBox(document.redraw != 0);
    if (document.redraw) redrawScreen(document);
    return false;
}

}  // namespace boardedit
