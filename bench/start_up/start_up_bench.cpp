// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: the time from exec to the first window on the screen (the
// notice), the same to the tally window (the notice answered by
// --accept-notice) and the peak memory (ru_maxrss of the child) at the tally
// window, each against an empty Qt window with one CJK label, started the
// same way.
// Runs under a display (bench/run.sh starts one: scripts/on-display.sh).
#include "bench_timing.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace morrowby::bench;

namespace {

struct Run {
    double ms = 0;    // exec to the first window's line
    double rssMb = 0; // peak resident memory of the whole run
    double cpuMs = 0; // user and system time of the whole run, ending included
    std::string line;
};

Run start(const std::vector<std::string>& command)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(1);
    std::vector<char*> argv;
    for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    char errorsPath[] = "/tmp/morrowby-start-up-errors-XXXXXX";
    const int errors = mkstemp(errorsPath);
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        // The error output (where the program repeats the notice's text)
        // is shown only when the start fails.
        if (errors >= 0)
            dup2(errors, 2);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    Run run;
    char buffer[256];
    ssize_t n;
    while (run.line.find('\n') == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0)
        run.line.append(buffer, size_t(n));
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    while (read(out[0], buffer, sizeof buffer) > 0) {}
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.line.rfind("first window:", 0) != 0;
    if (errors >= 0) {
        if (failed) {
            lseek(errors, 0, SEEK_SET);
            while ((n = read(errors, buffer, sizeof buffer)) > 0)
                std::fwrite(buffer, 1, size_t(n), stderr);
        }
        close(errors);
        unlink(errorsPath);
    }
    if (failed) {
        std::fprintf(stderr, "%s did not show a window (status %d, said '%s')\n", argv[0], status, run.line.c_str());
        std::exit(1);
    }
    run.rssMb = double(usage.ru_maxrss) / 1024.0;
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return run;
}

} // namespace

int main()
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_start_up needs a display: xvfb-run -a bench_start_up\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Qt wants a private runtime folder; one of our own when there is none.
    char runtime[] = "/tmp/morrowby-start-up-runtime-XXXXXX";
    const bool ownRuntime = !std::getenv("XDG_RUNTIME_DIR") && mkdtemp(runtime);
    if (ownRuntime)
        setenv("XDG_RUNTIME_DIR", runtime, 1);
    // A program folder of its own, as an installed program would have.
    const fs::path folder = fs::temp_directory_path() / ("morrowby-start-up-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::copy(MORROWBY_INSTALLATION, folder, fs::copy_options::recursive);
    for (const char* sub : {"Output", "Score", "Score1", "Temp"})
        fs::create_directories(folder / sub);

    const std::vector<std::string> floor{FLOOR_EXE};
    const std::vector<std::string> notice{MORROWBY_EXE, "--program-folder", folder.string(),
                                          "--quit-after-first-window"};
    std::vector<std::string> tally = notice;
    tally.push_back("--accept-notice");

    const int rounds = 21;
    std::vector<double> floorMs, floorMb, noticeMs, noticeMb, tallyMs, tallyMb, floorCpu, noticeCpu;
    for (int i = 0; i < rounds + 2; ++i) {
        const Run f = start(floor), n = start(notice), t = start(tally);
        if (i < 2)
            continue; // warm the file cache
        floorMs.push_back(f.ms), floorMb.push_back(f.rssMb), floorCpu.push_back(f.cpuMs);
        noticeCpu.push_back(n.cpuMs);
        noticeMs.push_back(n.ms), noticeMb.push_back(n.rssMb);
        tallyMs.push_back(t.ms), tallyMb.push_back(t.rssMb);
    }
    fs::remove_all(folder);
    if (ownRuntime)
        fs::remove_all(runtime);

    std::printf("start_up (median of %d starts each)\n", rounds);
    std::printf("  floor: empty window with one CJK label   %7.1f ms  %6.1f MB\n", median(floorMs), median(floorMb));
    std::printf("  morrowby to the notice (first window)    %7.1f ms  %6.1f MB\n", median(noticeMs), median(noticeMb));
    std::printf("  morrowby to the tally window frmMain     %7.1f ms  %6.1f MB\n", median(tallyMs), median(tallyMb));
    // Less moved by other work on the machine than the wall time.
    std::printf("  processor time to the notice %.1f ms, floor %.1f ms: ratio %.2f\n", median(noticeCpu),
                median(floorCpu), median(noticeCpu) / median(floorCpu));
    std::printf("RESULT start_up time ratio %.2f\n", median(noticeMs) / median(floorMs));
    std::printf("RESULT start_up window ratio %.2f\n", median(tallyMs) / median(floorMs));
    std::printf("RESULT start_up memory ratio %.2f\n", median(tallyMb) / median(floorMb));
    return 0;
}
