// SPDX-License-Identifier: MIT
// The built program as a user starts it, on the X server that the test runs on: its window seen from outside,
// through the X server and the window manager, driven by real input (XTEST, through xdotool).
#pragma once

#include "ChartPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace RealWindow {

// How long a wait on the X server, the window manager, the program or a screen reader may take before the test
// gives up: each wait ends as soon as what it waits for holds, so only a failing test waits this long. Generous,
// for a loaded machine of two cores, where starting a program and its window can take seconds.
inline constexpr int Patience = 60000;

// Runs a command to its end; its standard output.
inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    // The tools print text in the locale's encoding: UTF-8, whatever the test's own locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    p.waitForFinished(Patience);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

inline QString Xdotool(const QStringList& arguments)
{
    return Run(QStringLiteral("xdotool"), arguments);
}

// A window property as xprop prints it after '=' (or after ':' for the lines it explains), or empty.
inline QString Property(const QString& window, const QString& name)
{
    const QString out = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name});
    if (out.contains(QStringLiteral("not found")) || out.contains(QStringLiteral("no such atom")))
        return {};
    const qsizetype at = out.indexOf(QRegularExpression(QStringLiteral("[=:]")));
    return at < 0 ? QString() : out.mid(at + 1).trimmed();
}

inline QList<int> Numbers(const QString& text)
{
    QList<int> numbers;
    for (const auto& m : QRegularExpression(QStringLiteral("-?\\d+")).globalMatch(text))
        numbers << m.captured().toInt();
    return numbers;
}

// Where the pictures of the window go, for a person to look at.
inline QString PicturePath(const QString& name)
{
    QDir().mkpath(QStringLiteral(HENCHOU_PICTURES));
    return QDir(QStringLiteral(HENCHOU_PICTURES)).filePath(name + QStringLiteral(".png"));
}

// In the window's client area: the middle of each button, and a corner of its frame (no text), which shows whether
// the button is drawn as the default, that is whether it has the focus.
inline const QPoint ShiftButton(240 + 37, 97 + 3 + 12);
inline const QPoint ExitButton(320 + 37, 97 + 3 + 12);
inline QRect FrameCorner(QPoint button)
{
    return QRect(button - QPoint(37, 12), QSize(8, 8));
}
// The button bar inside its two bevels, left of the buttons: where its caption would be drawn.
inline const QRect BarCaptionArea(2, 97 + 2, 236, 31 - 4);

enum class Focus { Unknown, Shift, Exit };

