// SPDX-License-Identifier: MIT
// Measures chart windows from outside the process: exec to the painted chart, memory, shared objects, presses.
//
//   measure RUNS PRESSES [CONDITION: [-VAR] [+VAR=VALUE] NAME=PROGRAM...]...
//
// Programs come in conditions: a name ending in a colon starts one, and the environment changes that follow it
// (-VAR unsets a variable, +VAR=VALUE sets one) apply to its programs, from the measuring program's own
// environment. Without a condition the programs share one. In each condition the last program is the one
// measured: the ratios of its figures to each of the others' close the report, then those of the others to each
// other.
// Each program is started RUNS times (none: the presses alone), all programs of all conditions taking turns (their order rotating from run
// to run), and the screen is watched until the window shows text in all four rows of the chart. Then one more run
// of each takes single Space presses (press to repaint of the moving rows) and PRESSES presses in a row (memory
// after them). The report says in how many runs GTK 3 was mapped into each program: so a condition shows whether
// the toolkit took the desktop's theme.
// Runs on the X server in DISPLAY; a window manager that focuses new windows is expected for the presses.
// MEASURE_LOG names a file for what the programs write (else it is dropped); MEASURE_DEBUG=1 reports what the
// screen shows at each look.
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

// The chart at the design's measures: a 400 × 128 client area whose four rows stand at these heights.
enum { DesignWidth = 400, DesignHeight = 128, Rows = 4 };
static const int RowTop[Rows + 1] = {1, 25, 49, 73, 96};

enum { MaxPrograms = 12, MaxRuns = 1000, RepaintPresses = 48, MaxVariables = 32 };

static Display* Dpy;
static Window Root;
static Atom NetWmPid, WmProtocols, NetWmPing;

static double NowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void SleepMs(double ms)
{
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
    while (nanosleep(&t, &t) && errno == EINTR) {
    }
}

// A window can go away between two requests about it; such errors only mean "not this window".
static int IgnoreErrors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static void Fail(const char* what)
{
    fprintf(stderr, "measure: %s\n", what);
    exit(1);
}

// --- finding the window ---

static long WindowPid(Window w)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = 0;
    if (XGetWindowProperty(Dpy, w, NetWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 1)
        pid = (long)*(unsigned long*)data;
    if (data)
        XFree(data);
    return pid;
}

