// Starts a program and reports how long its first top-level window takes to be mapped under X, and the
// program's peak resident memory. The program runs on for a settling time after the map (so that the
// memory of its first page counts), then gets SIGTERM.
//
//   dovrel-startup-probe [--settle MS] [--timeout MS] -- PROGRAM [ARGS...]
//
// Prints one line: "map_ms=<milliseconds> peak_rss_kib=<kibibytes>". Exit status 1 when no window was mapped.

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits up to timeoutMs for a MapNotify of a direct child of the root window; returns whether one came.
bool waitForMap(xcb_connection_t* connection, double timeoutMs, Clock::time_point start) {
    const int fd = xcb_get_file_descriptor(connection);
    while (millisecondsSince(start) < timeoutMs) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped) {
                return true;
            }
        }
        pollfd descriptor{fd, POLLIN, 0};
        poll(&descriptor, 1, 5);
        if (xcb_connection_has_error(connection)) {
            return false;
        }
    }
    return false;
}

int usage() {
    std::fprintf(stderr, "usage: dovrel-startup-probe [--settle MS] [--timeout MS] -- PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int settleMs = 500;
    int timeoutMs = 20000;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc) {
            settleMs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeoutMs = std::atoi(argv[++i]);
        } else {
            return usage();
        }
    }
    if (i + 1 >= argc) {
        return usage();
    }
    char** program = argv + i + 1;

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "dovrel-startup-probe: cannot connect to the X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    // A round trip, so that the server applies the event mask before the program can map anything.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(program[0], program);
        std::perror("dovrel-startup-probe: exec");
        _exit(127);
    }
    const bool mapped = waitForMap(connection, timeoutMs, start);
    const double mapMs = millisecondsSince(start);
    if (mapped) {
        usleep(static_cast<useconds_t>(settleMs) * 1000);
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(connection);
    if (!mapped) {
        std::fprintf(stderr, "dovrel-startup-probe: %s mapped no window\n", program[0]);
        return 1;
    }
    std::printf("map_ms=%.1f peak_rss_kib=%ld\n", mapMs, usage.ru_maxrss);
    return 0;
}
