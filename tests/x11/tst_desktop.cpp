// SPDX-License-Identifier: MIT
// The program's window on a desktop (a window manager, and the task bar that comes with it): where it stands with
// the window manager's frame, what it lets the window manager and the task bar do with it, its icon as the task
// bar reads it, what it shows when the window manager makes it larger anyway, and every way out of it. Seen from
// outside, through the X server, as a task bar and a user see it. One run of the suite per window manager
// (WINDOW_MANAGER, from with-x-server).
#include "RealWindow.h"
#include "XServer.h"

#include <QFile>

#include <csignal>
#include <sys/types.h>

using namespace RealWindow;

namespace {
QString WindowManager()
{
    return qEnvironmentVariable("WINDOW_MANAGER", QStringLiteral("openbox"));
}

// What differs between the window managers where a user acts on the frame: where each draws its close box, from
// the outer frame's top right corner (measured on their pictures), and the keys that open its window menu and
// choose Close there.
struct TFrameFacts {
    const char* WindowManager;
    QPoint CloseBoxFromTopRight;
    const char* WindowMenuClose; // empty: no window menu
};
const TFrameFacts FrameFacts[] = {
    {"openbox", QPoint(-10, 10), "alt+space Up Return"},
    {"xfwm4", QPoint(-16, 15), "alt+space Up Return"},
    {"kwin", QPoint(-20, 20), "alt+F3 Up Return"},
    {"mutter", QPoint(-18, 18), ""}, // run without GNOME Shell, mutter has no window menu
    {"icewm", QPoint(-17, 12), "alt+space c"},
    {"fluxbox", QPoint(-12, 10), ""},
};
const TFrameFacts* Facts()
{
    for (const TFrameFacts& f : FrameFacts)
        if (WindowManager() == QLatin1String(f.WindowManager))
            return &f;
    return nullptr;
}

xcb_window_t Id(const QString& window)
{
    return window.toUInt();
}

QStringList KeyList(const char* keys)
{
    return QString::fromLatin1(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The whole desktop, every monitor of it, for a person to look at.
void SaveScreen(const QString& name)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect desktop = primary->virtualGeometry().translated(-primary->geometry().topLeft());
    primary->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height())
        .save(PicturePath(WindowManager() + QLatin1Char('-') + name));
}

// How long a window manager is given to do what it may refuse (make the window larger): past it, it has refused.
constexpr int Refusal = 5000;

// Waits until `condition` holds, for at most `bound` milliseconds.
template <class F>
bool WaitFor(F condition, int bound = Patience)
{
    QDeadlineTimer deadline(bound);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// The task bar's messages (EWMH): source 2 is a pager or task bar.
enum : uint32_t { FromTaskBar = 2 };
enum : uint32_t { IconicState = 3, NormalState = 1 };
enum : uint32_t { StateRemove = 0, StateAdd = 1 };
} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void centredWithItsFrame();
    void whatItOffersTheWindowManager();
    void iconOfItsOwn();
    void minimisedAndRestoredFromTheTaskBar();
    void largerWhenTheWindowManagerSaysSo_data();
    void largerWhenTheWindowManagerSaysSo();
    void waysOut_data();
    void waysOut();
    void windowManagerReplaced();
    void windowManagerGone_data();
    void windowManagerGone();

private:
    QPoint CentredClientOrigin() const;
    xcb_window_t Window() const { return Id(FProgram->Window()); }

    XServer::Connection FServer;
    std::unique_ptr<XServer::PlaceRecord> FPlaces;
    std::unique_ptr<Program> FProgram;
};

void TestDesktop::initTestCase()
{
    QVERIFY(FServer.IsOpen());
    QVERIFY2(Facts(), qPrintable(WindowManager()));
}

void TestDesktop::init()
{
    // That case starts the program itself, once it has made what the window manager left behind.
    if (QTest::currentTestFunction() == QByteArrayLiteral("windowManagerGone"))
        return;
    // The record starts before the program, so that it has where the window first appears.
    FPlaces = std::make_unique<XServer::PlaceRecord>();
    FProgram = std::make_unique<Program>();
    // On a screen narrower than the window the chart cannot be read off the screen: there only its place counts.
    const bool wholeOnScreen = QGuiApplication::primaryScreen()->geometry().width() >= 420;
    QVERIFY(wholeOnScreen ? FProgram->Start() : FProgram->StartWindow());
}

