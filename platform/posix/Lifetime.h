// SPDX-License-Identifier: MIT
// How the run time starts the toolkit and how the program's life ends from outside: no display, signals,
// the session manager. Private to the layer.
#pragma once

#include <functional>
#include <memory>

class QApplication;
class QSocketNotifier;

// The order in which the backend calls these is part of their contract: TTerminationSignals, then
// StartApplication, both before any thread of the process exists (the toolkit starts its own threads), then
// Watch and AcceptSessionShutdown.

// Makes the toolkit's application object. Where no display can be opened the program cannot run: it says so in one line on the
// standard error and exits with status 1, instead of the toolkit's abort. What the toolkit and the libraries
// under it write while starting (through the message handler or straight to the standard error) is passed
// on only when the start succeeds.
// Before the toolkit starts, the process is made ready for it while no other thread can see the change: the
// character type is made UTF-8 where the environment's locale has none, and the D-Bus library is kept from
// starting a session bus of its own where there is none to use.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// SIGTERM, SIGHUP and SIGINT end the program as a log-off does: they call terminate from the message loop.
// A signal that the program's parent ignored stays ignored (nohup, a background job). The others are taken
// from the moment this is made: they are blocked in the calling thread, which every later thread inherits, and
// read from a descriptor that the loop watches once Watch has been called, so a signal during start-up waits
// there instead of ending the program at once. No handler runs, on any thread.
class TTerminationSignals {
public:
    TTerminationSignals();
    // The signals stay blocked: one that comes while the program ends is dropped, and the status stays 0.
    ~TTerminationSignals();
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

    void Watch(std::function<void()> terminate);

private:
    int FSignalDescriptor = -1;
    std::unique_ptr<QSocketNotifier> FNotifier;
};

// The session manager's log-off: the session is let go without a question, nothing is saved, the program asks
// not to be started again at the next login, and the manager's order to quit calls terminate (not the window's
// close path).
void AcceptSessionShutdown(QApplication& toolkit, std::function<void()> terminate);
