// Silkward Studio in a phone's browser: the page around the game. The game itself
// (silkward.js and .wasm, built from the same code as the desktop) draws each
// 480 x 800 frame; this page shows it on a canvas, feeds it the finger and the back
// key, plays its sounds, keeps its save in IndexedDB and provides the phone's
// services it asks for (questions, links, downloads, sharing, reminders, test ads).
//
// With ?report=1 the page instead replays an input script as fast as it can, as the
// headless runner does, and writes the state dump and the last frame into the page.
'use strict';

(() => {
  const W = 480, H = 800, TICK_MS = 1000 / 60;
  const params = new URLSearchParams(location.search);
  const reportMode = params.get('report') === '1';
  const canvas = document.getElementById('screen');
  const loading = document.getElementById('loading');
  const bootStart = performance.now();

  // What tests and the curious can ask the running page.
  const page = (window.silkward = { ready: false, ended: false, bootStart, titleAt: null });

  function log(line) { console.log(line); }

  // The game's files, fetched once: what the page loads also goes into the cache of
  // this version, where the service worker finds it instead of downloading it again.
  let versionCache = null;
  const copies = [];

  function fetchBytes(url) {
    return fetch(url).then((r) => {
      if (!r.ok) throw new Error(`${url}: ${r.status}`);
      if (versionCache) {
        const copy = r.clone();
        copies.push(versionCache.then((c) => c && c.put(url, copy)).catch(() => {}));
      }
      return r.arrayBuffer();
    });
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`cannot load ${src}`));
      document.head.appendChild(s);
    });
  }

  function fail(message) {
    console.error(message);
    loading.hidden = false;
    loading.querySelector('p').textContent = 'The game could not start. Reload the page to try again.';
    document.title = reportMode ? 'silkward:failed' : document.title;
  }

  // --- sound ------------------------------------------------------------------------
  // One gain per sound, shared by all its playing instances, as the game expects.
  // Browsers let a page make sound only after a touch, so the context starts at the
  // first one; the music that should be playing by then starts with it.
  const audio = {
    ctx: null, master: null, buffers: new Map(), gains: new Map(), sources: new Map(),
    loops: new Set(), unlocked: false,
  };

  function audioContext() {
    if (!audio.ctx) {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return null;
      audio.ctx = new Ctx();
      audio.master = audio.ctx.createGain();
      audio.master.connect(audio.ctx.destination);
    }
    return audio.ctx;
  }

  function gainNode(name) {
    let g = audio.gains.get(name);
    if (!g && audioContext()) {
      g = audio.ctx.createGain();
      g.connect(audio.master);
      audio.gains.set(name, g);
    }
    return g;
  }

  function setGain(name, gain) {
    const g = gainNode(name);
    if (g) g.gain.setValueAtTime(Math.min(1, Math.max(0, gain)), audio.ctx.currentTime);
  }

  function startSource(name, loop) {
    const buffer = audio.buffers.get(name);
    if (!buffer || !audio.unlocked || audio.ctx.state === 'closed') return;
    const src = audio.ctx.createBufferSource();
    src.buffer = buffer;
    src.loop = loop;
    src.connect(gainNode(name));
    let set = audio.sources.get(name);
    if (!set) audio.sources.set(name, (set = new Set()));
    set.add(src);
    src.onended = () => set.delete(src);
    src.start();
  }

  function loopPlaying(name) {
    const set = audio.sources.get(name);
    return !!set && [...set].some((s) => s.loop);
  }

  function startWantedLoops() {
    for (const name of audio.loops) if (!loopPlaying(name)) startSource(name, true);
  }

  function unlockAudio() {
    if (audio.unlocked || !audioContext()) return;
    audio.unlocked = true;
    audio.ctx.resume().catch(() => {});
    startWantedLoops();
  }

  function loadSounds(list) {
    if (!audioContext()) return;
    for (const { name, url } of list) {
      fetchBytes(url)
        .then((bytes) => new Promise((ok, no) => audio.ctx.decodeAudioData(bytes, ok, no)))
        .then((buffer) => {
          audio.buffers.set(name, buffer);
          if (audio.loops.has(name) && !loopPlaying(name)) startSource(name, true);
        })
        .catch((e) => log(`sound ${name}: ${e && e.message ? e.message : e}`));
    }
  }

  // --- the phone's services, as the game calls them ------------------------------------
  const question = {
    dialog: document.getElementById('question'),
    text: document.getElementById('question-text'),
    open: [],
  };
  const banner = document.getElementById('banner');
  const interstitial = document.getElementById('interstitial');
  let game = null;  // the module, once started

  function showQuestion() {
    const q = question.open[question.open.length - 1];
    if (!q) {
      if (question.dialog.open) question.dialog.close();
      return;
    }
    question.text.textContent = q.text;
    if (!question.dialog.open) question.dialog.showModal();
  }

  function answerQuestion(yes) {
    const q = question.open.pop();
    showQuestion();
    if (q && game) game._sw_web_answer(q.id, yes ? 1 : 0);
  }

  document.getElementById('question-yes').addEventListener('click', () => answerQuestion(true));
  document.getElementById('question-no').addEventListener('click', () => answerQuestion(false));
  question.dialog.addEventListener('cancel', (e) => {
    e.preventDefault();
    answerQuestion(false);
  });

  function closeInterstitial() {
    if (interstitial.hidden) return;
    interstitial.hidden = true;
    if (game) game._sw_web_interstitial_closed();
  }
  document.getElementById('interstitial-close').addEventListener('click', closeInterstitial);

  function canDownload() {
    return typeof Blob === 'function' && typeof URL.createObjectURL === 'function' &&
      'download' in HTMLAnchorElement.prototype;
  }

  function downloadBlob(blob, name) {
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.rel = 'noopener';
    a.hidden = true;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function readPng(path) {
    return new Blob([game.FS.readFile(path)], { type: 'image/png' });
  }

  function copyText(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      return navigator.clipboard.writeText(text).then(
        () => log(`share: on the clipboard: ${text}`),
        () => log(`share: no clipboard; the text was: ${text}`));
    }
    log(`share: no clipboard; the text was: ${text}`);
    return Promise.resolve();
  }

  const REMINDERS = 'silkward.reminders', ASKED = 'silkward.notifications.asked', ANALYTICS = 'silkward.analytics';
  const ANALYTICS_LINES = 500;
  const timers = new Map();

  function storedReminders() {
    try {
      const list = JSON.parse(localStorage.getItem(REMINDERS) || '[]');
      return Array.isArray(list) ? list : [];
    } catch (e) {
      return [];
    }
  }

  function keepReminders(list) {
    try {
      localStorage.setItem(REMINDERS, JSON.stringify(list));
    } catch (e) {
      log(`notifications: cannot keep the reminders: ${e.message}`);
    }
  }

  // The game delivers a reminder's payload itself, when due or at the next start; the
  // system notification is only for a player who is away from the game when it comes
  // due, and only where permission was given.
  function armReminders() {
    if (!('Notification' in window) || Notification.permission !== 'granted' ||
        !('serviceWorker' in navigator)) return;
    const now = Date.now();
    const list = storedReminders().filter((r) => r.when * 1000 > now);
    keepReminders(list);
    navigator.serviceWorker.ready.then((reg) => {
      for (const r of list) {
        const key = `${r.when}|${r.data}`;
        if (timers.has(key)) continue;
        const options = { body: r.text, tag: `silkward-${r.data}`, icon: 'icons/icon-192.png', data: r.data };
        if ('TimestampTrigger' in window) {
          // The browser shows it at its time even with the game closed.
          options.showTrigger = new window.TimestampTrigger(r.when * 1000);
          reg.showNotification(r.title, options).catch((e) => log(`notifications: ${e.message}`));
          timers.set(key, null);
        } else {
          const delay = Math.min(r.when * 1000 - now, 0x7fffffff);
          timers.set(key, setTimeout(() => {
            if (document.hidden) reg.showNotification(r.title, options).catch((e) => log(`notifications: ${e.message}`));
          }, delay));
        }
      }
    });
  }

  const hooks = {
    log,
    ask(id, text) {
      question.open.push({ id, text });
      showQuestion();
    },
    openLink(url) {
      const w = window.open(url, '_blank', 'noopener,noreferrer');
      if (w) w.opener = null;
    },
    online: () => navigator.onLine !== false,
    canDownload,
    download(path, name) {
      try {
        downloadBlob(readPng(path), name);
        return true;
      } catch (e) {
        log(`download ${name}: ${e.message}`);
        return false;
      }
    },
    share(text, path, name) {
      let file = null;
      try {
        file = new File([game.FS.readFile(path)], name, { type: 'image/png' });
      } catch (e) {
        log(`share: cannot read ${path}: ${e.message}`);
      }
      const fallback = () => {
        copyText(text);
        if (file && canDownload()) downloadBlob(file, name);
      };
      if (file && navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
        navigator.share({ files: [file], text, title: 'Silkward Studio' }).then(
          () => log('share: handed to the share sheet'),
          (e) => {
            if (e && e.name === 'AbortError') log('share: the player closed the share sheet');
            else fallback();
          });
      } else {
        fallback();
      }
    },
    shareText(text) {
      if (navigator.share) {
        navigator.share({ text }).then(
          () => log('share: handed to the share sheet'),
          (e) => { if (!e || e.name !== 'AbortError') copyText(text); });
      } else {
        copyText(text);
      }
    },
    scheduleReminder(when, title, text, data) {
      const list = storedReminders().filter((r) => r.when * 1000 > Date.now());
      list.push({ when, title, text, data });
      keepReminders(list);
      if (!('Notification' in window)) return;
      // Asked once, when the first reminder is set; a refusal costs the game nothing.
      if (Notification.permission === 'default' && !localStorage.getItem(ASKED)) {
        localStorage.setItem(ASKED, '1');
        Promise.resolve(Notification.requestPermission()).then(armReminders, () => {});
      } else {
        armReminders();
      }
    },
    banner(visible, x, y, w, h) {
      banner.hidden = !visible;
      banner.style.left = `${x}px`;
      banner.style.top = `${y}px`;
      banner.style.width = `${w}px`;
      banner.style.height = `${h}px`;
    },
    interstitial(show) {
      interstitial.hidden = !show;
    },
    displayWidth: () => Math.round(window.innerWidth),
    displayHeight: () => Math.round(window.innerHeight),
    isAndroid: () => /Android/i.test(navigator.userAgent),
    analytics(what) {
      try {
        const lines = JSON.parse(localStorage.getItem(ANALYTICS) || '[]');
        lines.push(`${new Date().toISOString()} ${what}`);
        localStorage.setItem(ANALYTICS, JSON.stringify(lines.slice(-ANALYTICS_LINES)));
      } catch (e) {
        log(`analytics: ${e.message}`);
      }
    },
    play(name, loop, gain) {
      setGain(name, gain);
      if (loop) audio.loops.add(name);
      startSource(name, loop);
    },
    stop(name) {
      audio.loops.delete(name);
      const set = audio.sources.get(name);
      if (!set) return;
      for (const src of set) {
        try { src.stop(); } catch (e) { /* already ended */ }
      }
      set.clear();
    },
    volume: setGain,
  };

  // --- the screen -------------------------------------------------------------------
  // The 480 x 800 frame letterboxed into the page at 3:5, drawn at the device's pixel
  // ratio so it is as sharp as the screen allows. With ?gpu=1 the game's own GPU
  // compositor draws the canvas through WebGL2 at that size instead, where the
  // browser has WebGL2; a canvas has one kind of context, so the 2D one waits.
  const wantGpu = new URLSearchParams(location.search).get('gpu') === '1';
  let gpu = false;
  let ctx2d = null;
  const context2d = () => ctx2d || (ctx2d = canvas.getContext('2d', { alpha: false }));
  const frameCanvas = document.createElement('canvas');
  frameCanvas.width = W;
  frameCanvas.height = H;
  const frameCtx = frameCanvas.getContext('2d');
  let haveFrame = false;

  function layout() {
    const vw = window.innerWidth, vh = window.innerHeight;
    const cssW = Math.min(vw, (vh * W) / H), cssH = (cssW * H) / W;
    canvas.style.width = `${cssW}px`;
    canvas.style.height = `${cssH}px`;
    const dpr = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(cssW * dpr));
    canvas.height = Math.max(1, Math.round(cssH * dpr));
    if (gpu) {
      if (haveFrame) game._sw_web_gl_present(canvas.width, canvas.height, 0);
      return;
    }
    if (!wantGpu || game) {
      const ctx = context2d();
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'high';
      if (haveFrame) ctx.drawImage(frameCanvas, 0, 0, canvas.width, canvas.height);
    }
  }
  window.addEventListener('resize', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
  layout();

  function present() {
    if (gpu) {
      game._sw_web_gl_present(canvas.width, canvas.height, 0);
    } else {
      const ptr = game._sw_web_frame_rgba();
      if (!ptr) return;
      const pixels = new Uint8ClampedArray(game.HEAPU8.buffer, ptr, W * H * 4);
      frameCtx.putImageData(new ImageData(pixels, W, H), 0, 0);
      context2d().drawImage(frameCanvas, 0, 0, canvas.width, canvas.height);
    }
    if (!haveFrame) {
      haveFrame = true;
      loading.hidden = true;
    }
  }

  // --- the finger and the back key --------------------------------------------------
  // One finger plays: the first pointer down is followed until it lifts, and any
  // other finger meanwhile is ignored.
  let finger = null;

  function roomPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [((e.clientX - r.left) * W) / r.width, ((e.clientY - r.top) * H) / r.height];
  }

  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    unlockAudio();
    if (!game || finger !== null) return;
    finger = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* synthetic pointers */ }
    const [x, y] = roomPoint(e);
    game._sw_web_input(0, x, y);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!game || e.pointerId !== finger) return;
    const [x, y] = roomPoint(e);
    game._sw_web_input(2, x, y);
  });
  const lift = (e) => {
    if (!game || e.pointerId !== finger) return;
    finger = null;
    const [x, y] = roomPoint(e);
    game._sw_web_input(1, x, y);
  };
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);
  for (const type of ['contextmenu', 'dblclick', 'gesturestart', 'selectstart', 'dragstart'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('pointerdown', unlockAudio, { capture: true });
  document.addEventListener('keydown', unlockAudio, { capture: true });

  // The back key (Escape or Backspace on a keyboard, as on the desktop): a question
  // open is answered no, an open interstitial closed, and otherwise the game hears it
  // (in the first room it asks whether to quit).
  function backKey() {
    if (!game || page.ended) return;
    if (question.open.length) answerQuestion(false);
    else if (!interstitial.hidden) closeInterstitial();
    else game._sw_web_input(3, 0, 0);
  }

  document.addEventListener('keydown', (e) => {
    if ((e.key === 'Escape' || e.key === 'Backspace') && !question.dialog.open) {
      e.preventDefault();
      backKey();
    }
  });
  // The phone's back gesture walks back through the history: an entry of our own
  // stands in front of the page, so going back reaches the game, which puts it back.
  function armBackGesture() {
    history.replaceState({ silkward: 'page' }, '');
    history.pushState({ silkward: 'game' }, '');
    window.addEventListener('popstate', () => {
      if (page.ended) return;
      history.pushState({ silkward: 'game' }, '');
      backKey();
    });
  }

  // --- saving -----------------------------------------------------------------------
  // The data folder lives in memory and is copied to IndexedDB whenever a frame has
  // replaced a file in it. No frame runs until that copy is done, so the next write
  // never overtakes it, and a tab closed after a purchase keeps the purchase.
  let flushing = null, followUp = null;

  function flush() {
    if (flushing) {
      // A copy is on its way, taken before whatever changed since: one more follows it.
      if (!followUp) followUp = flushing.then(() => { followUp = null; return flush(); });
      return followUp;
    }
    flushing = new Promise((resolve) => {
      game.FS.syncfs(false, (err) => {
        if (err) log(`save: cannot copy the data folder to IndexedDB: ${err}`);
        flushing = null;
        resolve(!err);
      });
    });
    return flushing;
  }

  // --- the frame loop ---------------------------------------------------------------
  // The game steps exactly once per 1/60 s of real time, whatever the display's
  // pace; it pauses, and its sound with it, while the page is hidden.
  let pending = 0, last = null, paused = document.hidden;

  function end() {
    page.ended = true;
    flush();
    if (audio.ctx) audio.ctx.close().catch(() => {});
    document.title = 'Silkward Studio';
    document.body.innerHTML =
      '<div class="thanks"><h1>Thanks for playing</h1><p><a href="">Play again</a></p></div>';
    document.querySelector('.thanks a').href = location.pathname;
  }

  function tick(ts) {
    if (page.ended) return;
    requestAnimationFrame(tick);
    if (paused || last === null) {
      last = ts;
      return;
    }
    pending = Math.min(pending + (ts - last), 250);
    last = ts;
    let stepped = false;
    while (pending >= TICK_MS && !flushing) {
      pending -= TICK_MS;
      stepped = true;
      const ended = game._sw_web_step();
      if (game._sw_web_storage_changed()) flush();
      if (ended) {
        end();
        return;
      }
    }
    if (flushing) pending = Math.min(pending, TICK_MS);
    if (stepped) {
      present();
      if (page.titleAt === null && page.room() === 'room_start') page.titleAt = performance.now();
    }
  }

  document.addEventListener('visibilitychange', () => {
    paused = document.hidden;
    last = null;
    if (!audio.ctx) return;
    if (paused) audio.ctx.suspend().catch(() => {});
    else if (audio.unlocked) audio.ctx.resume().catch(() => {});
  });
  window.addEventListener('pagehide', () => { if (game) flush(); });
  window.addEventListener('online', () => log('network: online'));
  window.addEventListener('offline', () => log('network: offline'));

  // --- start ------------------------------------------------------------------------
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    // Registering again does not look for a new version; asking for an update does, on
    // every start, so a new version is in place for the next visit.
    navigator.serviceWorker.register('sw.js').then(
      (reg) => {
        armReminders();
        if (navigator.onLine !== false) reg.update().catch(() => {});
      },
      (e) => log(`service worker: ${e.message}`));
  }

  async function startModule(build) {
    const files = build.files.map((f) => fetchBytes(f.url).then((bytes) => [f.path, new Uint8Array(bytes)]));
    await loadScript(build.script);
    const m = await window.createSilkward({ silkward: hooks, print: log, printErr: log });
    for (const [path, bytes] of await Promise.all(files)) {
      const dir = path.slice(0, path.lastIndexOf('/'));
      m.FS.mkdirTree(dir);
      m.FS.writeFile(path, bytes);
    }
    return m;
  }

  async function play(build) {
    loadSounds(build.sounds);
    const m = await startModule(build);
    for (const dir of ['/data', '/pictures', '/scratch']) m.FS.mkdirTree(dir);
    m.FS.mount(m.FS.filesystems.IDBFS, {}, '/data');
    // The save is the player's: ask the browser not to clear it when space runs short.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    await new Promise((resolve) => m.FS.syncfs(true, (err) => {
      if (err) log(`save: cannot read the saved game from IndexedDB: ${err}`);
      resolve();
    }));
    game = m;
    page.room = () => m.UTF8ToString(m._sw_web_room());
    page.frame = () => m._sw_web_frame();
    page.audio = () => ({
      state: audio.ctx ? audio.ctx.state : 'none',
      playing: [...audio.sources].filter(([, set]) => set.size).map(([name]) => name).sort(),
      decoded: [...audio.buffers.keys()].sort(),
    });
    page.dump = () => JSON.parse(m.UTF8ToString(m._sw_web_dump()));
    page.flush = flush;
    page.FS = m.FS;
    const seed = String(Math.floor(Math.random() * 2 ** 32));
    gpu = wantGpu && m.ccall('sw_web_gl_start', 'number', ['string'], ['#screen']) === 1;
    page.gpu = gpu;
    // For the tests: the frame as the GPU draws it at the canvas's size, and the
    // software's 480 x 800 frame, as RGBA bytes.
    page.gpuFrame = () => {
      const ptr = m._sw_web_gl_present(canvas.width, canvas.height, 1);
      return ptr ? { width: canvas.width, height: canvas.height,
        rgba: Array.from(new Uint8Array(m.HEAPU8.buffer, ptr, canvas.width * canvas.height * 4)) } : null;
    };
    page.softFrame = () => Array.from(new Uint8Array(m.HEAPU8.buffer, m._sw_web_frame_rgba(), W * H * 4));
    if (!m.ccall('sw_web_start', 'number', ['string', 'string', 'string', 'string', 'string'],
      ['/data', '/pictures', '/scratch', build.pack, seed])) log('the art could not be read');
    if (m._sw_web_storage_changed()) flush();
    armBackGesture();
    page.ready = true;
    requestAnimationFrame(tick);
    // The worker caches what the page has just loaded; registered once the copies are in
    // place, it need not download the game a second time.
    Promise.allSettled(copies).then(registerWorker);
  }

  async function replay(build) {
    const m = await startModule(build);
    let script = '';
    if (params.get('script')) {
      const r = await fetch(params.get('script'));
      if (!r.ok) throw new Error(`script ${params.get('script')}: ${r.status}`);
      script = await r.text();
    }
    for (const dir of ['/report/data', '/report/pictures']) m.FS.mkdirTree(dir);
    m.FS.writeFile('/report/script.txt', script);
    const network = params.get('network') === 'off' ? 0 : 1;
    const frames = parseInt(params.get('frames') || '0', 10) || 0;
    const t0 = performance.now();
    const rc = m.ccall('sw_web_report', 'number',
      ['string', 'string', 'string', 'string', 'string', 'number', 'string', 'number', 'string', 'string'],
      ['/report/data', '/report/pictures', build.pack, params.get('seed') || '', params.get('clock') || '', network,
        '/report/script.txt', frames, '/report/shot.png', '/report/dump.json']);
    page.reportMs = performance.now() - t0;
    page.reportCode = rc;
    if (rc !== 0) throw new Error(`the replay stopped with code ${rc}`);
    const dump = m.FS.readFile('/report/dump.json', { encoding: 'utf8' });
    const shot = m.FS.readFile('/report/shot.png');
    let binary = '';
    for (let i = 0; i < shot.length; i += 0x8000) binary += String.fromCharCode.apply(null, shot.subarray(i, i + 0x8000));
    const base64 = btoa(binary);
    const image = new Image();
    image.onload = () => {
      frameCtx.drawImage(image, 0, 0);
      haveFrame = true;
      loading.hidden = true;
      layout();
    };
    image.src = `data:image/png;base64,${base64}`;
    for (const [id, text] of [['silkward-dump', dump], ['silkward-shot', base64]]) {
      const pre = document.createElement('pre');
      pre.id = id;
      pre.hidden = true;
      pre.textContent = text;
      document.body.appendChild(pre);
    }
    document.title = 'silkward:done';
  }

  fetch('build.json')
    .then((r) => r.json())
    .then((build) => {
      if (!reportMode && window.caches && build.version) {
        versionCache = caches.open(`silkward-${build.version}`).catch(() => null);
      }
      return reportMode ? replay(build) : play(build);
    })
    .catch((e) => fail(`Silkward Studio: ${e && e.message ? e.message : e}`));
})();
