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
#include <sys/stat.h>

using namespace RealWindow;

namespace {
// The X screen the test runs on, as the display's name says (DISPLAY=:0.1 is screen 1).
int ScreenNumber()
{
    char* host = nullptr;
    int display = 0, screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        return 0;
    std::free(host);
    return screen;
}

// A settings daemon of the kind a desktop runs (XSETTINGS), telling the theme's name, on the test's X screen
// alone; ended with the object.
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
        FProcess.start(QStringLiteral("xsettingsd"),
                       {QStringLiteral("-c"), config, QStringLiteral("-s"), QString::number(ScreenNumber())});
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
        const QByteArray selection = "_XSETTINGS_S" + QByteArray::number(ScreenNumber());
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(selection.size()), selection.constData()),
                                  nullptr),
            &std::free);
        if (!atom)
            return false;
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &std::free);
        return owner && owner->owner != XCB_NONE;
    }

    QProcess FProcess;
};

// A settings daemon of the test's own that owns the test's X screen's XSETTINGS selection and keeps in its property
// whatever bytes it is given, as any X client could; gives the selection up with the object.
class SettingsOwner {
public:
    bool Start(const QByteArray& property)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        FConnection = x11->connection();
        const QByteArray selectionName = "_XSETTINGS_S" + QByteArray::number(ScreenNumber());
        const xcb_atom_t selection = Atom(selectionName.constData()), settings = Atom("_XSETTINGS_SETTINGS");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
        FWindow = xcb_generate_id(FConnection);
        xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, settings, settings, 8,
                            uint32_t(property.size()), property.constData());
        xcb_set_selection_owner(FConnection, FWindow, selection, XCB_CURRENT_TIME);
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(FConnection, xcb_get_selection_owner(FConnection, selection), nullptr),
            &std::free);
        return owner && owner->owner == FWindow;
    }
    ~SettingsOwner()
    {
        if (FWindow != XCB_NONE) {
            xcb_destroy_window(FConnection, FWindow);
            xcb_flush(FConnection);
        }
    }

private:
    xcb_atom_t Atom(const char* name) const
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(FConnection, xcb_intern_atom(FConnection, 0, uint16_t(qstrlen(name)), name), nullptr),
            &std::free);
        return atom ? atom->atom : xcb_atom_t(XCB_NONE);
    }

    xcb_connection_t* FConnection = nullptr;
    xcb_window_t FWindow = XCB_NONE;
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
            const QImage picture = Program::DesktopPicture(QRect(xy[0], xy[1], 400, 128));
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
    void startsDespiteBadSettings_data();
    void startsDespiteBadSettings();
};

namespace {
// The user's environment with the desktop's names and themes cleared, GTK's settings files only in `config`, and
// `variables` added.
QProcessEnvironment DesktopEnvironment(const QTemporaryDir& config, const QStringList& variables)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION",
                             "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME"})
        e.remove(QString::fromLatin1(name));
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    e.insert(QStringLiteral("XDG_CONFIG_DIRS"), config.filePath(QStringLiteral("none")));
    for (const QString& variable : variables)
        e.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    return e;
}
} // namespace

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
    // GTK reads only true, false, 1 and 0, in that case: True asks for nothing, under the chart as under GTK.
    QTest::newRow("gnome-file-prefers-dark-in-capitals")
        << QStringList{gnome} << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=True\n") << QString()
        << false << false;
    QTest::newRow("user-chose-gtk-theme-file-prefers-dark-in-capitals")
        << QStringList{gnome, QStringLiteral("QT_QPA_PLATFORMTHEME=gtk3")}
        << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=True\n") << QString() << false << true;
    QTest::newRow("gnome-file-dark-theme")
        << QStringList{gnome} << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n") << QString() << true << false;
    QTest::newRow("gnome-daemon-dark") << QStringList{gnome} << none << QStringLiteral("Adwaita-dark") << true << false;
    QTest::newRow("gnome-daemon-light-over-file-dark")
        << QStringList{gnome} << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n") << QStringLiteral("Adwaita")
        << false << false;
    // GNOME's high contrast themes: the inverted one is light text on black.
    QTest::newRow("gnome-daemon-high-contrast-inverse")
        << QStringList{gnome} << none << QStringLiteral("HighContrastInverse") << true << false;
    QTest::newRow("gnome-daemon-high-contrast") << QStringList{gnome} << none << QStringLiteral("HighContrast") << false
                                                << false;
    QTest::newRow("gnome-file-high-contrast-inverse")
        << QStringList{gnome} << QByteArray("[Settings]\ngtk-theme-name=HighContrastInverse\n") << QString() << true
        << false;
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
    // GTK's settings files: the user's from the row, none from the system's other folders.
    const QProcessEnvironment e = DesktopEnvironment(config, environment);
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

