// The browser test of the web build, in Debian's chromium headless, driven through its DevTools
// protocol: the launcher, the opening credits, the main menu read in the episode's own font, keys
// that reach the menu, New Game and the world map, a game saved with F5 that is there after a
// reload, level 1 started, and the canvas picture of the main menu equal to the native program's
// picture of it. Then it reports (never asserts) the frame rate and CPU time over 20 s.
//
//   node browser-test.js <built web folder> <reference folder>
// The reference folder (run-browser-test.sh makes it) holds font.ppm (the episode's font, 16 x 16
// glyphs with a 1-pixel grid), world.ppm and level1.ppm (levels 80 and 1 composed from the data)
// and native-menu.ppm (the native program's screenshot of the main menu); without it the test
// fails unless LUMO_WEB_NO_NATIVE=1 says that the native program cannot be run here.
'use strict';
const fs = require('fs');
const path = require('path');
const { Browser, sleep, freshProfile } = require('./cdp');
const { serve } = require('./server');

const [webDir, refDir] = process.argv.slice(2);
if (!webDir || !refDir) {
  console.error('usage: node browser-test.js <built web folder> <reference folder>');
  process.exit(2);
}
const ACTUAL = process.env.LUMO_WEB_ACTUAL || '/tmp/lumo-web-actual';
const ARGS = '-scaletype=boxed -scalefactor=1 -emulatedgfx=vga';

