// Shared pieces of the browser tests: a loopback file server for build-web/, Debian's chromium
// under puppeteer-core with software WebGL 2, the game's state read from the page, and pixels of
// a screenshot (decoded by the browser itself).
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png' };

function serve(dir) {
    const server = http.createServer((req, res) => {
        const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        const file = path.join(dir, name === '/' ? 'index.html' : name);
        if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            res.writeHead(404);
            res.end();
            return;
        }
        res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const wait = (ms) => new Promise((r) => setTimeout(r, ms));

// Opens the game's page in a fresh browser profile (or the given one, to test what it keeps).
async function startPage(webDir, viewport, options = {}) {
    if (!fs.existsSync(path.join(webDir, 'index.html')))
        throw new Error(`no web build in ${webDir} (run scripts/web.sh)`);
    const server = await serve(webDir);
    const profile = options.profile || fs.mkdtempSync(path.join(os.tmpdir(), 'fourtowers-chromium-'));
    const args = [
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
        '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--disable-quic', `--user-data-dir=${profile}`,
    ];
    if (process.getuid && process.getuid() === 0)
        args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args,
        protocolTimeout: 120000,
    });
    const page = await browser.newPage();
    const consoleLines = [];
    page.on('console', (m) => consoleLines.push(m.text()));
    page.on('pageerror', (e) => consoleLines.push('exception: ' + e.message));
    await page.setViewport(viewport);
    const cdp = await page.createCDPSession();
    const query = options.query || '';
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?nofullscreen${query}`, { waitUntil: 'load' });
    return {
        browser, page, cdp, consoleLines, profile,
        async close() {
            await browser.close().catch(() => {});
            server.close();
            if (!options.profile)
                fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

// What every browser test shares: where the build and its pictures are (the command line's two
// arguments), checks printed as they are made, and the end of the run (the console kept beside the
// pictures, exit 1 when a check failed).
function testRun() {
    const webDir = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web'));
    const outDir = path.resolve(process.argv[3] || path.join(webDir, 'test-output'));
    fs.mkdirSync(outDir, { recursive: true });
    const failures = [];
    const check = (ok, what) => {
        console.log((ok ? 'ok   ' : 'FAIL ') + what);
        if (!ok) failures.push(what);
    };
    const checkConsole = (consoleLines) => {
        const errors = consoleLines.filter((l) => /^error:|Aborted|RuntimeError|exception/i.test(l));
        check(errors.length === 0, 'no errors in the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
    };
    const finish = (consoleLines, consoleName) => {
        const consoleFile = path.join(outDir, consoleName);
        fs.writeFileSync(consoleFile, consoleLines.join('\n') + '\n');
        if (failures.length) {
            console.log(`${failures.length} check(s) failed; console in ${consoleFile}`);
            process.exit(1);
        }
        console.log('all checks passed; screenshots in ' + outDir);
    };
    return { webDir, outDir, check, checkConsole, finish };
}

async function pageState(page) {
    const text = await page.evaluate(() =>
        typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('ft_page_state', 'string', [], []) : '{}');
    return JSON.parse(text);
}

async function waitFor(page, predicate, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    let s = {};
    while (Date.now() < end) {
        s = await pageState(page);
        if (s.frame !== undefined && predicate(s))
            return s;
        await wait(100);
    }
    throw new Error(`timed out waiting for ${what} (last state ${JSON.stringify(s)})`);
}

// The state once `predicate` holds, or the last one after `timeoutMs`: on a slow software renderer
// a tap can wait several hundred milliseconds for the frame that takes it.
async function settle(page, predicate, timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    let s = {};
    do {
        s = await pageState(page);
        if (s.frame !== undefined && predicate(s))
            return s;
        await wait(100);
    } while (Date.now() < end);
    return s;
}

// Frames drawn: whatever was given before the call has been taken by a frame.
async function framesPass(page, n = 2) {
    const from = (await pageState(page)).frame || 0;
    return settle(page, (s) => s.frame >= from + n);
}

// The screenshot's pixels in CSS-pixel coordinates, read back through a 2D canvas in the page.
async function pixelsOf(page, pngFile) {
    const data = 'data:image/png;base64,' + fs.readFileSync(pngFile).toString('base64');
    return page.evaluate(async (url) => {
        const img = new Image();
        img.src = url;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return { width: img.width, height: img.height, scale: img.width / window.innerWidth,
            rgba: Array.from(g.getImageData(0, 0, img.width, img.height).data) };
    }, data);
}

function colorAt(px, x, y) {
    const ix = Math.min(px.width - 1, Math.max(0, Math.round(x * px.scale)));
    const iy = Math.min(px.height - 1, Math.max(0, Math.round(y * px.scale)));
    const i = (iy * px.width + ix) * 4;
    return [px.rgba[i], px.rgba[i + 1], px.rgba[i + 2]];
}

// A light, blue-leaning colour: the demo's sky (clear colour 0.55, 0.7, 0.9, or its gradient).
const isSky = (c) => c[2] > 150 && c[2] >= c[0] + 25 && c[2] >= c[1];

module.exports = { testRun, startPage, pageState, waitFor, settle, framesPass, pixelsOf, colorAt, isSky, wait };
