// A small client of Chromium's DevTools protocol for the browser test: starts Debian's chromium
// headless on a fresh profile folder, opens a page and sends it commands, keys and scripts.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');

const CHROMIUM = process.env.LUMO_CHROMIUM || '/usr/bin/chromium';

class Browser {
  // profile: the --user-data-dir (kept by the caller to reopen the same profile).
  static async launch(profile) {
    const args = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows', '--autoplay-policy=no-user-gesture-required',
      '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
      '--user-data-dir=' + profile, '--window-size=1024,768', 'about:blank',
    ];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const proc = spawn(CHROMIUM, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    const url = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error('chromium did not start: ' + text)), 30000);
      proc.stderr.on('data', (d) => {
        text += d;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      });
      proc.on('exit', (code) => reject(new Error('chromium ended with ' + code + ': ' + text)));
    });
    proc.stderr.resume();
    const b = new Browser(proc, new WebSocket(url));
    await new Promise((resolve, reject) => { b.ws.on('open', resolve); b.ws.on('error', reject); });
    return b;
  }

  constructor(proc, ws) {
    this.proc = proc;
    this.ws = ws;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.on('message', (data) => {
      const msg = JSON.parse(data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(JSON.stringify(msg.error))); else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    });
  }

  send(method, params = {}, sessionId) {
    const id = this.next++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.ws.send(JSON.stringify(msg));
    });
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    this.listeners.push((msg) => { if (msg.sessionId === sessionId) page.event(msg); });
    return page;
  }

  // All processes of this browser (for its CPU time).
  pids() {
    const all = [this.proc.pid];
    for (let i = 0; i < all.length; i++) {
      try {
        const kids = fs.readFileSync(`/proc/${all[i]}/task/${all[i]}/children`, 'utf8').trim();
        if (kids) all.push(...kids.split(/\s+/).map(Number));
      } catch (e) { /* ended */ }
    }
    return all;
  }

  async close() {
    try { await this.send('Browser.close'); } catch (e) { /* already gone */ }
    await new Promise((resolve) => {
      if (this.proc.exitCode !== null) return resolve();
      const t = setTimeout(() => { this.proc.kill('SIGKILL'); resolve(); }, 5000);
      this.proc.on('exit', () => { clearTimeout(t); resolve(); });
    });
  }
}

// DOM key codes and names of the keys the test presses.
const KEYS = {
  Enter: { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' },
  Escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
  Space: { key: ' ', code: 'Space', keyCode: 32, text: ' ' },
  ArrowUp: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
  ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
  ArrowLeft: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
  ArrowRight: { key: 'ArrowRight', code: 'ArrowRight', keyCode: 39 },
  Control: { key: 'Control', code: 'ControlLeft', keyCode: 17 },
  Alt: { key: 'Alt', code: 'AltLeft', keyCode: 18 },
  PageDown: { key: 'PageDown', code: 'PageDown', keyCode: 34 },
  F5: { key: 'F5', code: 'F5', keyCode: 116 },
  F11: { key: 'F11', code: 'F11', keyCode: 122 },
};
for (const c of '0123456789')
  KEYS[c] = { key: c, code: 'Digit' + c, keyCode: c.charCodeAt(0), text: c };
for (const c of 'abcdefghijklmnopqrstuvwxyz')
  KEYS[c] = { key: c, code: 'Key' + c.toUpperCase(), keyCode: c.toUpperCase().charCodeAt(0), text: c };

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    this.waiters = [];
  }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  event(msg) {
    if (msg.method === 'Runtime.consoleAPICalled')
      this.console.push(msg.params.args.map((a) => a.value !== undefined ? a.value : a.description).join(' '));
    if (msg.method === 'Runtime.exceptionThrown')
      this.console.push('exception: ' + JSON.stringify(msg.params.exceptionDetails.exception || msg.params.exceptionDetails.text));
    for (const w of this.waiters.slice()) if (w.method === msg.method) { this.waiters.splice(this.waiters.indexOf(w), 1); w.resolve(msg.params); }
  }
  once(method) { return new Promise((resolve) => this.waiters.push({ method, resolve })); }
  async navigate(url) {
    const loaded = this.once('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }
  async reload() {
    const loaded = this.once('Page.loadEventFired');
    await this.send('Page.reload', { ignoreCache: true });
    await loaded;
  }
  // The value of a JavaScript expression in the page (promises are awaited).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error('in the page: ' + (r.exceptionDetails.exception ? r.exceptionDetails.exception.description : r.exceptionDetails.text));
    return r.result.value;
  }
  async keyEvent(type, name, modifiers = 0) {
    const k = KEYS[name];
    if (!k) throw new Error('no key ' + name);
    await this.send('Input.dispatchKeyEvent', {
      type, modifiers, key: k.key, code: k.code, windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode,
      text: type === 'keyDown' && !modifiers ? k.text : undefined,
    });
  }
  // Holds a key for a moment, so that the game sees it held in at least one of its frames.
  async press(name, holdMs = 150, modifiers = 0) {
    await this.keyEvent('keyDown', name, modifiers);
    await sleep(holdMs);
    await this.keyEvent('keyUp', name, modifiers);
    await sleep(100);
  }
}

function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

function freshProfile() { return fs.mkdtempSync(path.join(os.tmpdir(), 'lumo-chromium-')); }

module.exports = { Browser, sleep, freshProfile };
