// The panel as assistive technology reads it: an element over the
// photograph, its name and description, and the change events a screen
// reader announces.
#include "Identity.h"
#include "ShellTestSupport.h"
#include "panel/Captions.h"
#include "panel/SpokenLook.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QSignalSpy>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

using namespace panel::names;
using namespace shelltest;

namespace {

// What the panel says, in the core's words.
QString words(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
const QString spokenName = words(panel::accessibleName);
const QString idle = words(panel::describe(panel::Look::Idle));
const QString running = words(panel::describe(panel::Look::Running));

// Every accessibility event the toolkit sends while it is alive: the
// description changes of one object, and all events of any kind.
class EventRecorder {
  public:
    EventRecorder() {
        instance = this;
        previous_ = QAccessible::installUpdateHandler(&EventRecorder::record);
    }
    ~EventRecorder() {
        QAccessible::installUpdateHandler(previous_);
        instance = nullptr;
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // The descriptions the panel's object had when each of its description
    // changes was sent.
    QStringList descriptionsOf(QObject* object) const {
        QStringList said;
        for (const Seen& seen : seen_) {
            if (seen.object == object && seen.type == QAccessible::DescriptionChanged) {
                said << seen.description;
            }
        }
        return said;
    }
    int eventsOf(QObject* object) const {
        int count = 0;
        for (const Seen& seen : seen_) {
            count += seen.object == object ? 1 : 0;
        }
        return count;
    }
    void clear() { seen_.clear(); }

    // What a screen reader says as each button takes the focus: its name,
    // and its description as it is when the focus event is sent.
    QStringList heardWithFocus() const {
        QStringList heard;
        for (const Seen& seen : seen_) {
            if (seen.type == QAccessible::Focus && qobject_cast<QPushButton*>(seen.object)) {
                heard << (seen.description.isEmpty()
                              ? seen.name
                              : seen.name + QStringLiteral(": ") + seen.description);
            }
        }
        return heard;
    }

  private:
    struct Seen {
        QObject* object;
        QAccessible::Event type;
        QString name;
        QString description;
    };

    static void record(QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        instance->seen_.push_back({event->object(), event->type(),
                                   iface ? iface->text(QAccessible::Name) : QString(),
                                   iface ? iface->text(QAccessible::Description) : QString()});
    }

    static inline EventRecorder* instance = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    std::vector<Seen> seen_;
};

QAccessibleInterface* childNamed(QAccessibleInterface* parent, const QString& name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child && child->text(QAccessible::Name) == name) {
            return child;
        }
    }
    return nullptr;
}

QAccessibleInterface* panelOf(Form1& form) {
    return childNamed(QAccessible::queryAccessibleInterface(&form), spokenName);
}

enum class Input { Start, Stop, AltS, AltT, Tab, Beats };

// An access key presses its button briefly before it clicks it.
void pressAccessKey(Form1& form, panel::ElementId id, Qt::Key key) {
    QSignalSpy clicks(button(form, id), &QPushButton::clicked);
    QTest::keyClick(form.windowHandle(), key, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), 1, 2000);
}