// A viewable window of the process at least the chart's size, among the root's children and theirs (a window
// manager's frame holds the client).
static Window FindClient(Window parent, pid_t pid, int depth)
{
    Window root, up, *children = NULL, found = 0;
    unsigned int count = 0;
    if (!XQueryTree(Dpy, parent, &root, &up, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (WindowPid(children[i]) == pid && XGetWindowAttributes(Dpy, children[i], &a) &&
            a.map_state == IsViewable && a.width >= DesignWidth && a.height >= DesignHeight)
            found = children[i];
        else if (depth > 0)
            found = FindClient(children[i], pid, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

// Waits until the window manager frames new windows. It shows itself on the root window a little before it
// does, and a window mapped in between is never managed.
static void WaitForWindowManager(void)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const Window probe = XCreateSimpleWindow(Dpy, Root, 0, 0, 10, 10, 0, 0, 0);
        XSelectInput(Dpy, probe, StructureNotifyMask);
        XMapWindow(Dpy, probe);
        XFlush(Dpy);
        int framed = 0;
        const double start = NowMs();
        while (!framed && NowMs() - start < 100) {
            while (XPending(Dpy) && !framed) {
                XEvent e;
                XNextEvent(Dpy, &e);
                framed = e.type == ReparentNotify && e.xreparent.window == probe;
            }
            SleepMs(1);
        }
        XDestroyWindow(Dpy, probe);
        XSync(Dpy, False);
        if (framed)
            return;
    }
    Fail("no window manager frames new windows");
}

// --- reading the window ---

typedef struct {
    int Width, Height;
    uint32_t* Pixels; // 0xRRGGBB
} Picture;

static int Grab(Window w, int x, int y, int width, int height, Picture* picture)
{
    XImage* image = XGetImage(Dpy, w, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    if (picture->Width * picture->Height != width * height) {
        free(picture->Pixels);
        picture->Pixels = malloc(sizeof(uint32_t) * (size_t)width * (size_t)height);
    }
    picture->Width = width;
    picture->Height = height;
    const int direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
                       image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            uint32_t p;
            if (direct) {
                p = ((const uint32_t*)(image->data + row * image->bytes_per_line))[column] & 0xffffff;
            } else {
                // 24-bit TrueColor is what the benchmark's server has; anything else reads as one channel.
                unsigned long v = XGetPixel(image, column, row);
                p = (uint32_t)(v & 0xffffff);
            }
            picture->Pixels[row * width + column] = p;
        }
    XDestroyImage(image);
    return 1;
}

static int Brightest(uint32_t p)
{
    int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    return r > g ? (r > b ? r : b) : (g > b ? g : b);
}

static int Darkest(uint32_t p)
{
    int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    return r < g ? (r < b ? r : b) : (g < b ? g : b);
}

// Whether each of the four rows shows a line of text: inside its bevels mostly the light grey of the button
// face (neither the server's black and white nor an unpainted window), with enough dark text pixels on it.
static int ChartShown(const Picture* window)
{
    const int debug = getenv("MEASURE_DEBUG") != NULL;
    const double scale = (double)window->Width / DesignWidth;
    for (int r = 0; r < Rows; ++r) {
        long face = 0, ink = 0, all = 0;
        for (int y = (int)((RowTop[r] + 2) * scale); y < (int)((RowTop[r + 1] - 2) * scale); ++y)
            for (int x = (int)(3 * scale); x < window->Width - (int)(3 * scale); ++x) {
                const uint32_t p = window->Pixels[y * window->Width + x];
                ++all;
                if (Darkest(p) >= 180 && Brightest(p) <= 250)
                    ++face;
                else if (Brightest(p) < 110)
                    ++ink;
            }
        if (debug)
            fprintf(stderr, "row %d: %ld of %ld face, %ld ink\n", r, face, all, ink);
        if (face * 10 < all * 7 || ink < 100 * scale * scale)
            return 0;
    }
    return 1;
}

// --- the process ---

typedef struct {
    const char *Name, *Path;
    char** Environment;
    int Condition;
} Program;

static pid_t Start(const Program* program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const char* log = getenv("MEASURE_LOG");
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log ? log : "/dev/null", O_WRONLY | O_CREAT | O_APPEND, 0644);
    char* argv[] = {(char*)program->Path, NULL};
    pid_t pid;
    if (posix_spawn(&pid, program->Path, &actions, NULL, argv, program->Environment) != 0)
        Fail("cannot start a program");
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

static void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid)
            return;
        SleepMs(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

// A number from /proc/PID/status, in kB.
static long StatusKb(pid_t pid, const char* field)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long value = -1;
    const size_t n = strlen(field);
    while (f && fgets(line, sizeof line, f))
        if (!strncmp(line, field, n) && line[n] == ':')
            value = strtol(line + n + 1, NULL, 10);
    if (f)
        fclose(f);
    return value;
}

// How many distinct shared objects the process has mapped; whether GTK 3 is among them in *gtk.
static int SharedObjects(pid_t pid, int* gtk)
{
    char path[64], line[4096], seen[512][256];
    int count = 0;
    snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
    FILE* f = fopen(path, "r");
    *gtk = 0;
    while (f && fgets(line, sizeof line, f)) {
        const char* file = strchr(line, '/');
        if (!file)
            continue;
        *gtk |= strstr(file, "/libgtk-3.so") != NULL;
        line[strcspn(line, "\n")] = 0;
        const char* so = strstr(file, ".so");
        if (!so || (so[3] != 0 && so[3] != '.'))
            continue;
        int known = 0;
        for (int i = 0; i < count && !known; ++i)
            known = !strncmp(seen[i], file, sizeof seen[i] - 1);
        if (!known && count < 512)
            snprintf(seen[count++], sizeof seen[0], "%s", file);
    }
    if (f)
        fclose(f);
    return count;
}

static void DrainEvents(void)
{
    while (XPending(Dpy)) {
        XEvent e;
        XNextEvent(Dpy, &e);
    }
}

// Waits for an X event or the timeout; whether a window was mapped meanwhile.
static int WaitForMap(double timeoutMs)
{
    int mapped = 0;
    if (!XPending(Dpy)) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(Dpy), &fds);
        struct timeval t = {0, (suseconds_t)(timeoutMs * 1000)};
        select(ConnectionNumber(Dpy) + 1, &fds, NULL, NULL, &t);
    }
    while (XPending(Dpy)) {
        XEvent e;
        XNextEvent(Dpy, &e);
        mapped |= e.type == MapNotify;
    }
    return mapped;
}

