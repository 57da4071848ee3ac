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
      var p = stagePoint(e);
      push({ type: 3, a: b, b: p[0], c: p[1] });
    });
    window.addEventListener('mouseup', function (e) {
      var b = driverButton[e.button];
      if (b === undefined || !(held & (1 << b))) return;
      held &= ~(1 << b);
      var p = stagePoint(e);
      push({ type: 4, a: b, b: p[0], c: p[1] });
    });
    window.addEventListener('mousemove', function (e) {
      if (e.target !== canvas && e.target !== stage && !held) return;
      var p = stagePoint(e);
      push({ type: 2, a: p[0], b: p[1] });
    });
    stage.addEventListener('mouseleave', function () { if (!held) push({ type: 5 }); });
    stage.addEventListener('contextmenu', function (e) { e.preventDefault(); });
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
        transaction.oncomplete = function () { resolve(true); };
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

    // Puts a written file in place and stores the folder; on refusal the
    // target gets its old content back.
    replaceFile: async function (from, to) {
      var old = null;
      try {
        to = PATH_FS.resolve(to);
        if (exists(to)) old = FS.readFile(to);
        FS.rename(from, to);
      } catch (e) {
        return e.errno || 1;
      }
      if (await storeFile(to)) return 0;
      try {
        if (old) FS.writeFile(to, old);
        else FS.unlink(to);
      } catch (e) { /* the folder in memory is all there is then */ }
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
