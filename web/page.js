// The page around the game: checks the browser can run it, looks at what draws its WebGL,
// fetches the data while the game's code loads, scales the picture to the window, and offers
// full screen.
'use strict';

const message = document.getElementById('message');
const canvas = document.getElementById('canvas');

function say(text) {
  message.textContent = text;
  message.hidden = false;
}

// What rasterises the browser's WebGL, as its driver names it ('' when the browser does not
// say); null when there is no WebGL. The web entry draws with SDL's software renderer when that
// is a rasteriser in software too, or when there is none.
function webGLDrawer() {
  try {
    const probe = document.createElement('canvas');
    const gl = probe.getContext('webgl') || probe.getContext('experimental-webgl');
    if (!gl) return null;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    return String((info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) ||
                  gl.getParameter(gl.RENDERER) || '');
  } catch (e) {
    return null;
  }
}

// The game's data, into its file system: the picture archive and the font are needed for the
// first frame; the sound archive, far the largest, only when the logo hands over to the title.
// The game starts without it, and it is fetched once the rest is in, so that on a slow line it
// takes nothing from them.
const firstData = [
  ['img.zqa', '/game/img.zqa'],
  ['ipag.ttf', '/font/ipag.ttf'],
];
const laterData = [
  ['sound.zqa', '/game/sound.zqa'],
];

// Marks on the page's timeline, from navigation on: where the time to the first frame goes
// (tests/web/first_frame.mjs reads them).
function mark(name) {
  if (performance.mark) performance.mark('orvanta-' + name);
}

function fetchData(files, name) {
  return Promise.all(files.map(function ([url, path]) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function (buffer) {
      return {path: path, bytes: new Uint8Array(buffer)};
    });
  })).then(function (fetched) {
    mark(name + '-fetched');
    return fetched;
  });
}

// The code is compiled while it downloads, at the same time as the data.
function compileCode() {
  const response = fetch('orvanta.wasm');
  const compiled = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response) :
    response.then(function (r) { return r.arrayBuffer(); }).then(WebAssembly.compile);
  return compiled.then(function (module) {
    mark('code-compiled');
    return module;
  });
}

// Without WebGL the game still plays, drawn on the processor; the line of controls says so,
// so that a slow picture has its reason in plain sight.
function sayNoWebGL() {
  const note = document.createElement('span');
  note.id = 'no-webgl';
  note.textContent = 'This browser has WebGL turned off or missing: Orvanta draws without it, ' +
    'on the processor. Turning on hardware acceleration or WebGL in its settings helps.';
  document.getElementById('controls').prepend(note);
}

function start() {
  mark('page');
  const drawer = webGLDrawer();
  if (drawer === null) sayNoWebGL();
  const code = compileCode();
  const data = fetchData(firstData, 'data');
  window.Module = {
    canvas: canvas,
    orvantaWebGL: drawer,
    orvantaData: data,
    orvantaLaterData: Promise.all([code, data]).then(function () {
      return fetchData(laterData, 'later-data');
    }),
    instantiateWasm: function (imports, receive) {
      code.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          mark('code-instantiated');
          receive(instance, module);
        });
      }).catch(function (error) {
        say('Orvanta could not be loaded: ' + error);
      });
      return {};
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The game made its window at 1280x720: from now on the page may scale the picture.
    postRun: [function () { canvas.classList.add('fit'); }],
    orvantaFirstFrame: function () {
      mark('first-frame');
      message.hidden = true;
      window.orvantaFirstFrameMs = performance.now();
    },
    orvantaFailed: function (error) {
      say('Orvanta could not start' + (error ? ': ' + error : '.'));
    },
    orvantaStorageMissing: function (error) {
      console.warn('Orvanta: this browser keeps no saves for this page (' + error + ')');
    },
    // The exit item: the game starts again from power-on, its saves kept.
    orvantaEnded: function () { location.reload(); },
    onAbort: function (what) { say('Orvanta stopped: ' + what); },
  };
  const script = document.createElement('script');
  script.src = 'orvanta.js';
  script.onerror = function () { say('Orvanta could not be loaded.'); };
  document.body.appendChild(script);
}

document.getElementById('fullscreen').addEventListener('click', function (event) {
  const stage = document.getElementById('stage');
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (stage.requestFullscreen) {
    stage.requestFullscreen();
  }
  // Keys belong to the game, not to the button (SPACE would press it again).
  event.currentTarget.blur();
});

if (typeof WebAssembly !== 'object') {
  say('This browser cannot run WebAssembly, which Orvanta needs. A current Firefox, Chrome, ' +
      'Edge or Safari plays it.');
} else {
  start();
}