// ---- Pictures: {w, h, rgb} with 3 bytes per pixel.
function readPpm(file) {
  const data = fs.readFileSync(file);
  const fields = [];
  let i = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(data[i]))) i++;
    if (data[i] === 0x23) { while (data[i] !== 0x0a) i++; continue; }
    let s = i;
    while (!/\s/.test(String.fromCharCode(data[i]))) i++;
    fields.push(data.toString('ascii', s, i));
  }
  if (fields[0] !== 'P6' || fields[3] !== '255') throw new Error(file + ': not an 8-bit P6 picture');
  const w = Number(fields[1]), h = Number(fields[2]);
  return { w, h, rgb: data.subarray(i + 1, i + 1 + w * h * 3) };
}
function writePpm(file, pic) {
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${pic.w} ${pic.h}\n255\n`), Buffer.from(pic.rgb)]));
}
function crop(pic, x, y, w, h) {
  if (x < 0 || y < 0 || x + w > pic.w || y + h > pic.h) return null;
  const out = Buffer.alloc(w * h * 3);
  for (let r = 0; r < h; r++) pic.rgb.copy(out, r * w * 3, ((y + r) * pic.w + x) * 3, ((y + r) * pic.w + x + w) * 3);
  return { w, h, rgb: out };
}
function same(a, b) { return a && b && a.w === b.w && a.h === b.h && Buffer.compare(Buffer.from(a.rgb), Buffer.from(b.rgb)) === 0; }
// How many pixels differ, and the rectangle they lie in.
function differing(a, b) {
  let n = 0, x0 = a.w, y0 = a.h, x1 = -1, y1 = -1;
  for (let i = 0; i < a.rgb.length; i += 3)
    if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) {
      n++;
      const x = (i / 3) % a.w, y = Math.floor(i / 3 / a.w);
      x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
    }
  return `${n} pixels, from (${x0}, ${y0}) to (${x1}, ${y1})`;
}

const font = readPpm(path.join(refDir, 'font.ppm'));
const glyphs = new Map();
function glyph(code) {
  if (!glyphs.has(code)) glyphs.set(code, crop(font, 1 + (code % 16) * 9, 1 + Math.floor(code / 16) * 9, 8, 8));
  return glyphs.get(code);
}
// Whether text shows from text cell (col, row) of the picture at (ox, oy); columns count from
// the page's left edge, four cells left of the view; high = 128 for the highlighted half.
function showsText(pic, ox, oy, col, row, text, high = 0) {
  for (let i = 0; i < text.length; i++) {
    const cell = crop(pic, ox + (col - 4 + i) * 8, oy + row * 8, 8, 8);
    if (!same(cell, glyph(text.charCodeAt(i) + high))) return false;
  }
  return true;
}

// ---- The page.
let page, browser;
async function canvasPicture() {
  const v = await page.eval(`(function() {
    var c = document.getElementById('canvas');
    var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    var rgb = new Uint8Array(c.width * c.height * 3);
    for (var i = 0, j = 0; i < d.length; i += 4) { rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }
    var s = '';
    for (var k = 0; k < rgb.length; k += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(k, k + 0x8000));
    return {w: c.width, h: c.height, rgb: btoa(s)};
  })()`);
  return { w: v.w, h: v.h, rgb: Buffer.from(v.rgb, 'base64') };
}

let failures = 0;
let last = null;
function fail(what) {
  failures++;
  console.log('FAIL: ' + what);
  if (last) { writePpm(ACTUAL + '.ppm', last); console.log('  (the canvas is in ' + ACTUAL + '.ppm)'); }
}
function pass(what) { console.log('ok: ' + what); }

// Polls the canvas until test(picture) gives a truthy value, for up to seconds.
async function waitFor(seconds, test) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    last = await canvasPicture();
    const r = test(last);
    if (r) return r;
    if (Date.now() > until) return null;
    await sleep(250);
  }
}
// The picture's offset in the canvas, found from "New Game" on the main menu's row 7.
function findMenu(pic) {
  for (let oy = 0; oy <= 12; oy++)
    for (let ox = 0; ox <= 16; ox++)
      if (showsText(pic, ox, oy, 18, 7, 'New Game')) return { ox, oy };
  return null;
}
function blank(pic) {
  for (let i = 3; i < pic.rgb.length; i++) if (pic.rgb[i] !== pic.rgb[i % 3]) return false;
  return true;
}

// Counts what the program hands to Web Audio: the state of its context and the buffers queued.
const WATCH_AUDIO = `(function() {
  var A = window.AudioContext || window.webkitAudioContext;
  window.lumoAudio = {state: 'none', buffers: 0};
  var createBuffer = A.prototype.createBuffer;
  A.prototype.createBuffer = function() {
    window.lumoAudio.buffers++;
    window.lumoAudio.state = this.state;
    return createBuffer.apply(this, arguments);
  };
})()`;

async function startSample(query) {
  await page.navigate(`${base}/index.html${query}`);
  await page.eval(WATCH_AUDIO);
  await page.eval("document.getElementById('sample').click()");
  const ready = await waitForPage(30, 'typeof Module !== "undefined" && Module.calledRun === true');
  if (!ready) throw new Error('the program did not start; console: ' + page.console.join(' | '));
}
async function waitForPage(seconds, expression) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await page.eval(expression)) return true;
    await sleep(200);
  }
  return false;
}

let base;
async function main() {
  const server = await serve(webDir);
  base = `http://127.0.0.1:${server.address().port}`;
  const profile = freshProfile();
  browser = await Browser.launch(profile);
  page = await browser.newPage();
  const t0 = Date.now();

  // The sample has three episodes: the launcher (its own 320x240 picture at scale 2) comes first.
  await startSample('?args=' + encodeURIComponent(ARGS));
  const launcher = await waitFor(15, (p) => p.w === 640 && p.h === 480 && !blank(p));
  if (launcher) pass('the launcher shows in the canvas (640x480)'); else fail('no launcher picture');

  // Enter plays the highlighted first episode: its console, then the opening credits.
  await page.press('Enter');
  const game = await waitFor(20, (p) => (p.w !== 640 || p.h !== 480) && !blank(p) ? p : null);
  let credits2 = null;
  if (game) {
    await sleep(1500);
    credits2 = await canvasPicture();
  }
  if (game && credits2 && !same(game, credits2) && !findMenu(credits2))
    pass(`the opening credits play (${game.w}x${game.h}, the picture moves, no menu yet)`);
  else fail('no moving opening credits after Enter in the launcher');

  // A key during the credits: the main menu, read in the episode's font.
  let at = null;
  for (let attempt = 0; attempt < 3 && !at; attempt++) {
    await page.press('Enter');
    at = await waitFor(8, findMenu);
  }
  if (!at) { fail('no main menu ("New Game" at row 7) after a key in the credits'); return finish(server); }
  const { ox, oy } = at;
  if (showsText(last, ox, oy, 18, 9, 'Story') && showsText(last, ox, oy, 18, 14, 'Restart Demo'))
    pass(`the main menu shows New Game, Story and Restart Demo (picture at ${ox},${oy})`);
  else fail('the main menu lacks Story or Restart Demo');

  // Its picture against the native program's screenshot of the same screen.
  const webMenu = crop(last, ox, oy, 320, 200);
  writePpm(ACTUAL + '-menu.ppm', webMenu);
  const nativeFile = path.join(refDir, 'native-menu.ppm');
  if (fs.existsSync(nativeFile)) {
    const nativeMenu = readPpm(nativeFile);
    // The menu's cursor (text cell 16 of row 7, left of "New Game") turns, and the title level
    // behind the menu may hold animated tiles: the two pictures are compared without the 8x8
    // cells that change in the page over two seconds (the cursor's always among them), which
    // show whatever phase each picture was taken in.
    const moving = new Set(['12,7']);
    // The sample's title level animates the ground tiles at the view's two edges (16x16 tiles
    // (1, 11) and (18, 11)); the menu freezes them in whatever phase they had when it opened.
    for (const [tx, ty] of [[1, 11], [18, 11]])
      for (let cy = ty * 2; cy < ty * 2 + 2; cy++)
        for (let cx = tx * 2; cx < tx * 2 + 2; cx++) moving.add(`${cx},${cy}`);
    for (let i = 0; i < 8; i++) {
      await sleep(250);
      const again = crop(await canvasPicture(), ox, oy, 320, 200);
      for (let cy = 0; cy < 25; cy++)
        for (let cx = 0; cx < 40; cx++)
          for (let y = cy * 8; y < cy * 8 + 8 && !moving.has(`${cx},${cy}`); y++) {
            const o = (y * 320 + cx * 8) * 3;
            if (Buffer.compare(webMenu.rgb.subarray(o, o + 24), again.rgb.subarray(o, o + 24)) !== 0) moving.add(`${cx},${cy}`);
          }
    }
    const cursor = (pic) => {
      const out = { w: pic.w, h: pic.h, rgb: Buffer.from(pic.rgb) };
      for (const cell of moving) {
        const [cx, cy] = cell.split(',').map(Number);
        for (let y = cy * 8; y < cy * 8 + 8; y++) out.rgb.fill(0, (y * pic.w + cx * 8) * 3, (y * pic.w + cx * 8 + 8) * 3);
      }
      return out;
    };
    if (same(cursor(webMenu), cursor(nativeMenu)))
      pass(`the canvas picture of the main menu equals the native program's (all but the ${moving.size} cells that move: the cursor, animated tiles)`);
    else {
      writePpm(ACTUAL + '-native-menu.ppm', nativeMenu);
      fail(`the main menu differs from the native program's in ${differing(webMenu, nativeMenu)} (web: ${ACTUAL}-menu.ppm, native: ${ACTUAL}-native-menu.ppm)`);
    }
  } else if (process.env.LUMO_WEB_NO_NATIVE) {
    console.log('SKIPPED: the native program could not be run here: its picture is not compared');
  } else {
    fail('no native picture of the main menu to compare with');
  }

  // Keys reach the menu: Down twice and Enter open the story, Escape goes back.
  await page.press('ArrowDown');
  await page.press('ArrowDown');
  await page.press('Enter');
  if (await waitFor(8, (p) => showsText(p, ox, oy, 5, 1, 'THE STORY', 128))) pass('Down, Down, Enter open the story');
  else fail('the story viewer did not open');
  await page.press('Escape');
  if (await waitFor(8, (p) => showsText(p, ox, oy, 18, 7, 'New Game'))) pass('Escape is back at the menu');
  else fail('Escape did not go back to the menu');

  // New Game: the world map at its first view (the view starts at tile (5, 11)).
  const world = readPpm(path.join(refDir, 'world.ppm'));
  const mapTop = crop(world, 80, 176, 320, 40);
  await page.press('Enter');
  if (await waitFor(15, (p) => same(crop(p, ox, oy, 320, 40), mapTop))) pass('New Game shows the world map');
  else fail('New Game did not show the world map');

  // F5 and position 3 save the game; the page keeps it in IndexedDB.
  await sleep(2500);
  const syncsBefore = await page.eval('Module.lumoSyncs');
  await page.press('F5');
  if (await waitFor(8, (p) => showsText(p, ox, oy, 14, 11, 'Which game position'))) pass('F5 asks for the game position');
  else fail('F5 did not ask for a game position');
  await page.press('3');
  if (await waitFor(8, (p) => showsText(p, ox, oy, 10, 11, 'You can continue this game'))) pass('position 3 saved');
  else fail('no "You can continue this game" after position 3');
  const synced = await waitForPage(10, `Module.lumoSyncs > ${syncsBefore}`);
  const saved = await page.eval("(function() { try { return Array.from(FS.readFile('/lumo/SAVED3.LM1')); } catch (e) { return null; } })()");
  if (synced && saved && saved.length === 92) pass('SAVED3.LM1 (92 bytes) written and copied to IndexedDB');
  else fail(`SAVED3.LM1: ${saved ? saved.length + ' bytes' : 'missing'}, synced: ${synced}`);
  await page.press('Enter');

  // Entrance 1 beside the start, and the jump key: level 1 at its start view.
  const level = readPpm(path.join(refDir, 'level1.ppm'));
  const levelTop = crop(level, 32, 120, 320, 100);
  await sleep(1500);
  await page.press('ArrowRight', 800);
  await page.press('Control', 150);
  if (await waitFor(15, (p) => same(crop(p, ox, oy, 320, 100), levelTop))) pass('level 1 starts at its start view');
  else fail('level 1 did not start');

  // Sound: the program's audio device plays through Web Audio (the speaker's buffers are queued).
  const audio = await page.eval('JSON.stringify({state: window.lumoAudio.state, buffers: window.lumoAudio.buffers})');
  const a0 = JSON.parse(audio);
  await sleep(1000);
  const a1 = JSON.parse(await page.eval('JSON.stringify({state: window.lumoAudio.state, buffers: window.lumoAudio.buffers})'));
  if (a1.state === 'running' && a1.buffers > a0.buffers) pass(`the audio plays through Web Audio (${a1.buffers - a0.buffers} buffers in 1 s)`);
  else fail(`no audio through Web Audio: ${JSON.stringify(a1)}`);

  // Alt+Enter asks the browser for full screen; again, and it leaves it.
  await page.keyEvent('keyDown', 'Alt', 0);
  await page.keyEvent('keyDown', 'Enter', 1);
  await sleep(150);
  await page.keyEvent('keyUp', 'Enter', 1);
  await page.keyEvent('keyUp', 'Alt', 0);
  if (await waitForPage(5, "document.fullscreenElement === document.getElementById('canvas')")) pass('Alt+Enter shows the canvas full screen');
  else fail('Alt+Enter did not show the canvas full screen');
  await page.keyEvent('keyDown', 'Alt', 0);
  await page.keyEvent('keyDown', 'Enter', 1);
  await sleep(150);
  await page.keyEvent('keyUp', 'Enter', 1);
  await page.keyEvent('keyUp', 'Alt', 0);
  if (await waitForPage(5, 'document.fullscreenElement === null')) pass('Alt+Enter again leaves full screen');
  else fail('Alt+Enter again did not leave full screen');

  // The frame rate and CPU time in the level (a report, not a check).
  await report('in level 1');

  // The page's pagehide handler (the event dispatched here, the page staying) writes what
  // closing the window writes: the settings file.
  await page.eval("FS.unlink('/lumo/brambleby-lumo.cfg')").catch(() => {});
  await page.eval("window.dispatchEvent(new Event('pagehide'))");
  await waitForPage(5, "FS.analyzePath('/lumo/brambleby-lumo.cfg').exists");
  await sleep(1000);

  // A reload with the same profile: the saved game and the settings are back from IndexedDB.
  await startSample('?args=' + encodeURIComponent(ARGS + ' -startlumo1'));
  const kept = await page.eval("(function() { try { return Array.from(FS.readFile('/lumo/SAVED3.LM1')); } catch (e) { return null; } })()");
  if (kept && saved && Buffer.compare(Buffer.from(kept), Buffer.from(saved)) === 0) pass('after a reload SAVED3.LM1 is there, byte for byte');
  else fail(`after a reload SAVED3.LM1 is ${kept ? kept.length + ' bytes, not the saved ones' : 'missing'}`);
  const textOf = (name) => `(function() { try { return FS.readFile('/lumo/${name}', {encoding: 'utf8'}); } catch (e) { return ''; } })()`;
  const cfgKept = await page.eval(textOf('brambleby-lumo.cfg'));
  if (/^scalefactor=/m.test(cfgKept)) pass('after a reload the settings file written on pagehide is there');
  else fail(`after a reload the settings file is ${cfgKept.length} bytes`);

  // The quit to DOS, the one end that writes the control panel: Esc and Y on the main menu, the
  // exit screen and a key; the page stores the file for the next visit.
  await page.eval("FS.unlink('/lumo/CTLPANEL.LM1')").catch(() => {});
  let menu2 = null;
  for (let attempt = 0; attempt < 3 && !menu2; attempt++) {
    await page.press('Enter');
    menu2 = await waitFor(8, findMenu);
  }
  if (!menu2) fail('no main menu after the reload');
  const syncsQuit = await page.eval('Module.lumoSyncs');
  await page.press('Escape');
  await sleep(1000);
  await page.press('y');
  await sleep(1500);
  await page.press('Enter');
  if (await waitForPage(10, `FS.analyzePath('/lumo/CTLPANEL.LM1').exists && Module.lumoSyncs > ${syncsQuit}`))
    pass('the quit to DOS writes CTLPANEL.LM1 and copies it to IndexedDB');
  else fail('no CTLPANEL.LM1 stored after Esc, Y and a key on the main menu');
  await sleep(1000);

  // The mapper file: the launcher's Settings, Reset Mapper Setup, Reset anyway write it, with the
  // key numbers of classic SDL 1.2 (the arrow up key is 273); a reload finds it again.
  const mapperText = "(function() { try { return FS.readFile('/lumo/brambleby-lumo-mapper-sdl1_2.map', {encoding: 'utf8'}); } catch (e) { return ''; } })()";
  await startSample('?args=' + encodeURIComponent(ARGS));
  await waitFor(15, (p) => p.w === 640 && p.h === 480 && !blank(p));
  const ctlKept = await page.eval(textOf('CTLPANEL.LM1'));
  if (ctlKept.length > 0) pass(`after a reload CTLPANEL.LM1 is there (${ctlKept.length} bytes)`);
  else fail('after a reload CTLPANEL.LM1 is missing');
  await page.eval("FS.unlink('/lumo/brambleby-lumo-mapper-sdl1_2.map')").catch(() => {});
  for (let i = 0; i < 4; i++) await page.press('ArrowDown');
  await page.press('Enter'); // Settings
  for (let i = 0; i < 3; i++) await page.press('ArrowDown');
  await page.press('Enter'); // Reset Mapper Setup
  await page.press('ArrowDown');
  await page.press('Enter'); // Reset anyway
  await waitForPage(5, mapperText + '.length > 0');
  const written = await page.eval(mapperText);
  if (/\bkey 273\b/.test(written) && /\bkey 286\b/.test(written)) pass('the launcher wrote the mapper file with classic SDL 1.2 key numbers (273, 286)');
  else fail(`the mapper file after Reset anyway: ${written.length} bytes${written ? ', without key 273 or key 286' : ''}`);
  await sleep(1000);
  await startSample('?args=' + encodeURIComponent(ARGS + ' -startlumo1'));
  const mapperKept = await page.eval(mapperText);
  if (written && mapperKept === written) pass('after a reload the mapper file is there');
  else fail(`after a reload the mapper file is ${mapperKept.length} bytes`);

  // A player's own copy picked with the folder input: one episode (LUMO1, its files named in
  // lower case) starts at once, without the launcher, and reaches the main menu.
  const own = path.join(refDir, 'own', 'GAMEDATA');
  if (fs.existsSync(own)) {
    await page.navigate(`${base}/index.html?args=` + encodeURIComponent(ARGS));
    const { root } = await page.send('DOM.getDocument');
    const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#folder' });
    await page.send('DOM.setFileInputFiles', { nodeId, files: [own] });
    if (!(await waitForPage(30, 'typeof Module !== "undefined" && Module.calledRun === true')))
      fail('the chosen folder did not start the program: ' + (await page.eval("document.getElementById('status').textContent")));
    const copied = await page.eval("(function() { try { return FS.readdir('/lumo/GAMEDATA/LUMO1').length - 2; } catch (e) { return -1; } })()");
    let menu = null;
    if (copied > 0) {
      await waitFor(20, (p) => p.w !== 640 && !blank(p));
      for (let attempt = 0; attempt < 3 && !menu; attempt++) {
        await sleep(2000);
        await page.press('Enter');
        menu = await waitFor(8, findMenu);
      }
    }
    if (menu) pass(`the chosen GAMEDATA folder (${copied} files of LUMO1) starts episode 1 and its main menu`);
    else fail(`the chosen GAMEDATA folder: ${copied} files copied, no main menu`);
  } else {
    fail('no folder to choose (' + own + ')');
  }
  console.log(`time: ${((Date.now() - t0) / 1000).toFixed(1)} s in the browser`);
  return finish(server);
}