// Settings that any program of the session can write and that are no settings: a settings daemon's property that
// announces two settings, the first a string 2^31 bytes long; a FIFO in place of GTK's settings file, which no one
// writes; and a settings file far longer than GTK's own, whose dark theme is not taken. The program starts as on a
// desktop without them, shows its window in the light look, and ends normally.
void DesktopTheme::startsDespiteBadSettings_data()
{
    QTest::addColumn<QByteArray>("property");   // the settings daemon's, none if empty
    QTest::addColumn<QString>("settingsFile");  // "fifo", "huge" or none

    QByteArray property;
    const auto card = [&property](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            property.append(char(v >> (8 * i)));
    };
    card(0, 4);  // least significant byte first, three unused
    card(1, 4);  // serial
    card(2, 4);  // two settings
    // A string setting: its type, an unused byte, its name's length, the name padded to four, a serial, then the
    // value's length and the value.
    const auto string = [&](const QByteArray& name, quint32 length, const QByteArray& value) {
        card(1, 1);
        card(0, 1);
        card(quint32(name.size()), 2);
        property.append(name).append(QByteArray((4 - name.size() % 4) % 4, '\0'));
        card(0, 4);
        card(length, 4);
        property.append(value);
    };
    string("Gtk/FontName", 0x80000000u, "Cantarell 11");
    string("Net/ThemeName", 12, "Adwaita-dark");
    QTest::newRow("daemon-string-of-2^31") << property << QString();
    QTest::newRow("settings-file-fifo") << QByteArray() << QStringLiteral("fifo");
    QTest::newRow("settings-file-huge") << QByteArray() << QStringLiteral("huge");
}

void DesktopTheme::startsDespiteBadSettings()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, settingsFile);

    QTemporaryDir config;
    QVERIFY(config.isValid());
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("gtk-3.0")));
    const QString file = config.filePath(QStringLiteral("gtk-3.0/settings.ini"));
    if (settingsFile == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    } else if (settingsFile == QLatin1String("huge")) {
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\ngtk-theme-name=Adwaita-dark\n");
        const QByteArray comment = "# " + QByteArray(1021, 'x') + '\n';
        for (int i = 0; i < 4096; ++i)  // 4 MiB
            ini.write(comment);
    }
    SettingsOwner owner;
    if (!property.isEmpty())
        QVERIFY2(owner.Start(property), "the test's settings daemon did not own the selection");

    Program program;
    QVERIFY2(program.Start({}, DesktopEnvironment(config, {QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")})),
             "the window did not show the chart");
    const QColor face =
        PaintedFace(program.Window(), QStringLiteral("desktoptheme-") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(face.isValid(), "the window was not painted");
    QVERIFY2(face.lightness() > 200, qPrintable(face.name()));
    program.Click(ExitButton);
    QVERIFY(program.Process().waitForFinished(10000));
    QCOMPARE(program.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.Process().exitCode(), 0);
}

QTEST_MAIN(DesktopTheme)
#include "tst_desktoptheme.moc"
