// SPDX-License-Identifier: MIT
// The program's window as a user meets it, seen from outside: what it tells the window manager, where it stands,
// and what the screen shows of the chart (saved as pictures for a person to look at).
#include "RealWindow.h"

#include <csignal>

using namespace RealWindow;

class TestRealWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowManagerHints();
    void centredWithItsFrame();
    void windowManagerOffersNoMaximiseOrResize();
    void chartOnTheScreen();
    void signalEndsTheProgram_data();
    void signalEndsTheProgram();
    void titleInAnyLocale_data();
    void titleInAnyLocale();

private:
    void VerifyCentred();

    std::unique_ptr<Program> FProgram;
};

void TestRealWindow::init()
{
    FProgram = std::make_unique<Program>();
    QVERIFY(FProgram->Start());
}

void TestRealWindow::cleanup()
{
    FProgram.reset();
}

void TestRealWindow::windowManagerHints()
{
    const QString w = FProgram->Window();
    QCOMPARE(Property(w, QStringLiteral("_NET_WM_NAME")), QStringLiteral("\"変調確認表\""));
    QCOMPARE(Property(w, QStringLiteral("WM_NAME")), QStringLiteral("\"変調確認表\""));
    // The desktop knows the program by its executable's name, not by the window's title.
    QCOMPARE(Property(w, QStringLiteral("WM_CLASS")), QStringLiteral("\"henchou\", \"henchou\""));
    // A normal top-level window of its own: not a dialog of some other window, so it keeps its taskbar entry.
    QCOMPARE(Property(w, QStringLiteral("_NET_WM_WINDOW_TYPE")), QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"));
    QCOMPARE(Property(w, QStringLiteral("WM_TRANSIENT_FOR")), QString());
    QVERIFY(!Property(w, QStringLiteral("_NET_WM_STATE")).contains(QStringLiteral("SKIP_TASKBAR")));
    // Fixed size: the smallest and the largest size are the client size.
    const QString hints = Property(w, QStringLiteral("WM_NORMAL_HINTS"));
    QVERIFY2(hints.contains(QStringLiteral("minimum size: 400 by 128")), qPrintable(hints));
    QVERIFY2(hints.contains(QStringLiteral("maximum size: 400 by 128")), qPrintable(hints));
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), w});
    QVERIFY2(info.contains(QStringLiteral("Width: 400")) && info.contains(QStringLiteral("Height: 128")), qPrintable(info));
    // What the window asks of the window manager: to be closed, moved and minimised (from the task bar), never
    // resized or maximised; a title and a border, without a menu button (which would show an icon in the dialog
    // frame) and without minimise or maximise boxes.
    const QStringList motif = Property(w, QStringLiteral("_MOTIF_WM_HINTS")).split(QStringLiteral(", "));
    QCOMPARE(motif.size(), 5); // flags, functions, decorations, input mode, status
    const uint functions = motif[1].toUInt(nullptr, 16);
    const uint decorations = motif[2].toUInt(nullptr, 16);
    enum : uint { FuncResize = 2, FuncMove = 4, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32 };
    enum : uint { DecorResizeH = 4, DecorTitle = 8, DecorMenu = 16, DecorMinimize = 32, DecorMaximize = 64 };
    QCOMPARE(functions & (FuncResize | FuncMove | FuncMinimize | FuncMaximize | FuncClose),
             uint(FuncMove | FuncMinimize | FuncClose));
    QCOMPARE(decorations & (DecorResizeH | DecorTitle | DecorMenu | DecorMinimize | DecorMaximize), uint(DecorTitle));
}

// The outer window, frame included, stands in the middle of the whole screen.
void TestRealWindow::centredWithItsFrame()
{
    VerifyCentred();
    QVERIFY(FProgram->FramedPicture().save(PicturePath(QStringLiteral("window-with-frame"))));
}

