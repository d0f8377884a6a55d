// first_paint_bench: how long a user waits for a window. From the moment a
// program is started to the first frame it draws into its window, on a real X
// server with a window manager (bench/first-paint provides both), and the
// program's peak memory. Runs the real program, a hand-written Qt window with
// the same controls and a bare Qt window, alternating, and prints the medians
// and their ratios. Only a real failure (a program that dies or never draws, no
// window manager) ends it with a non-zero code; the figures never do.
//
//   first_paint_bench [--runs N] [--settle-ms MS] [--verbose] [--subject NAME=COMMAND]...
//   first_paint_bench --once [--settle-ms MS] [--timeout S] [--snapshot FILE.ppm] -- COMMAND [ARGS...]
//
// --subject compares other programs instead (COMMAND split at spaces), each
// against the first. --once times one start of any command (the program under
// valgrind, say) and can save the first frame as it was on the screen.
//
// How the first frame is seen. This process selects SubstructureNotify on the
// root window, so the server tells it of every top-level window as it is
// created, before the program can map it. On that news it creates an XDamage
// object on the window at once and, in the same request stream, asks for the
// window's map state. The server handles one client's requests in order, so
// that answer is the state at the moment the watch began. A window that was not
// viewable then had nothing drawn into it that anyone could see (drawing into
// an unviewable window leaves no pixels, and Xvfb runs with backing store off),
// so the first damage report on it marks the first frame. A reparenting window
// manager maps the window only after handling its MapRequest, and the window
// keeps its id, and so its watch, inside the frame. Should the window ever be
// viewable already when the watch began, the run is not counted but repeated.
// The program's window is told from the window manager's frames by the
// _NET_WM_PID that Qt sets on it before mapping it.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

struct Sample {
    double firstFrameMs = 0;
    double peakMiB = 0;
    // Time the program's threads spent on a processor up to the first frame, and
    // waiting for one: on a busy machine the first frame comes later, the work
    // to it stays about the same.
    double cpuMs = 0;
    double queuedMs = 0;
};

// What /proc tells of the threads of a process: time run, time waited to run.
// A thread that has ended is no longer listed, and its times are gone with it.
std::pair<double, double> schedulerTimes(pid_t pid)
{
    double runNs = 0, waitNs = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream stat(task.path() / "schedstat");
        double run = 0, wait = 0;
        if (stat >> run >> wait) {
            runNs += run;
            waitNs += wait;
        }
    }
    return {runNs / 1e6, waitNs / 1e6};
}

// One watched top-level window of a run.
struct Watched {
    bool viewableWhenWatched = false;
    std::optional<std::uint32_t> pid; // its _NET_WM_PID, once asked
};

class Display {
public:
    Display()
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_))
            throw Failure("cannot open the X display (is DISPLAY set? bench/first-paint sets one up)");
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        root_ = screens.data->root;

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0)
            throw Failure("the X server has no DAMAGE extension");
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The protocol wants the version agreed before any other damage request.
        owned(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));

        netWmPid_ = atom("_NET_WM_PID");
        requireWindowManager();
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Sample run(const std::vector<std::string>& command, double settleMs, double timeoutMs, const char* snapshot);
    int unsoundRuns() const { return unsoundRuns_; }

