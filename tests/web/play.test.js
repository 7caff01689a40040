// Plays the browser build in Debian's chromium (headless, software WebGL 2) on a phone-sized
// touch screen: the page loads and draws, the opening message shows, one finger on the stick and
// another on the look area move and turn the player, the pause button stops time, and the
// screenshot shows the sky, the ground and the buttons.
// Usage: node play.test.js <build-web dir> <folder for screenshots>
'use strict';
const path = require('path');
const { testRun, startPage, pageState, waitFor, settle, framesPass, pixelsOf, colorAt, isSky, wait } = require('./page');

const { webDir, outDir, check, checkConsole, finish } = testRun();

const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
const angle = (a, b) => {
    const dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return (Math.acos(Math.max(-1, Math.min(1, dot / (Math.hypot(...a) * Math.hypot(...b))))) * 180) / Math.PI;
};

(async () => {
    const viewport = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
    const session = await startPage(webDir, viewport);
    const { page, cdp, consoleLines } = session;
    try {
        const first = await waitFor(page, (s) => s.frame >= 3, 60000, 'the first frames');
        check(Math.abs(first.width - 915 * 2.625) <= 1 && Math.abs(first.height - 412 * 2.625) <= 1,
            `the canvas fills the page at the device's pixel ratio (${first.width}x${first.height})`);
        check(consoleLines.some((l) => l.startsWith('message: Deactivate the 4 towers')), 'the opening message is shown');

        // Let the player settle on the ground, then one finger on the stick (left half) pushes
        // forward while a second finger drags the look area (right half) to the right.
        await wait(1500);
        const before = await pageState(page);
        const stick = { x: 200, y: 300 };
        const look = { x: 620, y: 200 };
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: stick.x, y: stick.y, id: 0 }] });
        await wait(50);
        await cdp.send('Input.dispatchTouchEvent', {
            type: 'touchStart',
            touchPoints: [{ x: stick.x, y: stick.y, id: 0 }, { x: look.x, y: look.y, id: 1 }],
        });
        const steps = 40;
        for (let i = 1; i <= steps; ++i) {
            const k = Math.min(1, i / 10);
            await cdp.send('Input.dispatchTouchEvent', {
                type: 'touchMove',
                touchPoints: [
                    { x: stick.x, y: stick.y - 80 * k, id: 0 },
                    { x: look.x + (150 * i) / steps, y: look.y, id: 1 },
                ],
            });
            await wait(40);
        }
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await wait(300);
        const after = await pageState(page);
        const moved = dist(before.playerPosition, after.playerPosition);
        const turned = angle(before.cameraForward, after.cameraForward);
        check(moved > 0.5, `the stick moves the player (${moved.toFixed(2)} m)`);
        check(turned > 5, `the look area turns the view (${turned.toFixed(1)} degrees)`);

        const shot = path.join(outDir, 'web-play.png');
        await page.screenshot({ path: shot });
        const px = await pixelsOf(page, shot);
        // Sky at the top middle, ground below the horizon, and the pause button (top right) and
        // the jump button (bottom right) drawn over the view: they differ from what is next to them.
        const s = Math.sqrt((915 * 412) / (1280 * 720)); // the canvas scaler's reference and match
        const sky = colorAt(px, 0.5 * 915, 0.08 * 412);
        const ground = colorAt(px, 0.5 * 915, 0.92 * 412);
        check(isSky(sky), `sky at the top (${sky})`);
        check(!isSky(ground), `ground at the bottom (${ground})`);
        const pause = { x: 915 - 70 * s, y: 70 * s };
        const jump = { x: 915 - 90 * s, y: 412 - 90 * s };
        const differs = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 24;
        const pauseIn = colorAt(px, pause.x, pause.y), pauseOut = colorAt(px, pause.x - 70 * s, pause.y + 20 * s);
        const jumpIn = colorAt(px, jump.x, jump.y), jumpOut = colorAt(px, jump.x, jump.y - 100 * s);
        check(differs(pauseIn, pauseOut), `the pause button is drawn (${pauseIn} over ${pauseOut})`);
        check(differs(jumpIn, jumpOut), `the jump button is drawn (${jumpIn} over ${jumpOut})`);

        // Turned to portrait, the page still fills the screen, the view keeps its sky and ground
        // and the buttons stay in reach (the canvas scaler follows both sides).
        await page.setViewport({ ...viewport, width: 412, height: 915, isLandscape: false });
        await wait(1000);
        const tall = await pageState(page);
        check(Math.abs(tall.width - 412 * 2.625) <= 1 && Math.abs(tall.height - 915 * 2.625) <= 1,
            `portrait: the canvas follows the screen (${tall.width}x${tall.height})`);
        const tallShot = path.join(outDir, 'web-portrait.png');
        await page.screenshot({ path: tallShot });
        const tp = await pixelsOf(page, tallShot);
        check(isSky(colorAt(tp, 206, 0.2 * 915)) && !isSky(colorAt(tp, 206, 0.9 * 915)), 'portrait: sky above, ground below');
        const ts = Math.sqrt((412 * 915) / (1280 * 720));
        const tPause = colorAt(tp, 412 - 70 * ts, 70 * ts), tPauseOut = colorAt(tp, 412 - 140 * ts, 90 * ts);
        const tJump = colorAt(tp, 412 - 90 * ts, 915 - 90 * ts), tJumpOut = colorAt(tp, 412 - 90 * ts, 915 - 190 * ts);
        check(differs(tPause, tPauseOut) && differs(tJump, tJumpOut), 'portrait: the pause and jump buttons are on the screen');
        await page.setViewport(viewport);
        await wait(800);

        // The pause button stops the game's clock; the wall clock goes on.
        await page.touchscreen.tap(pause.x, pause.y);
        await settle(page, (st) => st.timeScale === 0);
        const p0 = await framesPass(page, 1);
        await wait(800);
        const p1 = await framesPass(page, 2);
        check(p1.frame > p0.frame, 'frames go on while paused');
        check(p1.time === p0.time && p1.unscaledTime > p0.unscaledTime,
            `the pause button stops time (${p0.time} -> ${p1.time})`);
        await page.screenshot({ path: path.join(outDir, 'web-paused.png') });
        checkConsole(consoleLines);
    } catch (e) {
        check(false, 'the page runs: ' + e.message);
    } finally {
        await session.close();
    }
    finish(consoleLines, 'web-console.txt');
})();