void TestDesktop::cleanup()
{
    FProgram.reset();
    FPlaces.reset();
}

// Where the client area stands when the outer window, frame included, is centred on the whole primary monitor:
// half the space left on each side, truncated, and never off its left or top edge.
QPoint TestDesktop::CentredClientOrigin() const
{
    const QMargins frame = FProgram->Frame();
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = QSize(400, 128).grownBy(frame);
    return display.topLeft() + QPoint(qMax(0, (display.width() - outer.width()) / 2) + frame.left(),
                                      qMax(0, (display.height() - outer.height()) / 2) + frame.top());
}

// Centred with its frame, wherever the window manager tells the frame: it appears there, or (where the window
// manager tells the frame only once the window is mapped) moves there once, right after it appears, from a place
// near it, never from the screen's corner.
void TestDesktop::centredWithItsFrame()
{
    // A run on several monitors says where the primary one stands: the toolkit must see the same.
    const QString monitors = qEnvironmentVariable("XVFB_MONITORS");
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    if (monitors.contains(QLatin1Char('*')))
        QVERIFY2(monitors.contains(QStringLiteral("*%1x%2+%3+%4").arg(primary.width()).arg(primary.height())
                                       .arg(primary.x()).arg(primary.y())) &&
                     QGuiApplication::screens().size() == monitors.count(QLatin1Char('+')) / 2,
                 qPrintable(QStringLiteral("monitors %1, the primary one seen at %2,%3 %4x%5").arg(monitors)
                                .arg(primary.x()).arg(primary.y()).arg(primary.width()).arg(primary.height())));
    const QMargins frame = FProgram->Frame();
    QVERIFY(!frame.isNull());
    const QPoint expected = CentredClientOrigin();
    const QRect workArea = FServer.WorkArea();
    const QRect centred = QRect(expected, QSize(400, 128)).marginsAdded(frame);
    // Where the centred frame would reach over a task bar at the top, a window manager may keep it below.
    const auto keptBelowTaskBar = [&](QPoint origin) {
        return origin != expected && !workArea.isNull() && centred.top() < workArea.top() &&
               QRect(origin, QSize(400, 128)).marginsAdded(frame).top() == workArea.top();
    };
    // Where the window manager tells the frame only after mapping, the window moves once it is known.
    WaitFor([&] {
        const QPoint origin = FProgram->ClientOrigin();
        return (origin - expected).manhattanLength() <= 1 || keptBelowTaskBar(origin);
    });
    const QPoint origin = FProgram->ClientOrigin();
    if (keptBelowTaskBar(origin))
        QSKIP(qPrintable(QStringLiteral("%1 keeps windows off its task bar (work area %2,%3 %4x%5)")
                             .arg(WindowManager()).arg(workArea.x()).arg(workArea.y())
                             .arg(workArea.width()).arg(workArea.height())));
    QVERIFY2((origin - expected).manhattanLength() <= 1,
             qPrintable(QStringLiteral("client at %1,%2, centred at %3,%4 (frame %5,%6,%7,%8)")
                            .arg(origin.x()).arg(origin.y()).arg(expected.x()).arg(expected.y())
                            .arg(frame.left()).arg(frame.right()).arg(frame.top()).arg(frame.bottom())));

    const xcb_window_t outer = FServer.TopLevel(Window());
    const QList<QPoint> places = FPlaces->PlacesWhileShown(outer, QSize(400, 128));
    QString path;
    for (const QPoint& p : places)
        path += QStringLiteral(" %1,%2").arg(p.x()).arg(p.y());
    if (places.isEmpty())
        for (const auto& e : FPlaces->Events())
            if (e.Window == outer)
                path += QStringLiteral(" [%1 %2,%3 %4x%5]").arg(int(e.What)).arg(e.Place.x()).arg(e.Place.y())
                            .arg(e.Place.width()).arg(e.Place.height());
    QVERIFY2(!places.isEmpty() && places.size() <= 2, qPrintable(QStringLiteral("the frame stood at") + path));
    // Near: no farther than the frame's height and width, the most a place computed without the frame is off (and
    // a pixel more each way for a frame window with borders it does not count in its extents, as mutter's has).
    for (const QPoint& p : places)
        QVERIFY2(qAbs(p.x() - places.last().x()) <= frame.left() + frame.right() + 1 &&
                     qAbs(p.y() - places.last().y()) <= frame.top() + frame.bottom() + 1,
                 qPrintable(QStringLiteral("the frame stood at") + path));
    const QSize display = QGuiApplication::primaryScreen()->geometry().size();
    SaveScreen(monitors.isEmpty() ? QStringLiteral("%1x%2").arg(display.width()).arg(display.height())
                                  : QStringLiteral("monitors"));
}

