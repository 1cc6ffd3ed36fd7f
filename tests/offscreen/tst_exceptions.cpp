// SPDX-License-Identifier: MIT
// What a handler throws is caught around it and shown in the error box, and the program goes on: in a window's
// creation, in a click, and again and again while an earlier box is still open; also where the handler freed its
// window first, with an announcement still to come.
#include "Application.h"
#include "FailingForm.h"
#include "FormTest.h"
#include "Loops.h"
#include "SmallDialog.h"

#include <QAbstractButton>
#include <QAccessible>

#include <stdexcept>
#include <string>

using namespace FormTest;
using namespace Loops;

namespace {
// What an error box showed, read while it was up.
struct TBoxSeen {
    bool Seen = false;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QString Title;
    QString Text;
};

// Reads the next error box and closes it with its OK button, as a user would.
void ReadAndClose(TBoxSeen& seen)
{
    WhenBoxOpens([&seen](QMessageBox* box) {
        seen = {true, box->icon(), box->standardButtons(), box->windowTitle(), box->text()};
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
}

void VerifyErrorBox(const TBoxSeen& seen, const QString& text)
{
    QVERIFY(seen.Seen);
    QCOMPARE(seen.Icon, QMessageBox::Critical); // the stop icon
    QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.Title, QString::fromStdString(Application->Title()));
    QCOMPARE(seen.Text, text);
}

void Fail(TObject*)
{
    throw std::runtime_error("まだ失敗");
}

// A window whose button changes a row that is announced, frees the window inside its own handler and then fails:
// the error box's loop runs while the announcement waits for its pause.
class TVanishingForm : public TForm {
public:
    TPanel* Panel1 = nullptr;
    TButton* Button1 = nullptr;

    void FormCreate(TObject*) {}
    void Button1Click(TObject*)
    {
        Panel1->SetCaption("押された");
        delete this;
        throw std::runtime_error("消えました");
    }

protected:
    const TFormDesign& Design() const override;
    const TPublished& Published() const override
    {
        static const TPublished names = TPublished()
                                            .Field("Panel1", &TVanishingForm::Panel1)
                                            .Field("Button1", &TVanishingForm::Button1)
                                            .Method("FormCreate", &TVanishingForm::FormCreate)
                                            .Method("Button1Click", &TVanishingForm::Button1Click);
        return names;
    }
};

constexpr TControlDesign VanishingControls[] = {
    {"Panel1", cTPanel, "Vanishing", 0, 0, 200, 40, alTop, bvRaised, bvNone, 0, "Panel1", nullptr},
    {"Button1", cTButton, "Vanishing", 60, 50, 75, 25, alNone, bvNone, bvNone, 1, "押す", "Button1Click"},
};
constexpr TAccessibleDesign VanishingAccessibility[] = {
    {"Panel1", "行", [](std::string_view caption) { return "行は" + std::string(caption); }, true},
};
constexpr TFormDesign VanishingDesign = [] {
    TFormDesign design = SmallDialogDesign("Vanishing", "消える", VanishingControls);
    design.Accessibility = VanishingAccessibility;
    return design;
}();

const TFormDesign& TVanishingForm::Design() const
{
    return VanishingDesign;
}

// What a screen reader reads of each object it is told of, as it would ask the program back (name and
// description, where the object is still valid); and what it was told of the row and of the announcements, as
// "NameChanged Panel1" or "ObjectShow 行は押された".
QStringList Told;
void ReadAsAScreenReader(QAccessibleEvent* event)
{
    QAccessibleInterface* object = event->accessibleInterface();
    if (!object || !object->isValid())
        return;
    const QString name = object->text(QAccessible::Name);
    object->text(QAccessible::Description);
    const QString type = QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(event->type()));
    if (event->object() && event->object()->objectName() == QLatin1String("Panel1"))
        Told << type + QStringLiteral(" Panel1");
    else if (object->role() == QAccessible::Notification)
        Told << type + QLatin1Char(' ') + name;
}
} // namespace

class TestExceptions : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void creationGoesOn();
    void clickGoesOn_data();
    void clickGoesOn();
    void errorsWhileABoxIsOpen();
    void windowFreedBeforeTheError();

private:
    TFailingForm* FFailing = nullptr;
    TVanishingForm* FVanishing = nullptr;
};

void TestExceptions::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    delete FFailing;
    FFailing = nullptr;
    delete FVanishing;
    Destroy();
}

void TestExceptions::creationGoesOn()
{
    TBoxSeen seen;
    ReadAndClose(seen);
    const TWatchdog watchdog;
    Application->CreateForm(FFailing);
    QVERIFY(!watchdog.Fired());
    VerifyErrorBox(seen, QStringLiteral("作成できません"));
    QCOMPARE(FFailing->Created, 1);
    // The window is whole: every control built and bound, and it shows and works like any other.
    QVERIFY(FFailing->Panel1);
    QVERIFY(FFailing->Button1);
    QCOMPARE(FFailing->Components().size(), 2u);
    QCOMPARE(Application->MainForm(), FFailing);
    QVERIFY(ShowByRun(*FFailing));
    QCOMPARE(QtWidget(*FFailing)->size(), QSize(200, 80));
}

