// The window at screen densities above the design's: it scales as one, so nothing is cut off.
// Run with QT_SCALE_FACTOR set (1.25, 1.5 and 2 stand for 120, 144 and 192 dpi).
#include "ChartPicture.h"
#include "FormTest.h"

#include <QScreen>

using namespace FormTest;

class TestDensity : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scalesAsOne();
    void nothingIsCutOff();
    void rowsStillLineUp();
};

void TestDensity::init()
{
    QVERIFY(CreateShown());
}

void TestDensity::cleanup()
{
    Destroy();
}

void TestDensity::scalesAsOne()
{
    const qreal expected = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QVERIFY2(expected > 1, "run this suite at a density above the design's");
    QCOMPARE(Window()->devicePixelRatioF(), expected);
    // The design's pixels stay the window's own; the screen gets them scaled.
    QCOMPARE(Window()->size(), QSize(400, 128));
    QCOMPARE(Picture().size(), QSize(qRound(400 * expected), qRound(128 * expected)));
    QCOMPARE(Window()->font().pixelSize(), 16);
}

void TestDensity::nothingIsCutOff()
{
    QWidget* bar = Form1->Panel4->Handle();
    const QRect field = bar->rect().adjusted(2, 2, -2, -2);
    for (TButton* button : {Form1->Button1, Form1->Button2}) {
        QCOMPARE(button->Handle()->size(), QSize(75, 25));
        QVERIFY(field.contains(button->Handle()->geometry()));
        QVERIFY(button->Handle()->isVisible());
    }
    QVERIFY(Window()->rect().contains(QRect(bar->mapTo(Window(), QPoint(0, 0)), bar->size())));
}

void TestDensity::rowsStillLineUp()
{
    using namespace ChartPicture;
    for (int presses = 0; presses < 3; ++presses) {
        const QImage p = Picture();
        QCOMPARE(Transposed(p, FixedSharps, MovingSharps, presses, p.devicePixelRatio()), QString());
        QCOMPARE(Transposed(p, FixedFlats, MovingFlats, presses, p.devicePixelRatio()), QString());
        QTest::mouseClick(Form1->Button1->Handle(), Qt::LeftButton);
    }
}

HENCHOU_FORM_TEST_MAIN(TestDensity)
#include "tst_density.moc"
