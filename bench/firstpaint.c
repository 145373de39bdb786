// Starts a window program, waits for its first top-level window to be exposed, sends one key
// through XTEST and waits for the program to end. Prints, on one line:
//   map_ms=  start to MapNotify of the window (not with -m)
//   paint_ms=  start to its first Expose (the program paints in answer to it)
//   focus_ms=  start to the window having the keyboard focus, when the key is sent (only with -m)
//   key_exit_ms=  key sent to the program's exit
//   total_ms=  start to exit
//   maxrss_kb=  the program's peak resident memory (wait4)
//   exit=  its exit code
//   raced=  1 when the window was mapped before we could ask for its Expose; paint_ms is then
//           the map time (not with -m)
// Usage: firstpaint [-m] [-t SECONDS] KEY PROGRAM [ARGUMENT...]   KEY: e.g. alt+s, Escape
// Needs DISPLAY; meant for a server where nothing else maps windows (our own Xvfb). Without a
// window manager the keyboard focus follows the pointer, which rests on the centred window, and
// the first top-level window mapped is the program's.
// -m: a window manager runs (wine needs one: without, it takes about 2 s to hide each window).
// What the root sees mapped are then the manager's frames, so the program's window is the first
// exposed one whose _NET_WM_PID is the program's, and the key waits until that window has the
// focus the manager gives it.

#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/pidfd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MaxKeys = 8, MaxWindows = 64 };

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int parse_key(Display* dpy, const char* key_name, KeyCode* codes)
{
    char buf[64];
    int n = 0;
    snprintf(buf, sizeof buf, "%s", key_name);
    for (char *save = NULL, *part = strtok_r(buf, "+", &save); part;
         part = strtok_r(NULL, "+", &save)) {
        KeySym sym;
        if (!strcasecmp(part, "alt"))
            sym = XK_Alt_L;
        else if (!strcasecmp(part, "ctrl"))
            sym = XK_Control_L;
        else if (!strcasecmp(part, "shift"))
            sym = XK_Shift_L;
        else
            sym = XStringToKeysym(part);
        KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
        if (!code || n == MaxKeys) {
            fprintf(stderr, "firstpaint: unknown key '%s'\n", part);
            return -1;
        }
        codes[n++] = code;
    }
    return n;
}

// Presses the keys in order (modifiers first) and releases them in reverse.
static void send_key(Display* dpy, const KeyCode* codes, int n)
{
    for (int i = 0; i < n; ++i)
        XTestFakeKeyEvent(dpy, codes[i], True, CurrentTime);
    for (int i = n - 1; i >= 0; --i)
        XTestFakeKeyEvent(dpy, codes[i], False, CurrentTime);
    XFlush(dpy);
}

// A window may be gone by the time we ask about it; that is no fault.
static int ignore_error(Display* dpy, XErrorEvent* e)
{
    (void)dpy;
    (void)e;
    return 0;
}

static long pid_of(Display* dpy, Window w, Atom net_wm_pid)
{
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
            &data) == Success &&
        data && n == 1 && format == 32)
        pid = (long)*(unsigned long*)data;
    if (data)
        XFree(data);
    return pid;
}

// The window holding the focus, or one of its ancestors, is w.
static int has_focus(Display* dpy, Window w)
{
    Window focus, root, parent, *children;
    unsigned int n;
    int revert;
    XGetInputFocus(dpy, &focus, &revert);
    while (focus != None && focus != PointerRoot) {
        if (focus == w)
            return 1;
        if (!XQueryTree(dpy, focus, &root, &parent, &children, &n))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return 0;
        focus = parent;
    }
    return 0;
}

struct Probe {
    Display* dpy;
    Window root;
    pid_t pid;
    int managed;
    Atom net_wm_pid;
    double start;
    struct {
        Window window;
        int asked_in_time;
    } created[MaxWindows];
    int ncreated;
    Window target;
    int raced;
    double map_ms, paint_ms;
};

static void on_event(struct Probe* p, const XEvent* e)
{
    if (e->type == CreateNotify && e->xcreatewindow.parent == p->root &&
        !e->xcreatewindow.override_redirect) {
        // Expose goes only to those who asked before it was sent, so every top-level window is
        // asked as it is created.
        const Window w = e->xcreatewindow.window;
        XSelectInput(p->dpy, w, p->managed ? ExposureMask | FocusChangeMask : ExposureMask);
        if (!p->managed && p->ncreated < MaxWindows) {
            // The round trip after asking tells whether the map came later, as it should.
            XWindowAttributes a;
            p->created[p->ncreated].window = w;
            p->created[p->ncreated].asked_in_time =
                XGetWindowAttributes(p->dpy, w, &a) && a.map_state == IsUnmapped;
            ++p->ncreated;
        }
    } else if (e->type == MapNotify && !p->managed && e->xmap.event == p->root &&
        !e->xmap.override_redirect && p->target == None) {
        p->target = e->xmap.window;
        p->map_ms = now_ms() - p->start;
        p->raced = 1;
        for (int i = 0; i < p->ncreated; ++i)
            if (p->created[i].window == p->target)
                p->raced = !p->created[i].asked_in_time;
        // The first Expose is lost then, so the map time must do.
        if (p->raced)
            p->paint_ms = p->map_ms;
    } else if (e->type == Expose && p->paint_ms < 0) {
        // Under a manager the program's window is told apart once its _NET_WM_PID is readable.
        if (p->managed ? pid_of(p->dpy, e->xexpose.window, p->net_wm_pid) == p->pid
                       : e->xexpose.window == p->target) {
            p->target = e->xexpose.window;
            p->paint_ms = now_ms() - p->start;
        }
    }
}

