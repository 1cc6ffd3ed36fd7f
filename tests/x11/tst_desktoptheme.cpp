// SPDX-License-Identifier: MIT
// The chart on a GTK desktop (GNOME, Xfce and the like): light or dark as the desktop's GTK settings say, read
// without GTK in the program; with GTK where the user chose Qt's GTK theme; and with the toolkit's own light look
// where no desktop is named. The built program is started as a user starts it, and its window seen from outside.
#include "RealWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace RealWindow;

namespace {
// A settings daemon of the kind a desktop runs (XSETTINGS), telling the theme's name; ended with the object.
class SettingsDaemon {
public:
    bool Start(const QString& themeName, const QString& folder)
    {
        const QString config = folder + QStringLiteral("/xsettingsd.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("Net/ThemeName \"" + themeName.toUtf8() + "\"\n");
        file.close();
        FProcess.start(QStringLiteral("xsettingsd"), {QStringLiteral("-c"), config});
        if (!FProcess.waitForStarted())
            return false;
        QDeadlineTimer deadline(Patience);
        while (!Owned() && !deadline.hasExpired())
            QTest::qWait(10);
        return Owned();
    }
    ~SettingsDaemon()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.terminate();
            if (!FProcess.waitForFinished(5000)) {
                FProcess.kill();
                FProcess.waitForFinished();
            }
        }
    }

private:
    static bool Owned()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 13, "_XSETTINGS_S0"), nullptr), &std::free);
        if (!atom)
            return false;
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &std::free);
        return owner && owner->owner != XCB_NONE;
    }

    QProcess FProcess;
};

// Whether the process has GTK 3 mapped: Qt's GTK theme brings it in.
bool GtkMapped(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libgtk-3.so");
}

// The face colour of the painted window: the button bar left of the buttons, once it is all one colour and the
// rows show text (two colours at least); an invalid colour if that does not happen.
QColor PaintedFace(const QString& window, const QString& pictureName)
{
    QDeadlineTimer deadline(Patience);
    while (!deadline.hasExpired()) {
        const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        const QList<int> xy = Numbers(QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)\\s+"
                                                                         "Absolute upper-left Y:\\s+(-?\\d+)"))
                                          .match(info)
                                          .captured(0));
        if (xy.size() == 2) {
            const QImage picture =
                QGuiApplication::primaryScreen()->grabWindow(0, xy[0], xy[1], 400, 128).toImage();
            const QImage bar = picture.copy(BarCaptionArea);
            const QRgb face = bar.pixel(0, 0);
            bool even = true;
            for (int y = 0; y < bar.height() && even; ++y)
                for (int x = 0; x < bar.width() && even; ++x)
                    even = bar.pixel(x, y) == face;
            bool text = false;
            const QImage row = picture.copy(QRect(3, 3, 394, 20));
            for (int y = 0; y < row.height() && !text; ++y)
                for (int x = 0; x < row.width() && !text; ++x)
                    text = row.pixel(x, y) != row.pixel(0, 0);
            if (even && text) {
                picture.save(PicturePath(pictureName));
                return QColor(face);
            }
        }
        QTest::qWait(20);
    }
    return {};
}
} // namespace

class DesktopTheme : public QObject {
    Q_OBJECT

private slots:
    void followsTheDesktop_data();
    void followsTheDesktop();
};