private:
    xcb_atom_t atom(const char* name)
    {
        auto reply = owned(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        if (!reply)
            throw Failure(std::string("cannot intern the atom ") + name);
        return reply->atom;
    }

    // Without a window manager a window is mapped at once, and the figures would
    // not be what a user sees.
    void requireWindowManager()
    {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        auto reply = owned(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, root_, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            throw Failure("no window manager is running on this display (bench/first-paint starts openbox)");
    }

    void watch(xcb_window_t window, std::map<xcb_window_t, Watched>& watched)
    {
        // The damage object first, and only then the question: its answer is the
        // state the window was in when the watch began. Windows that cannot be
        // drawn on (input-only ones) refuse the damage object with an error,
        // which the event loop passes over.
        xcb_damage_create(connection_, xcb_generate_id(connection_), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        auto attributes = owned(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
        if (attributes)
            watched[window].viewableWhenWatched = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::uint32_t pidOf(xcb_window_t window)
    {
        auto reply = owned(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, netWmPid_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return 0;
        std::uint32_t pid = 0;
        std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
        return pid;
    }

    std::string saveSnapshot(xcb_window_t window, const char* path);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageNotify_ = 0;
    xcb_atom_t netWmPid_ = 0;
    int unsoundRuns_ = 0;
};

// The first frame as it is on the screen, as a PPM picture; returns what went wrong.
std::string Display::saveSnapshot(xcb_window_t window, const char* path)
{
    auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry)
        return "the window vanished before its first frame could be saved";
    auto image = owned(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0U),
        nullptr));
    const std::size_t pixels = std::size_t(geometry->width) * geometry->height;
    if (!image || image->depth != 24 || std::size_t(xcb_get_image_data_length(image.get())) != pixels * 4)
        return "cannot read the first frame back (the snapshot expects a 24-bit screen)";
    const uint8_t* data = xcb_get_image_data(image.get());
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << geometry->width << ' ' << geometry->height << "\n255\n";
    for (std::size_t i = 0; i < pixels; ++i) {
        const char rgb[3] = {char(data[i * 4 + 2]), char(data[i * 4 + 1]), char(data[i * 4])};
        out.write(rgb, 3);
    }
    return out ? std::string() : std::string("cannot write ") + path;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts the command with its output in a log file; returns its pid.
pid_t spawn(const std::vector<std::string>& command, const std::string& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw Failure("cannot start " + command[0] + ": " + std::strerror(error));
    return pid;
}

Sample Display::run(const std::vector<std::string>& command, double settleMs, double timeoutMs, const char* snapshot)
{
    // Windows and damage reports of earlier runs are over and done with.
    xcb_flush(connection_);
    while (xcb_generic_event_t* old = xcb_poll_for_event(connection_))
        std::free(old);

    const std::string log = "/tmp/first-paint-" + std::to_string(getpid()) + ".log";
    const double started = monotonicMs();
    const pid_t pid = spawn(command, log);
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd < 0)
        throw Failure(std::string("pidfd_open: ") + std::strerror(errno));

    std::map<xcb_window_t, Watched> watched;
    std::optional<double> firstFrame;
    std::pair<double, double> scheduled;
    bool unsound = false;
    bool exited = false;
    std::string problem;
    while (!exited && problem.empty()) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const double seen = monotonicMs();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (created->parent == root_ && !firstFrame)
                    watch(created->window, watched);
            } else if (type == damageNotify_ && !firstFrame) {
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                const auto found = watched.find(damage->drawable);
                if (found != watched.end()) {
                    Watched& window = found->second;
                    if (!window.pid)
                        window.pid = pidOf(damage->drawable);
                    if (*window.pid == std::uint32_t(pid)) {
                        firstFrame = seen;
                        scheduled = schedulerTimes(pid);
                        unsound = window.viewableWhenWatched;
                        if (snapshot)
                            problem = saveSnapshot(damage->drawable, snapshot);
                    }
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection_)) {
            problem = "the connection to the X server broke";
            break;
        }
        const double now = monotonicMs();
        if (firstFrame && now >= *firstFrame + settleMs)
            break;
        if (!firstFrame && now >= started + timeoutMs) {
            problem = "drew no frame within " + std::to_string(int(timeoutMs / 1000)) + " s";
            break;
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {pidFd, POLLIN, 0}};
        const double until = firstFrame ? *firstFrame + settleMs : started + timeoutMs;
        const int waitMs = std::max(1, int(std::ceil(until - now)));
        if (poll(fds, 2, waitMs) < 0 && errno != EINTR)
            throw Failure(std::string("poll: ") + std::strerror(errno));
        exited = (fds[1].revents & POLLIN) != 0;
    }
    close(pidFd);
    if (!exited)
        kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const std::string output = readFile(log);
    std::remove(log.c_str());
    const bool cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (exited && problem.empty() && !(firstFrame && cleanExit))
        problem = (WIFEXITED(status) ? "ended with code " + std::to_string(WEXITSTATUS(status))
                                     : "was killed by signal " + std::to_string(WTERMSIG(status))) +
                  (firstFrame ? " after its first frame" : " before drawing a frame");
    if (!problem.empty())
        throw Failure(command[0] + ": " + problem + (output.empty() ? std::string() : ":\n" + output));
    if (unsound) {
        ++unsoundRuns_;
        return {-1, 0};
    }
    return {*firstFrame - started, static_cast<double>(usage.ru_maxrss) / 1024.0, scheduled.first, scheduled.second};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Subject {
    std::string name;
    std::vector<std::string> command;
    std::vector<Sample> samples;

    double medianOf(double Sample::*field) const
    {
        std::vector<double> values;
        for (const Sample& s : samples)
            values.push_back(s.*field);
        return median(values);
    }
};

// A run whose window was already visible when its watch began is repeated;
// this many repeats in a row mean the watch cannot keep up on this machine.
constexpr int MaxRepeats = 5;

Sample measure(Display& display, const Subject& subject, double settleMs)
{
    for (int attempt = 0; attempt <= MaxRepeats; ++attempt) {
        const Sample sample = display.run(subject.command, settleMs, 60e3, nullptr);
        if (sample.firstFrameMs >= 0)
            return sample;
    }
    throw Failure("the damage watch on the " + subject.name + " window began too late " +
                  std::to_string(MaxRepeats + 1) + " times in a row");
}

void printSummary(const std::vector<Subject>& subjects, int runs, bool standard)
{
    std::printf("first frame after start, under Xvfb with openbox; median of %d runs each, alternating\n"
                "(processor time: the program's threads still running at the first frame, up to it; queued: their\n"
                " wait for a processor):\n",
                runs);
    const Subject& first = subjects.front();
    for (const Subject& s : subjects) {
        std::vector<double> times;
        for (const Sample& sample : s.samples)
            times.push_back(sample.firstFrameMs);
        std::printf("  %-12s %7.1f ms  (%.1f to %.1f)  processor %5.1f ms, queued %5.1f ms  peak memory %5.1f MiB",
                    s.name.c_str(), s.medianOf(&Sample::firstFrameMs), *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), s.medianOf(&Sample::cpuMs),
                    s.medianOf(&Sample::queuedMs), s.medianOf(&Sample::peakMiB));
        if (!standard && &s != &first)
            std::printf("   %.3f x (processor %.3f x), %+.1f MiB against %s",
                        s.medianOf(&Sample::firstFrameMs) / first.medianOf(&Sample::firstFrameMs),
                        s.medianOf(&Sample::cpuMs) / first.medianOf(&Sample::cpuMs),
                        s.medianOf(&Sample::peakMiB) - first.medianOf(&Sample::peakMiB), first.name.c_str());
        std::printf("\n");
    }
    if (!standard)
        return;
    const auto ms = [&](int i, double Sample::*field) { return subjects[std::size_t(i)].medianOf(field); };
    const auto ratios = [&](const char* what, double Sample::*field) {
        std::printf("%s ratios: program/hand-written %.2f%s, program/bare %.2f, hand-written/bare %.2f\n", what,
                    ms(0, field) / ms(1, field), field == &Sample::firstFrameMs ? " (target at most 1.05)" : "",
                    ms(0, field) / ms(2, field), ms(1, field) / ms(2, field));
    };
    ratios("time", &Sample::firstFrameMs);
    ratios("processor time", &Sample::cpuMs);
    std::printf("peak memory: program %+.1f MiB over the hand-written window (target at most +1.5), "
                "%+.1f MiB over the bare one\n",
                ms(0, &Sample::peakMiB) - ms(1, &Sample::peakMiB), ms(0, &Sample::peakMiB) - ms(2, &Sample::peakMiB));
}