int main(int argc, char** argv)
{
    double timeout_s = 30;
    int managed = 0;
    int opt;
    while ((opt = getopt(argc, argv, "+mt:")) != -1) {
        if (opt == 'm')
            managed = 1;
        else if (opt == 't')
            timeout_s = atof(optarg);
        else
            return 2;
    }
    if (argc - optind < 2) {
        fprintf(stderr, "usage: firstpaint [-m] [-t SECONDS] KEY PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "firstpaint: cannot open display\n");
        return 2;
    }
    int ev, er, maj, min;
    if (!XTestQueryExtension(dpy, &ev, &er, &maj, &min)) {
        fprintf(stderr, "firstpaint: the X server has no XTEST\n");
        return 2;
    }
    KeyCode codes[MaxKeys];
    const int ncodes = parse_key(dpy, argv[optind], codes);
    if (ncodes <= 0)
        return 2;
    XSetErrorHandler(ignore_error);
    struct Probe p = {.dpy = dpy,
        .root = DefaultRootWindow(dpy),
        .managed = managed,
        .net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", False),
        .target = None,
        .map_ms = -1,
        .paint_ms = -1};
    XSelectInput(dpy, p.root, SubstructureNotifyMask);
    XSync(dpy, False);
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);

    const char* program = argv[optind + 1];
    p.start = now_ms();
    p.pid = fork();
    if (p.pid < 0) {
        perror("firstpaint: fork");
        return 2;
    }
    if (p.pid == 0) {
        // The program's own output goes to stderr: stdout carries only the figures.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(program, argv + optind + 1);
        fprintf(stderr, "firstpaint: cannot start %s: %s\n", program, strerror(errno));
        _exit(127);
    }
    const int pidfd = pidfd_open(p.pid, 0);
    if (pidfd < 0) {
        perror("firstpaint: pidfd_open");
        kill(p.pid, SIGKILL);
        return 2;
    }

    double focus_ms = -1, key_ms = -1;
    const double deadline = p.start + timeout_s * 1e3;
    int exited = 0;
    while (!exited) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            on_event(&p, &e);
        }
        if (p.paint_ms >= 0 && key_ms < 0 && (!managed || has_focus(dpy, p.target))) {
            key_ms = now_ms();
            focus_ms = key_ms - p.start;
            send_key(dpy, codes, ncodes);
        }
        const double left = deadline - now_ms();
        if (left <= 0) {
            fprintf(stderr, "firstpaint: %s still running after %g s%s\n", program, timeout_s,
                p.target == None ? ", no window seen" : "");
            kill(p.pid, SIGKILL);
            waitpid(p.pid, NULL, 0);
            return 3;
        }
        // Focus changes reach us only when the window is the focus's own; poll for the rest.
        const int wait_ms = managed && p.paint_ms >= 0 && key_ms < 0 ? 2 : (int)left + 1;
        struct pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {pidfd, POLLIN, 0}};
        if (poll(fds, 2, wait_ms) < 0 && errno != EINTR) {
            perror("firstpaint: poll");
            return 2;
        }
        exited = fds[1].revents != 0;
    }

    int status;
    struct rusage usage;
    wait4(p.pid, &status, 0, &usage);
    const double end = now_ms();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (key_ms < 0) {
        fprintf(stderr, "firstpaint: %s ended (code %d) before %s\n", program, code,
            p.paint_ms < 0 ? "its window was painted" : "it had the focus");
        return 3;
    }
    if (!managed)
        printf("map_ms=%.3f ", p.map_ms);
    printf("paint_ms=%.3f ", p.paint_ms);
    if (managed)
        printf("focus_ms=%.3f ", focus_ms);
    printf("key_exit_ms=%.3f total_ms=%.3f maxrss_kb=%ld exit=%d", end - key_ms, end - p.start,
        usage.ru_maxrss, code);
    if (!managed)
        printf(" raced=%d", p.raced);
    printf("\n");
    return code == 0 ? 0 : 1;
}
