// SPDX-License-Identifier: MIT
// The real window as a screen reader meets it, over AT-SPI from another process: the rows read as the chart does,
// a press of 変調 is announced once, through the notification in the status line, and the buttons are found and
// pressed by their names. Nothing is offered that does nothing: the rows have no actions.
// The tree as the screen reader reads it is saved as text next to the pictures.
#include "RealWindow.h"

#include "ChartText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace RealWindow;
using namespace ChartText;

namespace {
// The screen reader's side (screenreader.py, with the system's Python, which has the AT-SPI bindings).
class ScreenReader {
public:
    ScreenReader()
    {
        QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, [this] {
            while (FProcess.canReadLine())
                FMessages << QJsonDocument::fromJson(FProcess.readLine()).object();
        });
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~ScreenReader()
    {
        FProcess.closeWriteChannel();
        if (!FProcess.waitForFinished(5000))
            FProcess.kill();
    }

    // Starts listening; true once it listens for every change it announces.
    bool Start()
    {
        FProcess.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(HENCHOU_SCREENREADER)});
        return Wait(QStringLiteral("ready"));
    }

    // The accessibility tree of the program with this process id: one object per node, in reading order.
    QJsonArray Tree(qint64 pid)
    {
        Ask(QStringLiteral("tree %1\n").arg(pid));
        return Wait(QStringLiteral("tree")) ? Last(QStringLiteral("tree")).toArray() : QJsonArray();
    }

    // Presses the program's button of this name through its AT-SPI action, as a screen reader user does.
    bool Press(qint64 pid, const QString& name)
    {
        Ask(QStringLiteral("press %1 %2\n").arg(pid).arg(name));
        return Wait(QStringLiteral("pressed")) && Last(QStringLiteral("pressed")).toBool();
    }

    // The changes announced so far, as "source: kind = what".
    QStringList Announcements() const
    {
        QStringList said;
        for (const QJsonObject& m : FMessages) {
            if (!m.contains(QStringLiteral("event")))
                continue;
            const QString kind = m[QStringLiteral("event")].toString().section(QLatin1Char(':'), -1);
            said << QStringLiteral("%1: %2 = %3")
                        .arg(m[QStringLiteral("source")].toString(), kind, m[QStringLiteral("text")].toString());
        }
        return said;
    }

private:
    void Ask(const QString& request)
    {
        FAnswered = FMessages.size();
        FProcess.write(request.toUtf8());
    }
    // Waits for an answer with this key after the last request.
    bool Wait(const QString& key)
    {
        QDeadlineTimer deadline(Patience);
        while (!deadline.hasExpired() && FProcess.state() != QProcess::NotRunning) {
            for (qsizetype i = FAnswered; i < FMessages.size(); ++i)
                if (FMessages[i].contains(key) || FMessages[i].contains(QStringLiteral("error")))
                    return FMessages[i].contains(key);
            QTest::qWait(10);
        }
        return false;
    }
    QJsonValue Last(const QString& key) const
    {
        for (qsizetype i = FMessages.size() - 1; i >= FAnswered; --i)
            if (FMessages[i].contains(key))
                return FMessages[i][key];
        return {};
    }

    QProcess FProcess;
    QList<QJsonObject> FMessages;
    qsizetype FAnswered = 0;
};

// A tree as a person reads it: one line per node, indented by depth.
QString Dump(const QJsonArray& tree)
{
    QString dump;
    for (const QJsonValue& v : tree) {
        const QJsonObject n = v.toObject();
        QString line = QString(2 * n[QStringLiteral("depth")].toInt(), QLatin1Char(' ')) + n[QStringLiteral("role")].toString() +
                       QStringLiteral(" 「%1」").arg(n[QStringLiteral("name")].toString());
        if (!n[QStringLiteral("text")].isNull())
            line += QStringLiteral(" text \"%1\"").arg(n[QStringLiteral("text")].toString());
        if (!n[QStringLiteral("value")].isNull())
            line += QStringLiteral(" value %1").arg(n[QStringLiteral("value")].toDouble());
        if (!n[QStringLiteral("description")].toString().isEmpty())
            line += QStringLiteral(" description 「%1」").arg(n[QStringLiteral("description")].toString());
        QStringList actions;
        for (const QJsonValue& a : n[QStringLiteral("actions")].toArray())
            actions << a.toString();
        if (!actions.isEmpty())
            line += QStringLiteral(" actions ") + actions.join(QLatin1Char(','));
        dump += line + QLatin1Char('\n');
    }
    return dump;
}

