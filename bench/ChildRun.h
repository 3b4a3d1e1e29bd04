#pragma once

// Child processes for the benchmarks: a function or zell-cli run on its
// own, with the wall time, CPU time and peak memory the child used.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct Measured {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKiB = 0;
};

inline double CpuSeconds(const rusage& usage)
{
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs fn in a child process, so its peak memory and CPU time are its own.
template <typename Fn>
Measured InChild(Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
        _exit(fn());
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "child failed (status %d)\n", status);
    return {std::chrono::duration<double>(end - start).count(), CpuSeconds(usage), usage.ru_maxrss};
}

// Best times and largest peak of nRuns measurements.
template <typename Fn>
Measured BestOf(int nRuns, Fn measure)
{
    Measured best = measure();
    for (int i = 1; i < nRuns; ++i) {
        const Measured m = measure();
        best.seconds = std::min(best.seconds, m.seconds);
        best.cpuSeconds = std::min(best.cpuSeconds, m.cpuSeconds);
        best.peakKiB = std::max(best.peakKiB, m.peakKiB);
    }
    return best;
}

// In the child: becomes `zell-cli INPUT --size N -o OUTPUT` and the extra
// arguments.
inline int RunCli(const std::string& input, int nSize, const std::string& output,
                  const std::vector<std::string>& extra = {})
{
    const std::string cli = ZELL_BINARY_DIR "/zell-cli";
    const std::string size = std::to_string(nSize);
    std::vector<const char*> argv = {cli.c_str(), input.c_str(), "--size", size.c_str(), "-o", output.c_str()};
    for (const std::string& arg : extra)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    execv(cli.c_str(), const_cast<char* const*>(argv.data()));
    return 127;
}
