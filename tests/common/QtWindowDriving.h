#pragma once

// What the Qt suites (tests/shell, tests/reliability) use to drive the real
// window: its buttons, and its pending repaint run on demand.

#include "Form1.h"
#include "panel/ElementTable.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QString>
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

} // namespace windowtest
