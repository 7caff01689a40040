// The browser takes the WebGL context away and gives it back (as a phone does on an app switch):
// the game goes on drawing the same picture, every GL resource built again. Paused first, so the
// scene stands still between the two screenshots.
// Usage: node contextloss.test.js <build-web dir> <folder for screenshots>
'use strict';
const path = require('path');
const { testRun, startPage, pageState, waitFor, pixelsOf, wait } = require('./page');

const { webDir, outDir, check, checkConsole, finish } = testRun();

(async () => {
    const viewport = { width: 640, height: 360, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
    const session = await startPage(webDir, viewport);
    const { page, consoleLines } = session;
    try {
        await waitFor(page, (s) => s.frame >= 3, 60000, 'the first frames');
        await wait(1000);
        const s = Math.sqrt((640 * 360) / (1280 * 720));
        await page.touchscreen.tap(640 - 70 * s, 70 * s); // pause: the scene stands still
        await wait(800);
        const paused = await pageState(page);
        check(paused.timeScale === 0, 'the game is paused');
        const beforeFile = path.join(outDir, 'web-context-before.png');
        await page.screenshot({ path: beforeFile });

        const lost = await page.evaluate(() => {
            const gl = Module.canvas.getContext('webgl2');
            const ext = gl && gl.getExtension('WEBGL_lose_context');
            if (!ext) return false;
            window.ftLoseContext = ext;
            ext.loseContext();
            return true;
        });
        check(lost, 'the context can be lost on purpose');
        await wait(500);
        const whileLost = await pageState(page);
        check(consoleLines.some((l) => l.includes('the WebGL context was lost')), 'the game notices the loss');
        await page.evaluate(() => window.ftLoseContext.restoreContext());
        const end = Date.now() + 20000;
        while (Date.now() < end && !consoleLines.some((l) => l.includes('the GL context was restored')))
            await wait(100);
        check(consoleLines.some((l) => l.includes('the GL context was restored; every GL resource is built again')),
            'the game rebuilds its GL resources');
        const restored = await waitFor(page, (st) => st.frame >= whileLost.frame + 10, 20000, 'frames after the restore');
        check(restored.frame > whileLost.frame, 'frames go on after the restore');
        await wait(500);
        const afterFile = path.join(outDir, 'web-context-after.png');
        await page.screenshot({ path: afterFile });

        const a = await pixelsOf(page, beforeFile);
        const b = await pixelsOf(page, afterFile);
        let different = 0;
        for (let i = 0; i < a.rgba.length; i += 4)
            if (Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) + Math.abs(a.rgba[i + 2] - b.rgba[i + 2]) > 12)
                ++different;
        const share = different / (a.width * a.height);
        check(a.width === b.width && share < 0.002, `the picture after the restore is the one before (${(share * 100).toFixed(3)}% differ)`);
        let distinct = new Set();
        for (let i = 0; i < b.rgba.length; i += 4 * 97)
            distinct.add((b.rgba[i] >> 4) * 256 + (b.rgba[i + 1] >> 4) * 16 + (b.rgba[i + 2] >> 4));
        check(distinct.size > 20, `the picture is a drawn scene, not a cleared screen (${distinct.size} colours)`);
        checkConsole(consoleLines);
    } catch (e) {
        check(false, 'the page runs: ' + e.message);
    } finally {
        await session.close();
    }
    finish(consoleLines, 'web-contextloss-console.txt');
})();