void apply(Form1& form, Input input) {
    switch (input) {
    case Input::Start:
        QTest::mouseClick(button(form, Command1), Qt::LeftButton);
        break;
    case Input::Stop:
        QTest::mouseClick(button(form, Command2), Qt::LeftButton);
        break;
    case Input::AltS:
        pressAccessKey(form, Command1, windowtest::accessKeyOf(Command1));
        break;
    case Input::AltT:
        pressAccessKey(form, Command2, windowtest::accessKeyOf(Command2));
        break;
    case Input::Tab:
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
        break;
    case Input::Beats:
        // Eight ticks of both rows: every lamp steps, blinks and goes out.
        for (int tick = 0; tick < 8; ++tick) {
            beatOnePeriod(form, Timer2);
        }
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Input>)

class PanelAccessibleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // As when a screen reader is on: only then does the toolkit send
        // accessibility events (the offscreen platform has no bridge to turn
        // this on by itself).
        QPlatformAccessibility* accessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(accessibility);
        accessibility->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void thePanelIsAPictureOverThePhotograph() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QAccessibleInterface* panel = panelOf(form);
        QVERIFY2(panel, "the window has no child named \"Instrument panel\"");
        QCOMPARE(panel->role(), QAccessible::Graphic);
        QCOMPARE(panel->text(QAccessible::Description), idle);
        const QRect photograph = elementBox(Image3);
        QCOMPARE(panel->rect(), QRect(form.mapToGlobal(photograph.topLeft()), photograph.size()));
        QVERIFY(!panel->state().focusable);
        QVERIFY(!panel->state().invisible);
        // A screen reader pointing at the photograph finds the panel there.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QAccessibleInterface* under =
            window->childAt(panel->rect().center().x(), panel->rect().center().y());
        QVERIFY(under);
        QCOMPARE(under->text(QAccessible::Name), spokenName);
    }

    void theWindowAndButtonsKeepTheirNamesAndKeys() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QCOMPARE(window->text(QAccessible::Name), QString::fromUtf8(identity::windowCaption));
        // The panel first, then the buttons in their keyboard order.
        QCOMPARE(window->childCount(), 3);
        QCOMPARE(window->child(0)->text(QAccessible::Name), spokenName);
        int index = 0;
        for (panel::ElementId id : {Command1, Command2}) {
            const std::string_view caption = panel::entry(id).caption;
            QAccessibleInterface* child = window->child(++index);
            QCOMPARE(child->role(), QAccessible::Button);
            QCOMPARE(child->text(QAccessible::Name),
                     QString::fromStdString(panel::shownCaption(caption)));
            QAccessibleActionInterface* actions = child->actionInterface();
            QVERIFY(actions);
            QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                     QStringList{QStringLiteral("Alt+") + QChar(panel::accessKey(caption))});
        }
    }

    void theDescriptionFollowsStartAndStop_data() {
        QTest::addColumn<std::vector<Input>>("inputs");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QString>("description");
        using I = Input;
        const QStringList none;
        QTest::newRow("Start") << std::vector{I::Start} << QStringList{running} << running;
        QTest::newRow("Start, then steps")
            << std::vector{I::Start, I::Beats} << QStringList{running} << running;
        QTest::newRow("Start and Stop")
            << std::vector{I::Start, I::Beats, I::Stop} << QStringList{running, idle} << idle;
        QTest::newRow("Stop while idle") << std::vector{I::Stop, I::AltT} << none << idle;
        QTest::newRow("Start again while running")
            << std::vector{I::Start, I::Beats, I::AltS, I::Beats} << QStringList{running}
            << running;
        QTest::newRow("keys: Start, Stop, Start") << std::vector{I::AltS, I::AltT, I::AltS}
                                                  << QStringList{running, idle, running} << running;
    }

    void theDescriptionFollowsStartAndStop() {
        QFETCH(std::vector<Input>, inputs);
        QFETCH(QStringList, announced);
        QFETCH(QString, description);
        Form1 form;
        QVERIFY(showAndActivate(form));
        QVERIFY(holdHeartbeat(form));
        QAccessibleInterface* panel = panelOf(form);
        QVERIFY(panel);
        EventRecorder recorder;
        for (Input input : inputs) {
            apply(form, input);
        }
        // One change event per change of look, each sent once the new
        // description can be read; nothing else of the panel's, and nothing
        // for the lamps' steps.
        QCOMPARE(recorder.descriptionsOf(panel->object()), announced);
        QCOMPARE(recorder.eventsOf(panel->object()), announced.size());
        QCOMPARE(panel->text(QAccessible::Description), description);
        QCOMPARE(panel->text(QAccessible::Name), spokenName);
    }

    // A screen reader speaks a change of the focused object only: the new
    // look goes with the button that Start or Stop hands the focus to, once.
    void theNewLookGoesWithTheFocus_data() {
        QTest::addColumn<std::vector<Input>>("inputs");
        QTest::addColumn<QStringList>("heard");
        using I = Input;
        const QString start =
            QString::fromStdString(panel::shownCaption(panel::entry(Command1).caption));
        const QString stop =
            QString::fromStdString(panel::shownCaption(panel::entry(Command2).caption));
        const QString toStop = stop + QStringLiteral(": ") + running;
        const QString toStart = start + QStringLiteral(": ") + idle;
        QTest::newRow("Start") << std::vector{I::AltS} << QStringList{toStop};
        QTest::newRow("Start and Stop")
            << std::vector{I::AltS, I::Beats, I::AltT} << QStringList{toStop, toStart};
        QTest::newRow("clicks") << std::vector{I::Start, I::Stop} << QStringList{toStop, toStart};
        // Nothing new where the look stays.
        QTest::newRow("Stop while idle") << std::vector{I::AltT, I::AltT} << QStringList{};
        QTest::newRow("Start again by key")
            << std::vector{I::AltS, I::Beats, I::AltS} << QStringList{toStop};
        // The click takes the focus to the button first, as the mouse does.
        QTest::newRow("Start again by click")
            << std::vector{I::AltS, I::Beats, I::Start} << QStringList{toStop, start, stop};
        // Told once: the button keeps it only while it keeps the focus.
        QTest::newRow("away and back")
            << std::vector{I::AltS, I::Tab, I::Tab} << QStringList{toStop, start, stop};
        QTest::newRow("Stop from the wrong button")
            << std::vector{I::AltS, I::Tab, I::Tab, I::Tab, I::AltT}
            << QStringList{toStop, start, stop, start};
    }

    void theNewLookGoesWithTheFocus() {
        QFETCH(std::vector<Input>, inputs);
        QFETCH(QStringList, heard);
        Form1 form;
        QVERIFY(showAndActivate(form));
        EventRecorder recorder;
        for (Input input : inputs) {
            apply(form, input);
        }
        QCOMPARE(recorder.heardWithFocus(), heard);
    }
};

QTEST_MAIN(PanelAccessibleTest)
#include "PanelAccessibleTest.moc"
