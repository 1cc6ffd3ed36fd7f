// What assistive technology reads of the chart window, asked inside the program: each row by its name with its
// text and how far it stands transposed, the buttons by their names, and what is announced when the chart moves.
// Runs with the accessibility bus on, so that the toolkit sends its change events.
#include "FormTest.h"

#include "ChartText.h"

#include <QAccessible>
#include <QPushButton>
#include <QtTest/qtestaccessible.h>

using namespace FormTest;
using namespace ChartText;

namespace {
QAccessibleInterface* Accessible(const char* control)
{
    return QAccessible::queryAccessibleInterface(Window()->findChild<QWidget*>(QString::fromLatin1(control)));
}

QStringList ChildNames(QAccessibleInterface* parent)
{
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->text(QAccessible::Name);
    return names;
}

// The change events of the panels, as "Panel3 ValueChanged" and so on, leaving out those of the buttons.
QStringList PanelEvents()
{
    QStringList events;
    for (const QAccessibleEvent* e : QTestAccessibility::events())
        if (e->object() && e->object()->objectName().startsWith(QStringLiteral("Panel")))
            events << e->object()->objectName() + QLatin1Char(' ') +
                          QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(e->type()));
    return events;
}
} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rows_data();
    void rows();
    void readFromTheTextAlone();
    void treeReadsAsTheChart();
    void pressAnnouncesTheMovingRows();
};

void TestAccessibility::initTestCase()
{
    QTestAccessibility::initialize();
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
}

void TestAccessibility::init()
{
    QVERIFY(CreateShown());
    QTestAccessibility::clearEvents();
}

void TestAccessibility::cleanup()
{
    Destroy();
    QTestAccessibility::clearEvents();
}

void TestAccessibility::rows_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("semitones"); // the row's number; -1: it has none

    struct Row {
        const char* control;
        const char* name;
        std::string_view start;
        bool moves;
    };
    const Row rows[] = {
        {"Panel2", "変調前（シャープ）", SharpNames, false},
        {"Panel5", "変調前（フラット）", FlatNames, false},
        {"Panel3", "変調後（シャープ）", SharpNames, true},
        {"Panel6", "変調後（フラット）", FlatNames, true},
    };
    for (const Row& row : rows)
        for (int presses : {0, 1, 11, 12}) {
            const int n = presses % 12;
            const QString description =
                !row.moves ? QString() : n == 0 ? QStringLiteral("変調なし") : QStringLiteral("半音%1個上に変調").arg(n);
            QTest::addRow("%s, %d presses", row.control, presses)
                << QString::fromLatin1(row.control) << presses << QString::fromUtf8(row.name)
                << Shifted(row.start, row.moves ? presses : 0) << description << (row.moves ? n : -1);
        }
}

void TestAccessibility::rows()
{
    QFETCH(QString, control);
    QFETCH(int, presses);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, description);
    QFETCH(int, semitones);
    Press(presses);
    QAccessibleInterface* row = Accessible(control.toLatin1().constData());
    QVERIFY(row);
    QCOMPARE(row->role(), QAccessible::StaticText);
    QCOMPARE(row->text(QAccessible::Name), name);
    QCOMPARE(row->text(QAccessible::Value), value);
    QCOMPARE(row->text(QAccessible::Description), description);
    QVERIFY(row->textInterface());
    QCOMPARE(row->textInterface()->text(0, row->textInterface()->characterCount()), value);
    QCOMPARE(row->textInterface()->characterCount(), 36);
    if (semitones < 0) {
        QVERIFY(!row->valueInterface());
    } else {
        QVERIFY(row->valueInterface());
        QCOMPARE(row->valueInterface()->currentValue(), QVariant(semitones));
        QCOMPARE(row->valueInterface()->minimumValue(), QVariant(0));
        QCOMPARE(row->valueInterface()->maximumValue(), QVariant(11));
    }
    // The screen and the accessible text agree: cell 1's character stands where it is drawn.
    const QRect cell1 = row->textInterface()->characterRect(3);
    QCOMPARE(cell1.size(), QSize(8, Window()->fontMetrics().height()));
    QCOMPARE(row->textInterface()->offsetAtPoint(cell1.center()), 3);
}