typedef struct {
    double WindowMs, ChartMs;
    long PeakKb;
    int SharedObjects, Gtk;
} Startup;

// Starts the program and waits until its chart is painted. Its window and its process come back in *window, *pid.
static Startup StartAndWait(const Program* program, pid_t* pid, Window* window)
{
    Startup s = {0, 0, 0, 0, 0};
    Picture picture = {0, 0, NULL};
    XSync(Dpy, False);
    DrainEvents();
    const double start = NowMs();
    *pid = Start(program);
    *window = 0;
    double lastLook = start;
    while (NowMs() - start < 20000) {
        if (waitpid(*pid, NULL, WNOHANG) == *pid)
            Fail("a program ended before its chart was painted");
        if (!*window) {
            // The window manager's frame going up is the moment to look; a slow look now and then in case.
            const int mapped = WaitForMap(5);
            if (mapped || NowMs() - lastLook > 20) {
                lastLook = NowMs();
                if ((*window = FindClient(Root, *pid, 2)))
                    s.WindowMs = NowMs() - start;
            }
            continue;
        }
        XWindowAttributes a;
        if (XGetWindowAttributes(Dpy, *window, &a) &&
            Grab(*window, 0, 0, a.width, a.height, &picture) && ChartShown(&picture)) {
            s.ChartMs = NowMs() - start;
            break;
        }
        SleepMs(0.5);
    }
    free(picture.Pixels);
    if (!s.ChartMs)
        Fail("a chart was not painted within 20 s");
    // What the program still does right after its first paint counts towards its peak.
    SleepMs(500);
    s.PeakKb = StatusKb(*pid, "VmHWM");
    s.SharedObjects = SharedObjects(*pid, &s.Gtk);
    return s;
}

// --- presses ---

static int Same(const Picture* a, const Picture* b)
{
    return a->Width == b->Width && a->Height == b->Height &&
           !memcmp(a->Pixels, b->Pixels, sizeof(uint32_t) * (size_t)a->Width * (size_t)a->Height);
}

static void Copy(Picture* to, const Picture* from)
{
    free(to->Pixels);
    *to = *from;
    to->Pixels = malloc(sizeof(uint32_t) * (size_t)from->Width * (size_t)from->Height);
    memcpy(to->Pixels, from->Pixels, sizeof(uint32_t) * (size_t)from->Width * (size_t)from->Height);
}

// The two moving rows, where a press shows.
static int GrabMovingRows(Window window, Picture* picture)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(Dpy, window, &a))
        return 0;
    const double scale = (double)a.width / DesignWidth;
    const int top = (int)(RowTop[2] * scale), bottom = (int)(RowTop[4] * scale);
    return Grab(window, 0, top, a.width, bottom - top, picture);
}

