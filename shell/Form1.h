#pragma once

#include "PanelPainter.h"
#include "panel/ElementTable.h"
#include "panel/Events.h"
#include "panel/Panel.h"
#include "panel/Session.h"

#include <QTimer>
#include <QWidget>

class PanelAccessible;
class QPushButton;

// The program's one window: the instrument's front with the panel's shapes
// over it, the Start and Stop buttons, and the one heartbeat QTimer that
// drives the panel's three timers while it runs (panel/BeatSchedule.h counts
// them off it). The panel's session changes the state and says what to
// show; this window only turns Qt's clicks and the heartbeat into its events
// and its answers into redraws, the heartbeat and the focus.
class Form1 : public QWidget {
    Q_OBJECT

  public:
    explicit Form1(QWidget* parent = nullptr);

    const panel::Panel& panel() const { return session_.panel(); }

    // Runs the handler wired to the event, then shows what it changed.
    void deliver(panel::Event event);

    // One beat of the heartbeat (panel::Session::beatMs): the tick of every
    // running timer whose period has come round, in a fixed order, then one
    // redraw of what they changed.
    void beat();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // When the window draws what changed: at once, in the same wake-up, or
    // with the next round of the event loop together with the buttons' own
    // changes of look.
    enum class Redraw { Now, Soon };

    // Does what the session answered: redraws, the heartbeat, the focus.
    void carryOut(const panel::Frame& frame, Redraw when);
    void colourButtons();
    QRect ownArea() const;

    panel::Session session_;
    PanelPainter painter_;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    PanelAccessible* panelAccessible_ = nullptr;
    QTimer heartbeat_;
};
