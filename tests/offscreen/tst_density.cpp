// SPDX-License-Identifier: MIT
// The window at screen densities above the design's: it scales as one, so nothing is cut off.
// Run with QT_SCALE_FACTOR set (1.25, 1.5 and 2 stand for 120, 144 and 192 dpi).
#include "ChartPicture.h"
#include "FormTest.h"

#include <QtMath>

using namespace FormTest;

class TestDensity : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void edgesReachTheWindowsEdges();
    void buttonsAreWhole();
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

namespace {
// Whether the device pixels of `picture` along a line hold nothing but `colour`.
bool LineIs(const QImage& picture, QPoint from, QPoint step, int count, QRgb colour)
{
    for (int i = 0; i < count; ++i, from += step)
        if (picture.pixel(from) != colour)
            return false;
    return true;
}

// Whether anything in `area` of `picture` differs from `colour`.
bool Drawn(const QImage& picture, const QRect& area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixel(x, y) != colour)
                return true;
    return false;
}
} // namespace

// The picture at this density reaches the window's edges with the design's own edges: the chart frame's light
// top, the bar's dark bottom and right. A window that did not grow with its contents would cut them off.
void TestDensity::edgesReachTheWindowsEdges()
{
    const QImage p = Picture().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    QVERIFY2(ratio > 1, "run this suite at a density above the design's");
    QCOMPARE(p.size(), QSize(qRound(400 * ratio), qRound(128 * ratio)));
    const QRgb light = Window()->palette().color(QPalette::Light).rgb();
    const QRgb dark = Window()->palette().color(QPalette::Dark).rgb();
    const int w = p.width(), h = p.height();
    QVERIFY2(LineIs(p, QPoint(0, 0), QPoint(1, 0), qFloor(399 * ratio), light), "the frame's top edge");
    QVERIFY2(LineIs(p, QPoint(0, h - 1), QPoint(1, 0), w, dark), "the bar's bottom edge");
    QVERIFY2(LineIs(p, QPoint(w - 1, qCeil(97 * ratio)), QPoint(0, 1), h - qCeil(97 * ratio), dark), "the bar's right edge");
}

// Both buttons are drawn whole inside the bar: their frames on all four sides and their captions, in the places
// the design gives them, scaled.
void TestDensity::buttonsAreWhole()
{
    const QImage p = Picture().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = p.devicePixelRatio();
    const QRgb face = Window()->palette().color(QPalette::Button).rgb();
    for (int left : {240, 320}) {
        const QRect button(qRound(left * ratio), qRound(100 * ratio), qRound(75 * ratio), qRound(25 * ratio));
        QVERIFY(QRect(QPoint(0, 0), p.size()).contains(button));
        const int edge = qCeil(ratio);
        QVERIFY2(Drawn(p, button.adjusted(0, 0, 0, -(button.height() - edge)), face), "top");
        QVERIFY2(Drawn(p, button.adjusted(0, button.height() - edge, 0, 0), face), "bottom");
        QVERIFY2(Drawn(p, button.adjusted(0, 0, -(button.width() - edge), 0), face), "left");
        QVERIFY2(Drawn(p, button.adjusted(button.width() - edge, 0, 0, 0), face), "right");
        QVERIFY2(Drawn(p, button.adjusted(button.width() / 3, button.height() / 4, -button.width() / 3, -button.height() / 4), face),
                 "caption");
    }
}

void TestDensity::rowsStillLineUp()
{
    using namespace ChartPicture;
    for (int presses = 0; presses < 3; ++presses) {
        const QImage p = Picture();
        QCOMPARE(Transposed(p, FixedSharps, MovingSharps, presses, p.devicePixelRatio()), QString());
        QCOMPARE(Transposed(p, FixedFlats, MovingFlats, presses, p.devicePixelRatio()), QString());
        QTest::mouseClick(QtWidget(*Form1->Button1), Qt::LeftButton);
    }
}

HENCHOU_FORM_TEST_MAIN(TestDensity)
#include "tst_density.moc"