// With no subjects named, the program, the hand-written window and the bare one.
int benchmark(std::vector<Subject> subjects, int runs, double settleMs, bool verbose)
{
    const bool standard = subjects.empty();
    if (standard)
        subjects = {
            {"program", {FRONDIVIA_PROGRAM}, {}},
            {"hand-written", {HANDWRITTEN_WINDOW}, {}},
            {"bare", {BARE_WINDOW}, {}},
        };
    Display display;
    // One start of each first, not counted: caches (fontconfig's among them) are
    // then as warm for the first counted run as for the last.
    for (const Subject& subject : subjects)
        measure(display, subject, settleMs);
    for (int round = 0; round < runs; ++round) {
        // Each subject takes each place in the order in turn.
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            Subject& subject = subjects[(i + std::size_t(round)) % subjects.size()];
            subject.samples.push_back(measure(display, subject, settleMs));
            if (verbose)
                std::printf("  %-12s %7.1f ms  processor %5.1f ms, queued %5.1f ms  %6.1f MiB\n", subject.name.c_str(),
                            subject.samples.back().firstFrameMs, subject.samples.back().cpuMs,
                            subject.samples.back().queuedMs, subject.samples.back().peakMiB);
        }
    }
    printSummary(subjects, runs, standard);
    if (display.unsoundRuns() > 0)
        std::printf("(%d runs repeated: their window was visible before its damage watch began)\n",
                    display.unsoundRuns());
    return 0;
}

