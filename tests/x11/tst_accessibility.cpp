// SPDX-License-Identifier: MIT
// What assistive technology reads of the chart window, asked inside the program: the window as a frame with its
// title, each row by its name with its notes and how far it stands transposed, the buttons by their names, and what
// is announced when the chart moves. Runs with the accessibility bus on, so that the toolkit sends its change events.
#include "Application.h"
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

// The change events of the panels, as "Panel3 NameChanged" and so on, leaving out those of the buttons.
QStringList PanelEvents()
{
    QStringList events;
    for (const QAccessibleEvent* e : QTestAccessibility::events())
        if (e->object() && e->object()->objectName().startsWith(QStringLiteral("Panel")))
            events << e->object()->objectName() + QLatin1Char(' ') +
                          QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(e->type()));
    return events;
}

// How many times a notification has been shown since the events were last cleared.
int Showings()
{
    int shown = 0;
    for (const QAccessibleEvent* e : QTestAccessibility::events())
        if (e->type() == QAccessible::ObjectShow && e->accessibleInterface() &&
            e->accessibleInterface()->role() == QAccessible::Notification)
            ++shown;
    return shown;
}

// The window's status line and the notification in it, which says the announcements.
QAccessibleInterface* Notice()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window());
    QAccessibleInterface* status = window->child(window->childCount() - 1);
    return status && status->role() == QAccessible::StatusBar && status->childCount() == 1 ? status->child(0) : nullptr;
}

// Lets the announcements made so far be said: they wait for a pause of 150 ms.
void Settle()
{
    QTest::qWait(400);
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
    void pressAnnouncesTheTransposition_data();
    void pressAnnouncesTheTransposition();
    void oneMomentIsAnnouncedOnce();
};

void TestAccessibility::initTestCase()
{
    QTestAccessibility::initialize();
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 60000);
}

void TestAccessibility::init()
{
    QVERIFY(CreateShown());
    QCoreApplication::processEvents();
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

    struct Row {
        const char* control;
        const char* name;
        std::string_view start;
        bool moves;
    };
    const Row rows[] = {
        {"Panel2", "変調前 シャープ", SharpNames, false},
        {"Panel5", "変調前 フラット", FlatNames, false},
        {"Panel3", "変調後 シャープ", SharpNames, true},
        {"Panel6", "変調後 フラット", FlatNames, true},
    };
    for (const Row& row : rows)
        for (int presses : {0, 1, 11, 12}) {
            const int n = presses % 12;
            const QString description =
                !row.moves ? QString() : n == 0 ? QStringLiteral("変調なし") : QStringLiteral("半音%1個上に変調").arg(n);
            const QString notes = Shifted(row.start, row.moves ? presses : 0);
            QTest::addRow("%s, %d presses", row.control, presses)
                << QString::fromLatin1(row.control) << presses
                << QString::fromUtf8(row.name) + QLatin1Char(' ') + notes.trimmed() << notes << description;
        }
}

// A row reads as its name and its notes, with how far it stands transposed; it is read only: it offers no value to
// set and nothing to do.
void TestAccessibility::rows()
{
    QFETCH(QString, control);
    QFETCH(int, presses);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, description);
    Press(presses);
    QAccessibleInterface* row = Accessible(control.toLatin1().constData());
    QVERIFY(row);
    QCOMPARE(row->role(), QAccessible::StaticText);
    QCOMPARE(row->text(QAccessible::Name), name);
    QCOMPARE(row->text(QAccessible::Value), value);
    QCOMPARE(row->text(QAccessible::Description), description);
    QVERIFY(!row->valueInterface());
    QVERIFY(!row->textInterface());
    QCOMPARE(row->actionInterface() ? row->actionInterface()->actionNames() : QStringList(), QStringList());
}

// How far a row stands transposed comes from its text, whatever made the text: nothing counts the presses.
void TestAccessibility::readFromTheTextAlone()
{
    QAccessibleInterface* row = Accessible("Panel6");
    Form1->Panel6->SetCaption(Shifted(FlatNames, 5).toStdString());
    QCOMPARE(row->text(QAccessible::Description), QStringLiteral("半音5個上に変調"));
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("変調後 フラット F  Gb G  Ab A  Bb B  C  Db D  Eb E"));
    Press(1);
    QCOMPARE(row->text(QAccessible::Description), QStringLiteral("半音6個上に変調"));
    Form1->Panel6->SetCaption(SharpNames.data()); // the other spelling's start text
    QCOMPARE(row->text(QAccessible::Description), QStringLiteral("変調なし"));
    Form1->Panel6->SetCaption("Panel6");
    QCOMPARE(row->text(QAccessible::Description), QString());
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("変調後 フラット Panel6"));
}

