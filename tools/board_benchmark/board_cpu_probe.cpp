// Measures from outside how much processor time a program spends on what a few clicks open: starts the
// program, waits for its first top-level window and for it to fall idle, then clicks the given points of that
// window one after the other, each time waiting for the program to fall idle again, and prints the processor
// time (user and system) each step cost, all threads (read from /proc/PID/stat) and the main thread alone
// (the GUI thread of a Qt program, /proc/PID/task/PID/stat).
//
//   dovrel-board-cpu-probe [--idle MS] [--timeout MS] [--shot PREFIX] [--click X,Y]... -- PROGRAM [ARGS...]
//
// Prints "start_cpu_ms=<ms>" and then the lines "click<N>_cpu_ms=<ms>" and "click<N>_gui_cpu_ms=<ms>" per
// click. With --shot, the window is saved after each step as PREFIX<N>.ppm (0: after the start). Qt programs
// need QT_XCB_NO_XI2=1 in their environment for the clicks, which are sent as core X events. Exit status 1
// when no window was mapped or the program did not fall idle.

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// User and system time of a /proc stat file, in milliseconds (clock-tick resolution).
double statCpuMs(const std::string& path) {
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name is in parentheses and may hold spaces: the fields are counted after its end.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    // Fields 3..13 come first (state .. cmajflt); utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) {
            utime = std::stoull(field);
        } else if (index == 15) {
            stime = std::stoull(field);
        }
    }
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The whole process, dead threads included.
double processCpuMs(pid_t pid) {
    return statCpuMs("/proc/" + std::to_string(pid) + "/stat");
}

// The main thread alone.
double mainThreadCpuMs(pid_t pid) {
    return statCpuMs("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
}

// Waits up to timeoutMs for a MapNotify of a direct child of the root window; returns the window (0: none).
xcb_window_t waitForMap(xcb_connection_t* connection, double timeoutMs) {
    const Clock::time_point start = Clock::now();
    const int fd = xcb_get_file_descriptor(connection);
    while (millisecondsSince(start) < timeoutMs) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            xcb_window_t window = 0;
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            }
            std::free(event);
            if (window) {
                return window;
            }
        }
        pollfd descriptor{fd, POLLIN, 0};
        poll(&descriptor, 1, 5);
        if (xcb_connection_has_error(connection)) {
            return 0;
        }
    }
    return 0;
}

// Waits until the program has used no processor time for idleMs (the loads it started are answered and
// painted); false when that never happens within timeoutMs.
bool waitForIdle(xcb_connection_t* connection, pid_t pid, double idleMs, double timeoutMs) {
    const Clock::time_point start = Clock::now();
    double last = processCpuMs(pid);
    Clock::time_point quietSince = Clock::now();
    while (millisecondsSince(start) < timeoutMs) {
        usleep(10 * 1000);
        // Events of the root window's children pile up otherwise.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            std::free(event);
        }
        const double now = processCpuMs(pid);
        if (now < 0) {
            return false;
        }
        if (now != last) {
            last = now;
            quietSince = Clock::now();
        } else if (millisecondsSince(quietSince) >= idleMs) {
            return true;
        }
    }
    return false;
}

void sendClick(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, int x, int y) {
    xcb_motion_notify_event_t motion{};
    motion.response_type = XCB_MOTION_NOTIFY;
    motion.root = root;
    motion.event = window;
    motion.root_x = motion.event_x = static_cast<int16_t>(x);
    motion.root_y = motion.event_y = static_cast<int16_t>(y);
    motion.same_screen = 1;
    xcb_send_event(connection, false, window, XCB_EVENT_MASK_POINTER_MOTION,
                   reinterpret_cast<const char*>(&motion));
    xcb_button_press_event_t press{};
    press.response_type = XCB_BUTTON_PRESS;
    press.detail = 1;
    press.root = root;
    press.event = window;
    press.root_x = press.event_x = static_cast<int16_t>(x);
    press.root_y = press.event_y = static_cast<int16_t>(y);
    press.same_screen = 1;
    xcb_send_event(connection, false, window, XCB_EVENT_MASK_BUTTON_PRESS,
                   reinterpret_cast<const char*>(&press));
    xcb_button_release_event_t release = press;
    release.response_type = XCB_BUTTON_RELEASE;
    release.state = XCB_BUTTON_MASK_1;
    xcb_send_event(connection, false, window, XCB_EVENT_MASK_BUTTON_RELEASE,
                   reinterpret_cast<const char*>(&release));
    xcb_flush(connection);
}

