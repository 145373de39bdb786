// bench/firstpaint.c for a server with a window manager, as wine needs one (without one, wine
// takes about 2 s to hide each window). Starts a program, waits for the first Expose of its
// top-level window (the one whose _NET_WM_PID is the program's; the manager's frames are not),
// waits until that window has the keyboard focus, sends one key through XTEST and waits for the
// program to end. Prints, on one line:
//   paint_ms=  start to the first Expose of the program's window
//   focus_ms=  start to the window having the keyboard focus (when the key is sent)
//   key_exit_ms=  key sent to the program's exit
//   total_ms=  start to exit
//   maxrss_kb=  the program's peak resident memory (wait4)
//   exit=  its exit code
// Usage: managed_firstpaint [-t SECONDS] KEY PROGRAM [ARGUMENT...]   KEY: e.g. alt+s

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

enum { MaxKeys = 8 };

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
        KeySym sym = !strcasecmp(part, "alt") ? XK_Alt_L
            : !strcasecmp(part, "ctrl")       ? XK_Control_L
            : !strcasecmp(part, "shift")      ? XK_Shift_L
                                              : XStringToKeysym(part);
        KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
        if (!code || n == MaxKeys) {
            fprintf(stderr, "managed_firstpaint: unknown key '%s'\n", part);
            return -1;
        }
        codes[n++] = code;
    }
    return n;
}

static void send_key(Display* dpy, const KeyCode* codes, int n)
{
    for (int i = 0; i < n; ++i)
        XTestFakeKeyEvent(dpy, codes[i], True, CurrentTime);
    for (int i = n - 1; i >= 0; --i)
        XTestFakeKeyEvent(dpy, codes[i], False, CurrentTime);
    XFlush(dpy);
}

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

int main(int argc, char** argv)
{
    double timeout_s = 30;
    int opt;
    while ((opt = getopt(argc, argv, "+t:")) != -1) {
        if (opt != 't')
            return 2;
        timeout_s = atof(optarg);
    }
    if (argc - optind < 2) {
        fprintf(stderr, "usage: managed_firstpaint [-t SECONDS] KEY PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "managed_firstpaint: cannot open display\n");
        return 2;
    }
    int ev, er, maj, min;
    if (!XTestQueryExtension(dpy, &ev, &er, &maj, &min)) {
        fprintf(stderr, "managed_firstpaint: the X server has no XTEST\n");
        return 2;
    }
    KeyCode codes[MaxKeys];
    const int ncodes = parse_key(dpy, argv[optind], codes);
    if (ncodes <= 0)
        return 2;
    XSetErrorHandler(ignore_error);
    const Atom net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("managed_firstpaint: fork");
        return 2;
    }
    if (pid == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[optind + 1], argv + optind + 1);
        fprintf(
            stderr, "managed_firstpaint: cannot start %s: %s\n", argv[optind + 1], strerror(errno));
        _exit(127);
    }
    const int pidfd = pidfd_open(pid, 0);
    if (pidfd < 0) {
        perror("managed_firstpaint: pidfd_open");
        kill(pid, SIGKILL);
        return 2;
    }

    // Expose goes only to those who asked before it was sent: every top-level window is asked
    // as it is created, and the program's is told apart once its _NET_WM_PID is readable.
    Window target = None;
    double paint_ms = -1, focus_ms = -1, key_ms = -1;
    const double deadline = start + timeout_s * 1e3;
    int exited = 0;
    while (!exited) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == CreateNotify && e.xcreatewindow.parent == root &&
                !e.xcreatewindow.override_redirect)
                XSelectInput(dpy, e.xcreatewindow.window, ExposureMask | FocusChangeMask);
            else if (e.type == Expose && target == None &&
                pid_of(dpy, e.xexpose.window, net_wm_pid) == pid) {
                target = e.xexpose.window;
                paint_ms = now_ms() - start;
            }
        }
        if (target != None && key_ms < 0 && has_focus(dpy, target)) {
            key_ms = now_ms();
            focus_ms = key_ms - start;
            send_key(dpy, codes, ncodes);
        }
        const double left = deadline - now_ms();
        if (left <= 0) {
            fprintf(stderr, "managed_firstpaint: %s still running after %g s%s\n", argv[optind + 1],
                timeout_s, target == None ? ", no window seen" : "");
            kill(pid, SIGKILL);
            waitpid(pid, NULL, 0);
            return 3;
        }
        // Focus changes reach us only when the window is the focus's own; poll for the rest.
        const int wait_ms = target != None && key_ms < 0 ? 2 : (int)left + 1;
        struct pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {pidfd, POLLIN, 0}};
        if (poll(fds, 2, wait_ms) < 0 && errno != EINTR) {
            perror("managed_firstpaint: poll");
            return 2;
        }
        exited = fds[1].revents != 0;
    }

    int status;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    const double end = now_ms();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (key_ms < 0) {
        fprintf(stderr, "managed_firstpaint: %s ended (code %d) before it had the focus\n",
            argv[optind + 1], code);
        return 3;
    }
    printf("paint_ms=%.3f focus_ms=%.3f key_exit_ms=%.3f total_ms=%.3f maxrss_kb=%ld exit=%d\n",
        paint_ms, focus_ms, end - key_ms, end - start, usage.ru_maxrss, code);
    return code == 0 ? 0 : 1;
}
