// The file panel beside the editor: the files of the stored working folder
// (sheets at its top, boards in dat/), upload by button or by dropping files
// onto the page, download, and delete after a question. Nothing is replaced
// without a question, and a name the editors could not open is refused.
'use strict';

window.quobbleFiles = (function () {
  // The longest names the editors' prompts take: a board's name goes into
  // a path of 254 characters behind ".\dat\", a sheet's name has 24.
  var kBoardNameLimit = 254 - 6;
  var kSheetNameLimit = 24;

  var host = null;
  var list, message, upload;
  var shown = '';

  function say(text) { message.textContent = text; }

  function isSheet(name) { return /\.pix$/i.test(name); }

  // Why the editors could not open a file of that name; '' when they can.
  // Names are typed on the PC's keyboard: printable ASCII, no folder part.
  function nameProblem(name) {
    if (!name) return 'a file needs a name';
    if (!/^[\x20-\x7e]+$/.test(name)) return 'the editors type only plain letters, digits and signs in a name';
    if (/[\\/]/.test(name) || name === '.' || name === '..') return 'a name may not hold a folder';
    if (name[0] === '.') return 'a name may not start with a dot';
    var limit = isSheet(name) ? kSheetNameLimit : kBoardNameLimit;
    if (name.length > limit) return 'the editors take names of at most ' + limit + ' characters here';
    return '';
  }

  // Where a file of that name goes: a sheet at the top, a board in dat/.
  function placeFor(name) { return isSheet(name) ? name : 'dat/' + name; }

  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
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
    var problem = nameProblem(file.name);
    if (problem) {
      say('"' + file.name + '" refused: ' + problem + '.');
      return;
    }
    var place = placeFor(file.name);
    var target = host.folder + '/' + place;
    if (exists(target) && !confirm(place + ' exists. Replace it with the uploaded file?')) {
      say(place + ' kept as it was.');
      return;
    }
    var bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      say('"' + file.name + '" could not be read.');
      return;
    }
    if (!exists(host.folder + '/dat')) FS.mkdir(host.folder + '/dat');
    var temporary = target + '.upload';
    try {
      FS.writeFile(temporary, bytes);
    } catch (e) {
      say('"' + file.name + '" is too large for this page.');
      return;
    }
    var result = await host.replaceFile(temporary, target);
    try { FS.unlink(temporary); } catch (e) { /* renamed into place */ }
    if (result === 0) say(place + ' uploaded (' + bytes.length + ' bytes).');
    else if (result < 0) say(place + ' not stored: the browser refused the space. The old file is kept.');
    else say(place + ' could not be written.');
    refresh();
  }

  async function storeAll(files) {
    for (var i = 0; i < files.length; ++i) await store(files[i]);
  }

  return {
    nameProblem: nameProblem,
    start: function (h) {
      host = h;
      list = document.getElementById('file-list');
      message = document.getElementById('file-message');
      upload = document.getElementById('upload');
      if (!list) return;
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
      // The editors save and remove files too.
      refresh();
      setInterval(refresh, 1000);
    },
  };
})();
