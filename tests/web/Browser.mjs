// A headless chromium driven over its DevTools protocol, and the page's
// static server: what the browser tests need, nothing more.
//   const browser = await Browser.start(buildDir); const page = await browser.open(path);
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const kChromium = process.env.ZX_CHROMIUM || '/usr/lib/chromium/chromium-headless-shell';

// Resolves with the first match of `pattern` in the process's output.
function waitForLine(child, stream, pattern, what, timeoutMs = 20000) {
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start: ${seen.slice(-400)}`)),
                             timeoutMs);
    child[stream].on('data', (chunk) => {
      seen += chunk.toString();
      const match = seen.match(pattern);
      if (match) {
        clearTimeout(timer);
        resolve(match);
      }
    });
    child.on('exit', (code) => reject(new Error(`${what} ended (${code}): ${seen.slice(-400)}`)));
  });
}

export class Page {
  constructor(socket, id) {
    this.socket = socket;
    this.id = id;
    this.nextId = 1;
    this.waiting = new Map();
    this.console = [];
    socket.addEventListener('message', (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.waiting.has(message.id)) {
        const { resolve, reject } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method === 'Runtime.exceptionThrown') {
        const details = message.params.exceptionDetails;
        this.console.push(`uncaught: ${details.exception?.description || details.text}`);
      } else if (message.method === 'Runtime.consoleAPICalled') {
        this.console.push(message.params.args.map((a) => a.value).join(' '));
      } else if (message.method === 'Page.javascriptDialogOpening') {
        this.dialogs = (this.dialogs || 0) + 1;
        this.send('Page.handleJavaScriptDialog', { accept: false });
      }
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate',
                                   { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) {
      const details = result.exceptionDetails;
      throw new Error(`${expression.slice(0, 80)}: ${details.exception?.description || details.text}`);
    }
    return result.result.value;
  }

  // Polls `expression` until it is truthy; its last value.
  async waitFor(expression, what, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > end) {
        throw new Error(`timed out waiting for ${what}; the page said:\n  ` +
                        this.console.slice(-15).join('\n  '));
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  // The page as the player sees it: width, height and RGBA bytes, decoded
  // by the browser itself from its own screenshot.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const shot = await this.evaluate(`(async () => {
      const bytes = Uint8Array.from(atob('${data}'), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      // As base64 text: a plain array of millions of numbers is far too slow to hand over.
      let text = '';
      for (let i = 0; i < pixels.length; i += 0x8000)
        text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
      return { width: bitmap.width, height: bitmap.height, rgba: btoa(text) };
    })()`);
    return { width: shot.width, height: shot.height, rgba: Buffer.from(shot.rgba, 'base64') };
  }

  async click(x, y) {
    // The pointer comes over the canvas first, as a player's would.
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent',
                      { type, x, y, button: type === 'mouseMoved' ? 'none' : 'left', clickCount: 1 });
      await new Promise((r) => setTimeout(r, 60));
    }
  }

  async tap(x, y) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await new Promise((r) => setTimeout(r, 60));
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await new Promise((r) => setTimeout(r, 60));
  }

  // One press of a key the page's keyboard handling knows by its code
  // ('Enter', 'Escape', 'ArrowLeft' ...).
  async press(code, keyCode) {
    for (const type of ['rawKeyDown', 'keyUp']) {
      await this.send('Input.dispatchKeyEvent',
                      { type, code, key: code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode });
      await new Promise((r) => setTimeout(r, 60));
    }
  }

  // Both return once the old document is gone (its title may still read as
  // the new one's would for a moment).
  async reload() {
    await this.evaluate('window.zxLeaving = true');
    await this.send('Page.reload', { ignoreCache: true });
    await this.waitFor('!window.zxLeaving', 'the new document');
  }

  async navigate(url) {
    await this.evaluate('window.zxLeaving = true');
    await this.send('Page.navigate', { url });
    await this.waitFor('!window.zxLeaving', 'the new document');
  }

  close() {
    this.socket.close();
  }
}

export class Browser {
  static async start(buildDir) {
    const browser = new Browser();
    browser.profile = mkdtempSync(join(tmpdir(), 'zorpix-browser-'));
    browser.server = spawn('python3', [join(import.meta.dirname, '../../hosts/web/serve.py'),
                                       buildDir, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    const [, port] = await waitForLine(browser.server, 'stdout', /serving on port (\d+)/, 'the server');
    browser.origin = `http://127.0.0.1:${port}`;
    // Chromium's sandbox refuses to run as root (CI containers are root).
    const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    browser.chromium = spawn(kChromium, [
      ...sandbox, '--remote-debugging-port=0', `--user-data-dir=${browser.profile}`, '--no-first-run',
      '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required',
      '--window-size=640,960', '--hide-scrollbars', 'about:blank',
    ], { stdio: ['ignore', 'pipe', 'pipe'] });
    const [, endpoint] = await waitForLine(browser.chromium, 'stderr',
                                           /DevTools listening on (ws:\/\/\S+)/, 'chromium');
    browser.http = endpoint.replace(/^ws:\/\/([^/]+)\/.*$/, 'http://$1');
    return browser;
  }

  // A new tab at `path` of the page's origin, 640 x 960 at one pixel a point.
  async open(path) {
    const response = await fetch(`${this.http}/json/new?about:blank`, { method: 'PUT' });
    const target = await response.json();
    const socket = new WebSocket(target.webSocketDebuggerUrl);
    await new Promise((resolve, reject) => {
      socket.addEventListener('open', resolve);
      socket.addEventListener('error', () => reject(new Error('no DevTools connection')));
    });
    const page = new Page(socket, target.id);
    await page.send('Page.enable');
    await page.send('Page.bringToFront');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    { width: 640, height: 960, deviceScaleFactor: 1, mobile: false });
    await page.send('Page.navigate', { url: this.origin + path });
    return page;
  }

  async closePage(page) {
    page.close();
    await fetch(`${this.http}/json/close/${page.id}`).catch(() => {});
  }

  async stop() {
    for (const child of [this.chromium, this.server]) {
      if (!child || child.exitCode !== null) continue;
      const ended = new Promise((resolve) => child.on('exit', resolve));
      child.kill('SIGKILL');
      await ended;
    }
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 5 });
  }
}
