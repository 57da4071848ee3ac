// The page's side of the web host (linked in front of the program's own
// script): the event queue the program takes its input from, the canvas
// the picture goes to, the stored working folder, and the text the program
// prints. The page gives it its elements through Module.quobblePage:
//   { stage, canvas, console, typingField, onEnded(status), onFirstPicture() }
// The program's command line comes from the address (?args=level1, several
// words split at spaces; without it, the page's default), and so do QUOBBLE_* settings (?QUOBBLE_RECOVERY_SECONDS=2).

// The folder the programs work in, kept in the browser's storage.
var quobbleFolder = '/quobble';
// The shipped sheet and sample boards, copied in on the first visit.
var quobbleShipped = '/shipped';
// Marks a folder that got them once; a user's removals stay removed.
var quobbleSeededMark = '.shipped-files-copied';

Module.quobbleHost = (function () {
  var page = Module.quobblePage || {};
  var queue = [];
  var wake = null;
  var unsaved = false;
  var context = null;
  var image = null;
  var pendingKeyStamp = null;
  var held = 0;  // buttons held, so that a release outside the stage still counts

  // Measurements for the benches: key-down time stamp to the present that
  // followed it, and the time of the first picture.
  var measures = { keyToPresent: [], firstPicture: null, presents: 0 };
  // And for files shared between pages: when this page stored a file, when
  // one stored by another page arrived, and when the first picture after
  // such an arrival was shown (times on the clock all pages share,
  // performance.timeOrigin + performance.now()).
  measures.stored = [];
  measures.arrived = [];
  measures.picturesAfterArrival = [];
  var arrivalShowing = null;
  function sharedNow() { return performance.timeOrigin + performance.now(); }

  function push(event) {
    queue.push(event);
    if (wake) {
      var w = wake;
      wake = null;
      w();
    }
  }

  // Keys the browser keeps: reload, a new or closed tab, full screen and
  // its tools. Everything else that the keyboard BIOS knew goes to the program.
  // Ctrl+letter is the layout's letter, as the browser reads its own
  // shortcuts (on AZERTY the key in W's place is Ctrl+Z, the editors' undo).
  function browserKeeps(e) {
    if (e.metaKey) return true;
    if (e.code === 'F5' || e.code === 'F11' || e.code === 'F12') return true;
    var letter = /^[a-z]$/i.test(e.key) ? e.key.toLowerCase() : (/^Key([A-Z])$/.exec(e.code) || ['', ''])[1].toLowerCase();
    if (e.ctrlKey && (letter === 'w' || letter === 't' || letter === 'r')) return true;
    return false;
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (page.stage && page.stage.requestFullscreen) page.stage.requestFullscreen();
  }

  function stagePoint(e) {
    var r = page.stage.getBoundingClientRect();
    return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
  }

  // The driver's buttons: 0 left, 1 right, 2 middle.
  var driverButton = { 0: 0, 2: 1, 1: 2 };

  // A button's press or release with the Shift key's state at that moment
  // (the board editor's Shift + click).
  function buttonEvent(type, e, button) {
    var p = stagePoint(e);
    return { type: type, a: button, b: p[0], c: p[1], d: e.shiftKey ? 1 : 0 };
  }

  // A key event's modifier bits. AltGr, which some systems report as Ctrl
  // and Alt held, only chose the character the event carries.
  function keyFlags(e) {
    var altGraph = e.getModifierState('AltGraph');
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGraph ? 2 : 0) | (e.altKey && !altGraph ? 4 : 0) |
           (e.getModifierState('CapsLock') ? 8 : 0) | (e.getModifierState('NumLock') ? 16 : 0);
  }

  // A key by its place (KeyboardEvent.code, '' for none) and what it typed
  // (KeyboardEvent.key).
  function pushKey(code, key, flags) {
    push({ type: 1, a: flags || 0, code: code, key: key });
  }

  // Input that arrives in stage coordinates from elsewhere than the mouse
  // (a finger).
  var pointerInput = {
    move: function (x, y) { push({ type: 2, a: x, b: y }); },
    press: function (button, x, y) { push({ type: 3, a: button, b: x, c: y }); },
    release: function (button, x, y) { push({ type: 4, a: button, b: x, c: y }); },
    leave: function () { push({ type: 5 }); },
    focus: function () { page.canvas.focus(); },
  };
  var typing = null;  // the on-screen keyboard's field, once attached

  function attach() {
    var canvas = page.canvas, stage = page.stage;
    if (!canvas || !stage) return;
    context = canvas.getContext('2d');
    image = context.createImageData(320, 200);
    canvas.tabIndex = 0;
    canvas.addEventListener('keydown', function (e) {
      if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
        e.preventDefault();
        if (!e.repeat) toggleFullScreen();
        return;
      }
      if (browserKeeps(e)) return;
      e.preventDefault();
      if (pendingKeyStamp === null) pendingKeyStamp = e.timeStamp;
      pushKey(e.code, e.key, keyFlags(e));
    });
    stage.addEventListener('mousedown', function (e) {
      e.preventDefault();
      canvas.focus();
      var b = driverButton[e.button];
      if (b === undefined) return;
      held |= 1 << b;
      push(buttonEvent(3, e, b));
    });
    window.addEventListener('mouseup', function (e) {
      var b = driverButton[e.button];
      if (b === undefined || !(held & (1 << b))) return;
      held &= ~(1 << b);
      push(buttonEvent(4, e, b));
    });
    window.addEventListener('mousemove', function (e) {
      if (e.target !== canvas && e.target !== stage && !held) return;
      var p = stagePoint(e);
      push({ type: 2, a: p[0], b: p[1] });
    });
    stage.addEventListener('mouseleave', function () { if (!held) push({ type: 5 }); });
    stage.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    attachWheel(stage);
    quobbleTouchInput(stage, pointerInput, page);
    if (page.typingField) typing = quobbleTypingField(page.typingField, pushKey, canvas);
    new ResizeObserver(function () { push({ type: 6 }); }).observe(stage);
    if (page.fullScreenButton) page.fullScreenButton.addEventListener('click', function () {
      toggleFullScreen();
      canvas.focus();
    });
    window.addEventListener('beforeunload', function (e) {
      if (!unsaved) return;
      e.preventDefault();
      e.returnValue = '';
    });
    canvas.focus();
  }

  // A recovery copy's line names the command that opens the copy; on the
  // page that command is a link to the editor's page with the copy.
  var recoveryCommand = /^(.*; open it with: )(\S+) (.+)$/;

  function printer(prefix) {
    return function (text) {
      if (page.console) {
        var command = recoveryCommand.exec(text);
        if (command) {
          var link = document.createElement('a');
          link.href = command[2] + '.html?args=' + encodeURIComponent(command[3]);
          link.textContent = command[2] + ' ' + command[3];
          link.className = 'recovery';
          page.console.append(command[1], link, '\n');
        } else {
          page.console.append(text + '\n');
        }
        page.console.scrollTop = page.console.scrollHeight;
      }
      (prefix ? console.error : console.log)(text);
    };
  }
  Module.print = printer(false);
  Module.printErr = printer(true);

  // ---- The command line and the settings, from the address ----------------
  var query = new URLSearchParams(location.search);
  var words = [];
  query.getAll('args').forEach(function (v) {
    v.split(' ').forEach(function (w) { if (w) words.push(w); });
  });
  Module.arguments = query.has('args') ? words : (page.defaultArguments || []);

  // ---- The clipboard ---------------------------------------------------------
  // The page's clipboard is the system's: rows copied here paste in another
  // tab, in the desktop editor and in a text editor, and back. The browser
  // lets a page read it only when the user allows it (chromium asks at the
  // first read) and only while the page has the focus; when it will not,
  // the program answers from its own copy. The program asks within moments
  // of the key press, so the browser still counts the press as the user's.

  // Resolves to the clipboard's text ('' when it holds none), or to null
  // when the browser would not read it.
  function readPageClipboard() {
    if (!navigator.clipboard || !navigator.clipboard.readText) return Promise.resolve(null);
    return navigator.clipboard.readText().then(function (text) { return text; }, function () { return null; });
  }

  // Writing goes through the Clipboard API where there is one (a secure
  // page); elsewhere, or when it is refused, through the copy command, which
  // any page may give while the user's key press counts.
  function writePageClipboard(text) {
    var byCommand = function () { return copyByCommand(text); };
    if (!navigator.clipboard || !navigator.clipboard.writeText) return Promise.resolve(byCommand());
    return navigator.clipboard.writeText(text).then(function () { return true; }, byCommand);
  }

  function copyByCommand(text) {
    var copied = false;
    var put = function (e) {
      e.clipboardData.setData('text/plain', text);
      e.preventDefault();
      copied = true;
    };
    document.addEventListener('copy', put, true);
    try {
      document.execCommand('copy');
    } catch (e) {
      /* no copy command: the program's own copy is all there is */
    } finally {
      document.removeEventListener('copy', put, true);
    }
    return copied;
  }

  // ---- Stored files ----------------------------------------------------------
  // The whole folder into storage (the first visit's shipped files).
  function syncToStorage() {
    return new Promise(function (resolve) {
      FS.syncfs(false, function (err) { resolve(!err); });
    });
  }

  // One file (absolute path) into storage, or out of it when it is gone,
  // with the folders it sits in (stored_files.cpp says why one at a time).
  // True when storage took it.
  function storeFile(path) {
    return new Promise(function (resolve) {
      IDBFS.getDB(quobbleFolder, function (err, db) {
        if (err) return resolve(false);
        var transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          return resolve(false);
        }
        transaction.oncomplete = function () {
          announceStored(path);
          resolve(true);
        };
        transaction.onabort = function () { resolve(false); };
        transaction.onerror = function (e) {
          e.preventDefault();
          resolve(false);
        };
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        var ignore = function () {};
        for (var dir = PATH.dirname(path); dir.length > quobbleFolder.length; dir = PATH.dirname(dir)) {
          IDBFS.loadLocalEntry(dir, function (e, entry) { if (!e) IDBFS.storeRemoteEntry(store, dir, entry, ignore); });
        }
        if (exists(path)) {
          IDBFS.loadLocalEntry(path, function (e, entry) {
            if (e) transaction.abort();
            else IDBFS.storeRemoteEntry(store, path, entry, ignore);
          });
        } else {
          IDBFS.removeRemoteEntry(store, path, ignore);
        }
      });
    });
  }

  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }

  // A file set aside under a hidden name goes back under its own.
  function putBack(kept, path) {
    if (!kept) return;
    try { FS.rename(kept, path); } catch (e) { /* the folder in memory is all there is then */ }
  }

  // ---- Other pages of the site ----------------------------------------------
  // Every page holds the folder in memory as storage had it when it started.
  // A page that stores or removes a file says so to the others, which take
  // that file from storage into their own folder at once: the file panel,
  // the editors' load and the board editor's sheet see it within moments.
  var siblings = typeof BroadcastChannel === 'function' ? new BroadcastChannel('quobble-stored-files') : null;
  if (siblings) siblings.onmessage = function (e) {
    if (e.data && typeof e.data.path === 'string') takeStoredElsewhere(e.data.path);
  };

  function announceStored(path) {
    measures.stored.push({ path: path, at: sharedNow() });
    if (siblings) siblings.postMessage({ path: path });
  }

  function takeStoredElsewhere(path) {
    if (path.indexOf(quobbleFolder + '/') !== 0) return;
    IDBFS.getDB(quobbleFolder, function (err, db) {
      if (err) return;
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
      } catch (e) {
        return;
      }
      IDBFS.loadRemoteEntry(transaction.objectStore(IDBFS.DB_STORE_NAME), path, function (e, entry) {
        if (e || !placeStoredEntry(path, entry)) return;
        measures.arrived.push({ path: path, at: sharedNow() });
        arrivalShowing = path;
        push({ type: 20 });
        window.dispatchEvent(new CustomEvent('quobble-stored-elsewhere', { detail: path }));
      });
    });
  }

  // Puts storage's entry for the path (none: the file was removed) into
  // this page's folder. A file comes in as a new one renamed over the old,
  // as a save puts it there: whoever holds the old one open keeps reading
  // it whole, and the file is a new one to whoever looks at it.
  function placeStoredEntry(path, entry) {
    try {
      if (!entry) {
        if (exists(path) && !FS.isDir(FS.stat(path).mode)) FS.unlink(path);
        return true;
      }
      if (FS.isDir(entry.mode)) {
        FS.mkdirTree(path);
        return true;
      }
      FS.mkdirTree(PATH.dirname(path));
      var arriving = PATH.dirname(path) + '/.' + PATH.basename(path) + '.arriving';
      FS.writeFile(arriving, entry.contents);
      FS.rename(arriving, path);
      FS.utime(path, entry.timestamp, entry.timestamp);
      return true;
    } catch (e) {
      return false;
    }
  }

  // ---- The mouse wheel ---------------------------------------------------------
  // As notches, towards the user positive. A wheel's notch comes as one
  // event (about 100 pixels, or 3 lines); a touchpad's many small ones
  // add up to a notch a hundred pixels.
  var wheelRest = 0;
  function attachWheel(stage) {
    stage.addEventListener('wheel', function (e) {
      e.preventDefault();
      var notches;
      if (e.deltaMode === 0 && Math.abs(e.deltaY) < 40) {
        wheelRest += e.deltaY;
        notches = Math.trunc(wheelRest / 100);
        wheelRest -= notches * 100;
      } else {
        wheelRest = 0;
        var unit = e.deltaMode === 0 ? 120 : e.deltaMode === 1 ? 3 : 1;
        notches = Math.sign(e.deltaY) * Math.max(1, Math.round(Math.abs(e.deltaY) / unit));
      }
      if (notches) push({ type: 21, a: notches });
    }, { passive: false });
  }

  function copyShipped(from, to) {
    FS.readdir(from).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var source = from + '/' + name, target = to + '/' + name;
      if (FS.isDir(FS.stat(source).mode)) {
        if (!exists(target)) FS.mkdir(target);
        copyShipped(source, target);
      } else if (!exists(target)) {
        FS.writeFile(target, FS.readFile(source));
      }
    });
  }

  // Storage's database is opened while the program's code is still being
  // fetched and compiled: the files are read from it as soon as the
  // program can take them.
  Module.preInit = Module.preInit || [];
  Module.preInit.push(function () { IDBFS.getDB(quobbleFolder, function () {}); });
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    query.forEach(function (value, name) {
      if (name.indexOf('QUOBBLE_') === 0) ENV[name] = value;
    });
    FS.mkdir(quobbleFolder);
    FS.mount(IDBFS, {}, quobbleFolder);
    Module.addRunDependency('quobble-stored-files');
    FS.syncfs(true, function (err) {
      if (err) Module.printErr('The browser keeps no files for this page: saved work will be gone after a reload.');
      Module.removeRunDependency('quobble-stored-files');
    });
  });
  Module.onRuntimeInitialized = function () {
    // Both the stored folder and the shipped files are there now.
    if (!exists(quobbleFolder + '/' + quobbleSeededMark)) {
      copyShipped(quobbleShipped, quobbleFolder);
      FS.writeFile(quobbleFolder + '/' + quobbleSeededMark, '');
      syncToStorage();
    }
    FS.chdir(quobbleFolder);
    attach();
    if (window.quobbleFiles) window.quobbleFiles.start(Module.quobbleHost);
  };

  return {
    folder: quobbleFolder,
    measures: measures,
    storeFile: storeFile,
    isUnsaved: function () { return unsaved; },

    nextEvent: function (fields, code, key, size) {
      var e = queue.shift();
      if (!e) return 0;
      HEAP32[(fields >> 2) + 1] = e.a | 0;
      HEAP32[(fields >> 2) + 2] = e.b | 0;
      HEAP32[(fields >> 2) + 3] = e.c | 0;
      HEAP32[(fields >> 2) + 4] = e.d | 0;
      stringToUTF8(e.code || '', code, size);
      stringToUTF8(e.key || '', key, size);
      return e.type;
    },
    waitForInput: function (ms) {
      if (queue.length) return Promise.resolve();
      return new Promise(function (resolve) {
        var timer = setTimeout(function () { wake = null; resolve(); }, ms);
        wake = function () { clearTimeout(timer); resolve(); };
      });
    },
    stageSize: function (size) {
      HEAP32[size >> 2] = page.stage ? page.stage.clientWidth : 0;
      HEAP32[(size >> 2) + 1] = page.stage ? page.stage.clientHeight : 0;
    },
    placeCanvas: function (x, y, w, h) {
      var s = page.canvas.style;
      s.left = x + 'px';
      s.top = y + 'px';
      s.width = w + 'px';
      s.height = h + 'px';
    },
    showPicture: function (pixels) {
      if (!context) return;
      image.data.set(HEAPU8.subarray(pixels, pixels + 320 * 200 * 4));
      context.putImageData(image, 0, 0);
      var now = performance.now();
      if (measures.firstPicture === null) {
        measures.firstPicture = now;
        if (page.onFirstPicture) page.onFirstPicture();
      }
      if (pendingKeyStamp !== null) {
        measures.keyToPresent.push(now - pendingKeyStamp);
        pendingKeyStamp = null;
      }
      measures.presents++;
      if (arrivalShowing !== null) {
        measures.picturesAfterArrival.push({ path: arrivalShowing, at: sharedNow() });
        arrivalShowing = null;
      }
    },
    showGraphics: function (on) {
      if (page.canvas) page.canvas.style.visibility = on ? 'visible' : 'hidden';
    },
    setTitle: function (title) { document.title = title; },
    unsavedWork: function (u) { unsaved = !!u; },
    typingText: function (on) {
      if (!typing) return;
      if (on) typing.start();
      else typing.stop();
    },
    // A key as the page's buttons give it: its place, what it types, and
    // Shift (1) or Ctrl (2) held.
    pressKey: function (code, key, flags) {
      pushKey(code, key, flags);
    },
    // The on-screen keyboard, asked for by the page's button.
    showKeyboard: function () {
      if (typing) typing.show();
    },
    programEnded: function (status) {
      unsaved = false;
      if (page.onEnded) page.onEnded(status);
    },

    // The clipboard's text as UTF-8 in memory the program frees, its
    // length at lengthOut; null with -1 there when the browser would not
    // read it, with -2 when there is no memory for it.
    readClipboard: async function (lengthOut) {
      var text = await readPageClipboard();
      if (text === null) {
        HEAP32[lengthOut >> 2] = -1;
        return 0;
      }
      var length = lengthBytesUTF8(text);
      var bytes = _malloc(length + 1);
      if (!bytes) {
        HEAP32[lengthOut >> 2] = -2;
        return 0;
      }
      stringToUTF8(text, bytes, length + 1);
      HEAP32[lengthOut >> 2] = length;
      return bytes;
    },
    writeClipboard: writePageClipboard,

    // Puts a written file in place and stores the folder; on refusal the
    // target is the old file again, the very same one (an editor that
    // remembers the file it read must find it unchanged).
    replaceFile: async function (from, to) {
      var kept = null;
      try {
        to = PATH_FS.resolve(to);
        if (exists(to)) {
          kept = PATH.dirname(to) + '/.' + PATH.basename(to) + '.kept';
          FS.rename(to, kept);
        }
        FS.rename(from, to);
      } catch (e) {
        putBack(kept, to);
        return e.errno || 1;
      }
      if (await storeFile(to)) {
        if (kept) FS.unlink(kept);
        return 0;
      }
      if (!kept) {
        try { FS.unlink(to); } catch (e) { /* the folder in memory is all there is then */ }
      }
      putBack(kept, to);
      return -1;
    },
    removeFile: async function (path) {
      try {
        path = PATH_FS.resolve(path);
        FS.unlink(path);
      } catch (e) {
        return e.errno || 1;
      }
      await storeFile(path);
      return 0;
    },
  };
})();