void DesktopTheme::followsTheDesktop_data()
{
    QTest::addColumn<QStringList>("environment");  // added to the user's, whose desktop names and themes are cleared
    QTest::addColumn<QByteArray>("settingsFile");  // the user's gtk-3.0/settings.ini, none if empty
    QTest::addColumn<QString>("daemonTheme");      // the settings daemon's theme name, no daemon if empty
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("gtk");

    const QString gnome = QStringLiteral("XDG_CURRENT_DESKTOP=GNOME");
    const QByteArray none;
    QTest::newRow("gnome") << QStringList{gnome} << none << QString() << false << false;
    // A GNOME session also names itself in the variables older programs read.
    QTest::newRow("gnome-session-dark")
        << QStringList{gnome, QStringLiteral("DESKTOP_SESSION=gnome"),
                       QStringLiteral("GNOME_DESKTOP_SESSION_ID=this-is-deprecated")}
        << none << QStringLiteral("Adwaita-dark") << true << false;
    QTest::newRow("gnome-gtk-theme-dark") << QStringList{gnome, QStringLiteral("GTK_THEME=Adwaita:dark")} << none
                                          << QString() << true << false;
    QTest::newRow("gnome-gtk-theme-light-over-daemon-dark")
        << QStringList{gnome, QStringLiteral("GTK_THEME=Adwaita")} << none << QStringLiteral("Adwaita-dark") << false
        << false;
    QTest::newRow("gnome-file-prefers-dark")
        << QStringList{gnome} << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\n") << QString() << true
        << false;
    QTest::newRow("gnome-file-dark-theme")
        << QStringList{gnome} << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n") << QString() << true << false;
    QTest::newRow("gnome-daemon-dark") << QStringList{gnome} << none << QStringLiteral("Adwaita-dark") << true << false;
    QTest::newRow("gnome-daemon-light-over-file-dark")
        << QStringList{gnome} << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n") << QStringLiteral("Adwaita")
        << false << false;
    QTest::newRow("xfce-dark") << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=XFCE"),
                                              QStringLiteral("GTK_THEME=Greybird-dark")}
                               << none << QString() << true << false;
    QTest::newRow("ubuntu-gnome-dark") << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=ubuntu:GNOME")} << none
                                       << QStringLiteral("Yaru-dark") << true << false;
    QTest::newRow("user-chose-gtk-theme")
        << QStringList{gnome, QStringLiteral("QT_QPA_PLATFORMTHEME=gtk3"), QStringLiteral("GTK_THEME=Adwaita:dark")}
        << none << QString() << true << true;
    QTest::newRow("no-desktop") << QStringList{QStringLiteral("GTK_THEME=Adwaita:dark")} << none << QString() << false
                                << false;
}

void DesktopTheme::followsTheDesktop()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, settingsFile);
    QFETCH(QString, daemonTheme);
    QFETCH(bool, dark);
    QFETCH(bool, gtk);

    QTemporaryDir config;
    QVERIFY(config.isValid());
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION",
                             "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME"})
        e.remove(QString::fromLatin1(name));
    // GTK's settings files: the user's from the row, none from the system's other folders.
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    e.insert(QStringLiteral("XDG_CONFIG_DIRS"), config.filePath(QStringLiteral("none")));
    for (const QString& variable : environment)
        e.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    if (!settingsFile.isEmpty()) {
        QVERIFY(QDir(config.path()).mkpath(QStringLiteral("gtk-3.0")));
        QFile file(config.filePath(QStringLiteral("gtk-3.0/settings.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settingsFile);
    }
    SettingsDaemon daemon;
    if (!daemonTheme.isEmpty())
        QVERIFY2(daemon.Start(daemonTheme, config.path()), "the settings daemon did not start");

    QProcess program;
    program.setProgram(QStringLiteral(HENCHOU_PROGRAM));
    program.setProcessEnvironment(e);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    QVERIFY(program.waitForStarted());
    const auto stop = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished();
    });
    QString window;
    QDeadlineTimer deadline(Patience);
    while (window.isEmpty() && !deadline.hasExpired()) {
        window = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(program.processId()), QStringLiteral("--name"),
                          QStringLiteral("^変調確認表$")});
        if (window.isEmpty())
            QTest::qWait(10);
    }
    QVERIFY2(!window.isEmpty(), "no window");

    const QColor face = PaintedFace(window, QStringLiteral("desktoptheme-") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(face.isValid(), "the window was not painted");
    // Qt's light face is #efefef, its dark one #323232.
    QVERIFY2(face.lightness() < 100 || face.lightness() > 200, qPrintable(face.name()));
    QCOMPARE(face.lightness() < 100, dark);
    QCOMPARE(GtkMapped(program.processId()), gtk);
}

QTEST_MAIN(DesktopTheme)
#include "tst_desktoptheme.moc"
