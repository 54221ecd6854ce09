#include "Form1.h"

#include "AccessKeyClicks.h"
#include "Assets.h"
#include "DisplayCheck.h"
#include "FrameKeeper.h"
#include "Identity.h"
#include "PanelAccessible.h"
#include "QtGeometry.h"
#include "panel/Layout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace {

using namespace panel::names;

QString caption(panel::ElementId id) {
    const std::string_view text = panel::entry(id).caption;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* makeButton(panel::ElementId id, QWidget* parent) {
    auto* button = new QPushButton(caption(id), parent);
    button->setObjectName(QString::fromUtf8(panel::entry(id).name.data(),
                                            static_cast<qsizetype>(panel::entry(id).name.size())));
    button->setGeometry(elementBox(id));
    // Enter clicks the focused push button, as space does.
    button->setAutoDefault(true);
    return button;
}

bool isEnter(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      heartbeat_(this) {
    setWindowTitle(QString::fromUtf8(identity::windowCaption));
    setWindowIcon(assets::instrumentIcon());
    // Everything inside the client area is painted here, black first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The client area's place and size; the frame goes around it.
    setGeometry(toQRect(panel::clientAreaPixels()));
    // The client area keeps its size: with equal least and greatest sizes,
    // X11 window managers offer neither maximising nor resizing. A Wayland
    // compositor ends a client whose window does not fill the maximised
    // state it asked for, and Qt's own Wayland title bar always offers
    // maximise; there only the least size is fixed, and the window returns
    // from the maximised state by itself.
    const bool onWayland = displaycheck::isWayland(QGuiApplication::platformName());
    if (onWayland) {
        setMinimumSize(size());
    } else {
        setFixedSize(size());
    }
    // Some X11 managers resize or maximise it anyway: it goes back.
    new FrameKeeper(this, size(), !onWayland);

    // Over the photograph, before the buttons in the accessible order.
    panelAccessible_ = new PanelAccessible(panel::lookOf(session_.panel()), this);
    command1_ = makeButton(Command1, this);
    command2_ = makeButton(Command2, this);
    defaultButton_ = panel::entry(Command1).isDefaultButton ? command1_ : command2_;
    defaultButton_->setDefault(true);
    setTabOrder(command1_, command2_);
    new AccessKeyClicks(this, {command1_, command2_});
    colourButtons();
    connect(command1_, &QPushButton::clicked, this,
            [this] { deliver(panel::Event::Command1Click); });
    connect(command2_, &QPushButton::clicked, this,
            [this] { deliver(panel::Event::Command2Click); });
    command1_->setFocus();
    // A button tells the look it was handed with the focus only while it
    // keeps the focus: come back to by Tab or a click, it says just its name.
    // (Each button minds its own, so that the connection ends with it, and
    // holds it as the widget it still is while the window is torn down.)
    for (QWidget* button : {static_cast<QWidget*>(command1_), static_cast<QWidget*>(command2_)}) {
        connect(qApp, &QApplication::focusChanged, button, [button](QWidget* old) {
            if (old == button) {
                button->setAccessibleDescription(QString());
            }
        });
    }

    heartbeat_.setObjectName(QStringLiteral("heartbeat"));
    heartbeat_.setTimerType(Qt::PreciseTimer);
    heartbeat_.setInterval(panel::Session::beatMs);
    connect(&heartbeat_, &QTimer::timeout, this, &Form1::beat);
}

void Form1::deliver(panel::Event event) {
    carryOut(session_.deliver(event), Redraw::Soon);
}

void Form1::beat() {
    // Drawn before the beat returns: one wake-up of the program per beat.
    carryOut(session_.beat(), Redraw::Now);
}

void Form1::carryOut(const panel::Frame& frame, Redraw when) {
    QRegion dirty;
    for (const panel::Rect& box : frame.boxes) {
        dirty += toQRect(box);
    }
    if (!dirty.isEmpty()) {
        if (when == Redraw::Now) {
            repaint(dirty);
        } else {
            update(dirty);
        }
    }
    // No wake-ups at all while every timer is off.
    if (frame.heartbeat && !heartbeat_.isActive()) {
        heartbeat_.start();
    } else if (!frame.heartbeat) {
        heartbeat_.stop();
    }
    if (frame.newLook) {
        panelAccessible_->showLook(*frame.newLook);
    }
    if (frame.focus) {
        QPushButton* target = *frame.focus == Command1 ? command1_ : command2_;
        // Screen readers speak the focused button, with its description, and
        // drop changes of anything else: the button that takes the focus from
        // Start or Stop carries the panel's new look, set before the focus
        // moves so that it is spoken once, with the button; it carries none
        // when the look stayed as it was.
        target->setAccessibleDescription(frame.newLook ? PanelAccessible::describe(*frame.newLook)
                                                       : QString());
        target->setFocus(Qt::OtherFocusReason);
    }
}

void Form1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Held larger than its own size for a moment, the window shows nothing
    // of the panel beyond it: black, as the background.
    const QRegion beyond = event->region() - ownArea();
    for (const QRect& area : beyond) {
        painter.fillRect(area, Qt::black);
    }
    painter_.paint(painter, session_.panel(), event->region() & ownArea());
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // Enter reaches the window itself only when no push button holds the
    // focus (a focused button takes it as a click of its own): then it clicks
    // the window's default button. Escape and every other key
    // do nothing here.
    if (isEnter(event) && defaultButton_->isEnabled()) {
        defaultButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    // The timers end with the window: no tick after it has closed.
    heartbeat_.stop();
    session_.close();
    event->accept();
}

void Form1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        colourButtons();
        update();
    }
    QWidget::changeEvent(event);
}

QRect Form1::ownArea() const {
    const panel::Rect client = panel::clientAreaPixels();
    return {0, 0, client.width, client.height};
}

void Form1::colourButtons() {
    // Command1 keeps the style's own button colour.
    if (panel::entry(Command2).hasColour) {
        QPalette colours = command2_->palette();
        colours.setColor(QPalette::Button,
                         PanelPainter::colour(panel::entry(Command2).colour, palette()));
        command2_->setPalette(colours);
    }
}
