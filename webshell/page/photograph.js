// The photograph at one density, as the page ships it: a lossless PNG the
// browser decodes, with no colour conversion and no premultiplying, so that
// its pixels are the bytes the generator wrote (the same the other front
// ends compile in).
"use strict";

window.ZentaphylPhotograph = (() => {
    // The pixels of `file`, bytes red, green, blue and alpha, rows from the
    // top, as a canvas's image data holds them; `bytes` is how many the core
    // expects.
    async function decode(file, bytes) {
        const response = await fetch(file);
        if (!response.ok) {
            throw new Error(`${file}: ${response.status}`);
        }
        // A file cut short (a download that broke off) is refused, not drawn
        // in part as some browsers decode it: a whole PNG ends with its IEND
        // chunk.
        const png = new Uint8Array(await response.arrayBuffer());
        const end = [0, 0, 0, 0, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82];
        const tail = png.subarray(png.length - end.length);
        if (png.length < end.length || end.some((byte, i) => tail[i] !== byte)) {
            throw new Error(`${file} is cut short`);
        }
        const bitmap = await createImageBitmap(new Blob([png], { type: "image/png" }), {
            colorSpaceConversion: "none", premultiplyAlpha: "none",
        });
        const { width, height } = bitmap;
        if (width * height * 4 !== bytes) {
            bitmap.close();
            throw new Error(`${file}: ${width}x${height} pixels, not the ${bytes / 4} expected`);
        }
        const canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext("2d", { alpha: false, willReadFrequently: true });
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        return context.getImageData(0, 0, width, height).data;
    }

    return { decode };
})();
