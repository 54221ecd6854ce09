// Where the client area stands and how large it is shown: at its natural
// size on a desktop browser, as the windows show it (a zoom makes it larger
// through the device pixel ratio, as it makes every page); on a touch screen,
// or in a viewport too small for it, as large as fits, centred. The canvas
// is then drawn by the core in the device pixels of that size, so the
// browser never resamples it; only the buttons are laid out here.
"use strict";

window.ZentaphylFit = (() => {
    // The client area's size in CSS pixels at its natural size.
    const natural = { width: 341, height: 126 };
    // A target a finger can hit (WCAG 2.5.8's least, and the comfortable
    // height where the buttons' places leave room for it).
    const leastTarget = 24;
    const comfortableTarget = 44;
    // The most device pixels a pixel the core's fixed memory draws in.
    const largestDeviceScale = 10;

    const coarse = matchMedia("(pointer: coarse)");

    // The viewport the page lays out in, in CSS pixels.
    function viewport() {
        const root = document.documentElement;
        return { width: root.clientWidth, height: root.clientHeight };
    }

    // The scale, in CSS pixels per pixel, the client area is shown at in a
    // viewport at a device pixel ratio: 1 on a desktop browser; on a touch
    // screen or where it does not fit, the largest at which it fits.
    function shownScale(view, touch, ratio) {
        const fits = view.width >= natural.width && view.height >= natural.height;
        if (fits && !touch) {
            return 1;
        }
        return Math.min(view.width / natural.width, view.height / natural.height,
                        largestDeviceScale / ratio);
    }

    // The device pixels a pixel to draw the canvas in at a fitted scale: the
    // largest at or below it whose canvas, in CSS pixels, the browser lays
    // out exactly (its layout unit is a 64th of a CSS pixel), so that the
    // canvas is never stretched by a fraction of a pixel and resampled.
    // sizeAt(deviceScale) is the canvas's [width, height] in device pixels.
    function deviceScale(scale, ratio, sizeAt) {
        const exact = (pixels) => Math.abs(pixels * 64 / ratio - Math.round(pixels * 64 / ratio)) < 1e-6;
        if (scale === 1) {
            return ratio;
        }
        const widest = Math.floor(natural.width * scale * ratio + 1e-9);
        for (let width = widest; width > widest - 256 && width > 0; width--) {
            const candidate = width / natural.width;
            const [w, h] = sizeAt(candidate);
            if (w === width && exact(w) && exact(h)) {
                return candidate;
            }
        }
        return scale * ratio;
    }

    // How far a button's target reaches above and below its drawn box: to
    // the comfortable height, or to the least, but never into the other
    // button's half of the gap between them (CSS pixels).
    function reach(box, others, scale) {
        const height = box[3] * scale;
        let room = Infinity;
        for (const other of others) {
            const gap = other[1] >= box[1] + box[3] ? other[1] - (box[1] + box[3])
                                                    : box[1] - (other[1] + other[3]);
            if (gap >= 0) {
                room = Math.min(room, gap * scale);
            }
        }
        const wanted = Math.max(leastTarget, Math.min(comfortableTarget, height + room));
        return Math.max(0, (wanted - height) / 2);
    }

    // Lays out the client area at a scale in the viewport, on whole device
    // pixels, and the buttons at their boxes (pixels, from the element table)
    // scaled with their text.
    function place(clientArea, canvas, buttons, scale, ratio) {
        const view = viewport();
        const fitted = scale !== 1 || coarse.matches;
        document.documentElement.classList.toggle("fitted", fitted);
        // Whole CSS pixels: whole device pixels at a whole ratio; at another,
        // the browser puts the canvas on the device pixels nearest.
        const snap = (css) => Math.round(css);
        const left = fitted ? snap(Math.max(0, (view.width - natural.width * scale) / 2)) : 0;
        const top = fitted ? snap(Math.max(0, (view.height - natural.height * scale) / 2)) : 0;
        const width = canvas.width / ratio;
        const height = canvas.height / ratio;
        Object.assign(clientArea.style, { left: `${left}px`, top: `${top}px`,
                                          width: `${width}px`, height: `${height}px` });
        Object.assign(canvas.style, { width: `${width}px`, height: `${height}px` });
        const boxes = buttons.map((b) => b.dataset.box.split(" ").map(Number));
        for (const [i, button] of buttons.entries()) {
            const [x, y, w, h] = boxes[i];
            Object.assign(button.style, {
                left: `${x * scale}px`, top: `${y * scale}px`, width: `${w * scale}px`,
                height: `${h * scale}px`, fontSize: `${12 * scale}px`,
            });
            // The target is laid out from the padding box, inside the border.
            const border = parseFloat(getComputedStyle(button).borderTopWidth) || 0;
            const others = boxes.filter((_, j) => j !== i);
            button.style.setProperty("--reach", `${reach(boxes[i], others, scale) + border}px`);
        }
    }

    // Calls back when what the scale depends on changes: a resize or a
    // rotation, or a pointer of another kind.
    function watch(callback) {
        window.addEventListener("resize", callback);
        coarse.addEventListener("change", callback);
    }

    return {
        scale: (ratio) => shownScale(viewport(), coarse.matches, ratio),
        shownScale, deviceScale, place, watch,
    };
})();
