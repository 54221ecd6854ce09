#pragma once

#include "panel/Panel.h"
#include "panel/SpokenLook.h"

#include <QWidget>

// The panel as assistive technology sees it: an element over the photograph,
// named for the instrument panel, whose description says the look the panel
// shows. It draws nothing and takes neither clicks nor the focus; the window
// draws the panel beneath it. Its description changes, with the toolkit's
// change event, only when Start or Stop changes the look, never on a lamp's
// step.
class PanelAccessible : public QWidget {
    Q_OBJECT

  public:
    PanelAccessible(const panel::Panel& panel, QWidget* parent);

    // Takes the look of the panel as it is now; says so only if it differs.
    void follow(const panel::Panel& panel);

  private:
    panel::Look look_;
};
