// SPDX-License-Identifier: MIT
// How the program's life ends from outside: termination signals and the session manager's log-off end the loop
// at once, also with an error box open, without the window's close path; the chart is left as it was. A signal's
// grace, in which the program must have ended, runs on after the loop has taken the signal. What another thread
// says while the toolkit starts reaches the output, every message of it.
#include "Application.h"
#include "FormTest.h"
#include "Loops.h"

#include <QCloseEvent>

#include <atomic>
#include <csignal>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

using namespace FormTest;
using namespace Loops;

namespace {
// Counts the close requests that reach the chart window.
class TCloseCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++Count;
        return false;
    }
};

enum TWay { BySignal, BySessionManager };

// What ends the program from outside: a signal to the process, or the session manager's order to quit, which
// the toolkit hands the application as a quit event.
void EndFromOutside(TWay way, int signal)
{
    if (way == BySignal) {
        ::kill(::getpid(), signal);
    } else {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    }
}

void Fail(TObject*)
{
    throw std::runtime_error("failure");
}

// What reached the output, the handler that the program found in place as it started: of the messages another
// thread said, their numbers; everything else is passed on.
constexpr char Numbered[] = "another thread's message ";
QtMessageHandler Passed = nullptr;
std::mutex ShownLock;
std::set<int> Shown;
int Said = 0; // how many the other thread said, numbered from 0

void Output(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String(Numbered))) {
        const std::lock_guard<std::mutex> lock(ShownLock);
        Shown.insert(text.mid(int(sizeof Numbered) - 1).toInt());
        return;
    }
    Passed(type, context, text);
}

// The milliseconds left of the grace that a signal started (SIGALRM's timer), 0 where none runs.
long GraceLeft()
{
    itimerval left = {};
    ::getitimer(ITIMER_REAL, &left);
    return left.it_value.tv_sec * 1000 + left.it_value.tv_usec / 1000;
}
} // namespace

class TestLifetime : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void endsTheLoop_data();
    void endsTheLoop();
    void signalBeforeTheLoop();
    void otherThreadSaidAllWhileStarting();
};

void TestLifetime::init()
{
    QVERIFY(CreateShown());
}

// The grace would end this process, which goes on to the next test as a program would not.
void TestLifetime::cleanup()
{
    ::alarm(0);
    Destroy();
}

void TestLifetime::endsTheLoop_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("boxOpen");
    for (bool boxOpen : {false, true}) {
        const char* where = boxOpen ? ", an error box open" : "";
        QTest::addRow("SIGTERM%s", where) << int(BySignal) << SIGTERM << boxOpen;
        QTest::addRow("SIGHUP%s", where) << int(BySignal) << SIGHUP << boxOpen;
        QTest::addRow("SIGINT%s", where) << int(BySignal) << SIGINT << boxOpen;
        QTest::addRow("session manager%s", where) << int(BySessionManager) << 0 << boxOpen;
    }
}

void TestLifetime::endsTheLoop()
{
    QFETCH(int, way);
    QFETCH(int, signal);
    QFETCH(bool, boxOpen);
    QTest::mouseClick(QtWidget(*Form1->Button1), Qt::LeftButton);
    TCloseCounter closes;
    Window()->installEventFilter(&closes);
    bool boxWasOpen = false;
    if (boxOpen) {
        Form1->Button2->OnClick = Fail;
        QTimer::singleShot(0, [] { Form1->Button2->Click(); });
        WhenBoxOpens([&](QMessageBox*) {
            boxWasOpen = true;
            EndFromOutside(TWay(way), signal);
        });
    } else {
        QTimer::singleShot(0, [&] { EndFromOutside(TWay(way), signal); });
    }
    const TWatchdog watchdog;
    Application->Run();
    QVERIFY(!watchdog.Fired());
    QCOMPARE(boxWasOpen, boxOpen);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(closes.Count, 0);
    QVERIFY(Window()->isVisible()); // the run time takes the window down after the loop, not the signal
    QCOMPARE(Transposition(), 1);
    // The teardown that follows is the grace's to bound, as the loop was: a signal's grace runs on.
    if (way == BySignal)
        QVERIFY2(GraceLeft() > 0, "the grace was cancelled");
    else
        QCOMPARE(GraceLeft(), 0L);
}

// A signal that comes while the program is still starting (here, while an error box of the start is open)
// ends it before its loop: the loop is never entered.
void TestLifetime::signalBeforeTheLoop()
{
    bool boxWasOpen = false;
    WhenBoxOpens([&](QMessageBox*) {
        boxWasOpen = true;
        ::kill(::getpid(), SIGTERM);
    });
    Application->Dispatch(Fail, nullptr);
    QVERIFY(boxWasOpen);
    QVERIFY(Application->Terminated());
    const TWatchdog watchdog;
    Application->Run();
    QVERIFY(!watchdog.Fired());
    QVERIFY(!Application->Terminated());
}

// The toolkit's messages are kept while it starts and shown once it has (or dropped, where they were only about a
// platform tried in vain): a thread's message is kept or shown, never lost, whenever during the start it comes.
void TestLifetime::otherThreadSaidAllWhileStarting()
{
    QVERIFY(Said > 0);
    const std::lock_guard<std::mutex> lock(ShownLock);
    QCOMPARE(int(Shown.size()), Said);
    QCOMPARE(*Shown.begin(), 0);
    QCOMPARE(*Shown.rbegin(), Said - 1);
}

// As HENCHOU_FORM_TEST_MAIN, but the test runner's own handlers of fatal signals stay out: the termination
// signals must be the program's alone, as when it runs by itself. While the toolkit starts, another thread says
// numbered messages, from the moment the toolkit's application object is being made (the process is ready for it
// by then) until a while after the start.
int main(int argc, char* argv[])
{
    Passed = qInstallMessageHandler(Output);
    std::atomic<bool> started = false;
    std::thread other([&started] {
        while (!QCoreApplication::instance())
            std::this_thread::yield();
        int after = 0;
        for (int n = 0; after < 100; ++n) {
            qWarning("%s%d", Numbered, n);
            Said = n + 1;
            if (started)
                ++after;
        }
    });
    TRunTime runTime(argv[0]);
    started = true;
    other.join();
    Application->Initialize();
    TestLifetime test;
    std::vector<char*> arguments(argv, argv + argc);
    static char noCrashHandler[] = "-nocrashhandler";
    arguments.insert(arguments.begin() + 1, noCrashHandler);
    return QTest::qExec(&test, static_cast<int>(arguments.size()), arguments.data());
}
#include "tst_lifetime.moc"
