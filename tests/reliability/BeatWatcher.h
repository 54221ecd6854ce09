#pragma once

// Watches the real window's timers from the outside: after every beat of the
// window's heartbeat (the one timer that drives the panel's three) it checks
// that each running timer ticked exactly as often as its period says, and
// that everything that must hold at any moment still holds.

#include "Form1.h"
#include "PanelInvariants.h"
#include "panel/Session.h"

#include <QPushButton>
#include <QTimer>

#include <array>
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
            // A timer switched on counts its period from now.
            for (Due& d : due_) {
                d.since = 0;
            }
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
            // Each timer ticks on the beat its period comes round, in beats
            // of the heartbeat, counted from Start.
            const bool blinked = now.shapes[LED1.row].visible != seen_.shapes[LED1.row].visible;
            if (blinked != (now.shapes[LED2.row].visible != seen_.shapes[LED2.row].visible)) {
                report("the blinker turned over one lamp without the other");
            }
            const bool ticked[] = {blinked, now.texts[txt1.row] != seen_.texts[txt1.row],
                                   now.texts[txt2.row] != seen_.texts[txt2.row]};
            for (std::size_t t = 0; t < due_.size(); ++t) {
                Due& d = due_[t];
                ++d.since;
                if (ticked[t] != (d.since == d.period)) {
                    report(panel::displayName(d.timer) + (ticked[t] ? " ticked " : " missed ") +
                           "on beat " + std::to_string(d.since) + " of its period of " +
                           std::to_string(d.period));
                }
                if (ticked[t] || d.since >= d.period) {
                    d.since = 0;
                }
            }
            for (panel::ElementId counter : {txt1, txt2}) {
                const bool changed = now.texts[counter.row] != seen_.texts[counter.row];
                if (changed && step(now, counter) != step(seen_, counter) % 4 + 1) {
                    report(panel::displayName(counter) + " went from \"" +
                           seen_.texts[counter.row] + "\" to \"" + now.texts[counter.row] +
                           "\": not exactly one tick");
                }
            }
        }
        seen_ = now;
        check();
    }

    Form1& form_;
    QTimer* heartbeat_ = nullptr;
    Snapshot seen_;
    int beats_ = 0;
    // Each timer's period in beats, and the beats since its last tick.
    struct Due {
        panel::ElementId timer;
        int period = 0;
        int since = 0;
    };
    static Due dueOf(panel::ElementId timer) {
        return {timer, panel::entry(timer).periodMs / panel::Session::beatMs, 0};
    }
    std::array<Due, 3> due_{dueOf(panel::names::FastTimer), dueOf(panel::names::Timer1),
                            dueOf(panel::names::Timer2)};
    std::optional<std::string> fault_;
};

} // namespace reliability