// The program, started as a user starts it: the installed name, no arguments, the environment as it is.
class Program {
public:
    ~Program()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }

    // Starts it (with the arguments a user typed and the environment they have) and waits until its window shows the chart at the start, with the focus on 変調.
    bool Start(const QStringList& arguments = {},
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        return StartWindow(arguments, environment) && WaitForStartPicture();
    }

    // Starts it and waits only until its window is mapped and framed: on a screen smaller than the window, where
    // the chart cannot be read off the screen.
    bool StartWindow(const QStringList& arguments = {},
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        if (!StartMapped(arguments, environment))
            return false;
        QDeadlineTimer deadline(10000);
        while (Frame().isNull() && !deadline.hasExpired())
            QTest::qWait(10);
        return !Frame().isNull();
    }

    // Starts it and waits only until its window is mapped: where no window manager frames it.
    bool StartMapped(const QStringList& arguments = {},
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        FProcess.setProgram(FExecutable);
        FProcess.setArguments(arguments);
        FProcess.setProcessEnvironment(environment);
        FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
        FProcess.start();
        if (!FProcess.waitForStarted(Patience))
            return false;
        const QString pid = QString::number(FProcess.processId());
        QDeadlineTimer deadline(Patience);
        while (FWindow.isEmpty() && !deadline.hasExpired()) {
            const QStringList found = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--pid"), pid, QStringLiteral("--name"),
                                               QStringLiteral("^変調確認表$")})
                                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // xdotool may list the same window twice (under fluxbox, which it walks to twice).
            FWindow = found.isEmpty() ? QString() : found.first();
            if (FWindow.isEmpty())
                QTest::qWait(10);
        }
        return !FWindow.isEmpty();
    }

    bool WaitForStartPicture()
    {
        QDeadlineTimer deadline(Patience);
        // The start picture tells the two looks of a button apart: 変調 has the focus, 終了 not. It is taken once the
        // window is active, when the focused button is drawn in the highlight colour; before that both looks are
        // the inactive window's, and would change under the test.
        if (!WaitForTransposition(0))
            return false;
        QImage start;
        do {
            if (!start.isNull())
                QTest::qWait(10);
            start = Picture();
        } while (!Highlighted(start.copy(FrameCorner(ShiftButton))) && !deadline.hasExpired());
        FFocusedLook = start.copy(FrameCorner(ShiftButton));
        FUnfocusedLook = start.copy(FrameCorner(ExitButton));
        if (!Highlighted(FFocusedLook)) {
            // What the window manager and the X server say of the window, to tell an inactive window from one whose
            // active look never reached the screen.
            const QString active =
                Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
            qWarning("the window %s was never drawn active: active window %s, input focus %s, state %s, user time %s",
                     qPrintable(FWindow), qPrintable(active),
                     qPrintable(Xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")})),
                     qPrintable(Property(FWindow, QStringLiteral("_NET_WM_STATE"))),
                     qPrintable(Property(FWindow, QStringLiteral("_NET_WM_USER_TIME"))));
            start.save(PicturePath(QStringLiteral("never-active-") + FWindow));
        }
        return FFocusedLook != FUnfocusedLook;
    }

    const QString& Window() const { return FWindow; }
    QProcess& Process() { return FProcess; }
    // Starts this copy of the program instead of the build's.
    void UseExecutable(const QString& path) { FExecutable = path; }

    // The client area's top left on the screen, from the X server.
    QPoint ClientOrigin() const
    {
        const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), FWindow});
        const auto x = QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")).match(info);
        const auto y = QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")).match(info);
        return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
    }

    // Left, right, top, bottom, as the window manager gives them.
    QMargins Frame() const
    {
        const QList<int> m = Numbers(Property(FWindow, QStringLiteral("_NET_FRAME_EXTENTS")));
        return m.size() == 4 ? QMargins(m[0], m[2], m[1], m[3]) : QMargins();
    }

    // The client area as the screen shows it.
    QImage Picture(QSize size = QSize(400, 128)) const { return DesktopPicture(QRect(ClientOrigin(), size)); }

    // The window with its frame.
    QImage FramedPicture() const
    {
        return DesktopPicture(QRect(ClientOrigin(), QSize(400, 128)).marginsAdded(Frame()));
    }

    // A part of the desktop, in the root window's coordinates (the toolkit's screen grabs take the primary
    // monitor's, which need not start at the root's corner).
    static QImage DesktopPicture(const QRect& area)
    {
        QScreen* primary = QGuiApplication::primaryScreen();
        const QRect at = area.translated(-primary->geometry().topLeft());
        return primary->grabWindow(0, at.x(), at.y(), at.width(), at.height()).toImage();
    }

    void Keys(const QStringList& keys) const { Xdotool(QStringList{QStringLiteral("key")} + keys); }

    // Clicks at a place in the client area, then moves the pointer off the window, so that no button is drawn hot.
    void Click(QPoint inClient) const
    {
        const QPoint at = ClientOrigin() + inClient;
        // On the display's own screen (DISPLAY=:0.1 is screen 1): the pointer starts on the first.
        const QString display = qEnvironmentVariable("DISPLAY");
        const qsizetype dot = display.lastIndexOf(QLatin1Char('.'));
        const QString screen = dot > display.lastIndexOf(QLatin1Char(':')) ? display.mid(dot + 1) : QStringLiteral("0");
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--screen"), screen, QString::number(at.x()),
                 QString::number(at.y()), QStringLiteral("sleep"),
                 QStringLiteral("0.05"), QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                 QStringLiteral("0.05"), QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    }

    Focus FocusOn(const QImage& picture) const
    {
        const QImage shift = picture.copy(FrameCorner(ShiftButton));
        const QImage exit = picture.copy(FrameCorner(ExitButton));
        if (shift == FFocusedLook && exit == FUnfocusedLook)
            return Focus::Shift;
        if (shift == FUnfocusedLook && exit == FFocusedLook)
            return Focus::Exit;
        return Focus::Unknown;
    }

    // Why `picture` does not show the moving rows `n` semitones up with the focus on `focus`, or empty if it does.
    QString Mismatch(const QImage& picture, int n, Focus focus = Focus::Unknown) const
    {
        using namespace ChartPicture;
        QString problem = Transposed(picture, FixedSharps, MovingSharps, n, 1);
        if (problem.isEmpty())
            problem = Transposed(picture, FixedFlats, MovingFlats, n, 1);
        if (problem.isEmpty() && focus != Focus::Unknown && FocusOn(picture) != focus)
            problem = QStringLiteral("the focus is not on %1").arg(focus == Focus::Shift ? QStringLiteral("変調") : QStringLiteral("終了"));
        return problem;
    }

    // Waits until the screen shows the moving rows `n` semitones up (and the focus on `focus`, when given); saves the
    // last picture as NAME.png when a name is given.
    bool WaitForTransposition(int n, Focus focus = Focus::Unknown, const QString& name = QString())
    {
        QImage picture;
        QString problem;
        QDeadlineTimer deadline(Patience);
        do {
            if (!problem.isEmpty())
                QTest::qWait(10);
            picture = Picture();
            problem = Mismatch(picture, n, focus);
        } while (!problem.isEmpty() && !deadline.hasExpired());
        if (!name.isEmpty())
            picture.save(PicturePath(name));
        if (!problem.isEmpty()) {
            // What the screen showed, kept for the one who reads the failure: the client area and the whole screen.
            const QString unmet = QStringLiteral("unmet-transposed-%1-%2").arg(n).arg(FProcess.processId());
            const QString screen = PicturePath(unmet + QStringLiteral("-screen"));
            picture.save(PicturePath(unmet));
            QGuiApplication::primaryScreen()->grabWindow(0).save(screen);
            qWarning("transposed %d: %s (the screen: %s)", n, qPrintable(problem), qPrintable(screen));
        }
        return problem.isEmpty();
    }

    // Waits until the program has ended by itself; true if it ended normally with status 0.
    bool WaitForExit()
    {
        // It may have ended already, noticed while the test waited with the event loop running.
        if (FProcess.state() != QProcess::NotRunning && !FProcess.waitForFinished(Patience))
            return false;
        return FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0;
    }

private:
    // Whether a picture holds the bluish highlight the style draws the focused button of an active window with.
    static bool Highlighted(const QImage& picture)
    {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb c = picture.pixel(x, y);
                if (qBlue(c) > qRed(c) + 60)
                    return true;
            }
        return false;
    }

    QProcess FProcess;
    QString FExecutable = QStringLiteral(HENCHOU_PROGRAM);
    QString FWindow;
    QImage FFocusedLook;
    QImage FUnfocusedLook;
};

} // namespace RealWindow
