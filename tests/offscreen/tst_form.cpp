// SPDX-License-Identifier: MIT
// The chart window as the program builds it: its design, its rows, its keyboard and its ways out.
#include "Application.h"
#include "Backend.h"
#include "ChartPicture.h"
#include "FormTest.h"
#include "Loops.h"

#include "ChartText.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace FormTest;
using namespace ChartText;

namespace {
QString FocusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}
} // namespace

class TestForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void centredOnThePrimaryScreen();
    void font();
    void controls_data();
    void controls();
    void fieldsAndHandlers();
    void captions_data();
    void captions();
    void picture_data();
    void picture();
    void bevels_data();
    void bevels();
    void keyboard_data();
    void keyboard();
    void focusedButtonIsDrawnAsDefault();
    void clickFocusesThenPresses();
    void closing_data();
    void closing();
};

void TestForm::init()
{
    QVERIFY(CreateShown());
}

void TestForm::cleanup()
{
    Destroy();
}

void TestForm::window()
{
    QWidget* w = Window();
    QCOMPARE(w->windowTitle(), QStringLiteral("変調確認表"));
    QCOMPARE(w->size(), QSize(400, 128));
    QCOMPARE(w->minimumSize(), QSize(400, 128));
    QCOMPARE(w->maximumSize(), QSize(400, 128));
    QVERIFY(!qobject_cast<QDialog*>(w)); // a dialog would close on Escape
    const Qt::WindowFlags flags = w->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Form1->ClientWidth(), 400);
    QCOMPARE(Form1->ClientHeight(), 128);
    QCOMPARE(Application->MainForm(), Form1);
    // Shown as the program shows it, centred on the screen as the design says (offscreen: no frame).
    const QRect screen = w->screen()->geometry();
    QCOMPARE(w->geometry().topLeft(), screen.topLeft() + QPoint((screen.width() - 400) / 2, (screen.height() - 128) / 2));
}

// Shown as the program shows it, the window's outer frame stands centred on the primary screen, wherever that
// screen stands on the desktop (the two-screen run has it right of the other one).
void TestForm::centredOnThePrimaryScreen()
{
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const QString rig = qEnvironmentVariable("HENCHOU_TEST_PRIMARY_SCREEN");
    if (!rig.isEmpty())
        QCOMPARE(QStringLiteral("%1,%2 %3x%4").arg(primary.x()).arg(primary.y()).arg(primary.width())
                     .arg(primary.height()),
                 rig);
    Destroy();
    Application->CreateForm(Form1);
    // The first showing of a form whose design centres it, as the application shows its main form.
    dynamic_cast<TFormPeer&>(Form1->Peer()).Show(true);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    const QRect outer = Window()->frameGeometry();
    QVERIFY(outer.size() != Window()->size()); // the offscreen platform's frame counts
    QCOMPARE(outer.topLeft(), primary.topLeft() + QPoint((primary.width() - outer.width()) / 2,
                                                         (primary.height() - outer.height()) / 2));
}

// Every control takes the window's font: fixed pitch with Japanese glyphs, 16 pixels, every ASCII character
// 8 pixels wide so that the cells of the four rows stand in the same columns.
void TestForm::font()
{
    for (const auto& component : Form1->Components()) {
        const QFont f = QtWidget(*component)->font();
        QCOMPARE(f.pixelSize(), 16);
        const QFontMetricsF metrics(f);
        for (char32_t c = 0x20; c < 0x7f; ++c)
            QVERIFY2(metrics.horizontalAdvance(QChar(c)) == 8.0, qPrintable(QString(QChar(c))));
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("変")), 16.0);
        QCOMPARE(metrics.horizontalAdvance(Text(SharpNames)), 288.0);
    }
}

