// Panel painting geometry, alignment, centring and the application title: the layer's plain arithmetic.
#include "Forms.h"
#include "Geometry.h"

#include <QTest>

// QTest::addColumn and QFETCH carry their values through Qt's meta-type system. The declaration
// has to stand before the first use of the enum as a column type.
Q_DECLARE_METATYPE(TBevelCut)

class TestGeometry : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name alone: it calls panel_data first, then runs panel once for
    // each row. Renaming one without the other breaks the pair.
    void panel_data();
    void panel();
    void align_data();
    void align();
    void centre_data();
    void centre();
    void title_data();
    void title();
};

void TestGeometry::panel_data()
{
    // Each row below streams its values in the order and with the types of these columns, so a new
    // column needs a value at the same place in every row.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<TBevelCut>("outer");
    QTest::addColumn<TBevelCut>("inner");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<QRect>("outerBevel");
    // An empty QRect stands for a bevel that is not drawn.
    QTest::addColumn<QRect>("innerBevel");
    // What the bevels leave: each takes one pixel from every side, so 398 x 24 with one bevel
    // leaves 396 x 22, and 400 x 31 with two leaves 396 x 27.
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("caption");

    // A row: 36 characters of 8 pixels = 288; x = (1 + 397 - 288) / 2 = 55, y = (1 + 23 - 17) / 2 = 3 (3.5 cut).
    QTest::newRow("row, 24 high") << QSize(398, 24) << bvLowered << bvNone << 288 << 17 << QRect(0, 0, 398, 24)
                                  << QRect() << QRect(1, 1, 396, 22) << QPoint(55, 3);
    // The last row is one pixel lower, yet its band starts on the same line: (1 + 22 - 17) / 2 = 3.
    QTest::newRow("last row, 23 high") << QSize(398, 23) << bvLowered << bvNone << 288 << 17 << QRect(0, 0, 398, 23)
                                       << QRect() << QRect(1, 1, 396, 21) << QPoint(55, 3);
    // The bar: raised rim, sunken field one pixel further in.
    QTest::newRow("bar, two bevels") << QSize(400, 31) << bvRaised << bvLowered << 0 << 17 << QRect(0, 0, 400, 31)
                                     << QRect(1, 1, 398, 29) << QRect(2, 2, 396, 27) << QPoint(200, 7);
    // With no bevel the whole panel is the area, and the caption starts at (0 + 10 - 4) / 2 = 3
    // both ways.
    QTest::newRow("no bevel") << QSize(10, 10) << bvNone << bvNone << 4 << 4 << QRect() << QRect()
                              << QRect(0, 0, 10, 10) << QPoint(3, 3);
    // Wider than the panel: centred all the same, starting left of the area.
    QTest::newRow("caption wider than the panel") << QSize(100, 24) << bvLowered << bvNone << 288 << 17
                                                  << QRect(0, 0, 100, 24) << QRect() << QRect(1, 1, 98, 22)
                                                  << QPoint(-94, 3);
}

void TestGeometry::panel()
{
    QFETCH(QSize, size);
    QFETCH(TBevelCut, outer);
    QFETCH(TBevelCut, inner);
    QFETCH(int, textWidth);
    QFETCH(int, lineHeight);
    // Text width and line height go in as plain numbers, so the result does not depend on
    // installed fonts.
    const TPanelGeometry g = PanelGeometry(size, outer, inner, textWidth, lineHeight);
    QTEST(g.OuterBevel, "outerBevel");
    QTEST(g.InnerBevel, "innerBevel");
    QTEST(g.Inner, "area");
    QTEST(g.Caption, "caption");
}

using Items = std::vector<TAlignItem>;
using Places = std::vector<QRect>;
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(Places)

