// SPDX-License-Identifier: MIT
// The chart's columns rest on a fixed-pitch font: whatever faces are installed, every character of the rows has
// the same advance, and the four rows stand in the same columns on the screen.
#include "ChartText.h"
#include "FormTest.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QtMath>

using namespace FormTest;
using namespace ChartText;

class TestFont : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(CreateShown()); }
    void cleanup() { Destroy(); }
    void fixedPitch();
    void rowsInColumns();
};

void TestFont::fixedPitch()
{
    const QFont font = Window()->font();
    QCOMPARE(font.pixelSize(), 16);
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('C'));
    qInfo("%s, %g pixels a character", qPrintable(QFontInfo(font).family()), advance);
    QVERIFY(advance >= 6);
    for (char c = ' '; c <= '~'; ++c)
        QVERIFY2(metrics.horizontalAdvance(QLatin1Char(c)) == advance,
                 qPrintable(QStringLiteral("'%1' in %2").arg(QLatin1Char(c)).arg(QFontInfo(font).family())));
    QCOMPARE(metrics.horizontalAdvance(Text(SharpNames)), 36 * advance);
    QCOMPARE(metrics.horizontalAdvance(Text(FlatNames)), 36 * advance);
}

// Every row's notes start at the same columns: the leftmost ink of cell k of each row lies where the fixed pitch
// puts the cell, and a proportional face, whose blanks are narrower than its letters, drifts away from it.
void TestFont::rowsInColumns()
{
    Press(1);
    const QImage p = Picture().convertToFormat(QImage::Format_RGB32);
    const QFont font = Window()->font();
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('C'));
    const int textWidth = QFontMetrics(font).horizontalAdvance(Text(SharpNames));
    const qreal left = 1 + (1 + 397 - textWidth) / 2; // Panel1's bevel, then the caption centred in the row
    const QRgb background = p.pixel(3, 3);
    for (const int top : {1, 25, 49, 73}) {                // Panel2, Panel5, Panel3, Panel6
        for (int k = 0; k < 12; ++k) {
            const qreal start = left + 3 * k * advance;
            int ink = -1;
            for (int x = qFloor(start) - 2; x < qFloor(start + 3 * advance) && ink < 0; ++x)
                for (int y = top + 1; y < top + 22 && ink < 0; ++y)
                    if (qGray(p.pixel(x, y)) + 60 < qGray(background))
                        ink = x;
            QVERIFY2(ink >= 0 && qAbs(ink - start) <= 2,
                     qPrintable(QStringLiteral("row at %1, cell %2: ink at %3, the cell starts at %4").arg(top).arg(k).arg(ink).arg(start)));
        }
    }
}

HENCHOU_FORM_TEST_MAIN(TestFont)
#include "tst_font.moc"
