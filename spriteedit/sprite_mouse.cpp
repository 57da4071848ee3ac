#include "spriteedit/sprite_mouse.h"

#include <algorithm>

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

FramePixel pixelAtOffset(int offset) { return {offset % display::kFrameWidth, offset / display::kFrameWidth}; }

void applyToPixel(SpriteDocument& doc, int offset, int16_t& buttonColor, int16_t otherColor) {
    uint8_t& pixel = doc.currentFrame()[offset];
    if (doc.mode == GetColor) {
        buttonColor = pixel;
        doc.redraw = 1;
        return;
    }
    const uint8_t old = pixel;
    pixel = coveredValue(pixel, doc.mode, buttonColor, otherColor);
    if (pixel != old) {
        doc.redraw = 1;
        doc.modified = 1;
        const size_t sheetOffset = static_cast<size_t>(doc.frameIndex) * display::kFrameBytes + offset;
        doc.history.pixelChanged(sheetOffset, old, pixel, doc.place());
    }
}

// A pixel a gesture covers, and with mirror painting its mirror image. A
// colour pick takes the pixel under the pointer alone.
void cover(SpriteDocument& doc, FramePixel p, int16_t& buttonColor, int16_t otherColor) {
    applyToPixel(doc, p.offset(), buttonColor, otherColor);
    if (doc.tools.mirror && doc.mode != GetColor)
        applyToPixel(doc, FramePixel{mirroredColumn(p.x), p.y}.offset(), buttonColor, otherColor);
}

// Each pixel the shape going on covers (a pixel may come twice when mirror
// painting lays the shape over itself; the colour modes give the same
// value the second time).
template <class Visit>
void forEachShapeCovered(const DrawingTools& tools, Visit&& visit) {
    const ShapeGesture& g = tools.gesture;
    forEachShapePixel(g.tool, g.from, g.to, [&](int x, int y) {
        visit(FramePixel{x, y});
        if (tools.mirror) visit(FramePixel{mirroredColumn(x), y});
    });
}

int16_t& buttonColorOf(SpriteDocument& doc, bool left) { return left ? doc.leftColor : doc.rightColor; }
int16_t otherColorOf(const SpriteDocument& doc, bool left) { return left ? doc.rightColor : doc.leftColor; }

// A new picture is due when the preview differs from the one last shown.
void showPreview(SpriteDocument& doc) {
    display::Frame next;
    previewFrame(doc, next);
    if (next != doc.tools.preview) doc.redraw = 1;
    doc.tools.preview = next;
}

void startShape(SpriteDocument& doc, FramePixel at, bool left) {
    doc.tools.gesture = ShapeGesture{true, left, doc.tools.tool, at, at};
    std::copy_n(doc.currentFrame(), display::kFrameBytes, doc.tools.preview.begin());
    showPreview(doc);
}

// The release: the shape goes into the frame as one step of the history.
// A colour pick chosen while the button was held changes no pixel.
void finishShape(SpriteDocument& doc) {
    if (doc.mode != GetColor) {
        const bool left = doc.tools.gesture.left;
        doc.history.endStep();
        forEachShapeCovered(doc.tools, [&](FramePixel p) {
            applyToPixel(doc, p.offset(), buttonColorOf(doc, left), otherColorOf(doc, left));
        });
        doc.history.endStep();
    }
    doc.tools.gesture.active = false;
    // The preview goes, also where it showed what the frame now holds.
    if (!std::equal(doc.tools.preview.begin(), doc.tools.preview.end(), doc.currentFrame())) doc.redraw = 1;
}

// A fill is one step of the history, done at its press.
void fillAt(SpriteDocument& doc, FramePixel at, int16_t& buttonColor, int16_t otherColor) {
    FillArea area;
    findFillArea(doc.currentFrame(), at, area);
    doc.history.endStep();
    for (int i = 0; i < area.count; ++i) cover(doc, pixelAtOffset(area.offsets[static_cast<size_t>(i)]), buttonColor, otherColor);
    doc.history.endStep();
}

bool pickFromPalette(SpriteDocument& doc, pc::ScreenPoint point, int16_t& buttonColor) {
    const int color = paletteIndexAt(point.x, point.y);
    if (color < 0) return false;
    buttonColor = static_cast<int16_t>(color);
    doc.redraw = 1;
    return true;
}

