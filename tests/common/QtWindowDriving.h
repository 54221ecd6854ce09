#pragma once

// What the Qt suites (tests/shell, tests/reliability) use to drive the real
// window: its buttons, its pending repaint run on demand, and its heartbeat
// held for a test that beats by hand.

#include "Form1.h"
#include "panel/Captions.h"
#include "panel/ElementTable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <string_view>

namespace windowtest {

// The window's push button of that element, found by the element's name.
inline QPushButton* button(Form1& form, panel::ElementId id) {
    const std::string_view name = panel::entry(id).name;
    return form.findChild<QPushButton*>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

// Runs the pending repaint of a widget and of its window now, without
// letting timers fire, so that what the screen holds can be compared.
inline void flushPaints(QWidget& widget) {
    QCoreApplication::sendPostedEvents(&widget, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(widget.window(), QEvent::UpdateRequest);
}

// The key that, with Alt, clicks a button: the letter or digit its caption
// marks with "&".
inline Qt::Key accessKeyOf(panel::ElementId button) {
    const char key = panel::accessKey(panel::entry(button).caption);
    if (key >= '0' && key <= '9') {
        return static_cast<Qt::Key>(Qt::Key_0 + (key - '0'));
    }
    return static_cast<Qt::Key>(Qt::Key_A + (key - 'A'));
}

// The window's one heartbeat, which drives all three timers.
inline QTimer* heartbeatOf(Form1& form) {
    return form.findChild<QTimer*>(QStringLiteral("heartbeat"));
}

// A timer ticks in the window while the panel has it enabled and the
// heartbeat beats.
inline bool isTimerRunning(Form1& form, panel::ElementId timer) {
    const QTimer* heartbeat = heartbeatOf(form);
    return form.panel().isEnabled(timer) && heartbeat != nullptr && heartbeat->isActive();
}

// Keeps every tick of the window's own heartbeat from reaching the window,
// for a test that drives the beats itself: the timer still starts and stops
// as the window says (so the window's account of its timers is unchanged),
// but the test's beats are the only ones, however long a step of the test
// takes on a loaded machine. It lives as long as the window's timer.
class HeldHeartbeat : public QObject {
  public:
    explicit HeldHeartbeat(QTimer* heartbeat) : QObject(heartbeat) {
        heartbeat->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == parent() && event->type() == QEvent::Timer;
    }
};

// The window's heartbeat, held from now on for the rest of the window's
// life; false when the window has no heartbeat to hold.
inline bool holdHeartbeat(Form1& form) {
    QTimer* heartbeat = form.findChild<QTimer*>(QStringLiteral("heartbeat"));
    if (heartbeat == nullptr) {
        return false;
    }
    new HeldHeartbeat(heartbeat);
    return true;
}

} // namespace windowtest
