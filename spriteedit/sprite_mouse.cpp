#include "spriteedit/sprite_mouse.h"

#include "display/input.h"
#include "display/line_path.h"
#include "spriteedit/editor_screen.h"

namespace spriteedit {

namespace {

// Remembers the point; true when it differs from the one remembered.
bool changed(pc::ScreenPoint& remembered, pc::ScreenPoint now) {
    if (now == remembered) return false;
    remembered = now;
    return true;
}

// A press the driver counted since the last look, or reports at another
// place: a second click on the very same pixel is a click.
bool pressed(pc::ScreenPoint& remembered, int16_t count, pc::ScreenPoint at) {
    return changed(remembered, at) || count > 0;
}

void applyToPixel(SpriteDocument& doc, int offset, int16_t& buttonColor, int16_t otherColor) {
    uint8_t& pixel = doc.currentFrame()[offset];
    const uint8_t old = pixel;
    switch (doc.mode) {
    case Paint:
        pixel = static_cast<uint8_t>(buttonColor & 0xFF);
        break;
    case ChangeColor:
        // Keep the shade, move it from the other colour's ramp to this one's.
        if (colorGroup(pixel) == colorGroup(otherColor))
            pixel = static_cast<uint8_t>((buttonColor & 0xE0) + (pixel & 0x1F));
        break;
    case GetColor:
        buttonColor = pixel;
        doc.redraw = 1;
        break;
    default:
        break;
    }
    if (pixel != old) {
        doc.redraw = 1;
        doc.modified = 1;
        const size_t sheetOffset = static_cast<size_t>(doc.frameIndex) * display::kFrameBytes + offset;
        doc.history.pixelChanged(sheetOffset, old, pixel, doc.place());
    }
}

// Acts on the point of a new press or of a drag.
void act(SpriteDocument& doc, pc::ScreenPoint point, bool left) {
    int16_t& buttonColor = left ? doc.leftColor : doc.rightColor;
    const int16_t otherColor = left ? doc.rightColor : doc.leftColor;

    if (const int color = paletteIndexAt(point.x, point.y); color >= 0) {
        buttonColor = static_cast<int16_t>(color);
        doc.redraw = 1;
    } else if (const int offset = zoomedPixelAt(point.x, point.y); offset >= 0) {
        applyToPixel(doc, offset, buttonColor, otherColor);
    }
}

// The pixel of the magnified frame under a screen point, counted on past
// the frame's edges for a point beside it.
struct ZoomedPlace {
    int x, y;
    bool onFrame() const { return x < display::kFrameWidth && y < display::kFrameHeight; }
};
ZoomedPlace zoomedPlaceAt(pc::ScreenPoint p) { return {p.x / kZoomPitch, p.y / kZoomPitch}; }

// A drag from the point where the stroke last acted to the pointer. In the
// modes that change pixels, every pixel of the frame on the line between
// the two acts, painted as the hand went; the palette still answers at the
// pointer alone, as does the colour pick.
void drag(SpriteDocument& doc, pc::ScreenPoint from, pc::ScreenPoint to, bool left) {
    if (doc.mode == GetColor) {
        act(doc, to, left);
        return;
    }
    int16_t& buttonColor = left ? doc.leftColor : doc.rightColor;
    const int16_t otherColor = left ? doc.rightColor : doc.leftColor;
    const ZoomedPlace a = zoomedPlaceAt(from), b = zoomedPlaceAt(to);
    display::forEachLinePoint(a.x, a.y, b.x, b.y, [&](int x, int y) {
        if (ZoomedPlace{x, y}.onFrame()) applyToPixel(doc, display::kFrameWidth * y + x, buttonColor, otherColor);
    });
    if (const int color = paletteIndexAt(to.x, to.y); color >= 0) {
        buttonColor = static_cast<int16_t>(color);
        doc.redraw = 1;
    }
}

}  // namespace

void handleMouse(SpriteDocument& doc, MouseMemory& memory) {
    int16_t x, y, count;
    display::readMouse(x, y);
    const bool moved = changed(memory.pointer, pc::fromDriverUnits(x, y));

    display::readMousePress(display::MOUSE_BUTTON_LEFT, count, x, y);
    const bool newLeft = pressed(memory.leftPress, count, pc::fromDriverUnits(x, y));

    const uint16_t buttons = display::readMousePress(display::MOUSE_BUTTON_RIGHT, count, x, y);
    const bool newRight = pressed(memory.rightPress, count, pc::fromDriverUnits(x, y));

    const bool held = (buttons & (display::MOUSE_LEFT | display::MOUSE_RIGHT)) != 0;
    const bool dragging = moved && held;
    // Left before right: a right press seen together with a left one is
    // remembered and never carried out.
    bool acted = true;
    if (newLeft) {
        act(doc, memory.leftPress, true);
        memory.strokeFrom = memory.leftPress;
    } else if (newRight) {
        act(doc, memory.rightPress, false);
        memory.strokeFrom = memory.rightPress;
    } else if (dragging) {
        // A button held since before anything was seen of it acts where the
        // pointer is.
        const pc::ScreenPoint from = memory.stroking ? memory.strokeFrom : memory.pointer;
        drag(doc, from, memory.pointer, (buttons & display::MOUSE_LEFT) != 0);
        memory.strokeFrom = memory.pointer;
    } else {
        acted = false;
    }
    memory.stroking = held && (memory.stroking || acted);
    // A stroke, press to release, is one step of the history.
    doc.history.setStrokeActive(held);
}

}  // namespace spriteedit
