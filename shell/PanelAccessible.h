#pragma once

#include "panel/SpokenLook.h"

#include <QWidget>

// The panel as assistive technology sees it: an element over the photograph,
// named for the instrument panel, whose description says the look the panel
// shows. It draws nothing and takes neither clicks nor the focus; the window
// draws the panel beneath it. Its description changes, with the toolkit's
// change event, when the window's session says the look changed: on Start
// and Stop, never on a lamp's step.
class PanelAccessible : public QWidget {
    Q_OBJECT

  public:
    PanelAccessible(panel::Look look, QWidget* parent);

    // The panel's new look, described and announced.
    void showLook(panel::Look look);

    // The words for a look, as the panel and the focused button say them.
    static QString describe(panel::Look look);
};