// Saves the window as a binary PPM (24-bit screens hand out pixels as blue, green, red and a pad byte).
void saveWindow(xcb_connection_t* connection, xcb_window_t window, const std::string& path) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry) {
        return;
    }
    const int width = geometry->width;
    const int height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
                            nullptr);
    if (!image) {
        return;
    }
    const uint8_t* pixels = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    if (length >= width * height * 4) {
        std::ofstream file(path, std::ios::binary);
        file << "P6\n" << width << ' ' << height << "\n255\n";
        for (int i = 0; i < width * height; ++i) {
            const char rgb[3] = {static_cast<char>(pixels[i * 4 + 2]), static_cast<char>(pixels[i * 4 + 1]),
                                 static_cast<char>(pixels[i * 4])};
            file.write(rgb, 3);
        }
    }
    std::free(image);
}

int usage() {
    std::fprintf(stderr,
                 "usage: dovrel-board-cpu-probe [--idle MS] [--timeout MS] [--shot PREFIX] [--click X,Y]... "
                 "-- PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double idleMs = 1000;
    double timeoutMs = 30000;
    std::string shots;
    std::vector<std::pair<int, int>> clicks;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc) {
            idleMs = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeoutMs = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc) {
            shots = argv[++i];
        } else if (std::strcmp(argv[i], "--click") == 0 && i + 1 < argc) {
            int x = 0;
            int y = 0;
            if (std::sscanf(argv[++i], "%d,%d", &x, &y) != 2) {
                return usage();
            }
            clicks.emplace_back(x, y);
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
        std::fprintf(stderr, "dovrel-board-cpu-probe: cannot connect to the X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    // A round trip, so that the server applies the event mask before the program can map anything.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const pid_t child = fork();
    if (child == 0) {
        execvp(program[0], program);
        std::perror("dovrel-board-cpu-probe: exec");
        _exit(127);
    }
    int status = 0;
    const auto stop = [&] {
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
        xcb_disconnect(connection);
    };
    const xcb_window_t window = waitForMap(connection, timeoutMs);
    if (!window || !waitForIdle(connection, child, idleMs, timeoutMs)) {
        std::fprintf(stderr, "dovrel-board-cpu-probe: %s\n",
                     window ? "the program did not fall idle" : "no window was mapped");
        stop();
        return 1;
    }
    double before = processCpuMs(child);
    double mainBefore = mainThreadCpuMs(child);
    // The idle time itself is no part of the step: what it used is read before the next one starts.
    std::printf("start_cpu_ms=%.0f\n", before);
    if (!shots.empty()) {
        saveWindow(connection, window, shots + "0.ppm");
    }
    for (size_t step = 0; step < clicks.size(); ++step) {
        sendClick(connection, screen->root, window, clicks[step].first, clicks[step].second);
        if (!waitForIdle(connection, child, idleMs, timeoutMs)) {
            std::fprintf(stderr, "dovrel-board-cpu-probe: the program did not fall idle after click %zu\n",
                         step + 1);
            stop();
            return 1;
        }
        const double after = processCpuMs(child);
        const double mainAfter = mainThreadCpuMs(child);
        std::printf("click%zu_cpu_ms=%.0f\n", step + 1, after - before);
        std::printf("click%zu_gui_cpu_ms=%.0f\n", step + 1, mainAfter - mainBefore);
        before = after;
        mainBefore = mainAfter;
        if (!shots.empty()) {
            saveWindow(connection, window, shots + std::to_string(step + 1) + ".ppm");
        }
    }
    std::fflush(stdout);
    stop();
    return 0;
}
