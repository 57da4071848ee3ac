// The editor's page around the program: the line that tells how loading
// goes, the bar of the editor's keys for fingers, the notice when the
// program has ended, and the copy of the site kept for use without a network.
'use strict';

window.quobblePageParts = (function () {
  var program = document.body.dataset.program;
  var loading = document.getElementById('loading');
  var parts = { code: null, files: null };

  function kib(n) { return Math.round(n / 1024) + ' KiB'; }

  function showLoading() {
    if (!loading || loading.hidden) return;
    var said = [];
    [['code', 'code'], ['files', 'files']].forEach(function (p) {
      var part = parts[p[0]];
      if (!part) return;
      said.push(p[1] + ' ' + (part.total ? Math.floor(100 * part.loaded / part.total) + ' %' : kib(part.loaded)));
    });
    loading.textContent = 'Loading ' + program + (said.length ? ': ' + said.join(', ') : '') + '…';
  }

  // The program's code, counted as it arrives, compiled while it does.
  function instantiateWasm(imports, receive) {
    fetch(program + '.wasm', { credentials: 'same-origin' }).then(function (response) {
      var total = Number(response.headers.get('Content-Length')) || 0;
      parts.code = { loaded: 0, total: total };
      showLoading();
      var counted = response.body.pipeThrough(new TransformStream({
        transform: function (chunk, out) {
          parts.code.loaded += chunk.byteLength;
          showLoading();
          out.enqueue(chunk);
        },
      }));
      return WebAssembly.instantiateStreaming(
        new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (e) {
      if (loading) loading.textContent = 'The program could not be loaded: ' + e.message + '. Reload the page to try again.';
      Module.printErr('The program could not be loaded: ' + e.message);
    });
    return {};
  }

  // The program's files (the shipped sheet and boards): the loader says
  // "Downloading data... (loaded/total)".
  function setStatus(text) {
    var m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (!m) return;
    parts.files = { loaded: Number(m[1]), total: Number(m[2]) };
    showLoading();
  }

  function started() {
    if (loading) loading.hidden = true;
    keepSite();
  }

  // ---- After Q -------------------------------------------------------------
  function ended() {
    var notice = document.getElementById('ended');
    if (!notice) return;
    notice.querySelector('.name').textContent = program;
    notice.hidden = false;
    document.body.classList.add('program-ended');
    notice.querySelector('button').focus();
  }

  // ---- The keys for fingers --------------------------------------------------
  // [label, KeyboardEvent.code, KeyboardEvent.key, flags (1 Shift, 2 Ctrl)]
  var arrows = [['←', 'ArrowLeft', 'ArrowLeft'], ['↑', 'ArrowUp', 'ArrowUp'], ['↓', 'ArrowDown', 'ArrowDown'],
                ['→', 'ArrowRight', 'ArrowRight']];
  var common = [['S', 'KeyS', 's'], ['A', 'KeyA', 'a'], ['L', 'KeyL', 'l'], ['N', 'KeyN', 'n'], ['Y', 'KeyY', 'y'],
                ['Q', 'KeyQ', 'q'], ['?', 'Slash', '?', 1], ['Esc', 'Escape', 'Escape'], ['Enter', 'Enter', 'Enter'],
                ['Space', 'Space', ' '], ['PgUp', 'PageUp', 'PageUp'], ['PgDn', 'PageDown', 'PageDown']];
  var undo = [['Ctrl+Z', 'KeyZ', 'z', 2], ['Ctrl+Y', 'KeyY', 'y', 2]];
  var keysOf = {
    quoboard: common.concat([['Z', 'KeyZ', 'z'], ['Ins', 'Insert', 'Insert'], ['Del', 'Delete', 'Delete'],
                             ['I', 'KeyI', 'i'], ['D', 'KeyD', 'd'], ['P', 'KeyP', 'p']], arrows, undo,
                            [['B', 'KeyB', 'b'], ['C', 'KeyC', 'c'], ['X', 'KeyX', 'x'], ['V', 'KeyV', 'v'],
                             ['M', 'KeyM', 'm'], ['G', 'KeyG', 'g'], ['H', 'KeyH', 'h'],
                             ['Ctrl+PgUp', 'PageUp', 'PageUp', 2], ['Ctrl+PgDn', 'PageDown', 'PageDown', 2]]),
    quopix: common.concat([['+', 'Equal', '+', 1], ['-', 'Minus', '-'], ['C', 'KeyC', 'c'], ['P', 'KeyP', 'p'],
                           ['F1', 'F1', 'F1']], arrows, undo,
                          [['V', 'KeyV', 'v'], ['[', 'BracketLeft', '['], [']', 'BracketRight', ']'],
                           ['O', 'KeyO', 'o'], ['H', 'KeyH', 'h'], ['U', 'KeyU', 'u'], ['T', 'KeyT', 't'],
                           ['M', 'KeyM', 'm'], ['X', 'KeyX', 'x']]),
  };
  var rightButtonOn = false;

  function buildKeyBar() {
    var bar = document.getElementById('keys');
    if (!bar) return;
    var canvas = document.getElementById('screen');
    function button(label, title, act) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.title = title;
      b.addEventListener('click', function () { act(b); });
      bar.append(b);
      return b;
    }
    (keysOf[program] || []).forEach(function (k) {
      button(k[0], 'The ' + k[0] + ' key', function () {
        Module.quobbleHost.pressKey(k[1], k[2], k[3] || 0);
        canvas.focus({ preventScroll: true });
      }).dataset.key = k[0];
    });
    var right = button('Right button', 'Taps and drags with the right mouse button', function (b) {
      rightButtonOn = !rightButtonOn;
      b.setAttribute('aria-pressed', String(rightButtonOn));
    });
    right.id = 'right-button';
    right.setAttribute('aria-pressed', 'false');
    button('Keyboard', 'Type with the on-screen keyboard', function () { Module.quobbleHost.showKeyboard(); })
      .id = 'show-keyboard';
  }

  // ---- The copy kept for use without a network ------------------------------
  function keepSite() {
    if (!('serviceWorker' in navigator)) return;
    var hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('message', function (e) {
      if (e.data && e.data.type === 'quobble-site-stored' && hadController) {
        Module.print('A new version of the editors is stored for use without a network; it starts at the next reload.');
      }
    });
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      Module.printErr('The editors are not stored for use without a network: ' + e.message);
    });
  }

  return {
    program: program,
    instantiateWasm: instantiateWasm,
    setStatus: setStatus,
    started: started,
    ended: ended,
    rightButton: function () { return rightButtonOn; },
    buildKeyBar: buildKeyBar,
  };
})();
