// SPDX-License-Identifier: MIT
#include "harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Runs programs as child processes and turns what they print into figures. spawn starts a child
// with stdout and stderr on one pipe and notes the time; collect reads that pipe to its end, reaps
// the child and parses the text, so a Child can be collected just once. A failed start or a
// nonzero exit in this pair ends the whole bench through die, while spawnQuiet reports a failed
// start to its caller as -1.
extern char **environ;

namespace bench {

std::int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened to 64 bits before the multiplication, which would overflow a 32-bit time_t.
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

[[noreturn]] void die(const std::string &message)
{
    std::fprintf(stderr, "quenlo_bench: %s\n", message.c_str());
    std::exit(1);
}

// A change with a value replaces or adds the variable; one without a value removes it, since the
// inherited entry is dropped and nothing is appended.
std::vector<std::string> environmentWith(const EnvChanges &changes)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string kv(*e);
        const std::string key = kv.substr(0, kv.find('='));
        bool replaced = false;
        for (const auto &c : changes)
            replaced = replaced || c.first == key;
        if (!replaced)
            env.push_back(kv);
    }
    for (const auto &c : changes)
        if (c.second)
            env.push_back(c.first + '=' + *c.second);
    return env;
}

Child spawn(const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    int pipeFds[2];
    // Close-on-exec keeps both ends out of other children started meanwhile; a stray write end
    // there would hold back end of file in collect. The dup2 copies made below do not carry the
    // flag, so the child keeps its stdout and stderr.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        die("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);

    std::vector<char *> argv;
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const auto &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    Child c;
    c.program = args.front();
    // Read just before the start, so that start-up time includes the exec.
    c.startNs = nowNs();
    if (posix_spawnp(&c.pid, c.program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        die("cannot start " + c.program);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    c.out = pipeFds[0];
    return c;
}

// "@key value" lines are figures; anything else is kept to show on failure.
Figures collect(Child &c)
{
    std::string text;
    char buf[4096];
    // Read to the end before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(c.out, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);

    Figures f;
    std::string other;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        char key[64];
        double value = 0;
        int pid = 0;
        if (line.size() > 1 && line[0] == '@' && std::sscanf(line.c_str() + 1, "%63s %lf", key, &value) == 2)
            f[key] = value;
        // Callgrind's own count; a child the program forks reports under its own pid.
        else if (std::sscanf(line.c_str(), "==%d== Collected : %lf", &pid, &value) == 2 && pid == c.pid)
            f["instructions"] = value;
        else
            other += line + '\n';
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die(c.program + " failed:\n" + other);
    // The program's figure must come from the same clock as nowNs. With a start at 2,000,000,000
    // ns and a first frame at 2,150,000,000 ns the result is 150 ms.
    if (f.count("first_frame_ns"))
        f["startup_ms"] = (f["first_frame_ns"] - double(c.startNs)) / 1e6;
    return f;
}

bool haveValgrind()
{
    return std::system("valgrind --version >/dev/null 2>&1") == 0;
}

// The probe's "frame" mode leaves at the first frame. One run is exact: the
// count does not depend on the machine's load.
double instructionsToFirstFrame(const std::string &program, EnvChanges env)
{
    env.push_back({"QUENLO_BENCH_MODE", "frame"});
    Child c = spawn({"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", program}, environmentWith(env));
    const Figures f = collect(c);
    // NaN marks a count that did not turn up in the output.
    return f.count("instructions") ? f.at("instructions") : std::nan("");
}

// The caller must reap the returned process; its output goes to /dev/null, so nothing mixes with
// the bench's own.
pid_t spawnQuiet(const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    std::vector<char *> argv, envp;
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace bench
