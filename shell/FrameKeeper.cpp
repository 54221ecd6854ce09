#include "FrameKeeper.h"

#include "X11Frame.h"

#include <QEvent>
#include <QWidget>

namespace {

constexpr Qt::WindowStates fillingStates = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

FrameKeeper::FrameKeeper(QWidget* window, QSize ownSize, bool placesItself)
    : QObject(window), window_(window), ownSize_(ownSize), ownPlace_(window->geometry().topLeft()),
      placesItself_(placesItself), checkTimer_(this) {
    checkTimer_.setSingleShot(true);
    connect(&checkTimer_, &QTimer::timeout, this, &FrameKeeper::check);
    window_->installEventFilter(this);
}

bool FrameKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != window_ ||
        (type != QEvent::Move && type != QEvent::Resize && type != QEvent::WindowStateChange)) {
        return false;
    }
    // A place the program itself asked for is the window's own at once.
    if (type == QEvent::Move && !event->spontaneous() && tries_ == 0 &&
        !(window_->windowState() & (fillingStates | Qt::WindowMinimized)) &&
        window_->size() == ownSize_) {
        ownPlace_ = window_->geometry().topLeft();
        return false;
    }
    const frame::View now = view();
    // A frame that holds for now is confirmed by the next check: a manager
    // may take the window's size and force its own again right after.
    if (frame::nextStep(now) == frame::Step::Settled) {
        return false;
    }
    // A change of size or state is answered at once, once the toolkit and
    // the manager have finished their handling of it; a move once the
    // window has come to rest, so that a drag ends first and a manager's
    // move on its way to a filling state is not taken for the user's; every
    // further step once the manager has had time to answer the one before.
    const bool fresh = tries_ == 0 && (now.filling || !now.atOwnSize);
    if (fresh) {
        if (!checkTimer_.isActive() || checkTimer_.interval() != 0) {
            checkTimer_.start(0);
        }
    } else if (tries_ == 0 || !checkTimer_.isActive()) {
        checkTimer_.start(settleMs);
    }
    return false;
}

QRect FrameKeeper::ownDeviceArea() const {
    const qreal ratio = window_->devicePixelRatioF();
    const QRect own(ownPlace_, ownSize_);
    return {(QPointF(own.topLeft()) * ratio).toPoint(), (QSizeF(own.size()) * ratio).toSize()};
}

frame::View FrameKeeper::view() const {
    const Qt::WindowStates state = window_->windowState();
    frame::View view;
    view.minimised = (state & Qt::WindowMinimized) != 0;
    view.placesItself = placesItself_;
    view.tries = tries_;
    // What the X server holds, where the window is on X11: the toolkit's
    // record is only what it last asked for.
    if (const std::optional<x11frame::Seen> seen = x11frame::seen(*window_)) {
        const QRect own = ownDeviceArea();
        view.filling = seen->filling;
        view.atOwnSize = seen->client.size() == own.size();
        view.atOwnPlace = seen->client.topLeft() == own.topLeft();
        return view;
    }
    view.filling = (state & fillingStates) != 0;
    view.atOwnSize = window_->size() == ownSize_;
    view.atOwnPlace = window_->geometry().topLeft() == ownPlace_;
    return view;
}

void FrameKeeper::check() {
    switch (frame::nextStep(view())) {
    case frame::Step::Settled:
        // Still so a while after the last step: the manager has not forced
        // its own frame again.
        tries_ = 0;
        return;
    case frame::Step::Wait:
    case frame::Step::GiveUp:
        return;
    case frame::Step::TakePlace:
        takePlace();
        tries_ = 0;
        return;
    case frame::Step::PutBack:
        putBack();
        break;
    case frame::Step::MapAgain:
        mapAgain();
        break;
    }
    ++tries_;
    // Whether the manager answered or ignored the step (a new map starts
    // its own wait).
    if (!window_->isHidden()) {
        checkTimer_.start(settleMs);
    }
}

void FrameKeeper::takePlace() {
    // Where the X server has the window, in the toolkit's pixels.
    if (const std::optional<x11frame::Seen> seen = x11frame::seen(*window_)) {
        ownPlace_ = (QPointF(seen->client.topLeft()) / window_->devicePixelRatioF()).toPoint();
    } else {
        ownPlace_ = window_->geometry().topLeft();
    }
}

void FrameKeeper::putBack() {
    // A minimised window stays minimised, to come back at its own size.
    window_->setWindowState(window_->windowState() & ~fillingStates);
    if (placesItself_) {
        window_->setGeometry(QRect(ownPlace_, ownSize_));
        // Sent again directly: the toolkit sends nothing when its record
        // already says what it is asked for.
        if (!(window_->windowState() & Qt::WindowMinimized)) {
            x11frame::askBack(*window_, ownDeviceArea());
        }
    }
}

void FrameKeeper::mapAgain() {
    // Only an X11 window manager reads the window afresh when it is mapped
    // again; elsewhere the window asks once more.
    if (!x11frame::isX11()) {
        putBack();
        return;
    }
    // Withdrawn first; mapped again once the manager has let it go, as a
    // fresh window in the normal state at its own size and place.
    const bool active = window_->isActiveWindow();
    window_->hide();
    QTimer::singleShot(withdrawMs, this, [this, active] {
        x11frame::forgetFillingStates(*window_);
        window_->setWindowState(window_->windowState() & ~fillingStates);
        window_->setGeometry(QRect(ownPlace_, ownSize_));
        window_->show();
        // The focus comes back with the window, on the button that held it.
        if (active) {
            QMetaObject::invokeMethod(window_, &QWidget::activateWindow, Qt::QueuedConnection);
        }
        checkTimer_.start(settleMs);
    });
}
