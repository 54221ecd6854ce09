#pragma once

#include "FrameDecision.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

class QWidget;

// Keeps a fixed-size top-level window at its own size and place whatever a
// window manager does to it: a resize from outside, a maximised or
// full-screen state, any sequence of them with shading. It watches the
// window's moves, resizes and state changes, and puts the window back,
// asking again once the manager has settled and then mapping the window
// afresh; after a few tries it gives up, so that a manager that keeps
// forcing a size is not fought for ever.
class FrameKeeper : public QObject {
    Q_OBJECT

  public:
    // How long a manager is given to answer one step before the next.
    static constexpr int settleMs = 200;
    // How long a withdrawn window waits before it is mapped again.
    static constexpr int withdrawMs = 100;

    // Watches window, whose client area keeps ownSize at the place it has
    // now. On a window system that places windows itself (Wayland) only the
    // filling states are left.
    FrameKeeper(QWidget* window, QSize ownSize, bool placesItself);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    frame::View view() const;
    // The own place and size in the window system's pixels.
    QRect ownDeviceArea() const;
    void takePlace();
    void check();
    void putBack();
    void mapAgain();

    QWidget* window_;
    QSize ownSize_;
    // Where the window goes back to: where it opened or the user moved it.
    QPoint ownPlace_;
    bool placesItself_;
    // Steps taken since the frame last held.
    int tries_ = 0;
    QTimer checkTimer_;
};