// A fixed-size window that may be closed, moved and minimised: what the window manager allows of it, from what the
// window asks (the realwindow suite checks the asking).
void TestDesktop::whatItOffersTheWindowManager()
{
    const xcb_window_t w = Window();
    // fluxbox writes the list more than once while it takes the window in.
    WaitFor([&] { return FServer.HasAtom(w, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE"); });
    QVERIFY(FServer.HasAtom(w, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE"));
    QVERIFY(FServer.HasAtom(w, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MOVE"));
    QVERIFY(!FServer.HasAtom(w, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE"));
    QVERIFY(!FServer.HasAtom(w, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    QVERIFY(!FServer.HasAtom(w, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MAXIMIZE_VERT"));
    QVERIFY(FServer.HasAtom(w, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MINIMIZE"));
}

// The task bar's icon is the program's own, at the sizes task bars draw: not a stand-in the window manager wrote.
void TestDesktop::iconOfItsOwn()
{
    const QList<QImage> icons = FServer.Icons(Window());
    QList<int> sizes;
    for (const QImage& icon : icons)
        sizes << icon.width();
    QCOMPARE(sizes, (QList<int>{16, 32, 48}));
    for (const QImage& icon : icons) {
        QCOMPARE(icon.height(), icon.width());
        const QImage drawn(QStringLiteral(HENCHOU_ICONS "/henchou-%1.png").arg(icon.width()));
        QVERIFY(!drawn.isNull());
        QVERIFY2(icon == drawn.convertToFormat(QImage::Format_ARGB32), qPrintable(QString::number(icon.width())));
    }
    SaveScreen(QStringLiteral("task-bar"));
}

// Minimised as a task bar minimises it, and brought back as a task bar brings it back: it disappears, the window
// manager says it is hidden, and it comes back where it was, showing the chart.
void TestDesktop::minimisedAndRestoredFromTheTaskBar()
{
    const xcb_window_t w = Window();
    const QPoint before = FProgram->ClientOrigin();
    FServer.SendToRoot(w, "WM_CHANGE_STATE", {IconicState});
    // A compositing window manager (mutter) keeps the minimised window mapped and only leaves it off the screen.
    QVERIFY2(WaitFor([&] {
                 return FServer.WmState(w) == IconicState && FServer.HasAtom(w, "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN");
             }),
             "the window manager did not minimise it");
    QVERIFY2(WaitFor([&] { return !FProgram->Mismatch(FProgram->Picture(), 0).isEmpty(); }),
             "the chart is still on the screen");
    SaveScreen(QStringLiteral("minimised"));

    FServer.SendToRoot(w, "_NET_ACTIVE_WINDOW", {FromTaskBar, XCB_CURRENT_TIME, 0});
    QVERIFY2(WaitFor([&] { return FServer.WmState(w) == NormalState && FServer.Viewable(w); }),
             "the window manager did not restore it");
    QVERIFY(!FServer.HasAtom(w, "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"));
    // Some window managers draw the way back from the task bar first.
    QVERIFY(WaitFor([&] { return FProgram->ClientOrigin() == before; }));
    QVERIFY(FProgram->WaitForTransposition(0));
}

// Made larger by the window manager, the chart fills the new client area by the design's alignment: the rows and
// their frame across the whole width, the button bar below them down to the bottom, the buttons where the design
// puts them (from the bar's left). Let go, it is exactly the designed size again, where it was.
void TestDesktop::largerWhenTheWindowManagerSaysSo_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("full screen") << QStringLiteral("fullscreen");
    QTest::newRow("maximised") << QStringLiteral("maximised");
    QTest::newRow("a resize the window manager grants") << QStringLiteral("resize");
}

void TestDesktop::largerWhenTheWindowManagerSaysSo()
{
    QFETCH(QString, how);
    const xcb_window_t w = Window();
    const QPoint before = FProgram->ClientOrigin();
    // At the designed size: the bar's bevel at its bottom right corner, the rows' frame at its right edge, and the
    // bar's face.
    const QImage designed = FProgram->Picture();
    const QRgb barCorner = designed.pixel(399, 127);
    const QRgb rowsEdge = designed.pixel(399, 50);
    const QRgb face = designed.pixel(200, 110);
    QVERIFY(barCorner != face && rowsEdge != face);
    const auto larger = [&](uint32_t action) {
        if (how == QLatin1String("fullscreen"))
            FServer.SendToRoot(w, "_NET_WM_STATE", {action, FServer.Atom("_NET_WM_STATE_FULLSCREEN"), 0, 1});
        else if (how == QLatin1String("maximised"))
            FServer.SendToRoot(w, "_NET_WM_STATE", {action, FServer.Atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                                    FServer.Atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1});
        else
            FServer.RequestSize(w, action == StateAdd ? QSize(600, 300) : QSize(400, 128));
    };
    larger(StateAdd);
    if (!WaitFor([&] { return FServer.Size(w) != QSize(400, 128); }, Refusal))
        QSKIP(qPrintable(WindowManager() + QStringLiteral(" keeps the window at its size")));
    // The window manager may grow it in steps (fluxbox maximises one way, then the other): the size it keeps.
    QSize size;
    QVERIFY(WaitFor([&] {
        const QSize now = FServer.Size(w);
        QTest::qWait(300);
        size = FServer.Size(w);
        return now == size;
    }));

    // The rows across the width, each caption centred in its row: the chart read with the rows moved by half the
    // width gained; the button bar reaches the right and bottom edges (its bevel's shadow there), and 変調 stands
    // where the design puts it, under the rows.
    using namespace ChartPicture;
    const QPoint shift((size.width() - 400) / 2, 0);
    const auto chartShown = [&](int n) {
        const QImage picture = FProgram->Picture(size);
        return Transposed(picture, FixedSharps + shift, MovingSharps + shift, n, 1).isEmpty() &&
               Transposed(picture, FixedFlats + shift, MovingFlats + shift, n, 1).isEmpty();
    };
    const bool laidOut = WaitFor([&] { return chartShown(0); });
    const QImage picture = FProgram->Picture(size);
    picture.save(PicturePath(WindowManager() + QStringLiteral("-larger-") + how));
    QVERIFY2(laidOut, "the rows do not stand across the new width");
    QVERIFY2(picture.pixel(size.width() - 1, size.height() - 1) == barCorner, "the bar does not reach the corner");
    QVERIFY2(picture.pixel(size.width() - 1, 50) == rowsEdge, "the rows' frame does not reach the right edge");
    QVERIFY2(picture.pixel(399, 127) == face, "the bar ends at the designed size");
    FProgram->Click(ShiftButton);
    QVERIFY2(WaitFor([&] { return chartShown(1); }), "変調 is not where the design puts it");

    larger(StateRemove);
    QVERIFY(WaitFor([&] { return FServer.Size(w) == QSize(400, 128); }));
    QVERIFY(WaitFor([&] { return FProgram->ClientOrigin() == before; }));
    QVERIFY(FProgram->WaitForTransposition(1, Focus::Shift));
}

// Every way out ends the program with status 0: its own button, the window manager's close box, keys and menu,
// and the close requests a task bar or a user's tool sends.
void TestDesktop::waysOut_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("終了 clicked") << QStringLiteral("exit button");
    QTest::newRow("Tab, then Enter on 終了") << QStringLiteral("tab enter");
    QTest::newRow("the close box clicked") << QStringLiteral("close box");
    QTest::newRow("Alt+F4") << QStringLiteral("alt+F4");
    QTest::newRow("the window menu's Close") << QStringLiteral("window menu");
    QTest::newRow("the task bar's Close") << QStringLiteral("task bar");
    QTest::newRow("wmctrl -c") << QStringLiteral("wmctrl");
}

void TestDesktop::waysOut()
{
    QFETCH(QString, how);
    FProgram->Keys({QStringLiteral("space")});
    QVERIFY(FProgram->WaitForTransposition(1));
    if (how == QLatin1String("exit button")) {
        FProgram->Click(ExitButton);
    } else if (how == QLatin1String("tab enter")) {
        FProgram->Keys({QStringLiteral("Tab"), QStringLiteral("Return")});
    } else if (how == QLatin1String("close box")) {
        const QMargins frame = FProgram->Frame();
        FProgram->Click(QPoint(400 + frame.right(), -frame.top()) + Facts()->CloseBoxFromTopRight);
    } else if (how == QLatin1String("alt+F4")) {
        FProgram->Keys({QStringLiteral("alt+F4")});
    } else if (how == QLatin1String("window menu")) {
        if (!*Facts()->WindowMenuClose)
            QSKIP(qPrintable(WindowManager() + QStringLiteral(" has no window menu to open by a key")));
        // The window menu opens under the pointer where a WM puts it there: the pointer is left over the window.
        // The first key opens it; the others wait until it is on the screen, a window of its own mapped.
        const auto mapped = [&] {
            const auto& events = FPlaces->Events();
            return std::count_if(events.begin(), events.end(),
                                 [](const auto& e) { return e.What == XServer::PlaceRecord::Event::Mapped; });
        };
        const QStringList keys = KeyList(Facts()->WindowMenuClose);
        const auto before = mapped();
        FProgram->Keys({keys.first()});
        QVERIFY2(WaitFor([&] { return mapped() > before; }), "the window menu did not open");
        for (const QString& key : keys.mid(1)) {
            if (key == keys.last())
                SaveScreen(QStringLiteral("window-menu"));
            FProgram->Keys({key});
        }
    } else if (how == QLatin1String("task bar")) {
        FServer.SendToRoot(Window(), "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, FromTaskBar});
    } else {
        Run(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("変調確認表")});
    }
    QVERIFY(FProgram->WaitForExit());
}

// A new window manager in place of the running one (as after an update or a change of desktop settings) finds the
// window as it was: centred with its new frame, its icon, the chart; and it still ends with status 0.
void TestDesktop::windowManagerReplaced()
{
    const QPoint before = FProgram->ClientOrigin();
    const QString replace = qEnvironmentVariable("WINDOW_MANAGER_REPLACE");
    if (replace.isEmpty())
        QSKIP(qPrintable(WindowManager() + QStringLiteral(" is the compositor: it cannot be replaced under its clients")));
    QProcess restart;
    restart.setProcessChannelMode(QProcess::ForwardedChannels);
    restart.startCommand(replace);
    QVERIFY(restart.waitForFinished(Patience));
    QCOMPARE(restart.exitCode(), 0);
    QVERIFY(WaitFor([&] { return !FProgram->Frame().isNull() && FServer.Viewable(Window()); }));
    QVERIFY(WaitFor([&] { return FProgram->ClientOrigin() == before; }));
    QCOMPARE(FServer.Size(Window()), QSize(400, 128));
    QCOMPARE(FServer.Icons(Window()).size(), 3);
    QVERIFY(FProgram->WaitForTransposition(0));
    SaveScreen(QStringLiteral("replaced"));
    FProgram->Click(ExitButton);
    QVERIFY(FProgram->WaitForExit());
}

// A window manager that has gone leaves its _NET_SUPPORTED on the root window (it crashed, or the desktop is between
// two): the program asks it for the frame only while the window it names in _NET_SUPPORTING_WM_CHECK lives and names
// itself back, so it does not wait for an answer no one sends, and shows its window at once, centred without a frame.
// Whether it asked is seen on the root window, where the question goes. The rows run in order: the window manager
// running, then ended by its process id (its properties stay), then its check window taken by a stranger's
// window that names nothing. No window manager is left after them: they run on a server of their own
// (WINDOW_MANAGER_MAY_END, set by the suite's row for them), before any other window manager replaced the first.
void TestDesktop::windowManagerGone_data()
{
    QTest::addColumn<QString>("left");
    QTest::newRow("running") << QString();
    QTest::newRow("killed") << QStringLiteral("killed");
    QTest::newRow("a stranger's check window") << QStringLiteral("stranger");
}

void TestDesktop::windowManagerGone()
{
    QFETCH(QString, left);
    if (qEnvironmentVariableIsEmpty("WINDOW_MANAGER_MAY_END"))
        QSKIP("ends the window manager: run on a server of its own");
    const xcb_window_t root = FServer.Root();
    const auto check = [&] { const auto v = FServer.Values(root, "_NET_SUPPORTING_WM_CHECK"); return v.empty() ? 0 : v[0]; };
    // What the program would believe if it read _NET_SUPPORTED alone.
    const bool answersFrameRequests = FServer.HasAtom(root, "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS");
    xcb_window_t stranger = XCB_WINDOW_NONE;
    if (!left.isEmpty() && !answersFrameRequests)
        QSKIP(qPrintable(WindowManager() + QStringLiteral(" is never asked for the frame before mapping")));
    if (left == QLatin1String("killed")) {
        QFile pidFile(qEnvironmentVariable("WINDOW_MANAGER_PID_FILE"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const qint64 pid = pidFile.readAll().trimmed().toLongLong();
        QVERIFY(pid > 0);
        const xcb_window_t named = check();
        QVERIFY(named != XCB_WINDOW_NONE);
        ::kill(pid_t(pid), SIGKILL);
        // Gone once the server has destroyed its windows, the check window among them.
        QVERIFY(WaitFor([&] { return FServer.Values(named, "_NET_SUPPORTING_WM_CHECK").empty(); }));
        QCOMPARE(check(), named);
    } else if (left == QLatin1String("stranger")) {
        stranger = xcb_generate_id(FServer.Raw());
        xcb_create_window(FServer.Raw(), XCB_COPY_FROM_PARENT, stranger, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(FServer.Raw(), XCB_PROP_MODE_REPLACE, root, FServer.Atom("_NET_SUPPORTING_WM_CHECK"),
                            XCB_ATOM_WINDOW, 32, 1, &stranger);
        xcb_flush(FServer.Raw());
        QVERIFY(WaitFor([&] { return check() == stranger; }));
    }

    FPlaces = std::make_unique<XServer::PlaceRecord>();
    FProgram = std::make_unique<Program>();
    if (left.isEmpty()) {
        QVERIFY(FProgram->Start());
        // The window manager may answer only once the window is mapped; it was asked before. fluxbox lists the
        // request and never answers it, so it is never asked.
        QCOMPARE(FPlaces->Asked(Window(), "_NET_REQUEST_FRAME_EXTENTS"),
                 answersFrameRequests && WindowManager() != QLatin1String("fluxbox"));
        return;
    }
    QVERIFY(FProgram->StartMapped());
    // The request would have reached the root window before the window was mapped.
    QVERIFY(WaitFor([&] { return FServer.Viewable(Window()); }));
    QVERIFY(!FPlaces->Asked(Window(), "_NET_REQUEST_FRAME_EXTENTS"));
    // Unframed, centred as it stands.
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(FProgram->ClientOrigin(),
             display.topLeft() + QPoint((display.width() - 400) / 2, (display.height() - 128) / 2));
    QVERIFY(FProgram->WaitForTransposition(0));
    SaveScreen(QStringLiteral("gone-") + left);
    if (stranger != XCB_WINDOW_NONE)
        xcb_destroy_window(FServer.Raw(), stranger);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
