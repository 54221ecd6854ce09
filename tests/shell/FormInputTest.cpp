// Keys, clicks and the keyboard focus: what each key does to the panel and
// where the focus goes afterwards.
#include "ShellTestSupport.h"

#include <QFile>
#include <QSignalSpy>

#include <map>

#include <vector>

using namespace panel::names;
using namespace shelltest;
namespace colours = panel::colours;

namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// One key press and what must follow it.
struct Step {
    Key key;
    char clicked; // 'S' Start, 'T' Stop, '-' neither
    bool running; // afterwards
    char focusOn; // 'S' or 'T'
};

const Key enter{Qt::Key_Return};
const Key tab{Qt::Key_Tab};

// A key of the shared table by its X keysym name ("alt+" for the Alt key;
// "alt+Command1" is Alt with Command1's access key).
Key keyNamed(const QString& name) {
    static const std::map<QString, Key> keys{
        {"Return", enter},
        {"KP_Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
        {"space", {Qt::Key_Space}},
        {"Tab", tab},
        {"Escape", {Qt::Key_Escape}},
        {"alt+Command1", {windowtest::accessKeyOf(Command1), Qt::AltModifier}},
        {"alt+Command2", {windowtest::accessKeyOf(Command2), Qt::AltModifier}},
    };
    const auto found = keys.find(name);
    if (found == keys.end()) {
        qFatal("key table: unknown key %s", qPrintable(name));
    }
    return found->second;
}

char buttonNamed(const QString& name) {
    if (name == "Command1" || name == "Command2") {
        return name == "Command1" ? 'S' : 'T';
    }
    if (name != "none") {
        qFatal("key table: unknown button %s", qPrintable(name));
    }
    return '-';
}

struct KeyCase {
    QString name;
    bool unfocused = false; // the focus taken from both buttons first
    std::vector<Step> steps;
};

const QString unfocusedStart = QStringLiteral("unfocused");

// The key table the Windows program's tests read too.
std::vector<KeyCase> readKeyTable() {
    QFile file(QStringLiteral(ZENTAPHYL_KEY_TABLE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qFatal("cannot read the key table %s", ZENTAPHYL_KEY_TABLE);
    }
    std::vector<KeyCase> cases;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        KeyCase keyCase{line.left(colon).trimmed(), false, {}};
        for (const QString& step : line.mid(colon + 1).split(';')) {
            const QStringList words = step.split(' ', Qt::SkipEmptyParts);
            if (keyCase.steps.empty() && !keyCase.unfocused &&
                words == QStringList{unfocusedStart}) {
                keyCase.unfocused = true;
                continue;
            }
            if (words.size() != 4 || buttonNamed(words[3]) == '-') {
                qFatal("key table: bad step '%s'", qPrintable(step));
            }
            keyCase.steps.push_back({keyNamed(words[0]), buttonNamed(words[1]),
                                     words[2] == "running", buttonNamed(words[3])});
        }
        cases.push_back(keyCase);
    }
    return cases;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class FormInputTest : public QObject {
    Q_OBJECT

  private slots:
    void keys_data() {
        QTest::addColumn<bool>("unfocused");
        QTest::addColumn<std::vector<Step>>("steps");
        const std::vector<KeyCase> cases = readKeyTable();
        QVERIFY(!cases.empty());
        for (const KeyCase& keyCase : cases) {
            QTest::newRow(qPrintable(keyCase.name)) << keyCase.unfocused << keyCase.steps;
        }
    }

    // Keys go to the window as the windowing system delivers them, so the
    // focus, the access keys and the default button all take part.
    void keys() {
        QFETCH(bool, unfocused);
        QFETCH(std::vector<Step>, steps);
        Form1 form;
        QVERIFY(showAndActivate(form));
        QPushButton* start = button(form, Command1);
        QPushButton* stop = button(form, Command2);
        QCOMPARE(QApplication::focusWidget(), start);
        if (unfocused) {
            start->clearFocus();
            QVERIFY(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == &form);
        }
        int n = 0;
        for (const Step& step : steps) {
            ++n;
            QSignalSpy startClicks(start, &QPushButton::clicked);
            QSignalSpy stopClicks(stop, &QPushButton::clicked);
            QTest::keyClick(form.windowHandle(), step.key.key, step.key.modifiers);
            if (step.clicked == '-') {
                QTest::qWait(50);
                QVERIFY2(startClicks.isEmpty() && stopClicks.isEmpty(),
                         qPrintable(QStringLiteral("step %1 clicked a button").arg(n)));
            } else {
                QSignalSpy& expected = step.clicked == 'S' ? startClicks : stopClicks;
                QSignalSpy& other = step.clicked == 'S' ? stopClicks : startClicks;
                // Access keys press the button briefly before they click it.
                QTRY_COMPARE_WITH_TIMEOUT(expected.count(), 1, 2000);
                QVERIFY2(other.isEmpty(), qPrintable(QStringLiteral("step %1").arg(n)));
            }
            QCOMPARE(isRunning(form), step.running);
            QCOMPARE(form.panel().isVisible(Block1), !step.running);
            QCOMPARE(QApplication::focusWidget(), step.focusOn == 'S' ? start : stop);
        }
    }

    // An access key shows its button pressed for a moment before the click;
    // a click made meanwhile on the other button comes after it, in the order
    // the two were made: Alt+S and at once a click on Stop leave the panel
    // idle, however slowly the machine gets round to them.
    void accessKeyThenClickKeepTheirOrder() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QPushButton* start = button(form, Command1);
        QPushButton* stop = button(form, Command2);
        QSignalSpy startClicks(start, &QPushButton::clicked);
        QTest::keyClick(form.windowHandle(), windowtest::accessKeyOf(Command1), Qt::AltModifier);
        QTest::mouseClick(stop, Qt::LeftButton);
        QCOMPARE(startClicks.count(), 1);
        QVERIFY(!isRunning(form));
        // Nothing is left to click later: neither button stays pressed, and
        // Start's moment of being pressed passes with no second click.
        QVERIFY(!start->isDown() && !stop->isDown());
        QTest::qWait(300);
        QCOMPARE(startClicks.count(), 1);
        QVERIFY(!isRunning(form));
    }

    // The window is not a dialog: Escape neither closes it nor clicks anything.
    void escapeDoesNothing() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QSignalSpy startClicks(button(form, Command1), &QPushButton::clicked);
        QSignalSpy stopClicks(button(form, Command2), &QPushButton::clicked);
        QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
        QTest::qWait(50);
        QVERIFY(form.isVisible());
        QCOMPARE(startClicks.count() + stopClicks.count(), 0);
        QCOMPARE(QApplication::focusWidget(), button(form, Command1));
    }

    void mouseClicks() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QTest::mouseClick(button(form, Command1), Qt::LeftButton);
        QVERIFY(isRunning(form));
        QCOMPARE(QApplication::focusWidget(), button(form, Command2));
        QTest::mouseClick(button(form, Command2), Qt::LeftButton);
        QVERIFY(!isRunning(form));
        QCOMPARE(QApplication::focusWidget(), button(form, Command1));
    }

    // A click of Start while the panel runs is carried out as a session of
    // the core carries it out (with LED1 lit, both green lamps lit, flashing
    // together from then on), and the window goes on showing what the session
    // shows, beat by beat, until Enter stops it.
    void startWhileRunningShowsWhatTheSessionShows() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QVERIFY(holdHeartbeat(form));
        panel::Session expected;
        const auto wrong = [&](const char* when) {
            const QString found = differencesFromPanel(grabImage(form), expected.panel());
            return found.isEmpty() ? found : QStringLiteral("%1: %2").arg(when, found);
        };
        form.deliver(panel::Event::Command1Click);
        expected.deliver(panel::Event::Command1Click);
        for (int beat = 0; beat < beatsOf(FastTimer); ++beat) {
            form.beat();
            expected.beat();
        }
        QTest::mouseClick(button(form, Command1), Qt::LeftButton);
        const panel::Frame again = expected.deliver(panel::Event::Command1Click);
        QVERIFY2(wrong("after the second Start").isEmpty(),
                 qPrintable(wrong("after the second Start")));
        QVERIFY(again.focus);
        QCOMPARE(QApplication::focusWidget(), button(form, *again.focus));
        for (int beat = 1; beat <= 2 * beatsOf(FastTimer); ++beat) {
            form.beat();
            expected.beat();
            const QString found = wrong("a beat later");
            QVERIFY2(found.isEmpty(),
                     qPrintable(QStringLiteral("beat %1, %2").arg(beat).arg(found)));
        }
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        expected.deliver(panel::Event::Command2Click);
        QVERIFY2(wrong("after Enter on Stop").isEmpty(), qPrintable(wrong("after Enter on Stop")));
    }
};

QTEST_MAIN(FormInputTest)
#include "FormInputTest.moc"
