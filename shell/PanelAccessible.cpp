#include "PanelAccessible.h"

#include "QtGeometry.h"

#include <QAccessibleWidget>

namespace {

// A plain widget would be a "filler"; the panel is a picture to be described.
QAccessibleInterface* panelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(PanelAccessible::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

} // namespace

PanelAccessible::PanelAccessible(panel::Look look, QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&panelInterface);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("instrumentPanel"));
    setGeometry(elementBox(panel::names::Image3));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The window paints the panel; this element takes no part in it, so a
    // lamp's redraw costs no paint event of its own here.
    setUpdatesEnabled(false);
    setAccessibleName(QString::fromUtf8(panel::accessibleName.data(),
                                        static_cast<qsizetype>(panel::accessibleName.size())));
    setAccessibleDescription(describe(look));
}

QString PanelAccessible::describe(panel::Look look) {
    const std::string_view text = panel::describe(look);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void PanelAccessible::showLook(panel::Look look) {
    // Sends the description's change event to assistive technology.
    setAccessibleDescription(describe(look));
}
