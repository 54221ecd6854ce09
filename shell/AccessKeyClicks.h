#pragma once

#include <QObject>
#include <QTimer>

#include <initializer_list>

class QAbstractButton;

// Clicks a button of the window from its access key (Alt+S) as the toolkit
// does, showing it pressed for a moment first, but keeps the click in its
// place among the user's inputs: a key or a mouse press that comes while the
// button still shows pressed lets the click happen first. (The toolkit's own
// delayed click would land after them: Alt+S and at once a click on Stop
// would leave the panel running.)
class AccessKeyClicks : public QObject {
  public:
    // Watches the window (the keys it is sent) and its buttons; a child of
    // the window.
    AccessKeyClicks(QWidget* window, std::initializer_list<QAbstractButton*> buttons);

    // How long a button shows pressed before its access key clicks it, as
    // the toolkit's buttons do.
    static constexpr int pressedMs = 100;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Clicks the button whose access key was pressed, if one waits.
    void clickPending();

    QAbstractButton* pending_ = nullptr;
    QTimer pressed_;
};
