// Fingers and the on-screen keyboard, for host.js (linked in front of it).
//
// A finger on the stage is the mouse's left button: a tap clicks, a drag
// holds the button down while the pointer follows the finger. A second
// finger that comes before the first has pressed makes the touch a click of
// the right button, where the first finger was; so does any touch while the
// page's right-button toggle is on. The page does not pan or zoom over the
// stage (its CSS says touch-action: none; the events are taken here too).

// How long a finger waits for a second one before it presses the left
// button; a drag presses at once.
var quobbleSecondFingerMs = 120;

function quobbleTouchInput(stage, input, page) {
  var finger = null;  // { id, x, y, button, pressed, timer, twoFingers }

  function point(t) {
    var r = stage.getBoundingClientRect();
    return [Math.floor(t.clientX - r.left), Math.floor(t.clientY - r.top)];
  }

  function touchOf(list) {
    for (var i = 0; i < list.length; ++i) if (finger && list[i].identifier === finger.id) return list[i];
    return null;
  }

  function press() {
    if (finger.pressed) return;
    clearTimeout(finger.timer);
    finger.pressed = true;
    input.press(finger.button, finger.x, finger.y);
  }

  stage.addEventListener('touchstart', function (e) {
    e.preventDefault();
    input.focus();
    if (finger) {
      // A second finger before the first one pressed: the right button.
      if (!finger.pressed) {
        clearTimeout(finger.timer);
        finger.twoFingers = true;
      }
      return;
    }
    var t = e.changedTouches[0], p = point(t);
    var right = page.rightButton && page.rightButton();
    finger = { id: t.identifier, x: p[0], y: p[1], button: right ? 1 : 0, pressed: false,
               twoFingers: e.touches.length > 1 };
    input.move(p[0], p[1]);
    if (!finger.twoFingers) finger.timer = setTimeout(press, quobbleSecondFingerMs);
  }, { passive: false });

  stage.addEventListener('touchmove', function (e) {
    e.preventDefault();
    var t = touchOf(e.changedTouches);
    if (!t || finger.twoFingers) return;
    var p = point(t);
    if (p[0] === finger.x && p[1] === finger.y) return;
    press();
    finger.x = p[0];
    finger.y = p[1];
    input.move(p[0], p[1]);
  }, { passive: false });

  function end(e) {
    e.preventDefault();
    if (!finger) return;
    if (finger.twoFingers) {
      // The click comes once every finger is off the glass.
      if (e.touches.length) return;
      input.press(1, finger.x, finger.y);
      input.release(1, finger.x, finger.y);
    } else {
      if (!touchOf(e.changedTouches)) return;
      press();
      input.release(finger.button, finger.x, finger.y);
    }
    finger = null;
    // No finger rests anywhere: the pointer is not on the picture.
    input.leave();
  }
  stage.addEventListener('touchend', end, { passive: false });
  stage.addEventListener('touchcancel', end, { passive: false });
}

// The on-screen keyboard: a text field the page keeps out of sight, which
// has the focus while the program reads a name. What is typed into it goes
// to the program as keys: each character added, a Backspace for each one
// taken away (a phone's keyboard changes a word as it is composed), Enter
// and Esc as they come.
function quobbleTypingField(field, pushKey, canvas) {
  var mirrored = '';  // what the program has been given since the field was emptied

  function clear() {
    field.value = '';
    mirrored = '';
  }

  field.addEventListener('input', function () {
    var now = Array.from(field.value), was = Array.from(mirrored);
    var same = 0;
    while (same < now.length && same < was.length && now[same] === was[same]) ++same;
    for (var i = same; i < was.length; ++i) pushKey('Backspace', 'Backspace');
    for (var j = same; j < now.length; ++j) pushKey('', now[j].normalize('NFC'));
    mirrored = field.value;
  });

  field.addEventListener('keydown', function (e) {
    // Characters come through the input event above, composed.
    var named = e.key === 'Enter' || e.key === 'Escape' || e.key === 'Tab' ||
                (e.key === 'Backspace' && field.value === '') || e.key.indexOf('Arrow') === 0 ||
                e.key === 'PageUp' || e.key === 'PageDown' || e.key === 'Insert' || e.key === 'Delete';
    if (!named) return;
    e.preventDefault();
    pushKey(e.code || e.key, e.key);
    if (e.key === 'Enter' || e.key === 'Escape') clear();
  });

  return {
    start: function () {
      clear();
      if (!(navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches)) return;
      field.focus({ preventScroll: true });
    },
    stop: function () {
      clear();
      if (document.activeElement === field) {
        field.blur();
        canvas.focus({ preventScroll: true });
      }
    },
    // The page's keyboard button: the field takes what is typed from now on.
    show: function () {
      clear();
      field.focus({ preventScroll: true });
    },
  };
}
