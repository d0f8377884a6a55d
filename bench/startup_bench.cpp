// Start-up cost of the real main window against a bare Qt window of the same
// size, measured in the same run: time from process start to the first painted
// frame, and peak resident memory. Prints the ratio and the difference, and the
// ratio against the bare window showing one line of text, since loading the font
// database is a cost that any window with text pays and the bare one does not.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// One probe run: the seconds from just before the spawn to the probe's reported first paint, and
// the child's peak resident memory in MiB.
struct Sample {
    double seconds;
    double peakMiB;
};

// Keyed by mode: "bare", "text" or "window". startUp fills it while the benchmarks run, and main
// reads it after they finish.
std::map<std::string, std::vector<Sample>> samples;

long long monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds on CLOCK_MONOTONIC, the same clock the probe prints, so the two readings can be
    // subtracted.
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

Sample runProbe(const std::string& mode)
{
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end; the child also closes its copy of the read
    // end.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string probe = STARTUP_PROBE;
    char* argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(mode.c_str()), nullptr};
    // Taken before the spawn, so the measured time includes creating and loading the process.
    const long long started = monotonicNow();
    pid_t pid = 0;
    if (posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ) != 0)
        throw std::runtime_error("cannot start " + probe);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end; otherwise read never sees end of file, because a writer
    // would still be open.
    close(out[1]);
    std::string text;
    char buffer[64];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and also returns its resource usage, including the peak resident size.
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
        throw std::runtime_error("the " + mode + " probe failed");
    // For example, painted 5123000000 ns and started 5000000000 ns give 0.123 s. ru_maxrss is
    // taken as KiB, so dividing by 1024 gives MiB.
    const long long painted = std::stoll(text);
    return {static_cast<double>(painted - started) / 1e9, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

void startUp(benchmark::State& state, const std::string& mode)
{
    for (auto _ : state) {
        const Sample sample = runProbe(mode);
        // With UseManualTime, the reported time is the probe's time rather than the loop's, which
        // also includes reading the pipe and waiting.
        state.SetIterationTime(sample.seconds);
        samples[mode].push_back(sample);
        // The counter is overwritten each iteration, so it shows only the last run's peak.
        state.counters["peak_MiB"] = sample.peakMiB;
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // This picks the upper median: with the 15 runs it is index 7, the true middle; with 4 values
    // it is index 2. An empty list gives 0.
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double medianOf(const std::string& mode, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample& s : samples[mode])
        values.push_back(s.*field);
    return median(values);
}

} // namespace

// Each mode runs 15 times under manual time and is reported in milliseconds.
BENCHMARK_CAPTURE(startUp, bare_qt_window, std::string("bare"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(startUp, bare_window_with_text, std::string("text"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(startUp, frondivia_window, std::string("window"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform. The probes are spawned with environ, so they
    // inherit this setting.
    if (getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If a filter skipped any mode, no summary is printed. Note that operator[] inserts empty
    // lists for the missing modes.
    if (samples["bare"].empty() || samples["window"].empty() || samples["text"].empty())
        return 0;
    // For example, 115 ms against 100 ms gives a ratio of 1.15.
    const double timeRatio = medianOf("window", &Sample::seconds) / medianOf("bare", &Sample::seconds);
    const double extraMiB = medianOf("window", &Sample::peakMiB) - medianOf("bare", &Sample::peakMiB);
    std::printf("\nstart-up to first frame: %.1f ms window vs %.1f ms bare, ratio %.2f (target at most 1.15)\n",
                medianOf("window", &Sample::seconds) * 1e3, medianOf("bare", &Sample::seconds) * 1e3, timeRatio);
    std::printf("against the bare window with one line of text: ratio %.2f\n",
                medianOf("window", &Sample::seconds) / medianOf("text", &Sample::seconds));
    std::printf("peak memory: %.1f MiB window vs %.1f MiB bare, %+.1f MiB (target at most +8)\n",
                medianOf("window", &Sample::peakMiB), medianOf("bare", &Sample::peakMiB), extraMiB);
    return 0;
}
