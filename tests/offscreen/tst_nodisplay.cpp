// SPDX-License-Identifier: MIT
// The program started where no display can be opened: one line saying so, status 1, no abort, whatever the
// toolkit's platforms and the libraries under them would say. Its command line is answered without one.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>

class TestNoDisplay : public QObject {
    Q_OBJECT

private slots:
    void endsWithOneLine_data();
    void endsWithOneLine();
    void startThatSucceedsSaysAll();
    void commandLineWithoutDisplay_data();
    void commandLineWithoutDisplay();
};

void TestNoDisplay::endsWithOneLine_data()
{
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, unset when empty
    QTest::addColumn<QString>("display");  // DISPLAY, unset when empty
    QTest::addColumn<QString>("which");    // what the line must name

    // Nothing listens on display 7777: no test here starts an X server with so high a number.
    QTest::newRow("DISPLAY unset") << "" << "" << "DISPLAY is not set";
    QTest::newRow("DISPLAY points at nothing") << "" << ":7777" << "\":7777\"";
    QTest::newRow("DISPLAY points at nothing, xcb asked for") << "xcb" << ":7777" << "\":7777\"";
    QTest::newRow("no such platform") << "nonesuch" << ":7777" << "\"nonesuch\"";
    // Wayland with no Wayland display and no runtime folder: libwayland says so itself, past the toolkit.
    QTest::newRow("wayland asked for") << "wayland" << "" << "\"wayland\"";
    QTest::newRow("xcb, then wayland, asked for") << "xcb;wayland" << "" << "DISPLAY is not set";
}

void TestNoDisplay::endsWithOneLine()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, which);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : {std::pair{QStringLiteral("QT_QPA_PLATFORM"), platform},
                                      std::pair{QStringLiteral("DISPLAY"), display}}) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    // No Wayland display, and no runtime folder where one could be found.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));

    // A crash or an abort (the toolkit's own way, status 134 and a core file) is no normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(errors.count(QLatin1Char('\n')), 1);
    QVERIFY2(errors.startsWith(QStringLiteral("henchou: no display could be opened")), qPrintable(errors));
    QVERIFY2(errors.contains(which), qPrintable(errors));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

// Where one platform fails and the next one starts, what was said while starting reaches the standard error in the
// end: the toolkit's own warning and the line libwayland writes past it.
void TestNoDisplay::startThatSucceedsSaysAll()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland;offscreen"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    QByteArray errors;
    QDeadlineTimer deadline(30000);
    while (!errors.contains("wl_display") && !deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        errors += program.readAllStandardError();
    }
    QVERIFY(program.processId() > 0);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    errors += program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(errors.contains("Failed to create wl_display"), errors.constData());
    QVERIFY2(errors.contains("XDG_RUNTIME_DIR"), errors.constData());
}

void TestNoDisplay::commandLineWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // what the standard output starts with
    QTest::addColumn<QString>("error");  // the standard error, whole

    const QString usage = QStringLiteral("Usage: henchou [OPTION]\n");
    const auto refused = [](const char* line) {
        return QStringLiteral("henchou: %1; see 'henchou --help'\n").arg(QString::fromUtf8(line));
    };
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("henchou " HENCHOU_VERSION "\n") << QString();
    QTest::newRow("--bogus") << QStringList{QStringLiteral("--bogus")} << 2 << QString()
                             << refused("unknown option '--bogus'");
    QTest::newRow("the toolkit's -display") << QStringList{QStringLiteral("-display"), QStringLiteral(":0")} << 2
                                            << QString() << refused("unknown option '-display'");
    QTest::newRow("a file name") << QStringList{QStringLiteral("chart.txt")} << 2 << QString()
                                 << refused("unexpected argument 'chart.txt'");
    // "--" ends options that are not there: the program goes on to start, and finds no display.
    QTest::newRow("--") << QStringList{QStringLiteral("--")} << 1 << QString()
                        << QStringLiteral("henchou: no display could be opened: DISPLAY is not set\n");
}

// Answered before the toolkit starts: no display needed, nothing from the toolkit, however loud it is asked to be.
void TestNoDisplay::commandLineWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HENCHOU_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString written = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(output.isEmpty() ? written.isEmpty() : written.startsWith(output), qPrintable(written));
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), error);
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