// Acts on the point of a new press or of a drag.
void act(SpriteDocument& doc, pc::ScreenPoint point, bool left) {
    int16_t& buttonColor = buttonColorOf(doc, left);
    const int16_t otherColor = otherColorOf(doc, left);
    if (pickFromPalette(doc, point, buttonColor)) return;
    const int offset = zoomedPixelAt(point.x, point.y);
    if (offset < 0) return;
    const FramePixel at = pixelAtOffset(offset);
    // Picking a colour is the same with every tool.
    if (doc.mode == GetColor || doc.tools.tool == Tool::Pen)
        cover(doc, at, buttonColor, otherColor);
    else if (doc.tools.tool == Tool::Fill)
        fillAt(doc, at, buttonColor, otherColor);
    else
        startShape(doc, at, left);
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
// pointer alone, as does the colour pick. The other tools act on their
// press: their drags pick colours on the palette alone.
void drag(SpriteDocument& doc, pc::ScreenPoint from, pc::ScreenPoint to, bool left) {
    if (doc.mode == GetColor) {
        act(doc, to, left);
        return;
    }
    int16_t& buttonColor = buttonColorOf(doc, left);
    if (doc.tools.tool == Tool::Pen) {
        const int16_t otherColor = otherColorOf(doc, left);
        const ZoomedPlace a = zoomedPlaceAt(from), b = zoomedPlaceAt(to);
        display::forEachLinePoint(a.x, a.y, b.x, b.y, [&](int x, int y) {
            if (ZoomedPlace{x, y}.onFrame()) cover(doc, FramePixel{x, y}, buttonColor, otherColor);
        });
    }
    pickFromPalette(doc, to, buttonColor);
}

// A shape going on: while its button is held the end follows the pointer
// over the frame (off the frame it stays at the last pixel there); the
// release, where the button came up if that is on the frame, draws it.
void followShape(SpriteDocument& doc, const MouseMemory& memory, uint16_t buttons, bool moved) {
    ShapeGesture& g = doc.tools.gesture;
    if (buttons & (g.left ? display::kMouseLeft : display::kMouseRight)) {
        if (const int offset = zoomedPixelAt(memory.pointer.x, memory.pointer.y); moved && offset >= 0)
            g.to = pixelAtOffset(offset);
        // Also after a key changed the frame, the mode or the colours.
        showPreview(doc);
        return;
    }
    int16_t count, x, y;
    display::readMouseRelease(g.left ? display::kMouseButtonLeft : display::kMouseButtonRight, count, x, y);
    const pc::ScreenPoint released = pc::fromDriverUnits(x, y);
    if (const int offset = zoomedPixelAt(released.x, released.y); offset >= 0) g.to = pixelAtOffset(offset);
    finishShape(doc);
}

}  // namespace

uint8_t coveredValue(uint8_t pixel, uint16_t mode, int buttonColor, int otherColor) {
    switch (mode) {
    case Paint:
        return static_cast<uint8_t>(buttonColor & 0xFF);
    case ChangeColor:
        // Keep the shade, move it from the other colour's ramp to this one's.
        if (colorGroup(pixel) == colorGroup(otherColor))
            return static_cast<uint8_t>((buttonColor & 0xE0) + (pixel & 0x1F));
        return pixel;
    default:
        return pixel;
    }
}

void previewFrame(const SpriteDocument& doc, display::Frame& out) {
    std::copy_n(doc.currentFrame(), display::kFrameBytes, out.begin());
    if (!doc.tools.gesture.active) return;
    const bool left = doc.tools.gesture.left;
    const int buttonColor = left ? doc.leftColor : doc.rightColor;
    const int otherColor = otherColorOf(doc, left);
    forEachShapeCovered(doc.tools, [&](FramePixel p) {
        uint8_t& pixel = out[static_cast<size_t>(p.offset())];
        pixel = coveredValue(pixel, doc.mode, buttonColor, otherColor);
    });
}

void handleMouse(SpriteDocument& doc, MouseMemory& memory) {
    int16_t x, y, count;
    display::readMouse(x, y);
    const bool moved = changed(memory.pointer, pc::fromDriverUnits(x, y));

    display::readMousePress(display::kMouseButtonLeft, count, x, y);
    const bool newLeft = pressed(memory.leftPress, count, pc::fromDriverUnits(x, y));

    const uint16_t buttons = display::readMousePress(display::kMouseButtonRight, count, x, y);
    const bool newRight = pressed(memory.rightPress, count, pc::fromDriverUnits(x, y));

    const bool held = (buttons & (display::kMouseLeft | display::kMouseRight)) != 0;
    // A shape being drawn takes the mouse until its button comes up; other
    // presses meanwhile are remembered as seen and never carried out.
    if (doc.tools.gesture.active) {
        followShape(doc, memory, buttons, moved);
        memory.stroking = false;
        doc.history.setStrokeActive(held);
        return;
    }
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
        drag(doc, from, memory.pointer, (buttons & display::kMouseLeft) != 0);
        memory.strokeFrom = memory.pointer;
    } else {
        acted = false;
    }
    // A shape pressed and let go between two looks is drawn at once.
    if (doc.tools.gesture.active) followShape(doc, memory, buttons, false);
    memory.stroking = held && (memory.stroking || acted);
    // A stroke, press to release, is one step of the history.
    doc.history.setStrokeActive(held);
}

}  // namespace spriteedit
