/* Measures one GUI program from the outside, as an X11 client beside it:
 *   map_ms    from exec to the MapNotify of the window titled TITLE
 *   paint_ms  from exec until the pixel at (PX,PY) of that window shows the colour BG
 *   maxrss_kb peak resident memory of the program (from wait4)
 *   idle_cpu_ms CPU time the program used during IDLE seconds after painting (nanosecond accounting)
 *   hover_p50_ms / hover_p99_ms  delay between warping the pointer onto (HX,HY) and the pixel there turning
 *             ACCENT (and back off again), repeated HOVERS times: the GUI event loop's latency
 *   exit_ms   from the window's WM_DELETE_WINDOW request to the program's end
 * Usage: probe TITLE BG PX PY IDLE HOVER_SPEC CLICKS CLOSE -- program args...
 *   HOVER_SPEC: "-" or "HX,HY,ACCENT,HOVERS"; CLICKS: "-" or "x,y;x,y" clicked (XTest) before hovering;
 *   a CLICKS item "tTEXT" types TEXT instead; CLOSE: 1 to request closing and time the exit, 0 to kill.
 * Prints one JSON object. Needs libx11 and libxtst. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int title_is(Display *d, Window w, const char *title)
{
    char *name = NULL;
    int same = XFetchName(d, w, &name) && name && strcmp(name, title) == 0;
    if (name)
        XFree(name);
    return same;
}

static unsigned long pixel_at(Display *d, Window w, int x, int y)
{
    XImage *img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img)
        return 0xffffffff;
    unsigned long p = XGetPixel(img, 0, 0) & 0xffffff;
    XDestroyImage(img);
    return p;
}

static double wait_pixel(Display *d, Window w, int x, int y, unsigned long colour, double limit_ms)
{
    double start = now_ms();
    while (now_ms() - start < limit_ms) {
        if (pixel_at(d, w, x, y) == colour)
            return now_ms() - start;
        usleep(200);
    }
    return -1;
}

/* CPU time the whole process (every thread, ended ones included) has used, in milliseconds with the
 * kernel's nanosecond accounting: /proc/PID/stat counts in clock ticks (10 ms), too coarse for an idle
 * program. */
static double cpu_ms(pid_t pid)
{
    clockid_t clock;
    struct timespec ts;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return -1;
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int cmp(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

static void click(Display *d, Window w, int x, int y)
{
    int rx, ry;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(d, -1, rx, ry, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
}

/* Types ASCII digits, lower-case letters, '.' and ':' through XTest. */
static void type_text(Display *d, const char *text)
{
    for (const char *c = text; *c; ++c) {
        KeySym sym = *c == ':' ? XK_colon : (KeySym)(unsigned char)*c;
        KeyCode code = XKeysymToKeycode(d, sym);
        int shift = *c == ':';
        if (shift)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), True, 0);
        XTestFakeKeyEvent(d, code, True, 0);
        XTestFakeKeyEvent(d, code, False, 0);
        if (shift)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), False, 0);
        XFlush(d);
        usleep(20000);
    }
}

static void hover_run(Display *d, Window w, const char *hover, double *p50, double *p99)
{
    int hx, hy, count;
    unsigned long accent;
    *p50 = *p99 = -1;
    if (strcmp(hover, "-") == 0 || sscanf(hover, "%d,%d,%lx,%d", &hx, &hy, &accent, &count) != 4)
        return;
    double *delays = calloc((size_t)count * 2, sizeof(double));
    int n = 0;
    for (int i = 0; i < count; ++i) {
        XWarpPointer(d, None, w, 0, 0, 0, 0, hx, hy);
        XFlush(d);
        double on = wait_pixel(d, w, hx, hy, accent, 2000);
        XWarpPointer(d, None, w, 0, 0, 0, 0, hx, 495);
        XFlush(d);
        double off = wait_pixel(d, w, hx, hy, 0x141414, 2000);
        if (on >= 0)
            delays[n++] = on;
        if (off >= 0)
            delays[n++] = off;
    }
    if (n) {
        qsort(delays, n, sizeof(double), cmp);
        *p50 = delays[n / 2];
        *p99 = delays[(int)(n * 0.99) < n ? (int)(n * 0.99) : n - 1];
    }
    free(delays);
}

static double close_and_time(Display *d, Window w, pid_t pid, int *status, struct rusage *ru)
{
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    double start = now_ms();
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
    wait4(pid, status, 0, ru);
    return now_ms() - start;
}

int main(int argc, char **argv)
{
    if (argc < 11 || strcmp(argv[9], "--") != 0) {
        fprintf(stderr, "usage: probe TITLE BG PX PY IDLE HOVER CLICKS CLOSE -- program args...\n");
        return 2;
    }
    const char *title = argv[1];
    unsigned long bg = strtoul(argv[2], NULL, 16);
    int px = atoi(argv[3]), py = atoi(argv[4]), idle = atoi(argv[5]), want_close = atoi(argv[8]);
    Display *d = XOpenDisplay(NULL);
    if (!d)
        return 3;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    double t0 = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[10], argv + 10);
        _exit(127);
    }
    Window w = 0;
    double map_ms = -1;
    while (!w) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type == MapNotify && title_is(d, ev.xmap.window, title)) {
            w = ev.xmap.window;
            map_ms = now_ms() - t0;
        }
    }
    double painted = wait_pixel(d, w, px, py, bg, 10000);
    double paint_ms = painted < 0 ? -1 : now_ms() - t0;

    double cpu0 = cpu_ms(pid);
    sleep((unsigned)idle);
    double idle_cpu = cpu0 < 0 ? -1 : cpu_ms(pid) - cpu0;

    if (strcmp(argv[7], "-") != 0) {
        char *clicks = strdup(argv[7]), *save = NULL;
        for (char *tok = strtok_r(clicks, ";", &save); tok; tok = strtok_r(NULL, ";", &save)) {
            int cx, cy;
            if (tok[0] == 't')
                type_text(d, tok + 1);
            else if (sscanf(tok, "%d,%d", &cx, &cy) == 2)
                click(d, w, cx, cy);
            usleep(150000);
        }
        free(clicks);
    }
    double p50, p99;
    hover_run(d, w, argv[6], &p50, &p99);

    int status = 0;
    struct rusage ru;
    double exit_ms = -1;
    if (want_close) {
        exit_ms = close_and_time(d, w, pid, &status, &ru);
    } else {
        kill(pid, SIGTERM);
        wait4(pid, &status, 0, &ru);
    }
    printf("{\"map_ms\":%.1f,\"paint_ms\":%.1f,\"maxrss_kb\":%ld,\"idle_cpu_ms\":%.3f,"
           "\"hover_p50_ms\":%.2f,\"hover_p99_ms\":%.2f,\"exit_ms\":%.1f}\n",
           map_ms, paint_ms, ru.ru_maxrss, idle_cpu, p50, p99, exit_ms);
    XCloseDisplay(d);
    return 0;
}
