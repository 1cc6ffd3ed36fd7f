// The chart's rows and their one-semitone shift.
#include "Chart.h"

#include <QTest>

#include <array>
#include <string>

namespace {
std::string Shifted(std::string text, int times)
{
    for (int i = 0; i < times; ++i)
        text = ShiftRow(text);
    return text;
}

// The notes of each spelling, cell by cell from C: what a shifted row must show, written out independently of
// the row texts.
constexpr std::array<const char*, 12> Sharps = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr std::array<const char*, 12> Flats = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
} // namespace

class TestChart : public QObject {
    Q_OBJECT

private slots:
    void startTexts();
    void shift_data();
    void shift();
    void transposition_data();
    void transposition();
    void anyLength_data();
    void anyLength();
    void semitonesUp_data();
    void semitonesUp();
};

void TestChart::startTexts()
{
    QCOMPARE(SharpNames.size(), 36u);
    QCOMPARE(FlatNames.size(), 36u);
    for (std::size_t cell = 0; cell < 12; ++cell) {
        QCOMPARE(std::string(SharpNames.substr(3 * cell, 3)), (std::string(Sharps[cell]) + "   ").substr(0, 3));
        QCOMPARE(std::string(FlatNames.substr(3 * cell, 3)), (std::string(Flats[cell]) + "   ").substr(0, 3));
    }
}

void TestChart::shift_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("expected");

    const QString sharps = QString::fromLatin1(SharpNames.data(), SharpNames.size());
    const QString flats = QString::fromLatin1(FlatNames.data(), FlatNames.size());
    QTest::newRow("sharps, once") << sharps << 1 << QStringLiteral("C# D  D# E  F  F# G  G# A  A# B  C  ");
    QTest::newRow("flats, once") << flats << 1 << QStringLiteral("Db D  Eb E  F  Gb G  Ab A  Bb B  C  ");
    QTest::newRow("sharps, twice: ends on an altered note, one blank")
        << sharps << 2 << QStringLiteral("D  D# E  F  F# G  G# A  A# B  C  C# ");
    QTest::newRow("sharps, 11 times: B first, C second")
        << sharps << 11 << QStringLiteral("B  C  C# D  D# E  F  F# G  G# A  A# ");
    QTest::newRow("flats, 11 times") << flats << 11 << QStringLiteral("B  C  Db D  Eb E  F  Gb G  Ab A  Bb ");
    QTest::newRow("sharps, 12 times: back at the start") << sharps << 12 << sharps;
    QTest::newRow("flats, 12 times: back at the start") << flats << 12 << flats;
    QTest::newRow("sharps, 25 times: one past two rounds") << sharps << 25 << QStringLiteral("C# D  D# E  F  F# G  G# A  A# B  C  ");
}

void TestChart::shift()
{
    QFETCH(QString, start);
    QFETCH(int, times);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(Shifted(start.toStdString(), times)), expected);
}

// After n shifts, cell k of a start row names the note n semitones above cell k: (k + n) mod 12 in the row's own
// spelling. Every state is 36 characters, the trailing blanks of the last cell included.
void TestChart::transposition_data()
{
    QTest::addColumn<bool>("sharp");
    for (bool sharp : {true, false})
        QTest::newRow(sharp ? "sharps" : "flats") << sharp;
}

void TestChart::transposition()
{
    QFETCH(bool, sharp);
    const auto& names = sharp ? Sharps : Flats;
    std::string row(sharp ? SharpNames : FlatNames);
    for (int n = 0; n <= 24; ++n) {
        QCOMPARE(row.size(), 36u);
        for (int k = 0; k < 12; ++k) {
            const std::string cell = row.substr(3 * k, 3);
            const std::string note = names[(k + n) % 12];
            QVERIFY2(cell == (note + "   ").substr(0, 3),
                     qPrintable(QStringLiteral("after %1 shifts, cell %2 is '%3'").arg(n).arg(k).arg(QString::fromStdString(cell))));
        }
        row = ShiftRow(row);
    }
}