// One press and release of a key that presses the focused button.
static void Press(KeySym key)
{
    const KeyCode code = XKeysymToKeycode(Dpy, key);
    XTestFakeKeyEvent(Dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(Dpy, code, False, CurrentTime);
}

// Asks the window for a _NET_WM_PING answer and waits for it: the program has then read every event sent before.
static int Ping(Window window, long token)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = WmProtocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)NetWmPing;
    e.xclient.data.l[1] = token;
    e.xclient.data.l[2] = (long)window;
    XSendEvent(Dpy, window, False, NoEventMask, &e);
    XFlush(Dpy);
    const double start = NowMs();
    while (NowMs() - start < 10000) {
        while (XPending(Dpy)) {
            XEvent reply;
            XNextEvent(Dpy, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == WmProtocols &&
                (Atom)reply.xclient.data.l[0] == NetWmPing && reply.xclient.data.l[1] == token)
                return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(Dpy), &fds);
        struct timeval t = {0, 10000};
        select(ConnectionNumber(Dpy) + 1, &fds, NULL, NULL, &t);
    }
    return 0;
}

// Waits until the moving rows have not changed for `quietMs`; their last picture.
static void WaitUntilStill(Window window, Picture* picture, double quietMs)
{
    Picture now = {0, 0, NULL};
    GrabMovingRows(window, picture);
    double since = NowMs();
    while (NowMs() - since < quietMs) {
        SleepMs(1);
        GrabMovingRows(window, &now);
        if (!Same(&now, picture)) {
            Copy(picture, &now);
            since = NowMs();
        }
    }
    free(now.Pixels);
}

typedef struct {
    double RepaintMs[RepaintPresses];
    int BackAfterTwelve, AllArrived, Answers;
    long BeforeKb, AfterKb, PeakKb;
} Presses;

static Presses MeasurePresses(const Program* program, long many)
{
    Presses p;
    memset(&p, 0, sizeof p);
    pid_t pid;
    Window window;
    StartAndWait(program, &pid, &window);

    // Single presses: from sending the press until the moving rows show something else.
    Picture before = {0, 0, NULL}, now = {0, 0, NULL}, states[12];
    memset(states, 0, sizeof states);
    WaitUntilStill(window, &before, 50);
    Copy(&states[0], &before);
    for (int i = 0; i < RepaintPresses; ++i) {
        const double start = NowMs();
        Press(XK_space);
        XFlush(Dpy);
        for (;;) {
            if (NowMs() - start > 5000)
                Fail("a press was not repainted within 5 s");
            if (GrabMovingRows(window, &now) && !Same(&now, &before))
                break;
        }
        p.RepaintMs[i] = NowMs() - start;
        WaitUntilStill(window, &before, 20);
        if (i < 11)
            Copy(&states[i + 1], &before);
        else if (i == 11)
            p.BackAfterTwelve = Same(&before, &states[0]);
    }

    // Many presses: sent in bursts, each burst read by the program before the next, so that what the program
    // holds is its own and not a queue of unread events.
    p.Answers = Ping(window, 1);
    p.BeforeKb = StatusKb(pid, "VmRSS");
    const long burst = 200;
    for (long sent = 0; sent < many && p.Answers; sent += burst) {
        // Space and Return take turns: a release followed at once by a press of the same key in the same
        // millisecond is how X shows a key held down, and a held key presses a button only once.
        for (long i = sent; i < many && i < sent + burst; ++i)
            Press(i % 2 ? XK_Return : XK_space);
        p.Answers = Ping(window, 2 + sent / burst);
    }
    WaitUntilStill(window, &now, 300);
    p.AllArrived = p.Answers && Same(&now, &states[(RepaintPresses + many) % 12]);
    if (getenv("MEASURE_DEBUG"))
        for (int i = 0; i < 12; ++i)
            if (Same(&now, &states[i]))
                fprintf(stderr, "after the presses: state %d, expected %ld, answers %d\n", i, (RepaintPresses + many) % 12, p.Answers);
    p.AfterKb = StatusKb(pid, "VmRSS");
    p.PeakKb = StatusKb(pid, "VmHWM");

    Stop(pid);
    free(before.Pixels);
    free(now.Pixels);
    for (int i = 0; i < 12; ++i)
        free(states[i].Pixels);
    return p;
}

// --- figures ---