// Counts the canvas updates (each SDL_Flip puts the picture once) and the browser's CPU time.
async function report(where) {
  const ticks = () => {
    let total = 0;
    for (const pid of browser.pids()) {
      try {
        const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
        total += Number(f[11]) + Number(f[12]);
      } catch (e) { /* ended */ }
    }
    return total;
  };
  await page.eval(`(function() {
    if (window.lumoPuts !== undefined) return;
    window.lumoPuts = 0;
    var ctx = document.getElementById('canvas').getContext('2d');
    var put = ctx.putImageData.bind(ctx);
    ctx.putImageData = function() { window.lumoPuts++; return put.apply(null, arguments); };
  })()`);
  const seconds = Number(process.env.LUMO_WEB_MEASURE_SECONDS || 20);
  const p0 = await page.eval('window.lumoPuts'), c0 = ticks(), t0 = Date.now();
  await sleep(seconds * 1000);
  const p1 = await page.eval('window.lumoPuts'), c1 = ticks(), t1 = Date.now();
  const wall = (t1 - t0) / 1000;
  const fps = (p1 - p0) / wall;
  const cpu = (c1 - c0) / 100 / wall * 100; // clock ticks of 1/100 s
  console.log(`report ${where}: ${p1 - p0} frames in ${wall.toFixed(2)} s = ${fps.toFixed(2)} frames/s ` +
    `(the game's rate 24.27: ${((fps / 24.27 - 1) * 100).toFixed(2)}%); chromium's CPU ${cpu.toFixed(1)}% of a core`);
}

async function finish(server) {
  const errors = page.console.filter((l) => /exception|Aborted|RuntimeError/.test(l));
  if (errors.length) fail('errors in the page: ' + errors.join(' | '));
  await browser.close();
  server.close();
  console.log(failures ? `FAILED: ${failures} check(s)` : 'PASS');
  process.exit(failures ? 1 : 0);
}

main().catch(async (e) => {
  console.log('FAIL: ' + (e && e.stack || e));
  if (page) console.log('console: ' + page.console.join(' | '));
  if (browser) await browser.close();
  process.exit(1);
});
