// SPDX-License-Identifier: MIT
// The chart as a user of a real screen reader hears it: Orca itself, in a desktop session of its own
// (with-orca-session), speaking to a file. The chart is driven by real keys and clicks, Orca's own commands included
// (where am I, read the title, flat review), and each step is checked against what Orca said. Both orders are tried:
// Orca started before the chart, and after it. What Orca said, and its debug log, stay beside the pictures.
#include "RealWindow.h"

#include "ChartText.h"

#include <QFile>

using namespace RealWindow;
using namespace ChartText;

namespace {
// What Orca says, one utterance a line, as the session's speech server writes it.
class Transcript {
public:
    // From what is said next on: what the session's earlier programs said is left behind.
    Transcript() : FFile(qEnvironmentVariable("HENCHOU_SPOKEN"))
    {
        if (FFile.open(QIODevice::ReadOnly))
            FFile.seek(FFile.size());
    }

    bool Exists() const { return FFile.exists(); }

    // Waits until Orca has said `count` utterances since the last call, and then nothing more for a second (so that
    // a surplus is seen); what it said since the last call.
    QStringList Next(qsizetype count = 1)
    {
        return NextUntil([count](const QStringList& said) { return said.size() >= count; });
    }

    // Waits until what Orca has said since the last call satisfies `done` and nothing more follows for a second;
    // what it said. `done` is asked after each utterance, and once a second while nothing is said.
    template <class F>
    QStringList NextUntil(F done)
    {
        QStringList said;
        QDeadlineTimer deadline(Patience);
        QDeadlineTimer quiet;
        bool enough = false;
        while (!deadline.hasExpired()) {
            const QStringList more = Read();
            if (!more.isEmpty()) {
                said += more;
                quiet.setRemainingTime(1000);
                enough = done(said);
            } else if (quiet.hasExpired()) {
                if (enough)
                    break;
                // `done` may read the screen, which changes with nothing said.
                enough = done(said);
                quiet.setRemainingTime(1000);
            }
            QTest::qWait(20);
        }
        FLog << said;
        return said;
    }

    // Marks in the saved transcript what was done before the next utterances.
    void Step(const QString& what) { FLog << QStringLiteral("--- ") + what; }

