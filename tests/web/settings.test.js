// The settings in the browser: on a phone-sized touch screen the pause button opens the pause
// screen, its Settings button the settings panel, and two taps on the volume's "-" take the
// master volume to 80 % at once. The page is then loaded again: the game starts at 80 %, read
// back from IndexedDB, where the settings file was written after the change.
// Usage: node settings.test.js <build-web dir> <folder for screenshots>
'use strict';
const path = require('path');
const { testRun, startPage, pageState, waitFor, settle, framesPass, wait } = require('./page');

const { webDir, outDir, check, checkConsole, finish } = testRun();

(async () => {
    const width = 915, height = 412;
    const viewport = { width, height, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
    const session = await startPage(webDir, viewport);
    const { page, consoleLines } = session;
    try {
        await waitFor(page, (s) => s.frame >= 3, 60000, 'the first frames');
        await wait(1000);
        const start = await pageState(page);
        check(Math.abs(start.masterVolume - 1) < 1e-6, `a fresh profile starts at full volume (${start.masterVolume})`);

        // Spots in CSS pixels, from the menu's layout in canvas units (1280 x 720 reference,
        // matched half on width and half on height; y up from the middle).
        const s = Math.sqrt((width * height) / (1280 * 720));
        const at = (x, y) => ({ x: width / 2 + x * s, y: height / 2 - y * s });
        const pauseButton = { x: width - 70 * s, y: 70 * s };
        const settingsButton = at(0, -92);
        const volumeDown = at(410 - 246 - 48, -48);

        await page.touchscreen.tap(pauseButton.x, pauseButton.y);
        check((await settle(page, (st) => st.timeScale === 0)).timeScale === 0, 'the pause button pauses');
        await framesPass(page);
        await page.touchscreen.tap(settingsButton.x, settingsButton.y);
        await framesPass(page);
        for (let i = 0; i < 2; ++i) {
            await page.touchscreen.tap(volumeDown.x, volumeDown.y);
            await framesPass(page);
        }
        const changed = await settle(page, (st) => Math.abs(st.masterVolume - 0.8) < 1e-6, 5000);
        check(Math.abs(changed.masterVolume - 0.8) < 1e-6, `two taps on "-" take the volume to 80 % at once (${changed.masterVolume})`);
        await page.screenshot({ path: path.join(outDir, 'web-settings.png') });
        await wait(1500); // the copy to IndexedDB is asynchronous

        await page.reload({ waitUntil: 'load' });
        await waitFor(page, (st) => st.frame >= 3, 60000, 'the first frames after the reload');
        const reloaded = await pageState(page);
        check(Math.abs(reloaded.masterVolume - 0.8) < 1e-6, `after a reload the volume is still 80 % (${reloaded.masterVolume})`);
        check(reloaded.timeScale === 1, 'and the game starts unpaused');
        checkConsole(consoleLines);
    } catch (e) {
        check(false, 'the page runs: ' + e.message);
    } finally {
        await session.close();
    }
    finish(consoleLines, 'web-settings-console.txt');
})();