// How far a row stands transposed comes from its text, whatever made the text: nothing counts the presses.
void TestAccessibility::readFromTheTextAlone()
{
    QAccessibleInterface* row = Accessible("Panel6");
    Form1->Panel6->SetCaption(Shifted(FlatNames, 5).toStdString());
    QCOMPARE(row->text(QAccessible::Description), QStringLiteral("半音5個上に変調"));
    QCOMPARE(row->valueInterface()->currentValue(), QVariant(5));
    Press(1);
    QCOMPARE(row->text(QAccessible::Description), QStringLiteral("半音6個上に変調"));
    Form1->Panel6->SetCaption(SharpNames.data()); // the other spelling's start text
    QCOMPARE(row->text(QAccessible::Description), QStringLiteral("変調なし"));
    Form1->Panel6->SetCaption("Panel6");
    QCOMPARE(row->text(QAccessible::Description), QString());
    QCOMPARE(row->valueInterface()->currentValue(), QVariant());
}

// Read from the top, the tree gives the rows as the chart stands, then the buttons; the chart frame's own caption,
// covered by the rows, is never read.
void TestAccessibility::treeReadsAsTheChart()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window());
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("変調確認表"));
    QCOMPARE(ChildNames(window), QStringList({QStringLiteral("音名の表"), QStringLiteral("ボタン")}));
    QAccessibleInterface* chart = window->child(0);
    QCOMPARE(chart->role(), QAccessible::Grouping);
    QCOMPARE(chart->text(QAccessible::Value), QString());
    QVERIFY(!chart->textInterface());
    QCOMPARE(ChildNames(chart), QStringList({QStringLiteral("変調前（シャープ）"), QStringLiteral("変調前（フラット）"),
                                             QStringLiteral("変調後（シャープ）"), QStringLiteral("変調後（フラット）")}));
    for (int i = 0; i < chart->childCount(); ++i) {
        QCOMPARE(chart->indexOfChild(chart->child(i)), i);
        QCOMPARE(chart->child(i)->parent()->object(), chart->object());
    }
    QAccessibleInterface* bar = window->child(1);
    QCOMPARE(ChildNames(bar), QStringList({QStringLiteral("変調"), QStringLiteral("終了")}));
    for (int i = 0; i < bar->childCount(); ++i)
        QCOMPARE(bar->child(i)->role(), QAccessible::PushButton);
}

// A press announces each moving row's new text and its new transposition; the fixed rows stay silent, and so does a
// caption set to the text it already holds.
void TestAccessibility::pressAnnouncesTheMovingRows()
{
    Press(1);
    QCOMPARE(PanelEvents(), QStringList({QStringLiteral("Panel3 ValueChanged"), QStringLiteral("Panel3 TextUpdated"),
                                         QStringLiteral("Panel3 DescriptionChanged"), QStringLiteral("Panel6 ValueChanged"),
                                         QStringLiteral("Panel6 TextUpdated"), QStringLiteral("Panel6 DescriptionChanged")}));
    QStringList values;
    for (const QAccessibleEvent* e : QTestAccessibility::events())
        if (e->type() == QAccessible::ValueChanged)
            values << static_cast<const QAccessibleValueChangeEvent*>(e)->value().toString();
    QCOMPARE(values, QStringList({Shifted(SharpNames, 1), Shifted(FlatNames, 1)}));
    for (const QAccessibleEvent* e : QTestAccessibility::events())
        if (e->type() == QAccessible::TextUpdated) {
            const auto* update = static_cast<const QAccessibleTextUpdateEvent*>(e);
            const bool sharps = e->object()->objectName() == QStringLiteral("Panel3");
            QCOMPARE(update->textRemoved(), Text(sharps ? SharpNames : FlatNames));
            QCOMPARE(update->textInserted(), Shifted(sharps ? SharpNames : FlatNames, 1));
        }

    QTestAccessibility::clearEvents();
    Form1->Panel3->SetCaption(Form1->Panel3->Caption());
    Form1->Panel2->SetCaption(SharpNames);
    QCOMPARE(PanelEvents(), QStringList());
}

HENCHOU_FORM_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