    void Save(const QString& name) const
    {
        QFile file(PicturePath(name).replace(QStringLiteral(".png"), QStringLiteral(".txt")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write((FLog.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }

private:
    QStringList Read()
    {
        QStringList lines;
        if (!FFile.isOpen() && !FFile.open(QIODevice::ReadOnly))
            return lines;
        FPartial += FFile.readAll();
        qsizetype end;
        while ((end = FPartial.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(FPartial.left(end)).trimmed();
            FPartial.remove(0, end + 1);
        }
        return lines;
    }

    QFile FFile;
    QByteArray FPartial;
    QStringList FLog;
};

// Orca, started as with-orca-session says, and ended by its process id.
class ScreenReader {
public:
    ~ScreenReader() { Stop(); }

    bool Start(const QString& name)
    {
        FProcess.setProgram(qEnvironmentVariable("HENCHOU_ORCA"));
        FProcess.setArguments({PicturePath(name).replace(QStringLiteral(".png"), QStringLiteral(".txt"))});
        FProcess.setStandardOutputFile(PicturePath(name + QStringLiteral("-output")).replace(QStringLiteral(".png"), QStringLiteral(".txt")));
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start();
        return FProcess.waitForStarted();
    }

    // Ends Orca (it says goodbye on SIGTERM); true if it ended by itself in time.
    bool Stop()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return true;
        FProcess.terminate();
        if (FProcess.waitForFinished(Patience))
            return true;
        FProcess.kill();
        FProcess.waitForFinished();
        return false;
    }

private:
    QProcess FProcess;
};

QString Said(int presses)
{
    const int n = presses % 12;
    return n == 0 ? QStringLiteral("変調なし.") : QStringLiteral("半音%1個上に変調.").arg(n);
}

// How far the window shows the chart transposed, or -1 if it shows no transposition.
int Shown(const Program& chart)
{
    const QImage picture = chart.Picture();
    for (int n = 0; n < 12; ++n)
        if (chart.Mismatch(picture, n).isEmpty())
            return n;
    return -1;
}

// A row's line in flat review: its name, then its notes.
QString Line(const char* name, std::string_view start, int presses)
{
    return QString::fromUtf8(name) + QLatin1Char(' ') + Shifted(start, presses).trimmed();
}
} // namespace

class TestOrca : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void heardAsTheChart_data();
    void heardAsTheChart();
};

void TestOrca::initTestCase()
{
    QVERIFY2(Transcript().Exists() && !qEnvironmentVariable("HENCHOU_ORCA").isEmpty(), "run this under with-orca-session");
}

void TestOrca::heardAsTheChart_data()
{
    QTest::addColumn<bool>("orcaFirst");
    QTest::addColumn<QStringList>("start");
    const QStringList window = {QStringLiteral("変調確認表 frame."), QStringLiteral("変調 push button.")};
    QTest::newRow("Orca, then the chart") << true << window;
    QTest::newRow("the chart, then Orca") << false << QStringList{QStringLiteral("Screen reader on.")} + window;
}

void TestOrca::heardAsTheChart()
{
    QFETCH(bool, orcaFirst);
    QFETCH(QStringList, start);
    const QString name = orcaFirst ? QStringLiteral("orca-first") : QStringLiteral("chart-first");
    Transcript heard;
    ScreenReader orca;
    Program chart;
    // Presses keys; what Orca says to them, once it has said `count` utterances.
    auto keys = [&](const QStringList& keys, qsizetype count = 1) {
        heard.Step(QStringLiteral("keys ") + keys.join(QLatin1Char(' ')));
        chart.Keys(keys);
        return heard.Next(count);
    };
    auto finish = qScopeGuard([&] { heard.Save(QStringLiteral("orca-transcript-") + name); });

    // The window appears: its title, then the focused button.
    if (orcaFirst) {
        heard.Step(QStringLiteral("Orca starts"));
        QVERIFY(orca.Start(QStringLiteral("orca-debug-") + name));
        QCOMPARE(heard.Next(), QStringList{QStringLiteral("Screen reader on.")});
        heard.Step(QStringLiteral("the chart starts"));
        QVERIFY(chart.Start());
    } else {
        heard.Step(QStringLiteral("the chart starts"));
        QVERIFY(chart.Start());
        heard.Step(QStringLiteral("Orca starts"));
        QVERIFY(orca.Start(QStringLiteral("orca-debug-") + name));
    }
    QCOMPARE(heard.Next(start.size()), start);

    // Each press of 変調, by Space, Enter or a click, is told once, unasked.
    QCOMPARE(keys({QStringLiteral("space")}), QStringList{Said(1)});
    QCOMPARE(keys({QStringLiteral("Return")}), QStringList{Said(2)});
    heard.Step(QStringLiteral("click on 変調"));
    chart.Click(ShiftButton);
    QCOMPARE(heard.Next(), QStringList{Said(3)});
    QVERIFY(chart.WaitForTransposition(3, Focus::Shift, QStringLiteral("orca-3-presses-") + name));

    // Orca's own commands: where am I, the window's title.
    QCOMPARE(keys({QStringLiteral("KP_Enter")}), QStringList{QStringLiteral("変調 push button.")});
    QCOMPARE(keys({QStringLiteral("Insert+KP_Enter")}), QStringList{QStringLiteral("変調確認表")});

    // Flat review, from the buttons' line up through the rows: each row's name with its notes.
    QCOMPARE(keys({QStringLiteral("KP_Subtract")}, 2), QStringList({QStringLiteral("Entering flat review."), QStringLiteral("変調")}));
    QCOMPARE(keys({QStringLiteral("KP_Up")}), QStringList{QStringLiteral("変調 終了")});
    QCOMPARE(keys({QStringLiteral("KP_Home")}), QStringList{Line("変調後 フラット", FlatNames, 3)});
    QCOMPARE(keys({QStringLiteral("KP_Home")}), QStringList{Line("変調後 シャープ", SharpNames, 3)});
    QCOMPARE(keys({QStringLiteral("KP_Home")}), QStringList{Line("変調前 フラット", FlatNames, 0)});
    QCOMPARE(keys({QStringLiteral("KP_Home")}), QStringList{Line("変調前 シャープ", SharpNames, 0)});
    QCOMPARE(keys({QStringLiteral("Insert+KP_Begin")}), QStringList{Line("変調前 シャープ", SharpNames, 0) + QStringLiteral(" label.")});
    QCOMPARE(keys({QStringLiteral("KP_Subtract")}), QStringList{QStringLiteral("Leaving flat review.")});

    // A storm of presses leaves no backlog: far fewer utterances than presses, none twice, and last the state the
    // chart shows. Fewer than twelve presses, so that no state comes round again. (With a screen reader running,
    // Qt 6.4 hands each key to the accessibility bus before the window gets it, and now and then loses or doubles one
    // when the bus is slow to answer: the window shows what it got.)
    const int storm = 11;
    QStringList spaces;
    for (int i = 0; i < storm; ++i)
        spaces << QStringLiteral("space");
    heard.Step(QStringLiteral("a storm of %1 presses").arg(storm));
    Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")} + spaces);
    // Under load the keys reach the window late, some a second or more after they were typed (each waits for the
    // accessibility bus): the storm is over once Orca has told the state the chart shows, and nothing follows.
    const QStringList stormSaid = heard.NextUntil([&](const QStringList& said) {
        return !said.isEmpty() && said.last() == Said(Shown(chart));
    });
    const int shown = Shown(chart);
    heard.Step(QStringLiteral("the chart shows %1 semitones up").arg(shown));
    QVERIFY(shown >= 0);
    QVERIFY2(!stormSaid.isEmpty(), qPrintable(QStringLiteral("nothing told of the storm; the chart shows %1").arg(shown)));
    QVERIFY2(stormSaid.size() <= storm / 2, qPrintable(stormSaid.join(QLatin1Char('|'))));
    QCOMPARE(stormSaid.last(), Said(shown));
    QCOMPARE(QSet<QString>(stormSaid.begin(), stormSaid.end()).size(), stormSaid.size());

    // Presses at a user's pace, each once the one before has been told, are each told once, up to the one that
    // brings the chart back.
    for (int n = shown + 1; n <= 12; ++n)
        QCOMPARE(keys({QStringLiteral("space")}), QStringList{Said(n)});

    // 終了 ends the chart as ever.
    QCOMPARE(keys({QStringLiteral("Tab")}), QStringList{QStringLiteral("終了 push button.")});
    heard.Step(QStringLiteral("keys space"));
    chart.Keys({QStringLiteral("space")});
    QVERIFY(chart.WaitForExit());
    heard.Step(QStringLiteral("Orca is ended"));
    QVERIFY(orca.Stop());
    heard.NextUntil([](const QStringList&) { return true; }); // its goodbye, for the saved transcript
}

QTEST_MAIN(TestOrca)
#include "tst_orca.moc"
