// What the program says when its toolkit cannot start: the plain first line,
// then the toolkit's own reason, and status 1. The toolkit's messages are
// played by a probe program, since a failed start ends the process.
#include "StartGuard.h"

#include <QProcess>
#include <QTest>

class StartGuardTest : public QObject {
    Q_OBJECT

  private slots:
    void failedStart_data() {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the toolkit's last word before the failure")
            << QStringList{"warning:an early word about plugins",
                           "warning:the platform plugin \"nowhere\" was not found",
                           "fatal:no platform plugin could be started"}
            << "the platform plugin \"nowhere\" was not found";
        QTest::newRow("the failure itself when nothing came before it")
            << QStringList{"fatal:no platform plugin could be started"}
            << "no platform plugin could be started";
        QTest::newRow("why a library failed to load, over any later word")
            << QStringList{"library:\"libnowhere.so\" cannot load: Cannot load library "
                           "libnowhere.so: (libmissing.so: cannot open shared object file)",
                           "warning:a later word", "fatal:no platform plugin could be started"}
            << "Cannot load library libnowhere.so: (libmissing.so: cannot open shared object "
               "file)";
    }

    void failedStart() {
        QFETCH(QStringList, messages);
        QFETCH(QString, reason);
        QProcess probe;
        probe.start(QStringLiteral(ZENTAPHYL_START_GUARD_PROBE), messages);
        QVERIFY(probe.waitForFinished(10000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 1);
        const QStringList lines =
            QString::fromLocal8Bit(probe.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines,
                 (QStringList{QString::fromStdString(StartGuard::noSupportMessage), reason}));
    }

    // A user who turned the library loader's debug messages on, to see why a
    // plugin fails, still reads them: the guard keeps only its own to itself.
    void libraryDebugTheUserAskedForStillShows() {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("qt.core.library.debug=true"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(ZENTAPHYL_START_GUARD_PROBE),
                    {"library:looking for the plugin in /nowhere",
                     "fatal:no platform plugin could be started"});
        QVERIFY(probe.waitForFinished(10000));
        QCOMPARE(probe.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(probe.readAllStandardError());
        QVERIFY2(said.contains(QLatin1String("looking for the plugin in /nowhere")),
                 qPrintable(said));
        QVERIFY2(said.contains(QString::fromUtf8(StartGuard::noSupportMessage)), qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(StartGuardTest)
#include "StartGuardTest.moc"