// Openbox draws its iconify and maximise buttons whatever the window asks, but what it lets the user do is in the
// actions it allows: closing and moving, no maximising and no resizing. (It still allows full screen and minimising,
// which the window cannot forbid it.)
void TestRealWindow::windowManagerOffersNoMaximiseOrResize()
{
    const QString actions = Property(FProgram->Window(), QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    QVERIFY2(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")), qPrintable(actions));
    QVERIFY2(actions.contains(QStringLiteral("_NET_WM_ACTION_MOVE")), qPrintable(actions));
    QVERIFY2(!actions.contains(QStringLiteral("MAXIMIZE")), qPrintable(actions));
    QVERIFY2(!actions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")), qPrintable(actions));
}

// The rows as the screen shows them at the start, after one press and after twelve: the moving rows are the fixed
// ones transposed, cell for cell in the same columns; the fixed rows never move; the button bar has no text.
void TestRealWindow::chartOnTheScreen()
{
    using namespace ChartPicture;
    const QImage start = FProgram->Picture();
    QVERIFY(start.save(PicturePath(QStringLiteral("chart-0-presses"))));
    const QRect fixedRows(1, 1, 398, 48);

    // The natural notes stand in the same cells in both spellings: the sharp and the flat rows share their columns.
    for (int k : {0, 2, 4, 5, 7, 9, 11})
        QVERIFY2(Cell(start, FixedSharps, k, 1) == Cell(start, FixedFlats, k, 1), qPrintable(QString::number(k)));
    for (int k : {1, 3, 6, 8, 10})
        QVERIFY2(Cell(start, FixedSharps, k, 1) != Cell(start, FixedFlats, k, 1), qPrintable(QString::number(k)));

    const QImage bar = start.copy(BarCaptionArea);
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            QVERIFY2(bar.pixel(x, y) == bar.pixel(0, 0), "the button bar shows something besides its buttons");

    for (int presses = 1; presses <= 12; ++presses) {
        FProgram->Keys({QStringLiteral("space")});
        const QString name = presses == 1 || presses == 12 ? QStringLiteral("chart-%1-presses").arg(presses) : QString();
        QVERIFY(FProgram->WaitForTransposition(presses % 12, Focus::Shift, name));
        QVERIFY2(FProgram->Picture().copy(fixedRows) == start.copy(fixedRows), qPrintable(QString::number(presses)));
    }
    QVERIFY(FProgram->Picture().copy(QRect(0, 0, 400, 97)) == start.copy(QRect(0, 0, 400, 97)));
    QVERIFY(FProgram->FramedPicture().save(PicturePath(QStringLiteral("window-with-frame-12-presses"))));
}

// Termination and log-off by signal end the message loop, not through the window's close path, with status 0.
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
    QCOMPARE(::kill(static_cast<pid_t>(FProgram->Process().processId()), signal), 0);
    QVERIFY(FProgram->WaitForExit());
}

// The title reaches the X server intact whatever the user's locale, also in one without UTF-8.
void TestRealWindow::titleInAnyLocale_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::newRow("no locale at all") << QString() << QString();
    QTest::newRow("LC_ALL=C") << QStringLiteral("LC_ALL") << QStringLiteral("C");
    QTest::newRow("LANG=C") << QStringLiteral("LANG") << QStringLiteral("C");
}

void TestRealWindow::titleInAnyLocale()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    if (!variable.isEmpty())
        environment.insert(variable, value);
    Program program;
    QVERIFY(program.Start({}, environment));
    // xprop prints WM_NAME in its own, UTF-8, locale (Run sets it).
    QCOMPARE(Property(program.Window(), QStringLiteral("WM_NAME")), QStringLiteral("\"変調確認表\""));
    QCOMPARE(Property(program.Window(), QStringLiteral("_NET_WM_NAME")), QStringLiteral("\"変調確認表\""));
}

void TestRealWindow::VerifyCentred()
{
    const QMargins frame = FProgram->Frame();
    QVERIFY(!frame.isNull());
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = QSize(400, 128).grownBy(frame);
    const QPoint expected((display.width() - outer.width()) / 2 + frame.left(),
                          (display.height() - outer.height()) / 2 + frame.top());
    QCOMPARE(FProgram->ClientOrigin(), expected);
}

QTEST_MAIN(TestRealWindow)
#include "tst_realwindow.moc"
