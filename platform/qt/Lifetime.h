// How the run time starts the toolkit and how the program's life ends from outside: no display, signals,
// the session manager. Private to the layer.
#pragma once

#include <functional>
#include <memory>

class QApplication;
class QObject;

// Starts the toolkit. Where no display can be opened the program cannot run: it says so in one line on the
// standard error and exits with status 1, instead of the toolkit's abort. What the toolkit says while starting
// is passed on only when the start succeeds.
std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv);

// SIGTERM, SIGHUP and SIGINT end the program as a log-off does: they call terminate from the message loop.
// The handlers are installed at once, before the toolkit exists, so a signal during start-up is not lost; the
// loop sees it once Watch has been called. The previous handlers come back when this goes.
class TTerminationSignals {
public:
    TTerminationSignals();
    ~TTerminationSignals();
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

    void Watch(std::function<void()> terminate);

private:
    std::unique_ptr<QObject> FNotifier;
};

// The session manager's log-off: the session is let go without a question, nothing is saved, the program asks
// not to be started again at the next login, and the manager's order to quit calls terminate (not the window's
// close path).
void AcceptSessionShutdown(QApplication& toolkit, std::function<void()> terminate);
