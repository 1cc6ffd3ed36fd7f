// SPDX-License-Identifier: MIT
// Thousands of presses: a held key's auto-repeat and clicks that come faster than the window repaints. Every
// press shifts exactly once, the two moving rows always together, and twelve presses bring the start back.
#include "Application.h"
#include "ChartPicture.h"
#include "FormTest.h"
#include "Loops.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace FormTest;
using namespace Loops;

namespace {
// Watches every press of 変調 as it happens: after each one the rows must stand one semitone further, both of
// them. The check runs after the handler, at the press itself, not at the end of the storm.
class TPressWatch {
public:
    TPressWatch()
    {
        FConnection = QObject::connect(static_cast<QAbstractButton*>(QtWidget(*Form1->Button1)),
                                       &QAbstractButton::clicked, [this] {
                                           ++Presses;
                                           if (Transposition() != Presses % 12 && Wrong < 0)
                                               Wrong = Presses;
                                       });
    }
    ~TPressWatch() { QObject::disconnect(FConnection); }
    int Presses = 0;
    int Wrong = -1; // the first press after which the rows were not where they should be

private:
    QMetaObject::Connection FConnection;
};

// Checks each repaint of the moving rows: what is painted must be one transposition, both rows together.
class TPaintWatch : public QObject {
public:
    int Count = 0;
    int Wrong = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++Count;
            if (Transposition() < 0)
                ++Wrong;
        }
        return false;
    }
};

void Key(QWidget* to, QEvent::Type type, Qt::Key key, bool autoRepeat)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    QCoreApplication::sendEvent(to, &event);
}

// A key held down: its press, then the auto-repeat (each repeat a release and a press, both marked as repeats,
// as the X server sends them), then its release.
void Hold(Qt::Key key, int repeats)
{
    QWidget* focus = QApplication::focusWidget();
    Key(focus, QEvent::KeyPress, key, false);
    for (int i = 0; i < repeats; ++i) {
        Key(focus, QEvent::KeyRelease, key, true);
        Key(focus, QEvent::KeyPress, key, true);
    }
    Key(focus, QEvent::KeyRelease, key, false);
}

void VerifyPicture(int transposition)
{
    using namespace ChartPicture;
    const QImage now = Picture();
    QCOMPARE(Transposed(now, FixedSharps, MovingSharps, transposition, now.devicePixelRatio()), QString());
    QCOMPARE(Transposed(now, FixedFlats, MovingFlats, transposition, now.devicePixelRatio()), QString());
}
} // namespace

class TestStorm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void heldKey_data();
    void heldKey();
    void clicksFasterThanRepaints_data();
    void clicksFasterThanRepaints();
};

void TestStorm::init()
{
    QVERIFY(CreateShown());
}

void TestStorm::cleanup()
{
    Destroy();
}

void TestStorm::heldKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("holds");
    QTest::addColumn<int>("repeats");     // auto-repeats per hold
    QTest::addColumn<int>("presses");     // what the holds must come to
    // Space presses on its release: a hold is one press however long it lasts.
    QTest::newRow("Space, 12 long holds") << int(Qt::Key_Space) << 12 << 250 << 12;
    QTest::newRow("Space, 13 long holds") << int(Qt::Key_Space) << 13 << 250 << 13;
    // Enter presses on every key press, auto-repeats included, as a held Enter does on the original desktop.
    QTest::newRow("Enter, held for 2399 repeats") << int(Qt::Key_Return) << 1 << 2399 << 2400;
    QTest::newRow("Enter, 7 holds of 400 repeats") << int(Qt::Key_Return) << 7 << 400 << 7 * 401;
}

void TestStorm::heldKey()
{
    QFETCH(int, key);
    QFETCH(int, holds);
    QFETCH(int, repeats);
    QFETCH(int, presses);
    const QImage start = Picture();
    TPressWatch watch;
    for (int i = 0; i < holds; ++i)
        Hold(Qt::Key(key), repeats);
    QCOMPARE(watch.Presses, presses);
    QCOMPARE(watch.Wrong, -1);
    QCOMPARE(Transposition(), presses % 12);
    VerifyPicture(presses % 12);
    // Only a whole number of rounds gives the very picture of the start back.
    QCOMPARE(Picture() == start, presses % 12 == 0);
}

void TestStorm::clicksFasterThanRepaints_data()
{
    QTest::addColumn<int>("clicks");
    QTest::newRow("2400 clicks") << 2400;
    QTest::newRow("2401 clicks") << 2401;
}

// The clicks are all queued before the first of them is handled, as when the mouse comes faster than the window
// repaints; the rows must still move exactly once per click, and whatever repaint comes between shows them
// together.
void TestStorm::clicksFasterThanRepaints()
{
    QFETCH(int, clicks);
    const QImage start = Picture();
    QWidget* button = QtWidget(*Form1->Button1);
    TPaintWatch paints;
    QtWidget(*Form1->Panel3)->installEventFilter(&paints);
    QtWidget(*Form1->Panel6)->installEventFilter(&paints);
    TPressWatch watch;
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    for (int i = 0; i < clicks; ++i) {
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, at, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    QTRY_COMPARE(watch.Presses, clicks);
    QTRY_VERIFY(paints.Count > 0);
    QCOMPARE(paints.Wrong, 0);
    QCOMPARE(watch.Wrong, -1);
    QCOMPARE(Transposition(), clicks % 12);
    VerifyPicture(clicks % 12);
    QCOMPARE(Picture() == start, clicks % 12 == 0);
}

HENCHOU_FORM_TEST_MAIN(TestStorm)
#include "tst_storm.moc"