void TestForm::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place"); // in the window's client area
    QTest::addColumn<bool>("button");

    QTest::newRow("Panel1, chart frame") << "Panel1" << "Form1" << QRect(0, 0, 400, 97) << false;
    QTest::newRow("Panel2, fixed sharps") << "Panel2" << "Panel1" << QRect(1, 1, 398, 24) << false;
    QTest::newRow("Panel5, fixed flats") << "Panel5" << "Panel1" << QRect(1, 25, 398, 24) << false;
    QTest::newRow("Panel3, moving sharps") << "Panel3" << "Panel1" << QRect(1, 49, 398, 24) << false;
    QTest::newRow("Panel6, moving flats") << "Panel6" << "Panel1" << QRect(1, 73, 398, 23) << false;
    QTest::newRow("Panel4, button bar") << "Panel4" << "Form1" << QRect(0, 97, 400, 31) << false;
    QTest::newRow("Button1, 変調") << "Button1" << "Panel4" << QRect(240, 100, 75, 25) << true;
    QTest::newRow("Button2, 終了") << "Button2" << "Panel4" << QRect(320, 100, 75, 25) << true;
}

void TestForm::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(bool, button);
    auto* w = Window()->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(QRect(w->mapTo(Window(), QPoint(0, 0)), w->size()), place);
    QCOMPARE(bool(qobject_cast<QPushButton*>(w)), button);
    QCOMPARE(w->focusPolicy() != Qt::NoFocus, button); // panels take no focus
    QVERIFY(w->isVisible());
    QVERIFY(w->toolTip().isEmpty());
}

void TestForm::fieldsAndHandlers()
{
    const std::pair<TControl*, const char*> fields[] = {
        {Form1->Panel1, "Panel1"}, {Form1->Panel2, "Panel2"},   {Form1->Panel3, "Panel3"},
        {Form1->Panel4, "Panel4"}, {Form1->Button1, "Button1"}, {Form1->Button2, "Button2"},
        {Form1->Panel5, "Panel5"}, {Form1->Panel6, "Panel6"},
    };
    for (auto [control, name] : fields) {
        QVERIFY2(control, name);
        QCOMPARE(control->Name(), std::string(name));
        QCOMPARE(QtWidget(*control), Window()->findChild<QWidget*>(QString::fromLatin1(name)));
    }
    QCOMPARE(Form1->Components().size(), 8u);
    QVERIFY(Form1->Button1->OnClick);
    QVERIFY(Form1->Button2->OnClick);
    QCOMPARE(Text(Form1->Button1->Caption()), QStringLiteral("変調"));
    QCOMPARE(Text(Form1->Button2->Caption()), QStringLiteral("終了"));
}

void TestForm::captions_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("sharps"); // what the moving rows read
    QTest::addColumn<QString>("flats");

    for (const int presses : {0, 1, 2, 11, 12, 13, 24})
        QTest::addRow("%d presses", presses) << presses << Shifted(SharpNames, presses) << Shifted(FlatNames, presses);
}

void TestForm::captions()
{
    QFETCH(int, presses);
    Press(presses);
    QCOMPARE(Text(Form1->Panel2->Caption()), Shifted(SharpNames, 0));
    QCOMPARE(Text(Form1->Panel5->Caption()), Shifted(FlatNames, 0));
    QTEST(Text(Form1->Panel3->Caption()), "sharps");
    QTEST(Text(Form1->Panel6->Caption()), "flats");
    QCOMPARE(Text(Form1->Panel4->Caption()), QString());
}

// What the window shows: in every state the moving rows are the fixed rows transposed, cell for cell in the same
// columns; the fixed rows never move; the bar shows no text.
void TestForm::picture_data()
{
    QTest::addColumn<int>("presses");
    for (int presses : {0, 1, 2, 5, 11, 12})
        QTest::addRow("%d presses", presses) << presses;
}

void TestForm::picture()
{
    QFETCH(int, presses);
    const QImage start = Picture();
    Press(presses);
    const QImage now = Picture();
    const qreal ratio = now.devicePixelRatio();
    using namespace ChartPicture;
    QCOMPARE(Transposed(now, FixedSharps, MovingSharps, presses % 12, ratio), QString());
    QCOMPARE(Transposed(now, FixedFlats, MovingFlats, presses % 12, ratio), QString());
    for (int k = 0; k < Cells; ++k) {
        QCOMPARE(Cell(now, FixedSharps, k, ratio), Cell(start, FixedSharps, k, ratio));
        QCOMPARE(Cell(now, FixedFlats, k, ratio), Cell(start, FixedFlats, k, ratio));
    }
    // Between the bar's bevels and left of the buttons: nothing but the panel's colour.
    const QColor face = Window()->palette().color(QPalette::Button);
    for (int y = 99; y < 126; ++y)
        for (int x = 2; x < 238; ++x)
            QVERIFY2(now.pixelColor(x, y).rgb() == face.rgb(), qPrintable(QStringLiteral("bar pixel %1,%2").arg(x).arg(y)));
}

