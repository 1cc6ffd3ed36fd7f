// SPDX-License-Identifier: MIT
// How the run time starts the toolkit and how the program's life ends from outside: no display, signals,
// the session manager, on the process plumbing of platform/posix. Private to the layer.
#pragma once

#include <functional>
#include <memory>

class QApplication;
class QSocketNotifier;

// The order in which the backend calls these is part of their contract: OpenStandardDescriptors (Process.h), then
// TTerminationSignals, then StartApplication, all before any thread of the process exists (the toolkit starts
// its own threads), then Watch and AcceptSessionShutdown.

// Makes the toolkit's application object. Where no display can be opened the program cannot run: it says so in one
// line on the standard error and exits with status 1, instead of the toolkit's abort; where it is the X platform's
// plugin that cannot be loaded, the line says so, in the plugin loader's words. What the libraries under the
// toolkit write straight to the standard error (the X server's refusal, a fatal error of GLib) reaches it as they
// write it, before that line. A thread that the toolkit cannot start, then or later, would leave it waiting for
// ever: the program says so in one line and exits with status 1.
// Before the toolkit starts, the process is made ready for it while no other thread can see the change: the
// character type is made UTF-8 where the environment's locale has none, and the D-Bus library is kept from
// starting a session bus of its own where there is none to use; under a limit on memory, the threads share one
// malloc arena.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// SIGTERM, SIGHUP and SIGINT end the program as a log-off does, with status 0. A signal that the program's parent
// ignored stays ignored (nohup, a background job). The others are taken from the moment this is made, by a handler
// on whichever thread they come to (none is blocked, so a program that the toolkit starts gets them as they were):
// until a loop of the toolkit's first runs, the program ends at once (a start that stalls, on an X server that does
// not answer, ends too); from then on the handler tells the loop, which calls terminate once Watch has been called.
// The first signal also gives the program a grace of a few seconds to end in: later signals do not extend it, the
// loop's taking the signal does not cancel it, and when it is over the program ends with status 0 whatever it
// waits for (a loop or a teardown stuck on an X server that has stopped answering). SIGALRM is the program's.
class TTerminationSignals {
public:
    TTerminationSignals();
    // A signal that comes while the program ends only starts the grace, where none runs.
    ~TTerminationSignals();
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

    void Watch(std::function<void()> terminate);

private:
    std::unique_ptr<QSocketNotifier> FNotifier;
};

// The session manager's log-off: the session is let go without a question, nothing is saved, the program asks
// not to be started again at the next login, and the manager's order to quit calls terminate (not the window's
// close path).
void AcceptSessionShutdown(QApplication& toolkit, std::function<void()> terminate);
