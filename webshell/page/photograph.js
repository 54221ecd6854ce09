// The photograph at one density, as the page ships it: a lossless PNG the
// browser decodes, with no colour conversion and no premultiplying, so that
// its pixels are the bytes the generator wrote (the same the other front
// ends compile in).
"use strict";

window.ZentaphylPhotograph = (() => {
    // Decodings begun before the core asked for them, by file.
    const begun = new Map();

    // Begins decoding the density the page fetches at once (its preload
    // link), while the core is still being compiled.
    function begin(file) {
        if (file && !begun.has(file)) {
            const pixels = pixelsOf(file);
            pixels.catch(() => {});
            begun.set(file, pixels);
        }
    }

    // The pixels of `file`, bytes red, green, blue and alpha, rows from the
    // top, as a canvas's image data holds them; `bytes` is how many the core
    // expects.
    async function decode(file, bytes) {
        const early = begun.get(file);
        begun.delete(file);
        const pixels = await (early || pixelsOf(file));
        if (pixels.length !== bytes) {
            throw new Error(`${file}: ${pixels.length / 4} pixels, not the ${bytes / 4} expected`);
        }
        return pixels;
    }

    async function pixelsOf(file) {
        const response = await fetch(file);
        if (!response.ok) {
            throw new Error(`${file}: ${response.status}`);
        }
        const bitmap = await createImageBitmap(await response.blob(), {
            colorSpaceConversion: "none", premultiplyAlpha: "none",
        });
        const { width, height } = bitmap;
        const canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext("2d", { alpha: false, willReadFrequently: true });
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        return context.getImageData(0, 0, width, height).data;
    }

    const first = document.querySelector('link[rel="preload"][href$=".png"]');
    begin(first && first.getAttribute("href"));

    return { decode };
})();
