#pragma once

#include "PanelPainter.h"
#include "panel/BeatSchedule.h"
#include "panel/ElementTable.h"
#include "panel/Events.h"
#include "panel/Panel.h"

#include <QTimer>
#include <QWidget>

class PanelAccessible;
class QPushButton;

// The program's one window: the instrument's front with the panel's shapes
// over it, the Start and Stop buttons, and the three timers that animate the
// panel while it runs. The panel logic changes the state; this window only
// delivers events to it and shows what changed.
class Form1 : public QWidget {
    Q_OBJECT

  public:
    explicit Form1(QWidget* parent = nullptr);

    const panel::Panel& panel() const { return panel_; }

    // Runs the handler wired to the event, then shows what it changed.
    void deliver(panel::Event event);

    // One beat of the heartbeat: the tick of every running timer whose period
    // has come round, in a fixed order, then one redraw of what they changed.
    void beat();

    // The heartbeat's interval: the greatest common divisor of the timers'
    // periods, so that every period is a whole number of beats.
    static int beatMs();

    // A timer as the window runs it: its period, and whether it ticks now.
    int timerPeriod(panel::ElementId timer) const;
    bool isTimerRunning(panel::ElementId timer) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    // When the window draws what changed: at once, in the same wake-up, or
    // with the next round of the event loop together with the buttons' own
    // changes of look.
    enum class Redraw { Now, Soon };

    void applyChanges(Redraw when);
    void followTimers();
    void colourButtons();
    // Takes the window out of a maximised or full-screen state a desktop put
    // it in, back to its own size at its last normal place.
    void returnToNormal();
    QRect ownArea() const;

    panel::Panel panel_;
    PanelPainter painter_;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    PanelAccessible* panelAccessible_ = nullptr;
    panel::BeatSchedule schedule_;
    QTimer heartbeat_;
    QPoint normalPlace_;
    bool onWayland_ = false;
};
