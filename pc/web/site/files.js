// The file panel beside the editor: the files of the stored working folder
// (sheets at its top, boards in dat/), upload by button or by dropping files
// onto the page, download, and delete after a question. Nothing is replaced
// without a question, and a name the editors could not open is refused.
// Runs beside the program (host.js), whose file system it shares.
'use strict';

window.quobbleFiles = (function () {
  // The largest upload taken. Every stored file is held in the page's
  // memory, and read in whole at each visit; this is room for a board of
  // more than a million rows (a sheet has 40,320 bytes).
  var kUploadLimit = 64 * 1024 * 1024;
  // A sheet's size: an upload of exactly this size that is no board is a
  // sheet, whatever its name.
  var kSheetBytes = 40320;

  var host = null;
  var list, message, upload, kept;
  var shown = '';

  function say(text) { message.textContent = text; }

  // A name as the messages show it: a long one cut short.
  function shownName(name) {
    return '"' + (name.length > 60 ? name.slice(0, 57) + '...' : name) + '"';
  }

  // Where a file of that name goes in the folder ({ place }: "dat/level9",
  // "art.pix"), or why the editors could not open it ({ problem }): the
  // editors' own rule, asked of the program. A name comes as the browser
  // gives it, its accents perhaps apart from their letters: they are put
  // together first, as a key types them.
  function entryFor(name, sheetContent) {
    name = name.normalize('NFC');
    var size = Module.lengthBytesUTF8(name);
    var text = Module._malloc(size + 1);
    if (!text) return { problem: 'the name is too long to look at' };
    try {
      Module.stringToUTF8(name, text, size + 1);
      var answer = Module.UTF8ToString(Module._quobble_folder_entry(text, size, sheetContent ? 1 : 0));
      return answer[0] === '+' ? { place: answer.slice(1) } : { problem: answer.slice(1) };
    } finally {
      Module._free(text);
    }
  }

  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }

  // Names as the editors look them up: a name typed in any case finds the
  // file (ASCII letters; the code page's own letters are matched as typed).
  function foldCase(name) {
    return name.replace(/[A-Z]/g, function (c) { return c.toLowerCase(); });
  }

  // The place of a stored file whose name differs from `place` at most in
  // case (that file itself when there is one of exactly that name); null
  // when there is none.
  function storedUnderAnyCase(place) {
    if (exists(host.folder + '/' + place)) return place;
    var folder = PATH.dirname(place), name = foldCase(PATH.basename(place));
    var names;
    try { names = FS.readdir(host.folder + (folder === '.' ? '' : '/' + folder)); } catch (e) { return null; }
    for (var i = 0; i < names.length; ++i) {
      if (names[i][0] !== '.' && foldCase(names[i]) === name) return (folder === '.' ? '' : folder + '/') + names[i];
    }
    return null;
  }

  // Whether bytes start as a board does: a first line of seven cells
  // "v p u", two spaces apart, each byte where the board reader takes it.
  function startsAsBoard(bytes) {
    var line = String.fromCharCode.apply(null, bytes.subarray(0, 48));
    return /^(?:[\x30-\xaf] [08] [\x03-z]  ){6}[\x30-\xaf] [08] [\x03-z](?:[\r\n\x1a]|$)/.test(line);
  }

  // Whether an upload holds a sheet by its content.
  async function holdsSheet(file) {
    if (file.size !== kSheetBytes) return false;
    return !startsAsBoard(new Uint8Array(await file.slice(0, 48).arrayBuffer()));
  }

  function storedFiles() {
    var files = [];
    function add(dir, prefix) {
      var names;
      try { names = FS.readdir(dir); } catch (e) { return; }
      names.sort().forEach(function (n) {
        if (n[0] === '.') return;
        if (!FS.isDir(FS.stat(dir + '/' + n).mode)) files.push(prefix + n);
      });
    }
    add(host.folder, '');
    add(host.folder + '/dat', 'dat/');
    return files;
  }

  function refresh() {
    if (!host) return;
    var files = storedFiles();
    var key = files.join('\n');
    if (key === shown) return;
    shown = key;
    list.textContent = '';
    files.forEach(function (f) {
      var item = document.createElement('li');
      var label = document.createElement('span');
      label.textContent = f;
      label.title = f;
      var down = document.createElement('button');
      down.type = 'button';
      down.textContent = 'Download';
      down.dataset.file = f;
      down.addEventListener('click', function () { download(f); });
      var del = document.createElement('button');
      del.type = 'button';
      del.textContent = 'Delete';
      del.dataset.file = f;
      del.addEventListener('click', function () { remove(f); });
      item.append(label, down, del);
      list.append(item);
    });
  }

  function download(file) {
    var bytes = FS.readFile(host.folder + '/' + file);
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = file.replace(/^dat\//, '');
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  }

  async function remove(file) {
    if (!confirm('Delete ' + file + '? It cannot be brought back.')) return;
    try {
      FS.unlink(host.folder + '/' + file);
    } catch (e) {
      say(file + ' could not be deleted.');
      return;
    }
    say(await host.storeFile(host.folder + '/' + file) ? file + ' deleted.'
                                                      : file + ' is deleted here, but the browser did not store that.');
    refresh();
  }

  // Stores one uploaded file the way the editors save: whole, or not at all.
  async function store(file) {
    var sheet = false;
    try {
      sheet = await holdsSheet(file);
    } catch (e) { /* unreadable: the reading below says so */ }
    var entry = entryFor(file.name, sheet);
    if (entry.problem) {
      say(shownName(file.name) + ' refused: ' + entry.problem + '.');
      return;
    }
    if (file.size > kUploadLimit) {
      say(shownName(file.name) + ' refused: ' + file.size + ' bytes is more than this page takes (' +
          kUploadLimit / (1024 * 1024) + ' MiB).');
      return;
    }
    // A file whose name differs only in case is the one the editors would
    // open: the upload replaces it, under its name.
    var place = storedUnderAnyCase(entry.place) || entry.place;
    var target = host.folder + '/' + place;
    if (exists(target) && !confirm(place + ' exists. Replace it with the uploaded file?')) {
      say(place + ' kept as it was.');
      return;
    }
    var bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      say(shownName(file.name) + ' could not be read.');
      return;
    }
    if (!exists(host.folder + '/dat')) FS.mkdir(host.folder + '/dat');
    // Beside the target under a hidden name, which no upload can have and
    // the list leaves out.
    var temporary = PATH.dirname(target) + '/.' + PATH.basename(target) + '.upload';
    try {
      FS.writeFile(temporary, bytes);
    } catch (e) {
      try { FS.unlink(temporary); } catch (e2) { /* never made */ }
      say(shownName(file.name) + ' is too large for this page.');
      return;
    }
    var result = await host.replaceFile(temporary, target);
    try { FS.unlink(temporary); } catch (e) { /* renamed into place */ }
    if (result === 0) say(place + ' uploaded (' + bytes.length + ' bytes).');
    else if (result < 0) say(place + ' not stored: the browser refused the space. The old file is kept.');
    else say(place + ' could not be written.');
    refresh();
  }

  // Whether the browser promised to keep the stored files, in the panel.
  function showKept() {
    if (!kept || !navigator.storage || !navigator.storage.persisted) return;
    navigator.storage.persisted().then(function (promised) {
      kept.textContent = promised ? 'The browser has promised to keep these files.'
                                  : 'The browser has not promised to keep these files: it may clear them when its storage runs short. Download what you need to keep.';
      kept.className = promised ? 'promised' : 'not-promised';
    });
  }

  // At the first file stored, the browser is asked to keep the files.
  var askedToKeep = false;
  function askToKeep() {
    if (askedToKeep) return;
    askedToKeep = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(showKept, showKept);
  }

  function watchStores() {
    var replace = host.replaceFile;
    host.replaceFile = async function (from, to) {
      var result = await replace.call(host, from, to);
      if (result === 0) askToKeep();
      return result;
    };
  }

  async function storeAll(files) {
    for (var i = 0; i < files.length; ++i) await store(files[i]);
  }

  return {
    entryFor: entryFor,
    start: function (h) {
      host = h;
      list = document.getElementById('file-list');
      message = document.getElementById('file-message');
      upload = document.getElementById('upload');
      kept = document.getElementById('files-kept');
      if (!list) return;
      watchStores();
      showKept();
      upload.addEventListener('change', function () {
        storeAll(Array.from(upload.files)).then(function () { upload.value = ''; });
      });
      document.addEventListener('dragover', function (e) {
        e.preventDefault();
        document.body.classList.add('dragging');
      });
      document.addEventListener('dragleave', function () { document.body.classList.remove('dragging'); });
      document.addEventListener('drop', function (e) {
        e.preventDefault();
        document.body.classList.remove('dragging');
        if (e.dataTransfer && e.dataTransfer.files.length) storeAll(Array.from(e.dataTransfer.files));
      });
      // The editors save and remove files too, here and in other pages.
      refresh();
      setInterval(refresh, 1000);
      window.addEventListener('quobble-stored-elsewhere', refresh);
    },
  };
})();