// Read from the top, the window is a frame titled as the window; it holds the rows as the chart stands, then the
// buttons in their bar, which has no name to say, then the status line, which only assistive technology sees. The
// chart frame's own caption, covered by the rows, is never read.
void TestAccessibility::treeReadsAsTheChart()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("変調確認表"));
    QCOMPARE(ChildNames(window), QStringList({QStringLiteral("音名の表"), QString(), QString()}));
    QAccessibleInterface* chart = window->child(0);
    QCOMPARE(chart->role(), QAccessible::Grouping);
    QCOMPARE(chart->text(QAccessible::Value), QString());
    QCOMPARE(chart->childCount(), 4);
    QStringList names = ChildNames(chart);
    for (QString& name : names)
        name = name.section(QLatin1Char(' '), 0, 1);
    QCOMPARE(names, QStringList({QStringLiteral("変調前 シャープ"), QStringLiteral("変調前 フラット"),
                                 QStringLiteral("変調後 シャープ"), QStringLiteral("変調後 フラット")}));
    for (int i = 0; i < chart->childCount(); ++i) {
        QCOMPARE(chart->indexOfChild(chart->child(i)), i);
        QCOMPARE(chart->child(i)->parent()->object(), chart->object());
    }
    QAccessibleInterface* bar = window->child(1);
    QCOMPARE(ChildNames(bar), QStringList({QStringLiteral("変調"), QStringLiteral("終了")}));
    for (int i = 0; i < bar->childCount(); ++i)
        QCOMPARE(bar->child(i)->role(), QAccessible::PushButton);
    QAccessibleInterface* status = window->child(2);
    QCOMPARE(status->role(), QAccessible::StatusBar);
    QCOMPARE(window->indexOfChild(status), 2);
    QCOMPARE(status->parent(), window);
    QVERIFY(status->rect().isEmpty());
    QVERIFY(Notice());
    QCOMPARE(Notice()->role(), QAccessible::Notification);
    QCOMPARE(Notice()->parent(), status);
    QCOMPARE(Notice()->text(QAccessible::Name), QString()); // nothing announced yet
}

void TestAccessibility::pressAnnouncesTheTransposition_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("said");
    QTest::newRow("the first press") << 1 << QStringLiteral("半音1個上に変調");
    QTest::newRow("the eleventh") << 11 << QStringLiteral("半音11個上に変調");
    QTest::newRow("the twelfth, back at the start") << 12 << QStringLiteral("変調なし");
}

// Each press, once it has been handled, shows the notification once with how far the chart now stands; the moving
// rows tell that their names (which hold the notes) and descriptions have changed, and the fixed rows stay silent.
void TestAccessibility::pressAnnouncesTheTransposition()
{
    QFETCH(int, presses);
    QFETCH(QString, said);
    for (int i = 1; i <= presses; ++i) {
        QTestAccessibility::clearEvents();
        Press(1);
        Settle();
        QCOMPARE(Showings(), 1);
    }
    QCOMPARE(Notice()->text(QAccessible::Name), said);
    QCOMPARE(PanelEvents(), QStringList({QStringLiteral("Panel3 NameChanged"), QStringLiteral("Panel3 DescriptionChanged"),
                                         QStringLiteral("Panel6 NameChanged"), QStringLiteral("Panel6 DescriptionChanged")}));

    // A caption set to the text it already holds, or a change of a row that is not announced, says nothing.
    QTestAccessibility::clearEvents();
    Form1->Panel3->SetCaption(Form1->Panel3->Caption());
    Form1->Panel2->SetCaption(Shifted(SharpNames, 1).toStdString());
    Settle();
    QCOMPARE(Showings(), 0);
    QCOMPARE(PanelEvents(), QStringList({QStringLiteral("Panel2 NameChanged")}));
}

// Changes that come close together (the two moving rows of a press; a storm of presses, 30 ms apart) are announced
// once, when they stop, with the last state; each announcement is a notification of its own, the one before gone.
// The rows tell their own changes then too, once each, so that a screen reader is not kept busy while they go on.
void TestAccessibility::oneMomentIsAnnouncedOnce()
{
    QAccessibleInterface* before = Notice();
    for (int n = 1; n <= 5; ++n) {
        Form1->Panel3->SetCaption(Shifted(SharpNames, n).toStdString());
        Form1->Panel6->SetCaption(Shifted(FlatNames, n).toStdString());
        QTest::qWait(30);
    }
    QCOMPARE(Showings(), 0); // not while they go on
    QCOMPARE(PanelEvents(), QStringList());
    Settle();
    QCOMPARE(Showings(), 1);
    QCOMPARE(PanelEvents(), QStringList({QStringLiteral("Panel3 NameChanged"), QStringLiteral("Panel3 DescriptionChanged"),
                                         QStringLiteral("Panel6 NameChanged"), QStringLiteral("Panel6 DescriptionChanged")}));
    QCOMPARE(Notice()->text(QAccessible::Name), QStringLiteral("半音5個上に変調"));
    QVERIFY(Notice() != before);
    Settle();
    QCOMPARE(Showings(), 1);
}

HENCHOU_FORM_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
