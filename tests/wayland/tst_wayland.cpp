// SPDX-License-Identifier: MIT
// The program on a desktop with a Wayland compositor (weston, headless) beside an X server, as GNOME's and KDE's
// sessions are with XWayland: which of the two it opens, that it says nothing at start about the one it did not,
// and what it asks of the compositor when it runs on Wayland itself, read from the protocol as the client speaks
// it (WAYLAND_DEBUG).
#include "RealWindow.h"

#include <QProcess>
#include <QRegularExpression>

#include <csignal>

using namespace RealWindow;

namespace {
enum class Displays { Both, WaylandOnly };

// The environment of a session: its displays, and the platform the user chose (none when empty).
QProcessEnvironment Session(Displays display, const QString& chosen)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!chosen.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), chosen);
    if (display == Displays::WaylandOnly)
        environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

// The program, started in `environment`, until its window is up on one of the displays; then ended by SIGTERM. Its standard error, and whether it ended with status 0.
struct TRun {
    QString Errors;
    QString X11Window; // the window's id on the X server, if it opened there
    bool EndedWell = false;
};

TRun RunProgram(const QProcessEnvironment& environment)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    TRun run;
    if (!program.waitForStarted())
        return run;
    const QString pid = QString::number(program.processId());
    // Up is seen on the X server, or on Wayland in the protocol's log (WAYLAND_DEBUG); without either the program
    // is watched for five seconds, which is all it then has to say anything at start.
    const bool seen = environment.contains(QStringLiteral("DISPLAY")) || environment.contains(QStringLiteral("WAYLAND_DEBUG"));
    QDeadlineTimer deadline(seen ? Patience : 5000);
    QString errors;
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        run.X11Window = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
                                 QStringLiteral("--name"), QStringLiteral("^変調確認表$")});
        errors += QString::fromUtf8(program.readAllStandardError());
        // On Wayland the window is up once the client has committed a frame for the configured surface.
        const bool committed = errors.contains(QStringLiteral(".ack_configure(")) &&
                               errors.contains(QStringLiteral(".commit()"));
        if (!run.X11Window.isEmpty() || committed)
            break;
        QTest::qWait(20);
    }
    QTest::qWait(200); // whatever it says at start has been said
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    run.EndedWell = program.waitForFinished(Patience) && program.exitStatus() == QProcess::NormalExit &&
                    program.exitCode() == 0;
    run.Errors = errors + QString::fromUtf8(program.readAllStandardError());
    return run;
}

// A request of the client's in the transcript, its arguments as written there; empty if it never made it.
QString Request(const QString& transcript, const QString& request)
{
    QString last;
    for (const auto& m : QRegularExpression(QStringLiteral("-> [a-z_]+@\\d+\\.%1\\((.*)\\)").arg(request))
                             .globalMatch(transcript))
        last = m.captured(1);
    return last;
}
} // namespace

Q_DECLARE_METATYPE(Displays)

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void platformItOpens_data();
    void platformItOpens();
    void silentAtStart_data();
    void silentAtStart();
    void onWaylandItself();
};

// The X server where one answers (the window manager places and frames it as designed), else Wayland; a platform
// the user chose stays chosen.
void TestWayland::platformItOpens_data()
{
    QTest::addColumn<Displays>("display");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("onX11");
    QTest::newRow("X server and Wayland: the X server") << Displays::Both << QString() << true;
    QTest::newRow("Wayland alone: Wayland") << Displays::WaylandOnly << QString() << false;
    QTest::newRow("both, the user chose Wayland") << Displays::Both << QStringLiteral("wayland") << false;
    QTest::newRow("both, the user chose X11") << Displays::Both << QStringLiteral("xcb") << true;
}

void TestWayland::platformItOpens()
{
    QFETCH(Displays, display);
    QFETCH(QString, chosen);
    QFETCH(bool, onX11);
    QProcessEnvironment environment = Session(display, chosen);
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    const TRun run = RunProgram(environment);
    QCOMPARE(!run.X11Window.isEmpty(), onX11);
    QCOMPARE(Request(run.Errors, QStringLiteral("set_title")).isEmpty(), onX11);
    QVERIFY(run.EndedWell);
}

// Nothing on the standard error at start, whichever platform it opens and whichever it tried before.
void TestWayland::silentAtStart_data()
{
    QTest::addColumn<Displays>("display");
    QTest::newRow("X server and Wayland") << Displays::Both;
    QTest::newRow("Wayland alone") << Displays::WaylandOnly;
}

void TestWayland::silentAtStart()
{
    QFETCH(Displays, display);
    const TRun run = RunProgram(Session(display, QString()));
    QCOMPARE(run.Errors, QString());
    QVERIFY(run.EndedWell);
}

// On Wayland itself the client cannot place its window; it asks for its title, its desktop entry (the
// application id) and a fixed size, the frame the toolkit draws counted in: the window's geometry.
void TestWayland::onWaylandItself()
{
    QProcessEnvironment environment = Session(Displays::WaylandOnly, QString());
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    const TRun run = RunProgram(environment);
    QVERIFY(run.X11Window.isEmpty());
    QCOMPARE(Request(run.Errors, QStringLiteral("set_title")), QStringLiteral("\"変調確認表\""));
    QCOMPARE(Request(run.Errors, QStringLiteral("set_app_id")), QStringLiteral("\"org.example.Henchou\""));
    const QList<int> geometry = Numbers(Request(run.Errors, QStringLiteral("set_window_geometry")));
    QCOMPARE(geometry.size(), 4);
    QVERIFY2(geometry[2] > 400 && geometry[3] > 128, "the toolkit draws no frame");
    // The last word on its size (the toolkit alone would leave its frame out), said before the first frame.
    const QString framed = QStringLiteral("%1, %2").arg(geometry[2]).arg(geometry[3]);
    QCOMPARE(Request(run.Errors, QStringLiteral("set_min_size")), framed);
    QCOMPARE(Request(run.Errors, QStringLiteral("set_max_size")), framed);
    QVERIFY(run.Errors.lastIndexOf(QStringLiteral(".set_min_size(")) < run.Errors.indexOf(QStringLiteral(".attach(")));
    QVERIFY(run.EndedWell);
}

QTEST_MAIN(TestWayland)
#include "tst_wayland.moc"