QString Transposition(int presses)
{
    const int n = presses % 12;
    return n == 0 ? QStringLiteral("変調なし") : QStringLiteral("半音%1個上に変調").arg(n);
}

// The tree a screen reader must read after `presses` presses of 変調, of which the last was announced.
QString Expected(int presses)
{
    const QString notice = presses == 0 ? QString() : Transposition(presses);
    return QStringLiteral("frame 「変調確認表」\n"
                          "  panel 「音名の表」\n"
                          "    label 「変調前 シャープ %1」\n"
                          "    label 「変調前 フラット %2」\n"
                          "    label 「変調後 シャープ %3」 description 「%5」\n"
                          "    label 「変調後 フラット %4」 description 「%5」\n"
                          "  panel 「」\n"
                          "    push button 「変調」 actions Press,SetFocus\n"
                          "    push button 「終了」 actions Press,SetFocus\n"
                          "  status bar 「」\n"
                          "    notification 「%6」\n")
        .arg(Text(SharpNames).trimmed(), Text(FlatNames).trimmed(), Shifted(SharpNames, presses).trimmed(),
             Shifted(FlatNames, presses).trimmed(), Transposition(presses), notice);
}

void SaveDump(const QString& name, const QString& dump)
{
    QFile file(PicturePath(name).replace(QStringLiteral(".png"), QStringLiteral(".txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(dump.toUtf8());
}
} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsAsTheChart();
    void buttonsByTheirNames();

private:
    // Waits until the screen reader reads the tree of `presses` presses; saves it when a name is given.
    bool WaitForTree(int presses, const QString& name = QString());

    std::unique_ptr<ScreenReader> FReader;
    std::unique_ptr<Program> FProgram;
};

void TestScreenReader::init()
{
    // The screen reader listens before the program starts, so the program knows from its start what it must
    // announce.
    FReader = std::make_unique<ScreenReader>();
    QVERIFY(FReader->Start());
    FProgram = std::make_unique<Program>();
    QVERIFY(FProgram->Start());
}

void TestScreenReader::cleanup()
{
    FProgram.reset();
    FReader.reset();
}

bool TestScreenReader::WaitForTree(int presses, const QString& name)
{
    const QString expected = Expected(presses);
    QString dump;
    QDeadlineTimer deadline(Patience);
    while ((dump = Dump(FReader->Tree(FProgram->Process().processId()))) != expected && !deadline.hasExpired())
        QTest::qWait(10);
    if (!name.isEmpty())
        SaveDump(name, dump);
    if (dump != expected)
        qWarning("the screen reader reads:\n%s\ninstead of:\n%s", qPrintable(dump), qPrintable(expected));
    return dump == expected;
}

// Before and after presses, the rows read as the chart shows them; each press tells the moving rows' new names and
// descriptions, and the notification shows once with the new transposition.
void TestScreenReader::readsAsTheChart()
{
    QVERIFY(WaitForTree(0, QStringLiteral("atspi-tree-0-presses")));
    const QStringList before = FReader->Announcements();

    FProgram->Keys({QStringLiteral("space")});
    QVERIFY(WaitForTree(1, QStringLiteral("atspi-tree-1-presses")));
    const QStringList announced = {
        QStringLiteral("label: accessible-name = 変調後 シャープ ") + Shifted(SharpNames, 1).trimmed(),
        QStringLiteral("label: accessible-description = 半音1個上に変調"),
        QStringLiteral("label: accessible-name = 変調後 フラット ") + Shifted(FlatNames, 1).trimmed(),
        QStringLiteral("label: accessible-description = 半音1個上に変調"),
        QStringLiteral("notification: showing = 半音1個上に変調"),
    };
    QTRY_COMPARE_WITH_TIMEOUT(FReader->Announcements().mid(before.size()), announced, Patience);

    for (int presses = 2; presses <= 12; ++presses) {
        FProgram->Keys({QStringLiteral("space")});
        QVERIFY(FProgram->WaitForTransposition(presses % 12));
    }
    QVERIFY(WaitForTree(12, QStringLiteral("atspi-tree-12-presses")));
}

// 変調 and 終了 are found by their names and pressed through AT-SPI, with the same effect as a click.
void TestScreenReader::buttonsByTheirNames()
{
    const qint64 pid = FProgram->Process().processId();
    QVERIFY(WaitForTree(0));
    QVERIFY(FReader->Press(pid, QStringLiteral("変調")));
    QVERIFY(FProgram->WaitForTransposition(1));
    QVERIFY(WaitForTree(1));
    QVERIFY(FReader->Press(pid, QStringLiteral("終了")));
    QVERIFY(FProgram->WaitForExit());
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
