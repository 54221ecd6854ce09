// What the page calls: the panel of WebPanel.h behind plain C functions, so
// that the page's script needs no more of emscripten than its loader.
#include "PageContract.h"
#include "Photographs.h"
#include "WebPanel.h"
#include "panel/SpokenLook.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

WebPanel& page() {
    static WebPanel panel(std::vector<int>(photographs::scales.begin(), photographs::scales.end()));
    return panel;
}

// The page's clock: performance.now() in milliseconds.
WebPanel::Duration fromMs(double ms) {
    return WebPanel::Duration(std::llround(ms * 1e6));
}

// Texts handed to the page stay valid until the next call that makes one.
const char* handOver(std::string_view text) {
    static std::string held;
    held.assign(text);
    return held.c_str();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void zf_set_scale(double scale) {
    page().setScale(scale);
}

// The canvas's size in device pixels at a scale, without making it.
EMSCRIPTEN_KEEPALIVE int zf_client_width(double scale) {
    return panel::clientSize(scale).width;
}

EMSCRIPTEN_KEEPALIVE int zf_client_height(double scale) {
    return panel::clientSize(scale).height;
}

EMSCRIPTEN_KEEPALIVE int zf_canvas_width() {
    return page().canvas().width();
}

EMSCRIPTEN_KEEPALIVE int zf_canvas_height() {
    return page().canvas().height();
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* zf_canvas_pixels() {
    return page().canvas().pixels();
}

// The photograph to load next: its density (0 for none) and its file.
EMSCRIPTEN_KEEPALIVE int zf_next_photograph() {
    return page().nextPhotographScale();
}

EMSCRIPTEN_KEEPALIVE const char* zf_photograph_file(int density) {
    return photographs::fileFor(density);
}

// Where the decoded photograph at a density goes (its image data's bytes),
// and how many bytes it fills.
EMSCRIPTEN_KEEPALIVE std::uint8_t* zf_photograph_buffer(int density) {
    return page().photographBuffer(density);
}

EMSCRIPTEN_KEEPALIVE std::size_t zf_photograph_bytes(int density) {
    return WebPanel::photographBytes(density);
}

EMSCRIPTEN_KEEPALIVE const WebPanel::Answer* zf_photograph_loaded(int density) {
    return &page().photographLoaded(density);
}

EMSCRIPTEN_KEEPALIVE int zf_has_photograph() {
    return page().hasPhotograph() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const WebPanel::Answer* zf_paint_all() {
    return &page().paintAll();
}

// A click of button 1 (Command1) or 2 (Command2).
EMSCRIPTEN_KEEPALIVE const WebPanel::Answer* zf_click(int number, double nowMs) {
    const panel::Event event =
        number == 2 ? panel::Event::Command2Click : panel::Event::Command1Click;
    return &page().deliver(event, fromMs(nowMs));
}

EMSCRIPTEN_KEEPALIVE const WebPanel::Answer* zf_wake(double nowMs) {
    return &page().wake(fromMs(nowMs));
}

// The panel's accessible name, and the description of the look it shows.
EMSCRIPTEN_KEEPALIVE const char* zf_accessible_name() {
    return handOver(panel::accessibleName);
}

EMSCRIPTEN_KEEPALIVE const char* zf_description() {
    return handOver(panel::describe(panel::lookOf(page().session().panel())));
}

// What the page's script reads of the core: the answer's layout, the waits
// that arm no timer, the buttons (PageContract.h).
EMSCRIPTEN_KEEPALIVE const char* zf_page_contract() {
    return handOver(pageContract::text());
}

} // extern "C"