void TestExceptions::clickGoesOn_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("text");
    QTest::newRow("a standard exception: its message") << true << QStringLiteral("押せません");
    QTest::newRow("anything else: a message of the box's own") << false << QStringLiteral("不明な例外が発生しました。");
}

void TestExceptions::clickGoesOn()
{
    QFETCH(bool, standard);
    QFETCH(QString, text);
    TBoxSeen created;
    ReadAndClose(created);
    Application->CreateForm(FFailing);
    FFailing->ThrowStandard = standard;
    QVERIFY(ShowByRun(*FFailing));

    // Twice: after the first error the window still takes clicks and the handler runs again.
    for (int click = 1; click <= 2; ++click) {
        TBoxSeen seen;
        ReadAndClose(seen);
        const TWatchdog watchdog;
        QTest::mouseClick(QtWidget(*FFailing->Button1), Qt::LeftButton);
        QVERIFY(!watchdog.Fired());
        VerifyErrorBox(seen, text);
        QCOMPARE(FFailing->Clicked, click);
        QCOMPARE(FFailing->Panel1->Caption(), std::to_string(click));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Giving the window back its activation is the window manager's part; the offscreen platform has none.
        QtWidget(*FFailing)->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(QtWidget(*FFailing)));
    }
}

// A handler that fails while the box of its last failure is still up opens a box over it, and so on; the chart
// between them stays consistent, and once every box is closed the window works as before.
void TestExceptions::errorsWhileABoxIsOpen()
{
    QVERIFY(CreateShown());
    Form1->Button2->OnClick = Fail;
    constexpr int Depth = 5;
    int opened = 0;
    std::vector<int> transpositions;
    // Each box, once up: a press of 変調 and another failing click, which opens the next box over it; the last
    // box is closed, and each one below it after it.
    std::function<void(QMessageBox*)> onBox = [&](QMessageBox* box) {
        ++opened;
        QTest::mouseClick(QtWidget(*Form1->Button1), Qt::LeftButton); // delivered past the box, as queued input is
        transpositions.push_back(Transposition());
        if (opened < Depth) {
            WhenBoxOpens(onBox, box);
            static_cast<QAbstractButton*>(QtWidget(*Form1->Button2))->click();
        }
        QVERIFY(box->isVisible());
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        transpositions.push_back(Transposition());
    };
    WhenBoxOpens(onBox);
    const TWatchdog watchdog;
    static_cast<QAbstractButton*>(QtWidget(*Form1->Button2))->click();
    QVERIFY(!watchdog.Fired());
    QCOMPARE(opened, Depth);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // One shift per press of 変調, the two moving rows always together; no box undid or repeated one.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 5, 5, 5, 5, 5};
    QCOMPARE(transpositions, expected);

    // Still responsive: the window takes the activation back and presses shift as before.
    Window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    QTest::keyClick(QtWidget(*Form1->Button1), Qt::Key_Space);
    QCOMPARE(Transposition(), 6);
}

// A handler frees its window just after changing a row that is announced, then fails: while the error box is up,
// past the announcement's pause (150 ms), nothing more is told or read of the window or its row, which are gone.
// (Their widgets stay until the handler's loop has them deleted.)
void TestExceptions::windowFreedBeforeTheError()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("announcements are made only where assistive technology listens: see exceptions-accessible");
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 60000);
    Application->CreateForm(FVanishing);
    QVERIFY(ShowByRun(*FVanishing));
    // In place of the toolkit's bridge, which would hand the events on to a screen reader that asks back.
    QAccessible::installUpdateHandler(ReadAsAScreenReader);

    // Clicked inside the program's loop, as a user clicks: the freed widgets wait for that loop, past the box's.
    QWidget* button = QtWidget(*FVanishing->Button1);
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    bool boxWasUp = false;
    QStringList toldWhileUp;
    WhenBoxOpens([&](QMessageBox* box) {
        boxWasUp = true;
        Told.clear(); // what came before the box: the row's change and the window's going, as they were made
        QTimer::singleShot(400, box, [&toldWhileUp, box] {
            toldWhileUp = Told;
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            Application->Terminate();
        });
    });
    const TWatchdog watchdog;
    Application->Run();
    QVERIFY(!watchdog.Fired());
    QVERIFY(boxWasUp);
    QCOMPARE(FVanishing, nullptr);
    QVERIFY2(toldWhileUp.isEmpty(), qPrintable(toldWhileUp.join(QStringLiteral(", "))));
}

HENCHOU_FORM_TEST_MAIN(TestExceptions)
#include "tst_exceptions.moc"
