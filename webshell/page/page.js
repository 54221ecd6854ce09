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

    // One line in the client area instead of a black panel.
    function fail(message) {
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
    if (typeof ZentaphylCore !== "function") {
        fail("zentaphylfront.js is missing from this page's folder.");
        return;
    }

    ZentaphylCore({ printErr: () => {} }).then((core) => {
        try {
            start(core);
        } catch (error) {
            fail(`The panel stopped: ${error.message}`);
        }
    }, () => fail("zentaphylfront.wasm is missing from this page's folder or cannot be read."));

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
        let scaleToken = 0;
        let currentScale = 0;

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

        for (const [index, button] of buttons.entries()) {
            button.addEventListener("click",
                                    () => carryOut(core._zf_click(index + 1, performance.now())));
        }

        // Alt with an access key, by the physical key, whatever the layout
        // types there.
        document.addEventListener("keydown", (event) => {
            const pressed = contract.buttons.findIndex((b) => b.code !== "" &&
                                                               b.code === event.code);
            if (event.altKey && !event.ctrlKey && !event.metaKey && pressed >= 0) {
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

        // The canvas in the screen's device pixels, made again when the ratio
        // changes (zoom, another monitor), with the photograph of that scale.
        // A change of resolution tells of it, and so does the resize that
        // comes with a zoom, where a browser misses the other.
        function applyScale() {
            const scale = window.devicePixelRatio || 1;
            if (scale === currentScale) {
                return;
            }
            currentScale = scale;
            const token = ++scaleToken;
            core._zf_set_scale(scale);
            const width = core._zf_canvas_width();
            const height = core._zf_canvas_height();
            canvas.width = width;
            canvas.height = height;
            canvas.style.width = clientArea.style.width = `${width / scale}px`;
            canvas.style.height = clientArea.style.height = `${height / scale}px`;
            image = new ImageData(new Uint8ClampedArray(core.HEAPU8.buffer,
                                                        core._zf_canvas_pixels(),
                                                        width * height * 4), width, height);
            const shown = () => {
                carryOut(core._zf_photograph_loaded());
                if (!canvas.dataset.ready) {
                    // When the panel first shows, for the benchmarks.
                    performance.mark("zentaphyl-first-frame");
                }
                canvas.dataset.ready = String(scale);
            };
            if (core._zf_needs_photograph()) {
                const file = text(core._zf_photograph_file());
                loadPhotograph(file, core._zf_photograph_bytes()).then((words) => {
                    if (token === scaleToken) {
                        core.HEAPU8.set(words, core._zf_photograph_buffer());
                        shown();
                    }
                }, () => fail(`${file} is missing from this page's folder or cannot be read.`))
                    .catch((error) => fail(`The panel stopped: ${error.message}`));
            } else {
                shown();
            }
            matchMedia(`(resolution: ${scale}dppx)`)
                .addEventListener("change", applyScale, { once: true });
        }

        applyScale();
        window.addEventListener("resize", applyScale);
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
        const [left, top, width, height] = box;
        Object.assign(button.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`,
                                      height: `${height}px` });
        button.dataset.default = String(isDefault);
        clientArea.append(button);
        return button;
    }

    // The photograph's words at one density, as the core's build baked them.
    async function loadPhotograph(file, bytes) {
        const response = await fetch(file);
        if (!response.ok) {
            throw new Error(`${file}: ${response.status}`);
        }
        const words = new Uint8Array(await response.arrayBuffer());
        if (words.length !== bytes) {
            throw new Error(`${file}: ${words.length} bytes, not ${bytes}`);
        }
        return words;
    }
})();
