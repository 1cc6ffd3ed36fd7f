// SPDX-License-Identifier: MIT
// Real keys and clicks on the program's window (XTEST, through xdotool), and every way out of it, each with the
// effect the user sees on the screen.
#include "RealWindow.h"

using namespace RealWindow;

Q_DECLARE_METATYPE(RealWindow::Focus)

namespace {
// xdotool's names of keys, one after the other.
QStringList KeyList(const char* keys)
{
    return QString::fromLatin1(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

class TestRealInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void clicks();
    void waysOut_data();
    void waysOut();

private:
    std::unique_ptr<Program> FProgram;
};

void TestRealInput::init()
{
    FProgram = std::make_unique<Program>();
    QVERIFY(FProgram->Start());
}

void TestRealInput::cleanup()
{
    FProgram.reset();
}

// Keys typed right after the start, with the focus on 変調: how many presses they make, and where the focus ends.
void TestRealInput::keys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("presses");
    QTest::addColumn<Focus>("focus");

    QTest::newRow("Space presses 変調") << KeyList("space") << 1 << Focus::Shift;
    QTest::newRow("Enter presses 変調") << KeyList("Return") << 1 << Focus::Shift;
    QTest::newRow("keypad Enter presses 変調") << KeyList("KP_Enter") << 1 << Focus::Shift;
    QTest::newRow("Shift+Enter does nothing") << KeyList("shift+Return") << 0 << Focus::Shift;
    QTest::newRow("Ctrl+Enter does nothing") << KeyList("ctrl+Return") << 0 << Focus::Shift;
    QTest::newRow("Alt+Enter does nothing") << KeyList("alt+Return") << 0 << Focus::Shift;
    QTest::newRow("Escape does nothing") << KeyList("Escape") << 0 << Focus::Shift;
    QTest::newRow("Tab to 終了") << KeyList("Tab") << 0 << Focus::Exit;
    QTest::newRow("Tab twice, round to 変調") << KeyList("Tab Tab") << 0 << Focus::Shift;
    QTest::newRow("Shift+Tab, before the first to the last") << KeyList("shift+Tab") << 0 << Focus::Exit;
    QTest::newRow("Right to 終了") << KeyList("Right") << 0 << Focus::Exit;
    QTest::newRow("Down to 終了") << KeyList("Down") << 0 << Focus::Exit;
    QTest::newRow("Right twice, past the last to the first") << KeyList("Right Right") << 0 << Focus::Shift;
    QTest::newRow("Left, before the first to the last") << KeyList("Left") << 0 << Focus::Exit;
    QTest::newRow("Up, before the first to the last") << KeyList("Up") << 0 << Focus::Exit;
    QTest::newRow("Down then Up, back to 変調") << KeyList("Down Up") << 0 << Focus::Shift;
    QTest::newRow("Tab twice, then Space presses 変調") << KeyList("Tab Tab space") << 1 << Focus::Shift;
}

// Each key is followed by one that moves the focus to 終了 (if it is not there already), so that the picture with
// the focus on 終了 is drawn only after every key before it has had its effect; Space then presses 終了, which
// ends the program only if the focus really was there.
void TestRealInput::keys()
{
    QFETCH(QStringList, keys);
    QFETCH(int, presses);
    QFETCH(Focus, focus);
    FProgram->Keys(keys);
    if (focus == Focus::Shift)
        FProgram->Keys({QStringLiteral("Tab")});
    QVERIFY(FProgram->WaitForTransposition(presses, Focus::Exit));
    FProgram->Keys({QStringLiteral("space")});
    QVERIFY(FProgram->WaitForExit());
}

// A click gives the button the focus, then presses it.
void TestRealInput::clicks()
{
    FProgram->Keys({QStringLiteral("Tab")});
    QVERIFY(FProgram->WaitForTransposition(0, Focus::Exit));
    FProgram->Click(ShiftButton);
    QVERIFY(FProgram->WaitForTransposition(1, Focus::Shift, QStringLiteral("clicked-shift")));
    FProgram->Click(ShiftButton);
    QVERIFY(FProgram->WaitForTransposition(2, Focus::Shift));
    FProgram->Click(ExitButton);
    QVERIFY(FProgram->WaitForExit());
}

// Every way out ends the program with status 0, also after the chart has been transposed.
void TestRealInput::waysOut_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("clickExit");
    QTest::addColumn<bool>("clickCloseBox");

    QTest::newRow("終了 clicked") << KeyList("") << true << false;
    QTest::newRow("終了 by Space") << KeyList("Tab space") << false << false;
    QTest::newRow("終了 by Enter") << KeyList("Tab Return") << false << false;
    QTest::newRow("the close box") << KeyList("") << false << true;
    QTest::newRow("Alt+F4") << KeyList("alt+F4") << false << false;
}

void TestRealInput::waysOut()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, clickExit);
    QFETCH(bool, clickCloseBox);
    FProgram->Click(ShiftButton);
    QVERIFY(FProgram->WaitForTransposition(1, Focus::Shift));
    if (!keys.isEmpty())
        FProgram->Keys(keys);
    if (clickExit)
        FProgram->Click(ExitButton);
    if (clickCloseBox) {
        // Openbox's close box is the last button at the right of the title bar (its layout ends in "C").
        const QMargins frame = FProgram->Frame();
        FProgram->Click(QPoint(400 + frame.right() - 10, -frame.top() / 2));
    }
    QVERIFY(FProgram->WaitForExit());
}

QTEST_MAIN(TestRealInput)
#include "tst_realinput.moc"
