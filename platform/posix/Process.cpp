// SPDX-License-Identifier: MIT
// The process made ready for the toolkit, and the termination signals taken.
#include "Process.h"

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <malloc.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

void OpenStandardDescriptors()
{
    // Taken in order, each closed one is the lowest free descriptor, where the new one lands.
    for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard) {
        if (::fcntl(standard, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null > STDERR_FILENO)
            ::close(null); // cannot be: nothing below it is free
    }
}

// The toolkit's text is UTF-8 throughout, but the window's title also reaches the X server through the C
// library's character set (WM_NAME). Started with no locale or a non-UTF-8 one ("C"), the Japanese title would
// arrive there as Latin-1 mojibake, so the character type is made UTF-8, as later Qt versions do themselves.
// The toolkit sets the C library's locale from the environment when it starts (setlocale(LC_ALL, "")), and the
// locale may change only while no other thread runs: so the environment is made to say C.UTF-8 for the
// character type, and what it said before for every other category.
void MakeCharacterTypeUtf8()
{
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    static constexpr std::pair<int, const char*> Others[] = {
        {LC_NUMERIC, "LC_NUMERIC"},   {LC_TIME, "LC_TIME"},         {LC_COLLATE, "LC_COLLATE"},
        {LC_MONETARY, "LC_MONETARY"}, {LC_MESSAGES, "LC_MESSAGES"}, {LC_PAPER, "LC_PAPER"},
        {LC_NAME, "LC_NAME"},         {LC_ADDRESS, "LC_ADDRESS"},   {LC_TELEPHONE, "LC_TELEPHONE"},
        {LC_MEASUREMENT, "LC_MEASUREMENT"}, {LC_IDENTIFICATION, "LC_IDENTIFICATION"},
    };
    for (const auto& [category, name] : Others)
        ::setenv(name, std::setlocale(category, nullptr), 1);
    ::unsetenv("LC_ALL");
    ::setenv("LC_CTYPE", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
}

// The toolkit connects to the session bus for the accessibility bridge. Where the environment names no session
// bus and none listens at its usual place, the D-Bus library would start one of its own for the X display
// (dbus-launch's autolaunch), and that bus would outlive the program. The library is given an address that
// connects to nothing instead: with no session bus no screen reader can reach the program anyway, and where there
// is one (the address set, or the bus in the user's runtime folder) nothing changes.
void KeepDBusFromStartingABus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat bus = {};
        if (::stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode) &&
            bus.st_uid == ::getuid())
            return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// Under a limit on the address space or the data (ulimit -v, ulimit -d), every thread that allocates would get a
// malloc arena of its own, each reserving 64 MB of the limit at once: the toolkit's X reader and D-Bus threads take
// much of a 160 MB limit so, and a thread started after them finds no room for its stack. All threads share the
// main arena instead.
bool AddressSpaceOrDataLimited()
{
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit = {};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            return true;
    }
    return false;
}

void ShareOneArenaUnderAMemoryLimit()
{
    if (AddressSpaceOrDataLimited())
        ::mallopt(M_ARENA_MAX, 1);
}

// --- signals ---

namespace {
// What a termination signal does, on whichever thread it comes: until the loop is told of them, the program ends at
// once; then the loop is told; once the program ends, nothing more than the grace below.
enum TSignalEffect { EndAtOnce, TellTheLoop, Nothing };
std::atomic<int> SignalEffect = EndAtOnce;
static_assert(std::atomic<int>::is_always_lock_free);
// Where the loop is told: an event counter, written from the handler, which the loop watches. Made once and
// never closed, so that a handler running on another thread never writes to a descriptor reused for another
// file.
int SignalEvent = -1;

// How long the program has to end after the first signal: the loop may be stuck in the toolkit (a paint waiting on
// an X server that has stopped answering), or the teardown after it (a widget's destruction asks the server where
// the pointer is), and a signal must end the program all the same.
constexpr unsigned GraceSeconds = 3;

// Starts the grace, where none runs: a later signal does not extend it, or a signal repeated again and again (Ctrl+C
// held down, a service manager's stop repeated) would keep a hung program alive. Its end is SIGALRM, the program's
// own. alarm is safe in a signal handler, and so on Linux is getitimer: a system call with no state in the C library.
void StartTheGrace()
{
    itimerval left = {};
    if (::getitimer(ITIMER_REAL, &left) == 0 && (left.it_value.tv_sec != 0 || left.it_value.tv_usec != 0))
        return;
    ::alarm(GraceSeconds);
}

void OnTerminationSignal(int)
{
    const int saved = errno;
    if (SignalEffect.load() == EndAtOnce) {
        // Nothing has been shown that could be left half done, nothing is to be saved.
        std::_Exit(0);
    }
    if (SignalEffect.load() == TellTheLoop) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(SignalEvent, &one, sizeof one);
    }
    StartTheGrace();
    errno = saved;
}

// The grace is over: the program ends whatever it waits for, with the status a signal gives.
void OnGraceOver(int)
{
    std::_Exit(0);
}
} // namespace

void TakeTerminationSignals()
{
    SignalEffect = EndAtOnce;
    struct sigaction grace = {};
    grace.sa_handler = OnGraceOver;
    ::sigaction(SIGALRM, &grace, nullptr);
    sigset_t all;
    sigemptyset(&all);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&all, signal);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) != 0)
            continue;
        if ((inherited.sa_flags & SA_SIGINFO) == 0 && inherited.sa_handler == SIG_IGN)
            continue; // ignored by the parent: it stays ignored
        struct sigaction taken = {};
        taken.sa_handler = OnTerminationSignal;
        taken.sa_mask = all;
        taken.sa_flags = SA_RESTART;
        ::sigaction(signal, &taken, nullptr);
    }
}

int TerminationSignalDescriptor()
{
    if (SignalEvent < 0)
        SignalEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return SignalEvent;
}

void TellTheLoopOfSignals()
{
    if (SignalEvent >= 0)
        SignalEffect = TellTheLoop;
}

void ReadTerminationSignals()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(SignalEvent, &count, sizeof count);
}

void DropTerminationSignals()
{
    SignalEffect = Nothing;
}