void TestGeometry::align_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<Items>("items");
    // Places are listed in the order of the items, not from top to bottom: in the first row Panel3
    // comes second yet lies at 49, below Panel5 at 25.
    QTest::addColumn<Places>("expected");

    // The chart frame as designed: listed Panel2 (top 1), Panel3 (49), Panel5 (25), Panel6 (client).
    QTest::newRow("rows stack by their Top, the last row takes the rest")
        << QRect(1, 1, 398, 95)
        << Items{{alTop, QRect(1, 1, 398, 24)}, {alTop, QRect(1, 49, 398, 24)}, {alTop, QRect(1, 25, 398, 24)},
                 {alClient, QRect(1, 73, 398, 23)}}
        << Places{QRect(1, 1, 398, 24), QRect(1, 49, 398, 24), QRect(1, 25, 398, 24), QRect(1, 73, 398, 23)};
    // An aligned item keeps only its height: the stored left of 5 and the widths of 50 and 80 give
    // way to the area's 0 and 100.
    QTest::newRow("same Top: the one listed later goes below")
        << QRect(0, 0, 100, 100) << Items{{alTop, QRect(5, 0, 50, 10)}, {alTop, QRect(0, 0, 80, 20)}}
        << Places{QRect(0, 0, 100, 10), QRect(0, 10, 100, 20)};
    // -5 sorts before 70, so the second item takes 0 to 30 and the first follows at 30.
    QTest::newRow("stored places above the area do not matter, only their order")
        << QRect(0, 0, 100, 100) << Items{{alTop, QRect(0, 70, 10, 10)}, {alTop, QRect(0, -5, 10, 30)}}
        << Places{QRect(0, 30, 100, 10), QRect(0, 0, 100, 30)};
    QTest::newRow("client takes what the tops leave; unaligned controls stay")
        << QRect(0, 0, 400, 128)
        << Items{{alTop, QRect(0, 0, 400, 97)}, {alClient, QRect(0, 97, 400, 31)}, {alNone, QRect(240, 3, 75, 25)}}
        << Places{QRect(0, 0, 400, 97), QRect(0, 97, 400, 31), QRect(240, 3, 75, 25)};
    // The second top gets 30 - 20 = 10 of its 20 pixels; the client keeps the full width at height
    // 0.
    QTest::newRow("tops taller than the area are cut to it, client gets nothing")
        << QRect(0, 0, 50, 30) << Items{{alTop, QRect(0, 0, 50, 20)}, {alTop, QRect(0, 20, 50, 20)}, {alClient, QRect()}}
        << Places{QRect(0, 0, 50, 20), QRect(0, 20, 50, 10), QRect(0, 30, 50, 0)};
}

void TestGeometry::align()
{
    QFETCH(QRect, area);
    QFETCH(Items, items);
    QFETCH(Places, expected);
    QCOMPARE(AlignControls(area, items), expected);
}

void TestGeometry::centre_data()
{
    QTest::addColumn<QRect>("display");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("expected");

    // The window with an openbox frame: 400 x 128 client, frame 1, 1, 20, 1.
    QTest::newRow("1280 x 1024") << QRect(0, 0, 1280, 1024) << QSize(402, 149) << QPoint(439, 437);
    QTest::newRow("odd remainders are cut") << QRect(0, 0, 1281, 1025) << QSize(402, 150) << QPoint(439, 437);
    // Plain centring would give (300 - 402) / 2 = -51, off the display, so the origin is held at
    // the corner.
    QTest::newRow("larger than the display: at its corner") << QRect(0, 0, 300, 100) << QSize(402, 149)
                                                            << QPoint(0, 0);
    // The display's own origin is added: 1280 + (800 - 400) / 2 = 1480.
    QTest::newRow("a display not at the origin") << QRect(1280, 0, 800, 600) << QSize(400, 128)
                                                 << QPoint(1480, 236);
}

void TestGeometry::centre()
{
    QFETCH(QRect, display);
    QFETCH(QSize, outer);
    QTEST(CentredOrigin(display, outer), "expected");
}

void TestGeometry::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("installed") << QStringLiteral("/usr/bin/henchou") << QStringLiteral("henchou");
    QTest::newRow("upper case after the first is lowered") << QStringLiteral("/opt/PROJECT1") << QStringLiteral("Project1");
    // The folder goes first, so the full stop in "a.b" does not cut the name.
    QTest::newRow("cut at the first full stop") << QStringLiteral("/opt/a.b/Chart.tool.bin") << QStringLiteral("Chart");
    QTest::newRow("nothing before the full stop") << QStringLiteral("/opt/.hidden") << QString();
    QTest::newRow("one character") << QStringLiteral("/x/Q") << QStringLiteral("Q");
    // The path is passed as UTF-8, where these letters take two bytes each, so lowering has to
    // work on characters.
    QTest::newRow("beyond ASCII") << QStringLiteral("/x/ÄÖÜ") << QStringLiteral("Äöü");
    QTest::newRow("no folder") << QStringLiteral("HenChou") << QStringLiteral("Henchou");
}

void TestGeometry::title()
{
    QFETCH(QString, path);
    QTEST(QString::fromStdString(ApplicationTitleOf(path.toStdString())), "expected");
}

// A guiless main suffices, as the tested functions are given only numbers, rectangles and strings.
QTEST_GUILESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