void TestForm::bevels_data()
{
    QTest::addColumn<QPalette>("palette");  // the window's, the toolkit's own if it has no colours set
    QTest::addColumn<QColor>("lighter");  // the toolkit's Light if invalid
    QTest::addColumn<QColor>("darker");   // the toolkit's Dark if invalid

    QTest::newRow("toolkit") << QPalette() << QColor() << QColor();
    const QPalette dark(QColor(50, 50, 50));
    QTest::newRow("program's dark") << dark << dark.color(QPalette::Light) << dark.color(QPalette::Dark);
    // What Qt gives under KDE's Breeze Dark colours: the Light role darker than the Dark one. The lighter colour
    // still lights the sunken rows from below.
    QPalette breeze(QColor(49, 54, 59));
    breeze.setColor(QPalette::Light, QColor(35, 38, 41));
    breeze.setColor(QPalette::Dark, QColor(98, 108, 118));
    QTest::newRow("light role darker") << breeze << QColor(98, 108, 118) << QColor(35, 38, 41);
}

// Raised: light on top and left, dark on bottom and right; lowered: the reverse; one pixel each.
void TestForm::bevels()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, lighter);
    QFETCH(QColor, darker);
    if (palette != QPalette())
        Window()->setPalette(palette);
    const QImage p = Picture();
    const QColor light = lighter.isValid() ? lighter : Window()->palette().color(QPalette::Light);
    const QColor dark = darker.isValid() ? darker : Window()->palette().color(QPalette::Dark);
    const QColor face = Window()->palette().color(QPalette::Button);
    struct Probe {
        const char* what;
        QPoint at;
        QColor expected;
    };
    const Probe probes[] = {
        {"chart frame, top", {200, 0}, light},         {"chart frame, left", {0, 50}, light},
        {"chart frame, bottom", {200, 96}, dark},      {"chart frame, right", {399, 50}, dark},
        {"first row, top", {30, 1}, dark},             {"first row, left", {1, 12}, dark},
        {"first row, bottom", {30, 24}, light},        {"first row, right", {398, 12}, light},
        {"first row, inside", {30, 12}, face},         {"last row, top", {30, 73}, dark},
        {"last row, bottom", {30, 95}, light},         {"last row, inside", {30, 94}, face},
        {"bar, outer top", {100, 97}, light},          {"bar, inner top", {100, 98}, dark},
        {"bar, outer left", {0, 110}, light},          {"bar, inner left", {1, 110}, dark},
        {"bar, outer bottom", {100, 127}, dark},       {"bar, inner bottom", {100, 126}, light},
        {"bar, outer right", {399, 110}, dark},        {"bar, inner right", {398, 110}, light},
        {"bar, field", {100, 110}, face},
    };
    for (const Probe& probe : probes)
        QVERIFY2(p.pixelColor(probe.at).rgb() == probe.expected.rgb(),
                 qPrintable(QStringLiteral("%1: %2, not %3")
                                .arg(QString::fromUtf8(probe.what), p.pixelColor(probe.at).name(), probe.expected.name())));
}

