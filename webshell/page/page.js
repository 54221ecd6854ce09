// The page's glue over the panel's core (zentaphylfront.wasm): clicks and
// keys become clicks of the core's buttons, its answers become copies of the
// canvas's changed boxes to the screen, one timer for the heartbeat, the
// focus and the screen readers' words. The core decides everything else.
"use strict";

(() => {
    const clientArea = document.getElementById("Form1");
    const canvas = document.getElementById("panel");
    const status = document.getElementById("status");
    const look = document.getElementById("look");
    const announcement = document.getElementById("announcement");
    // What a Content-Security-Policy refused, so that a failure caused by it
    // says so rather than that a file is missing.
    const refused = [];
    document.addEventListener("securitypolicyviolation",
                              (event) => refused.push(event.effectiveDirective));

    // One line in the client area instead of a black panel.
    function fail(message, error) {
        const text = error && error.message ? error.message : String(error || "");
        if (refused.length > 0 || /Content.Security.Policy/i.test(text)) {
            message = "The server's Content-Security-Policy refuses what the panel needs" +
                      ` (${refused[0] || "script-src"}: its scripts and WebAssembly).`;
        }
        canvas.hidden = true;
        for (const button of clientArea.querySelectorAll("button")) {
            button.hidden = true;
        }
        status.textContent = message;
        status.hidden = false;
    }

    if (location.protocol === "file:") {
        fail("Opened as a file: serve this folder over HTTP to see the panel.");
        return;
    }
    if (typeof WebAssembly !== "object") {
        fail("This browser cannot run WebAssembly, which the panel needs.");
        return;
    }
    const scripts = [["zentaphylfront.js", typeof ZentaphylCore === "function"],
                     ["fit.js", typeof ZentaphylFit === "object"],
                     ["photograph.js", typeof ZentaphylPhotograph === "object"]];
    const absent = scripts.find(([, loaded]) => !loaded);
    if (absent) {
        fail(`${absent[0]} is missing from this page's folder.`, null);
        return;
    }

    ZentaphylCore({ printErr: () => {} }).then((core) => {
        try {
            start(core);
        } catch (error) {
            fail(`The panel stopped: ${error.message}`, error);
        }
    }, (error) => fail("zentaphylfront.wasm is missing from this page's folder or cannot be read.",
                       error));

    function start(core) {
        const text = (pointer) => {
            const bytes = core.HEAPU8;
            let end = pointer;
            while (bytes[end] !== 0) {
                end++;
            }
            return new TextDecoder().decode(bytes.subarray(pointer, end));
        };
        // The answer's layout, the waits that arm no timer, the buttons.
        const contract = JSON.parse(text(core._zf_page_contract()));
        const field = contract.answer;
        const context = canvas.getContext("2d", { alpha: false });
        const buttons = contract.buttons.map(makeButton);
        let image = null;
        let timer = 0;
        let currentScale = 0;
        // The densities of the photograph on their way.
        const loading = new Set();

        canvas.setAttribute("aria-label", text(core._zf_accessible_name()));
        look.textContent = text(core._zf_description());

        function wake() {
            timer = 0;
            carryOut(core._zf_wake(performance.now()));
        }

        // Does what the core answered.
        function carryOut(answer) {
            const words = core.HEAP32;
            const at = answer >> 2;
            const wait = words[at + field.waitMs];
            const focus = words[at + field.focus];
            const newLook = words[at + field.newLook];
            const boxes = words[at + field.boxCount];
            for (let i = 0; i < boxes; i++) {
                const box = at + field.boxes + 4 * i;
                context.putImageData(image, 0, 0, words[box], words[box + 1], words[box + 2],
                                     words[box + 3]);
            }
            // No timer at all, or the one armed stays as it is.
            if (wait !== contract.keepTimer) {
                clearTimeout(timer);
                timer = wait !== contract.noTimer ? setTimeout(wake, wait) : 0;
            }
            if (focus > 0) {
                buttons[focus - 1].focus();
            }
            if (newLook >= 0) {
                look.textContent = text(core._zf_description());
                announcement.textContent = look.textContent;
            }
        }

        // Until the photograph is on the canvas the buttons do nothing: the
        // lamps never show on black.
        for (const [index, button] of buttons.entries()) {
            button.addEventListener("click", () => {
                if (core._zf_has_photograph()) {
                    carryOut(core._zf_click(index + 1, performance.now()));
                }
            });
        }

        // Alt with an access key, by the physical key, whatever the layout
        // types there.
        document.addEventListener("keydown", (event) => {
            const pressed = contract.buttons.findIndex((b) => b.code !== "" &&
                                                               b.code === event.code);
            // Alt alone: with Shift, Ctrl or Meta the key is the browser's.
            if (event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey &&
                pressed >= 0) {
                event.preventDefault();
                buttons[pressed].click();
            }
        });
        // Enter on anything but a button clicks the default button (a focused
        // button takes Enter and space as its own clicks). Taken at the key's
        // character, where a focused button would click: the click moves the
        // focus to the other button, which must not take the same Enter too.
        document.addEventListener("keypress", (event) => {
            const plain = !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey;
            if (event.key === "Enter" && plain && !buttons.includes(event.target)) {
                buttons.find((b) => b.dataset.default === "true").click();
            }
        });

        // The canvas in the device pixels of the size it is shown at (the
        // screen's ratio times the fitted scale), made again when either
        // changes (zoom, another monitor, a rotation, a resize). The
        // photograph already there is drawn at once at the new size; the
        // density the new size draws from follows. A change of resolution
        // tells of a zoom, and so does the resize that comes with it, where a
        // browser misses the other.
        function applyScale() {
            const ratio = window.devicePixelRatio || 1;
            const scale = ZentaphylFit.deviceScale(ZentaphylFit.scale(ratio), ratio, (k) =>
                [core._zf_client_width(k), core._zf_client_height(k)]);
            const fit = scale / ratio;
            if (scale !== currentScale) {
                currentScale = scale;
                core._zf_set_scale(scale);
                const width = core._zf_canvas_width();
                const height = core._zf_canvas_height();
                canvas.width = width;
                canvas.height = height;
                image = new ImageData(new Uint8ClampedArray(core.HEAPU8.buffer,
                                                            core._zf_canvas_pixels(),
                                                            width * height * 4), width, height);
                if (core._zf_has_photograph()) {
                    carryOut(core._zf_paint_all());
                    shown();
                }
                matchMedia(`(resolution: ${ratio}dppx)`)
                    .addEventListener("change", applyScale, { once: true });
            }
            ZentaphylFit.place(clientArea, canvas, buttons, fit, ratio);
            loadNext();
        }

        // The photograph is on the canvas: when it first is, and when it is at
        // the density of the shown size, for the tests and the benchmarks.
        function shown() {
            if (!canvas.dataset.shown) {
                performance.mark("zentaphyl-first-frame");
                canvas.dataset.shown = "true";
            }
            if (core._zf_next_photograph() === 0 && canvas.dataset.ready !== String(currentScale)) {
                performance.mark("zentaphyl-sharp-frame");
                canvas.dataset.ready = String(currentScale);
                keepOffline();
            }
        }

        // Loads the density the core asks for next, unless it is on its way.
        function loadNext() {
            const density = core._zf_next_photograph();
            if (density === 0 || loading.has(density)) {
                return;
            }
            loading.add(density);
            const file = text(core._zf_photograph_file(density));
            ZentaphylPhotograph.decode(file, core._zf_photograph_bytes(density)).then((pixels) => {
                loading.delete(density);
                core.HEAPU8.set(pixels, core._zf_photograph_buffer(density));
                carryOut(core._zf_photograph_loaded(density));
                if (core._zf_has_photograph()) {
                    shown();
                }
                loadNext();
            }, (error) => {
                loading.delete(density);
                // Offline at a size never seen before: the density there is
                // stays on the screen.
                if (!core._zf_has_photograph()) {
                    fail(`${file} is missing from this page's folder or cannot be read.`, error);
                }
            }).catch((error) => fail(`The panel stopped: ${error.message}`, error));
        }

        // The service worker keeps the page for offline use (served over
        // HTTPS or from this computer only); the photographs this visit
        // loaded before it served the page are named to it.
        function keepOffline() {
            if (!("serviceWorker" in navigator) || !window.isSecureContext) {
                return;
            }
            const photographs = performance.getEntriesByType("resource")
                .map((entry) => new URL(entry.name).pathname.split("/").pop())
                .filter((name) => /^instrument(@\d+x)?\.png$/.test(name));
            navigator.serviceWorker.register("sw.js").then(() => navigator.serviceWorker.ready)
                .then((registration) => registration.active.postMessage({ keep: photographs }))
                .catch(() => {});
        }

        applyScale();
        ZentaphylFit.watch(applyScale);
        buttons[0].focus();
    }

    // A button of the core's at its place, its access key underlined.
    function makeButton({ id, shown, keyAt, key, isDefault, box }) {
        const button = document.createElement("button");
        button.type = "button";
        button.id = id;
        if (keyAt >= 0) {
            const underlined = document.createElement("u");
            underlined.textContent = shown[keyAt];
            button.append(shown.slice(0, keyAt), underlined, shown.slice(keyAt + 1));
            button.setAttribute("aria-keyshortcuts", `Alt+${key}`);
        } else {
            button.textContent = shown;
        }
        // Placed by ZentaphylFit at the scale it is shown at.
        button.dataset.box = box.join(" ");
        button.dataset.default = String(isDefault);
        clientArea.append(button);
        return button;
    }
})();
