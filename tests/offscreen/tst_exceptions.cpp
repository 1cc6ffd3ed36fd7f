// SPDX-License-Identifier: MIT
// What a handler throws is caught around it and shown in the error box, and the program goes on: in a window's
// creation, in a click, and again and again while an earlier box is still open.
#include "Application.h"
#include "FailingForm.h"
#include "FormTest.h"
#include "Loops.h"

#include <QAbstractButton>

#include <stdexcept>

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
} // namespace

class TestExceptions : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void creationGoesOn();
    void clickGoesOn_data();
    void clickGoesOn();
    void errorsWhileABoxIsOpen();

private:
    TFailingForm* FFailing = nullptr;
};

void TestExceptions::cleanup()
{
    delete FFailing;
    FFailing = nullptr;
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

HENCHOU_FORM_TEST_MAIN(TestExceptions)
#include "tst_exceptions.moc"
