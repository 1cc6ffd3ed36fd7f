// The built program as a user meets it: started as it is, on a real X server with a window manager, driven by
// real key presses and clicks (XTEST, through xdotool), and read back from the screen.
#include "ChartPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <csignal>

namespace {
// Runs a command to its end; its standard output.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString Xdotool(const QStringList& arguments)
{
    return Run(QStringLiteral("xdotool"), arguments);
}

// A value of a window property as xprop prints it after '=', or empty.
QString Property(const QString& window, const QString& name)
{
    const QString line = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name});
    const qsizetype at = line.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : line.mid(at + 1).trimmed();
}

QList<int> Numbers(const QString& text)
{
    QList<int> numbers;
    for (const auto& m : QRegularExpression(QStringLiteral("-?\\d+")).globalMatch(text))
        numbers << m.captured().toInt();
    return numbers;
}
} // namespace

class TestRealWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsCentredAndPainted();
    void spaceShiftsAndExitEndsTheProgram();
    void windowManagersCloseEndsTheProgram();
    void signalEndsTheProgram_data();
    void signalEndsTheProgram();

private:
    // The client area's top left on the screen, from the X server.
    QPoint ClientOrigin();
    QImage Screenshot();
    // Waits until the screen shows the moving rows `n` semitones up; saves what it saw as NAME.png.
    bool WaitForTransposition(int n, const QString& name);

    QProcess FProgram;
    QString FWindow;
};

void TestRealWindow::init()
{
    FProgram.setProgram(QStringLiteral(HENCHOU_PROGRAM));
    FProgram.setProcessChannelMode(QProcess::ForwardedChannels);
    FProgram.start();
    QVERIFY(FProgram.waitForStarted());
    const QString pid = QString::number(FProgram.processId());
    QTRY_VERIFY_WITH_TIMEOUT(!(FWindow = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--pid"), pid, QStringLiteral("--name"),
                                                  QStringLiteral("^変調確認表$")}))
                                  .isEmpty(),
                             10000);
    QVERIFY(WaitForTransposition(0, QStringLiteral("realwindow-start")));
}

void TestRealWindow::cleanup()
{
    if (FProgram.state() != QProcess::NotRunning) {
        FProgram.kill();
        FProgram.waitForFinished();
    }
}

QPoint TestRealWindow::ClientOrigin()
{
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), FWindow});
    const auto x = QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")).match(info);
    const auto y = QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")).match(info);
    return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
}

QImage TestRealWindow::Screenshot()
{
    const QPoint origin = ClientOrigin();
    return QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), 400, 128).toImage();
}

bool TestRealWindow::WaitForTransposition(int n, const QString& name)
{
    using namespace ChartPicture;
    QImage shot;
    QString problem = QStringLiteral("no screenshot");
    for (int tries = 0; tries < 500 && !problem.isEmpty(); ++tries) {
        if (tries)
            QTest::qWait(10);
        shot = Screenshot();
        problem = Transposed(shot, FixedSharps, MovingSharps, n, 1);
        if (problem.isEmpty())
            problem = Transposed(shot, FixedFlats, MovingFlats, n, 1);
    }
    shot.save(QDir::current().filePath(name + QStringLiteral(".png")));
    if (!problem.isEmpty())
        qWarning("%s: %s", qPrintable(name), qPrintable(problem));
    return problem.isEmpty();
}

void TestRealWindow::startsCentredAndPainted()
{
    QCOMPARE(Property(FWindow, QStringLiteral("_NET_WM_NAME")), QStringLiteral("\"変調確認表\""));
    const QList<int> frame = Numbers(Property(FWindow, QStringLiteral("_NET_FRAME_EXTENTS"))); // left right top bottom
    QCOMPARE(frame.size(), 4);
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    const QSize outer(400 + frame[0] + frame[1], 128 + frame[2] + frame[3]);
    const QPoint expected((display.width() - outer.width()) / 2 + frame[0],
                          (display.height() - outer.height()) / 2 + frame[2]);
    QCOMPARE(ClientOrigin(), expected);
}

void TestRealWindow::spaceShiftsAndExitEndsTheProgram()
{
    Xdotool({QStringLiteral("key"), QStringLiteral("space")});
    QVERIFY(WaitForTransposition(1, QStringLiteral("realwindow-space")));
    Xdotool({QStringLiteral("key"), QStringLiteral("shift+Return")});
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY(WaitForTransposition(2, QStringLiteral("realwindow-return")));

    const QPoint exit = ClientOrigin() + QPoint(320 + 37, 97 + 3 + 12); // the middle of 終了
    Xdotool({QStringLiteral("mousemove"), QString::number(exit.x()), QString::number(exit.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    QVERIFY(FProgram.waitForFinished(10000));
    QCOMPARE(FProgram.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FProgram.exitCode(), 0);
}

void TestRealWindow::windowManagersCloseEndsTheProgram()
{
    Xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
    QVERIFY(FProgram.waitForFinished(10000));
    QCOMPARE(FProgram.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FProgram.exitCode(), 0);
}

// Log-off and termination: the loop ends and the program exits cleanly, not killed by the signal.
void TestRealWindow::signalEndsTheProgram_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestRealWindow::signalEndsTheProgram()
{
    QFETCH(int, signal);
    QCOMPARE(::kill(static_cast<pid_t>(FProgram.processId()), signal), 0);
    QVERIFY(FProgram.waitForFinished(10000));
    QCOMPARE(FProgram.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FProgram.exitCode(), 0);
}

QTEST_MAIN(TestRealWindow)
#include "tst_realwindow.moc"