void TestForm::keyboard_data()
{
    QTest::addColumn<QString>("keys"); // key sequences, one per press, as QKeySequence spells them
    QTest::addColumn<int>("transposition");
    QTest::addColumn<QString>("focus");

    QTest::newRow("start: focus on 変調") << "" << 0 << "Button1";
    QTest::newRow("Space presses") << "Space" << 1 << "Button1";
    QTest::newRow("Enter presses") << "Return" << 1 << "Button1";
    QTest::newRow("keypad Enter presses") << "Num+Enter" << 1 << "Button1";
    QTest::newRow("each press once") << "Space, Return, Space" << 3 << "Button1";
    QTest::newRow("Shift+Enter does nothing") << "Shift+Return" << 0 << "Button1";
    QTest::newRow("Ctrl+Enter does nothing") << "Ctrl+Return" << 0 << "Button1";
    QTest::newRow("Alt+Enter does nothing") << "Alt+Return" << 0 << "Button1";
    QTest::newRow("Ctrl+Shift+Enter does nothing") << "Ctrl+Shift+Return" << 0 << "Button1";
    // Only Shift, Ctrl and Alt hold Enter back: with the Super (Meta) key it presses as plain Enter does.
    QTest::newRow("Meta+Enter presses") << "Meta+Return" << 1 << "Button1";
    QTest::newRow("Meta+keypad Enter presses") << "Meta+Num+Enter" << 1 << "Button1";
    QTest::newRow("Shift+keypad Enter does nothing") << "Shift+Num+Enter" << 0 << "Button1";
    QTest::newRow("Escape does nothing") << "Esc" << 0 << "Button1";
    QTest::newRow("Tab to 終了") << "Tab" << 0 << "Button2";
    QTest::newRow("Tab wraps") << "Tab, Tab" << 0 << "Button1";
    QTest::newRow("Shift+Tab wraps back") << "Shift+Tab" << 0 << "Button2";
    QTest::newRow("Right to the next") << "Right" << 0 << "Button2";
    QTest::newRow("Down to the next") << "Down" << 0 << "Button2";
    QTest::newRow("Right wraps") << "Right, Right" << 0 << "Button1";
    QTest::newRow("Left wraps back") << "Left" << 0 << "Button2";
    QTest::newRow("Up wraps back") << "Up" << 0 << "Button2";
    QTest::newRow("Left from 終了") << "Tab, Left" << 0 << "Button1";
    QTest::newRow("back to 変調 and press") << "Tab, Up, Space" << 1 << "Button1";
}

void TestForm::keyboard()
{
    QFETCH(QString, keys);
    const QKeySequence sequence = QKeySequence::fromString(keys);
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
    for (int i = 0; i < sequence.count(); ++i)
        QTest::keyClick(QApplication::focusWidget(), sequence[i].key(), sequence[i].keyboardModifiers());
    QTEST(Loops::Transposition(), "transposition");
    QTEST(FocusName(), "focus");
    QVERIFY(Window()->isVisible());
}

void TestForm::focusedButtonIsDrawnAsDefault()
{
    auto* b1 = qobject_cast<QPushButton*>(QtWidget(*Form1->Button1));
    auto* b2 = qobject_cast<QPushButton*>(QtWidget(*Form1->Button2));
    QVERIFY(b1->isDefault());
    QVERIFY(!b2->isDefault());
    QTest::keyClick(b1, Qt::Key_Tab);
    QVERIFY(!b1->isDefault());
    QVERIFY(b2->isDefault());
}

void TestForm::clickFocusesThenPresses()
{
    QString focusAtPress;
    Form1->Button2->OnClick = [&](TObject*) { focusAtPress = FocusName(); };
    QTest::mouseClick(QtWidget(*Form1->Button2), Qt::LeftButton);
    QCOMPARE(focusAtPress, QStringLiteral("Button2"));
}

// Every way out goes through the form's one close path; the loop returns with the window still up.
void TestForm::closing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("click 終了") << 0;
    QTest::newRow("Space on 終了") << 1;
    QTest::newRow("Enter on 終了") << 2;
    QTest::newRow("the desktop's close request") << 3;
}

void TestForm::closing()
{
    QFETCH(int, way);
    QTimer::singleShot(0, [way] {
        QWidget* exit = QtWidget(*Form1->Button2);
        switch (way) {
        case 0:
            QTest::mouseClick(exit, Qt::LeftButton);
            break;
        case 1:
        case 2:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), way == 1 ? Qt::Key_Space : Qt::Key_Return);
            break;
        case 3:
            Window()->close();
            break;
        }
    });
    const Loops::TWatchdog watchdog;
    Application->Run();
    QVERIFY(!watchdog.Fired());
    QVERIFY(Window()->isVisible());
}

HENCHOU_FORM_TEST_MAIN(TestForm)
#include "tst_form.moc"