// Texts of any length follow the same rule: the text joined with itself, from its fourth character, at most 36
// characters, and never padded.
void TestChart::anyLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString digits = QStringLiteral("0123456789");
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("one character: joined is 2, nothing from the 4th") << QStringLiteral("a") << QString();
    QTest::newRow("two: the last character") << QStringLiteral("ab") << QStringLiteral("b");
    QTest::newRow("three: unchanged") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::newRow("four: 2n-3 = 5") << QStringLiteral("abcd") << QStringLiteral("dabcd");
    QTest::newRow("blanks are kept, not trimmed") << QStringLiteral("a  b  ") << QStringLiteral("b  a  b  ");
    // 19 characters: 2 * 19 - 3 = 35, the last length below the cap.
    QTest::newRow("19: 35 characters") << letters.left(19) << letters.mid(3, 16) + letters.left(19);
    // 20 characters: 2 * 20 - 3 = 37 is cut to 36: its own characters from the 4th, then its first 19.
    QTest::newRow("20: cut to 36") << letters.left(20) << letters.mid(3, 17) + letters.left(19);
    QTest::newRow("35: cut to 36") << letters.left(35) << letters.mid(3, 32) + letters.left(4);
    QTest::newRow("37: cut to 36, one of its beginning") << letters.left(37) << letters.mid(3, 34) + letters.left(2);
    // 39 or more: characters 4 to 39 of the text itself.
    QTest::newRow("39: its own 4th to 39th") << letters.left(39) << letters.mid(3, 36);
    QTest::newRow("52: its own 4th to 39th") << letters << letters.mid(3, 36);
    QTest::newRow("ten digits: 17") << digits << QStringLiteral("34567890123456789");
}

void TestChart::anyLength()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ShiftRow(text.toStdString())), expected);
}

// A row's transposition is read off its text: the number of shifts that turn a start text into it, in either
// spelling; a text that is no such shift has none.
void TestChart::semitonesUp_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("expected"); // -1: none

    const auto row = [](std::string_view start, int shifts) { return QString::fromStdString(Shifted(std::string(start), shifts)); };
    QTest::newRow("sharps as they start") << row(SharpNames, 0) << 0;
    QTest::newRow("flats as they start") << row(FlatNames, 0) << 0;
    QTest::newRow("sharps, once") << QStringLiteral("C# D  D# E  F  F# G  G# A  A# B  C  ") << 1;
    QTest::newRow("flats, once") << QStringLiteral("Db D  Eb E  F  Gb G  Ab A  Bb B  C  ") << 1;
    QTest::newRow("sharps, 7 times") << row(SharpNames, 7) << 7;
    QTest::newRow("flats, 11 times: the last before the start") << row(FlatNames, 11) << 11;
    QTest::newRow("sharps, 12 times: back to none") << row(SharpNames, 12) << 0;
    QTest::newRow("flats, 13 times") << row(FlatNames, 13) << 1;
    // Cells of both spellings in one row, or a row cut short, are no shift of a start text.
    QTest::newRow("spellings mixed") << QStringLiteral("C  C# D  Eb E  F  F# G  G# A  A# B  ") << -1;
    QTest::newRow("trailing blanks trimmed") << QStringLiteral("C# D  D# E  F  F# G  G# A  A# B  C") << -1;
    QTest::newRow("cells out of order") << QStringLiteral("C  D  C# D# E  F  F# G  G# A  A# B  ") << -1;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("the stored caption") << QStringLiteral("Panel3") << -1;
}

void TestChart::semitonesUp()
{
    QFETCH(QString, row);
    QFETCH(int, expected);
    QCOMPARE(SemitonesUp(row.toStdString()).value_or(-1), expected);
}

QTEST_GUILESS_MAIN(TestChart)
#include "tst_chart.moc"
