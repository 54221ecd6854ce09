/*
 * Holds an access key's click back while its button shows pressed, and makes it when the timer
 * ends or sooner, when another key, mouse press or access key reaches a watched widget.
 */
#include "AccessKeyClicks.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcutEvent>
#include <QWidget>

AccessKeyClicks::AccessKeyClicks(QWidget* window, std::initializer_list<QAbstractButton*> buttons)
    : QObject(window) {
    pressed_.setSingleShot(true);
    pressed_.setInterval(pressedMs);
    connect(&pressed_, &QTimer::timeout, this, &AccessKeyClicks::clickPending);
    window->installEventFilter(this);
    for (QAbstractButton* button : buttons) {
        button->installEventFilter(this);
    }
}

bool AccessKeyClicks::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Shortcut: {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // An access key that two widgets share moves the focus instead: the
        // toolkit's way, left to it.
        if (button == nullptr || static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            break;
        }
        clickPending();
        // Checked after the waiting click, which may have disabled this button.
        if (button->isEnabled()) {
            pending_ = button;
            button->setDown(true);
            pressed_.start();
        }
        // Taken here, so the button's own delayed click does not follow as well.
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        clickPending();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void AccessKeyClicks::clickPending() {
    pressed_.stop();
    QAbstractButton* button = pending_;
    // Cleared before click(), so that a call back into here from its handlers finds nothing left
    // to click.
    pending_ = nullptr;
    if (button != nullptr) {
        button->setDown(false);
        button->click();
    }
}
