#pragma once

#include "panel/Figures.h"
#include "panel/Panel.h"

#include <cstdint>
#include <vector>

// Paints the client area into the canvas's pixels, as the page shows them:
// one 32-bit word per device pixel, bytes red, green, blue and alpha in
// memory order (what a canvas's image data holds), rows from the top.
//
// Black first, then each figure the panel's walk hands it (panel/Figures.h:
// the photograph, the visible shapes, bottom row first). The labels lie
// below the client area and the canvas is the client area's size, so the
// walk never hands one over. The buttons are the page's own elements over
// the canvas.
class CanvasPainter {
  public:
    // The canvas at a scale: clientSize(scale) device pixels, all black until
    // painted.
    void setScale(double scale);
    double scale() const { return layout_.scale(); }

    // The photograph in the device pixels of its box at this scale:
    // 0xFFRRGGBB words, rows from the top (panel/ScaledPhotograph.h).
    void setPicture(int width, int height, const std::uint32_t* words);

    // Paints the part of the canvas inside deviceArea.
    void paint(const panel::Panel& panel, const panel::Rect& deviceArea);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint32_t* pixels() const { return pixels_.data(); }

  private:
    void fill(const panel::Rect& area, std::uint32_t word);
    void drawPicture(const panel::Rect& at, const panel::Rect& area);
    void drawCircle(const panel::Figure& circle, const panel::Rect& area);

    panel::FigureLayout layout_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::vector<std::uint32_t> picture_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};