static int CompareDoubles(const void* a, const void* b)
{
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

typedef struct {
    double Median, Min, Max;
} Spread;

static Spread SpreadOf(const double* values, int n)
{
    double* sorted = malloc(sizeof(double) * (size_t)n);
    memcpy(sorted, values, sizeof(double) * (size_t)n);
    qsort(sorted, (size_t)n, sizeof(double), CompareDoubles);
    Spread s = {n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2, sorted[0], sorted[n - 1]};
    free(sorted);
    return s;
}

static void Print(const char* label, Spread s, const char* unit, int decimals)
{
    printf("  %-22s %8.*f %s   (min %.*f, max %.*f)\n", label, decimals, s.Median, unit, decimals, s.Min, decimals,
           s.Max);
}

// The measuring program's environment with the changes made: "-VAR" unsets VAR, "+VAR=VALUE" sets it.
static char** EnvironmentWith(char* const* changes, int count)
{
    int size = 0;
    while (environ[size])
        ++size;
    char** result = calloc((size_t)(size + count + 1), sizeof(char*));
    int n = 0;
    for (int e = 0; e < size; ++e) {
        int changed = 0;
        for (int c = 0; c < count && !changed; ++c) {
            const char* name = changes[c] + 1;
            const size_t length = strcspn(name, "=");
            changed = !strncmp(environ[e], name, length) && environ[e][length] == '=';
        }
        if (!changed)
            result[n++] = environ[e];
    }
    for (int c = 0; c < count; ++c)
        if (changes[c][0] == '+')
            result[n++] = changes[c] + 1;
    return result;
}

#define USAGE "usage: measure RUNS PRESSES [CONDITION: [-VAR] [+VAR=VALUE] NAME=PROGRAM...]..."

int main(int argc, char** argv)
{
    if (argc < 4)
        Fail(USAGE);
    const int runs = atoi(argv[1]);
    const long many = atol(argv[2]);
    if (runs < 0 || runs > MaxRuns || many < 0 || (runs == 0 && many == 0))
        Fail(USAGE);
    Program program[MaxPrograms];
    const char* conditionName[MaxPrograms];
    char* changes[MaxVariables];
    int programs = 0, conditions = 0, changeCount = 0;
    char** environment = environ;
    for (int a = 3; a < argc; ++a) {
        char* arg = argv[a];
        const size_t length = strlen(arg);
        if (length > 1 && arg[length - 1] == ':') {
            if (conditions == MaxPrograms)
                Fail(USAGE);
            arg[length - 1] = 0;
            conditionName[conditions++] = arg;
            changeCount = 0;
            environment = environ;
        } else if (arg[0] == '-' || arg[0] == '+') {
            if (changeCount == MaxVariables || (arg[0] == '+' && !strchr(arg, '=')))
                Fail(USAGE);
            changes[changeCount++] = arg;
            environment = EnvironmentWith(changes, changeCount);
        } else {
            char* equals = strchr(arg, '=');
            if (!equals || programs == MaxPrograms)
                Fail("a program is given as NAME=PROGRAM, at most 12 of them");
            if (!conditions)
                conditionName[conditions++] = "";
            *equals = 0;
            program[programs++] = (Program){arg, equals + 1, environment, conditions - 1};
        }
    }
    if (!programs)
        Fail(USAGE);

    if (!(Dpy = XOpenDisplay(NULL)))
        Fail("cannot open the display");
    int event, error, major, minor;
    if (!XTestQueryExtension(Dpy, &event, &error, &major, &minor))
        Fail("the X server has no XTEST");
    XSetErrorHandler(IgnoreErrors);
    Root = DefaultRootWindow(Dpy);
    NetWmPid = XInternAtom(Dpy, "_NET_WM_PID", False);
    WmProtocols = XInternAtom(Dpy, "WM_PROTOCOLS", False);
    NetWmPing = XInternAtom(Dpy, "_NET_WM_PING", False);
    WaitForWindowManager();
    // Frames going up, and the programs' answers to pings, which go to the root window under one mask or another.
    XSelectInput(Dpy, Root, SubstructureNotifyMask | StructureNotifyMask);

    static double windowMs[MaxPrograms][MaxRuns], chartMs[MaxPrograms][MaxRuns], peakMb[MaxPrograms][MaxRuns],
        objects[MaxPrograms][MaxRuns];
    int gtkRuns[MaxPrograms] = {0};
    // One run of each first, not counted: it brings the programs and their files into the page cache.
    for (int i = 0; i < programs && runs > 0; ++i) {
        pid_t pid;
        Window window;
        StartAndWait(&program[i], &pid, &window);
        Stop(pid);
    }
    for (int run = 0; run < runs; ++run)
        for (int k = 0; k < programs; ++k) {
            const int i = (run + k) % programs;
            pid_t pid;
            Window window;
            const Startup s = StartAndWait(&program[i], &pid, &window);
            Stop(pid);
            windowMs[i][run] = s.WindowMs;
            chartMs[i][run] = s.ChartMs;
            peakMb[i][run] = s.PeakKb / 1024.0;
            objects[i][run] = s.SharedObjects;
            gtkRuns[i] += s.Gtk;
            SleepMs(50);
        }

    if (runs > 0)
        printf("Start-up, %d runs of each, taking turns (median, min, max)\n", runs);
    Spread chart[MaxPrograms], peak[MaxPrograms];
    for (int c = 0; c < conditions && runs > 0; ++c) {
        if (conditionName[c][0])
            printf("\n%s:\n", conditionName[c]);
        int last = -1;
        for (int i = 0; i < programs; ++i) {
            if (program[i].Condition != c)
                continue;
            printf("%s\n", program[i].Name);
            Print("exec to window mapped", SpreadOf(windowMs[i], runs), "ms", 1);
            Print("exec to chart painted", chart[i] = SpreadOf(chartMs[i], runs), "ms", 1);
            Print("peak RSS", peak[i] = SpreadOf(peakMb[i], runs), "MB", 1);
            Print("shared objects mapped", SpreadOf(objects[i], runs), "  ", 0);
            printf("  %-22s %8d of %d runs\n", "GTK 3 mapped", gtkRuns[i], runs);
            last = i;
        }
        // The last program of a condition is the one measured; the others are what it is measured against. The
        // yardsticks' own ratios follow: how far the toolkit alone stands from the first of them.
        for (int j = last; j >= 0; --j)
            for (int i = 0; i < j; ++i)
                if (program[i].Condition == c && program[j].Condition == c)
                    printf("Ratio %s / %s (medians): exec to chart painted %.2f, peak RSS %.2f\n", program[j].Name,
                           program[i].Name, chart[j].Median / chart[i].Median, peak[j].Median / peak[i].Median);
    }

    if (many > 0) {
        printf("\nPresses (XTEST: single Space presses, then Space and Return by turns), one run of each\n");
        for (int i = 0; i < programs; ++i) {
            const Presses p = MeasurePresses(&program[i], many);
            if (conditionName[program[i].Condition][0])
                printf("%s, %s\n", program[i].Name, conditionName[program[i].Condition]);
            else
                printf("%s\n", program[i].Name);
            Print("press to repaint", SpreadOf(p.RepaintMs, RepaintPresses), "ms", 2);
            printf("  %-22s %8.2f ms\n", "the first of them", p.RepaintMs[0]);
            printf("  %-22s %s\n", "twelve presses", p.BackAfterTwelve ? "back at the start" : "NOT back at the start");
            printf("  %-22s %8.1f MB   (before them %.1f MB, peak %.1f MB)%s\n", "RSS after presses",
                   p.AfterKb / 1024.0, p.BeforeKb / 1024.0, p.PeakKb / 1024.0,
                   p.AllArrived ? "" : "  (NOT every press arrived)");
            printf("  %-22s %ld\n", "presses", many);
        }
    }
    XCloseDisplay(Dpy);
    return 0;
}