int once(const std::vector<std::string>& command, double settleMs, double timeoutMs, const char* snapshot)
{
    Display display;
    const Sample sample = display.run(command, settleMs, timeoutMs, snapshot);
    if (sample.firstFrameMs < 0)
        throw Failure("the window was visible before its damage watch began; run again");
    std::printf("first frame after %.1f ms (processor %.1f ms, queued %.1f ms), peak memory %.1f MiB\n",
                sample.firstFrameMs, sample.cpuMs, sample.queuedMs, sample.peakMiB);
    return 0;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: first_paint_bench [--runs N] [--settle-ms MS] [--verbose] [--subject NAME=COMMAND]...\n"
                 "       first_paint_bench --once [--settle-ms MS] [--timeout S] [--snapshot FILE.ppm] -- "
                 "COMMAND [ARGS...]\n");
    std::exit(2);
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        result.push_back(text.substr(at, end - at));
        at = end;
    }
    return result;
}

double number(int& i, int argc, char** argv)
{
    if (i + 1 >= argc)
        usage();
    char* end = nullptr;
    const double value = std::strtod(argv[++i], &end);
    if (*end != '\0' || value < 0)
        usage();
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    // A window maps and paints within a few hundred milliseconds; the wait after
    // the first frame lets it settle (the maximized size, the second frame) so that
    // peak memory is that of a window that is up, not one half built.
    double settleMs = 300;
    double timeoutS = 600;
    int runs = 11;
    bool onceMode = false;
    bool verbose = false;
    const char* snapshot = nullptr;
    std::vector<std::string> command;
    std::vector<Subject> subjects;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs") {
            runs = int(number(i, argc, argv));
            if (runs < 1)
                usage();
        } else if (arg == "--settle-ms") {
            settleMs = number(i, argc, argv);
        } else if (arg == "--timeout") {
            timeoutS = number(i, argc, argv);
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--once") {
            onceMode = true;
        } else if (arg == "--subject" && i + 1 < argc) {
            const std::string subject = argv[++i];
            const std::size_t equals = subject.find('=');
            if (equals == 0 || equals == std::string::npos || equals + 1 == subject.size())
                usage();
            subjects.push_back({subject.substr(0, equals), words(subject.substr(equals + 1)), {}});
        } else if (arg == "--snapshot" && i + 1 < argc) {
            snapshot = argv[++i];
        } else if (arg == "--" && onceMode) {
            command.assign(argv + i + 1, argv + argc);
            break;
        } else {
            usage();
        }
    }
    if (onceMode != !command.empty() || (onceMode && !subjects.empty()))
        usage();
    try {
        return onceMode ? once(command, settleMs, timeoutS * 1e3, snapshot)
                        : benchmark(std::move(subjects), runs, settleMs, verbose);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "first_paint_bench: %s\n", failure.what());
        return 1;
    }
}
