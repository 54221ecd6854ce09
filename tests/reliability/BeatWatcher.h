#pragma once

// Watches the real window's timers from the outside: after every beat of the
// window's heartbeat (the one timer that drives the panel's three) it checks
// that each running timer ticked exactly as often as its period says, and
// that everything that must hold at any moment still holds.

#include "Form1.h"
#include "PanelInvariants.h"

#include <QPushButton>
#include <QTimer>

#include <optional>
#include <string>

namespace reliability {

class BeatWatcher : public QObject {
  public:
    explicit BeatWatcher(Form1& form) : form_(form) {
        heartbeat_ = form.findChild<QTimer*>(QStringLiteral("heartbeat"));
        QTimer* heartbeat = heartbeat_;
        if (heartbeat == nullptr) {
            fault_ = "the window has no heartbeat timer";
            return;
        }
        // Connected after the window's own slots, so these run after each beat
        // and after each click (an access key clicks its button a little
        // later, from a timer of the button's own).
        connect(heartbeat, &QTimer::timeout, this, [this] { afterBeat(); });
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            connect(button, &QPushButton::clicked, this, [this] { sync(); });
        }
        seen_ = Snapshot::of(form.panel());
    }

    // Takes the panel as it is now as the state the next beat is compared
    // with; runs after every click, and may be called at any time.
    void sync() {
        const bool wasRunning = running(seen_);
        seen_ = Snapshot::of(form_.panel());
        if (!running(seen_) || !wasRunning) {
            bottomQuiet_ = 0;
            bottomTicked_ = false;
        }
        check();
    }

    int beats() const { return beats_; }
    const std::optional<std::string>& fault() const { return fault_; }
    // The fault as text, empty while there is none.
    const char* faultText() const { return fault_ ? fault_->c_str() : ""; }

  private:
    static bool running(const Snapshot& s) { return s.enabled[panel::names::Timer1.row]; }
    static int step(const Snapshot& s, panel::ElementId counter) {
        return s.texts[counter.row].empty() ? -1 : s.texts[counter.row][0] - '0';
    }

    void report(const std::string& what) {
        if (!fault_) {
            fault_ = "beat " + std::to_string(beats_) + ": " + what;
        }
    }

    void check() {
        if (auto f = checkAnyMoment(form_.panel())) {
            report(*f);
        }
        // The heartbeat beats exactly while the panel has a timer enabled.
        bool anyEnabled = false;
        for (panel::ElementId t :
             {panel::names::FastTimer, panel::names::Timer1, panel::names::Timer2}) {
            anyEnabled = anyEnabled || form_.panel().isEnabled(t);
        }
        if (heartbeat_->isActive() != anyEnabled) {
            report(anyEnabled ? "the heartbeat stopped while the panel runs"
                              : "the heartbeat beats while every timer is off");
        }
    }

    void afterBeat() {
        using namespace panel::names;
        ++beats_;
        const Snapshot now = Snapshot::of(form_.panel());
        if (!running(seen_)) {
            report("a beat came while the panel was idle");
        } else {
            // FastTimer and Timer1 tick on every beat, Timer2 on every second.
            if (now.shapes[LED1.row].visible == seen_.shapes[LED1.row].visible ||
                now.shapes[LED2.row].visible == seen_.shapes[LED2.row].visible) {
                report("the blinker did not turn over exactly once");
            }
            if (step(now, txt1) != step(seen_, txt1) % 4 + 1) {
                report("txt1 went from \"" + seen_.texts[txt1.row] + "\" to \"" +
                       now.texts[txt1.row] + "\": not exactly one middle-row tick");
            }
            const bool bottomTicked = now.texts[txt2.row] != seen_.texts[txt2.row];
            if (bottomTicked && step(now, txt2) != step(seen_, txt2) % 4 + 1) {
                report("txt2 went from \"" + seen_.texts[txt2.row] + "\" to \"" +
                       now.texts[txt2.row] + "\": more than one bottom-row tick");
            }
            if (bottomTicked && bottomTicked_) {
                report("the bottom row ticked on two beats in a row");
            }
            bottomQuiet_ = bottomTicked ? 0 : bottomQuiet_ + 1;
            if (bottomQuiet_ >= 2) {
                report("the bottom row missed its tick");
            }
            bottomTicked_ = bottomTicked;
        }
        seen_ = now;
        check();
    }

    Form1& form_;
    QTimer* heartbeat_ = nullptr;
    Snapshot seen_;
    int beats_ = 0;
    int bottomQuiet_ = 0;
    bool bottomTicked_ = false;
    std::optional<std::string> fault_;
};

} // namespace reliability
