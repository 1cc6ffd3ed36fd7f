// SPDX-License-Identifier: MIT
// The process around the toolkit on Linux, with no toolkit in it: the standard descriptors, the locale, the D-Bus
// environment, memory limits and the termination signals. Private to the layer.
#pragma once

#include <cstdint>

// Each of these comes before any thread of the process exists (the toolkit starts its own threads), but for the
// reading of the signals, which the toolkit's loop does.

// A standard descriptor (input, output, error) that the program was started without is opened on /dev/null, so
// that no descriptor the program or a library makes later lands on one of them and gets what is meant for it.
void OpenStandardDescriptors();

// The C library's character type made UTF-8 where the environment's locale has none (through the environment, for
// the toolkit's own setlocale).
void MakeCharacterTypeUtf8();

// The D-Bus library kept from starting a session bus of its own where there is none to use.
void KeepDBusFromStartingABus();

// Whether the process's address space or its data is limited (ulimit -v, ulimit -d).
bool AddressSpaceOrDataLimited();
// Under such a limit the threads share one malloc arena.
void ShareOneArenaUnderAMemoryLimit();

// SIGTERM, SIGHUP and SIGINT, where the program's parent did not ignore them, are taken by a handler on whichever
// thread they come to; none is blocked, so a program started from this one gets them as they were. Until
// TellTheLoopOfSignals, a signal ends the program at once with status 0. SIGALRM is the program's from here on.
void TakeTerminationSignals();
// The descriptor that becomes readable when a signal comes once the loop is told of them, made on the first call;
// -1 where none can be made (signals then go on ending the program at once).
int TerminationSignalDescriptor();
// From now on a signal makes the descriptor readable, and the first one starts a grace of a few seconds, which
// later signals do not extend and nothing cancels: when it is over, the program ends with status 0 whatever it is
// doing (a loop or a teardown stuck waiting on the X server).
void TellTheLoopOfSignals();
// Takes what the descriptor holds: the signals have been seen to. The grace runs on: the program ends within it.
void ReadTerminationSignals();
// A signal that comes from now on (the program is ending) only starts the grace, where none runs.
void DropTerminationSignals();
