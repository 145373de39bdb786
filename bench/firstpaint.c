// Starts a window program, waits for its first top-level window to be mapped and exposed, sends
// one key through XTEST and waits for the program to end. Prints, on one line:
//   map_ms=  start to MapNotify of the window
//   paint_ms=  start to its first Expose (the program paints in answer to it)
//   key_exit_ms=  key sent to the program's exit
//   total_ms=  start to exit
//   maxrss_kb=  the program's peak resident memory (wait4)
//   exit=  its exit code
//   raced=  1 when the window was mapped before we could ask for its Expose; paint_ms is then
//           the map time
// Usage: firstpaint [-t SECONDS] KEY PROGRAM [ARGUMENT...]   KEY: e.g. alt+s, Escape
// Needs DISPLAY; meant for a server where nothing else maps windows (our own Xvfb). Without a
// window manager the keyboard focus follows the pointer, which rests on the centred window.

#define _GNU_SOURCE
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
        fprintf(stderr, "usage: firstpaint [-t SECONDS] KEY PROGRAM [ARGUMENT...]\n");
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
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("firstpaint: fork");
        return 2;
    }
    if (pid == 0) {
        // The program's own output goes to stderr: stdout carries only the figures.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[optind + 1], argv + optind + 1);
        fprintf(stderr, "firstpaint: cannot start %s: %s\n", argv[optind + 1], strerror(errno));
        _exit(127);
    }
    const int pidfd = pidfd_open(pid, 0);
    if (pidfd < 0) {
        perror("firstpaint: pidfd_open");
        kill(pid, SIGKILL);
        return 2;
    }

    struct {
        Window window;
        int asked_in_time;
    } created[MaxWindows];
    int ncreated = 0;
    Window target = None;
    int raced = 0;
    double map_ms = -1, paint_ms = -1, key_ms = -1;
    const double deadline = start + timeout_s * 1e3;
    int exited = 0;
    while (!exited) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == CreateNotify && e.xcreatewindow.parent == root &&
                !e.xcreatewindow.override_redirect && ncreated < MaxWindows) {
                // Expose goes only to those who asked before the window was mapped; the round trip
                // after asking tells whether the map came later, as it should.
                const Window w = e.xcreatewindow.window;
                XSelectInput(dpy, w, ExposureMask);
                XWindowAttributes a;
                created[ncreated].window = w;
                created[ncreated].asked_in_time =
                    XGetWindowAttributes(dpy, w, &a) && a.map_state == IsUnmapped;
                ++ncreated;
            } else if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect &&
                target == None) {
                target = e.xmap.window;
                map_ms = now_ms() - start;
                raced = 1;
                for (int i = 0; i < ncreated; ++i)
                    if (created[i].window == target)
                        raced = !created[i].asked_in_time;
                // The first Expose is lost then, so the map time must do.
                if (raced)
                    paint_ms = map_ms;
            } else if (e.type == Expose && e.xexpose.window == target && paint_ms < 0) {
                paint_ms = now_ms() - start;
            }
        }
        if (paint_ms >= 0 && key_ms < 0) {
            key_ms = now_ms();
            send_key(dpy, codes, ncodes);
        }
        const double left = deadline - now_ms();
        if (left <= 0) {
            fprintf(stderr, "firstpaint: %s still running after %g s%s\n", argv[optind + 1],
                timeout_s, target == None ? ", no window seen" : "");
            kill(pid, SIGKILL);
            waitpid(pid, NULL, 0);
            return 3;
        }
        struct pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {pidfd, POLLIN, 0}};
        if (poll(fds, 2, (int)left + 1) < 0 && errno != EINTR) {
            perror("firstpaint: poll");
            return 2;
        }
        exited = fds[1].revents != 0;
    }

    int status;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    const double end = now_ms();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (paint_ms < 0) {
        fprintf(stderr, "firstpaint: %s ended (code %d) before its window was painted\n",
            argv[optind + 1], code);
        return 3;
    }
    printf("map_ms=%.3f paint_ms=%.3f key_exit_ms=%.3f total_ms=%.3f maxrss_kb=%ld exit=%d "
           "raced=%d\n",
        map_ms, paint_ms, end - key_ms, end - start, usage.ru_maxrss, code, raced);
    return code == 0 ? 0 : 1;
}
