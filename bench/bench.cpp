// SPDX-License-Identifier: MIT
// The benchmark: the game against a bare Qt window, side by side, and the
// rules core on its own. Prints one table of figures; it passes or fails
// nothing, because the machines it runs on are shared and noisy.
//
//   quenlo_bench [--runs N]
//
// Wall times move with the load of the machine; instruction counts (under
// callgrind, when valgrind is installed) and memory do not.

#include "first_map.h"
#include "random.h"
#include "rules.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

using Figures = std::map<std::string, double>;

std::int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

[[noreturn]] void die(const std::string &message)
{
    std::fprintf(stderr, "quenlo_bench: %s\n", message.c_str());
    std::exit(1);
}

// ------------------------------------------------------------ child processes

struct Child
{
    pid_t pid = -1;
    int out = -1;
    std::int64_t startNs = 0;
    std::string program;
};

std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::optional<std::string>>> &changes)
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

// argv[0] is looked up in PATH.
Child spawn(const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    int pipeFds[2];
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
    if (f.count("first_frame_ns"))
        f["startup_ms"] = (f["first_frame_ns"] - double(c.startNs)) / 1e6;
    return f;
}

// --------------------------------------------------------------- the display

// A display to measure start-up on: the session's own, or a private Xvfb.
struct Display
{
    std::string name;
    pid_t xvfb = -1;
};

std::optional<Display> startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const std::string fd = std::to_string(fds[1]);
    const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    if (number.empty()) {
        waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return Display{':' + number, pid};
}

std::optional<Display> findDisplay()
{
    if (const char *d = std::getenv("DISPLAY"); d && *d)
        return Display{d, -1};
    return startXvfb();
}

void stop(pid_t pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// A player's desktop, private to the bench: Xvfb, the openbox window manager,
// which reparents and decorates each window before it is mapped, and a D-Bus
// session whose accessibility bus starts on the first program's request, as
// it does in a desktop session. Empty without Xvfb or openbox.
struct Desktop
{
    Display display;
    pid_t wm = -1;
    pid_t bus = -1;
    std::string busAddress;

    ~Desktop()
    {
        stop(wm);
        stop(bus);
        stop(display.xvfb);
    }
};

std::unique_ptr<Desktop> startDesktop()
{
    auto d = std::make_unique<Desktop>();
    const auto x = startXvfb();
    if (!x)
        return nullptr;
    d->display = *x;

    int fds[2];
    if (pipe(fds) == 0) {
        const std::string fd = std::to_string(fds[1]);
        const char *argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address", fd.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&d->bus, "dbus-daemon", &actions, nullptr, const_cast<char **>(argv), environ) != 0)
            d->bus = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char ch;
        while (d->bus > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            d->busAddress += ch;
        close(fds[0]);
    }

    // Openbox runs its --startup command once it manages the screen.
    char dir[] = "/tmp/quenlo-bench-XXXXXX";
    if (!mkdtemp(dir))
        return nullptr;
    const std::string ready = std::string(dir) + "/ready";
    const std::string startup = "touch " + ready;
    const char *argv[] = {"openbox", "--sm-disable", "--startup", startup.c_str(), nullptr};
    const auto env = environmentWith({{"DISPLAY", d->display.name}, {"DBUS_SESSION_BUS_ADDRESS", d->busAddress}});
    std::vector<char *> envp;
    for (const auto &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&d->wm, "openbox", &actions, nullptr, const_cast<char **>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        d->wm = -1;
        rmdir(dir);
        return nullptr;
    }
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
        up = access(ready.c_str(), F_OK) == 0;
        if (!up)
            usleep(50'000);
    }
    unlink(ready.c_str());
    rmdir(dir);
    return up ? std::move(d) : nullptr;
}

// ------------------------------------------------------- instruction counts

bool haveValgrind()
{
    return std::system("valgrind --version >/dev/null 2>&1") == 0;
}

// Instructions from the process's first to the first frame of its window,
// where the probe's "frame" mode leaves at once. One run is exact: the count
// does not depend on the machine's load.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

double instructionsToFirstFrame(const std::string &program, EnvChanges env)
{
    env.push_back({"QUENLO_BENCH_MODE", "frame"});
    Child c = spawn({"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", program}, environmentWith(env));
    const Figures f = collect(c);
    return f.count("instructions") ? f.at("instructions") : std::nan("");
}

// --------------------------------------------------------------- statistics

double median(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series
{
    std::map<std::string, std::vector<double>> values;
    void add(const Figures &f)
    {
        for (const auto &[k, v] : f)
            values[k].push_back(v);
    }
    double operator[](const std::string &key) const
    {
        const auto it = values.find(key);
        return it == values.end() ? std::nan("") : median(it->second);
    }
};

// The upper tail of chi-square with 8 degrees of freedom, in closed form.
double chiSquare8Tail(double x)
{
    const double h = x / 2;
    return std::exp(-h) * (1 + h + h * h / 2 + h * h * h / 6);
}

// ------------------------------------------------------------- the rules core

volatile std::int64_t g_sink;

template <class F>
double nsPerCall(int n, F &&f)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / n;
}

// One shot as the board plays it: the lever held for a random number of
// ticks and let go, the ball stepped until its power runs out, the pocket
// settled; a finished game is dealt a new board.
double nsPerShot()
{
    rules::Table dai{};
    rules::makeDAI(dai, 5, platform::rnd);
    rules::Count tama = 10, pos = 0;
    std::int64_t sum = 0;
    const double ns = nsPerCall(1'000'000, [&] {
        rules::Count power = 0;
        const int ticks = static_cast<int>(platform::rnd() * rules::kLeverMax);
        for (int t = 0; t < ticks; ++t)
            power = rules::leverTick(power);
        power = rules::leverRelease(power);
        for (bool rests = false; !rests;) {
            const auto step = rules::flightStep(pos, power);
            pos = step.tamaPos;
            power = step.power;
            rests = step.rests;
        }
        const auto outcome = rules::pocketOutcome(dai[pos]);
        tama = rules::settle(tama, 1, outcome.factor);
        if (rules::gameEnd(tama, 100) != rules::GameEnd::None) {
            tama = 10;
            rules::makeDAI(dai, 5, platform::rnd);
        }
        sum += pos;
    });
    g_sink = sum;
    return ns;
}

// One tick of the running slot and the outcome it would stop on.
double nsPerSpin()
{
    std::int64_t sum = 0;
    const double ns = nsPerCall(1'000'000, [&] {
        rules::Reels reels;
        for (auto &r : reels)
            r = rules::reelDigit(platform::rnd());
        sum += rules::reelNumber(reels) + rules::slotOutcome(reels).factor;
    });
    g_sink = sum;
    return ns;
}

struct Odds
{
    double freq[4];  // all differ, one pair, triple other than 777, 777
    double z[4];
    double chi2;
    double p;
    long bonusAtZero;
};

Odds odds()
{
    constexpr int n = 1'000'000;
    constexpr double expected[4] = {0.72, 0.27, 0.009, 0.001};
    long counts[4] = {};
    for (int i = 0; i < n; ++i) {
        rules::Reels reels;
        for (auto &r : reels)
            r = rules::reelDigit(platform::rnd());
        const int pairs = rules::equalPairs(reels);
        ++counts[pairs == 0 ? 0 : pairs == 1 ? 1 : reels[0] == 7 ? 3 : 2];
    }
    Odds o{};
    for (int k = 0; k < 4; ++k) {
        o.freq[k] = double(counts[k]) / n;
        o.z[k] = (double(counts[k]) - n * expected[k]) / std::sqrt(n * expected[k] * (1 - expected[k]));
    }

    long at[rules::kCells] = {};
    constexpr rules::Count winNums[3] = {5, 3, 1};
    rules::Table dai{};
    for (int i = 0; i < n; ++i) {
        rules::makeDAI(dai, winNums[i % 3], platform::rnd);
        ++at[std::find(dai.begin(), dai.end(), rules::Bonus) - dai.begin()];
    }
    o.bonusAtZero = at[0];
    for (int c = 1; c < rules::kCells; ++c) {
        const double e = double(n - at[0]) / 9;
        o.chi2 += (double(at[c]) - e) * (double(at[c]) - e) / e;
    }
    o.p = chiSquare8Tail(o.chi2);
    return o;
}

// ------------------------------------------------------------------ the table

struct Row
{
    std::string measure, game, base, ratio, goal, met;
};

std::string fmt(const char *f, double v)
{
    if (std::isnan(v))
        return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

const char *yes(bool ok)
{
    return ok ? "yes" : "NO";
}

Row ratioRow(const std::string &measure, const char *f, double game, double base, double limit)
{
    const double r = game / base;
    return {measure, fmt(f, game), fmt(f, base), fmt("%.2f", r), "<= " + fmt("%.2f", limit) + " x bare",
            yes(r <= limit)};
}

Row timingRow(const std::string &measure, const char *f, double game, double base, double nominal, double tolerance,
              const std::string &goal)
{
    return {measure, fmt(f, game), fmt(f, base), fmt("%.3f", game / nominal), goal,
            yes(std::fabs(game - nominal) <= tolerance)};
}

void print(const std::vector<Row> &rows)
{
    Row head{"measure", "game", "bare", "ratio", "goal", "met"};
    std::size_t w[6] = {};
    auto widen = [&](const Row &r) {
        const std::string *cells[6] = {&r.measure, &r.game, &r.base, &r.ratio, &r.goal, &r.met};
        for (int i = 0; i < 6; ++i)
            w[i] = std::max(w[i], cells[i]->size());
    };
    widen(head);
    for (const auto &r : rows)
        widen(r);
    auto line = [&](const Row &r) {
        std::printf("%-*s  %*s  %*s  %*s  %-*s  %s\n", int(w[0]), r.measure.c_str(), int(w[1]), r.game.c_str(),
                    int(w[2]), r.base.c_str(), int(w[3]), r.ratio.c_str(), int(w[4]), r.goal.c_str(), r.met.c_str());
    };
    line(head);
    std::printf("%s\n", std::string(w[0] + w[1] + w[2] + w[3] + w[4] + w[5] + 10, '-').c_str());
    for (const auto &r : rows)
        line(r);
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            die("usage: quenlo_bench [--runs N]");
    }
    // The game, the bare label window and the game's windows in plain Qt.
    enum { Game, Bare, Plain, Programs };
    const std::string programs[Programs] = {QUENLO_BENCH_GAME, QUENLO_BENCH_BARE, QUENLO_BENCH_CONTROLS};
    std::signal(SIGPIPE, SIG_IGN);

    std::fprintf(stderr, "quenlo_bench: the rules core and the odds...\n");
    platform::randomize();
    const double shotNs = nsPerShot();
    const double spinNs = nsPerSpin();
    const Odds o = odds();

    // Interleaved, and which goes first rotates too, so a drift in the
    // machine's load falls on all alike. One warm-up each fills the caches.
    auto alternate = [&](const std::vector<std::string> &env, Series series[], int sides, int n, const char *what) {
        std::fprintf(stderr, "quenlo_bench: %s (runs each: %d)...\n", what, n);
        for (int side = 0; side < sides; ++side) {
            Child c = spawn({programs[side]}, env);
            collect(c);
        }
        for (int r = 0; r < n; ++r)
            for (int k = 0; k < sides; ++k) {
                const int side = (r + k) % sides;
                Child c = spawn({programs[side]}, env);
                series[side].add(collect(c));
            }
    };

    const auto offscreen = [](const char *mode) {
        return environmentWith({{"QT_QPA_PLATFORM", "offscreen"}, {"QUENLO_BENCH_MODE", mode}});
    };

    Series open[Programs];
    alternate(offscreen("open"), open, Programs, runs, "start-up, board open and memory, offscreen");

    Series onDisplay[Programs];
    std::string displayName;
    double instructions[2][2]; // [on a display, offscreen][game, bare]
    for (auto &row : instructions)
        row[0] = row[1] = std::nan("");
    const bool counting = haveValgrind();
    if (counting) {
        std::fprintf(stderr, "quenlo_bench: instructions to the first frame, offscreen (callgrind)...\n");
        for (int side : {Game, Bare})
            instructions[1][side] = instructionsToFirstFrame(programs[side], {{"QT_QPA_PLATFORM", "offscreen"}});
    }
    if (auto d = findDisplay()) {
        displayName = d->name;
        alternate(environmentWith({{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", d->name}, {"QUENLO_BENCH_MODE", "open"}}),
                  onDisplay, Programs, runs, ("start-up, board open and memory on display " + d->name).c_str());
        if (counting) {
            std::fprintf(stderr, "quenlo_bench: instructions to the first frame on display %s (callgrind)...\n",
                         d->name.c_str());
            for (int side : {Game, Bare})
                instructions[0][side] =
                    instructionsToFirstFrame(programs[side], {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", d->name}});
        }
        stop(d->xvfb);
    }

    // Wall time to the first frame where a window manager reparents the
    // window before it maps and the accessibility bus answers Qt at start:
    // waits that a bare Xvfb never makes. Short runs, so at least 15 each.
    Series onDesktop[Programs];
    const int desktopRuns = std::max(runs, 15);
    const int mapRuns = std::max(runs, 21);
    std::vector<bench::FirstMap> firstMaps; // game, bare, plain
    std::string desktopName;
    if (auto desk = startDesktop()) {
        desktopName = desk->display.name;
        alternate(environmentWith({{"QT_QPA_PLATFORM", "xcb"},
                                   {"DISPLAY", desk->display.name},
                                   {"DBUS_SESSION_BUS_ADDRESS", desk->busAddress},
                                   {"QUENLO_BENCH_MODE", "startup"}}),
                  onDesktop, Programs, desktopRuns, ("start-up on a desktop, display " + desktopName).c_str());
        std::fprintf(stderr, "quenlo_bench: exec to the first mapped window, accessibility bus up (runs each: %d)...\n",
                     mapRuns);
        firstMaps = bench::firstMapped({programs[Game], programs[Bare], programs[Plain]}, desk->display.name,
                                       desk->busAddress, mapRuns);
    }

    // Idle, lever and flight take seconds of wall time each, so the two run
    // side by side, started together, instead of one after the other: each
    // process only counts its own CPU time and wake-ups, and the two timers
    // each wake a core for microseconds.
    Series timing[2];
    std::fprintf(stderr, "quenlo_bench: idle, lever and flight side by side (runs each: %d, about %d s)...\n", runs,
                 runs * 18);
    const auto longEnv = offscreen("long");
    for (int r = 0; r < runs; ++r) {
        Child c[2];
        for (int k = 0; k < 2; ++k) {
            const int side = (r + k) % 2;
            c[side] = spawn({programs[side]}, longEnv);
        }
        for (int side = 0; side < 2; ++side)
            timing[side].add(collect(c[side]));
    }

    const Series &g = open[Game], &b = open[Bare], &p = open[Plain];
    const Series &dg = onDisplay[Game], &db = onDisplay[Bare], &dp = onDisplay[Plain];
    const std::string onIt = displayName.empty() ? std::string("on a display") : "display " + displayName;
    std::vector<Row> rows;
    auto displayRow = [&](const std::string &measure, const char *f, double game, double bare, double limit) {
        if (displayName.empty())
            rows.push_back({measure, "-", "-", "-", "no display and no Xvfb", "-"});
        else
            rows.push_back(ratioRow(measure, f, game, bare, limit));
    };
    // Against the plain-Qt windows: what the game's own code costs.
    auto plainRow = [&](const std::string &measure, const char *f, double game, double plain, double limit) {
        const std::size_t unit = measure.rfind(" (");
        Row r = ratioRow(measure.substr(0, unit) + ", vs plain Qt" + measure.substr(unit), f, game, plain, limit);
        if (limit <= 0)
            r.goal = "figure only", r.met = "-";
        else
            r.goal = "<= " + fmt("%.2f", limit) + " x plain";
        rows.push_back(r);
    };
    for (int where = 0; where < 2; ++where) {
        const std::string measure =
            std::string("instructions to first frame, ") + (where ? "offscreen" : onIt) + " (M)";
        if (!counting)
            rows.push_back({measure, "-", "-", "-", "needs valgrind", "-"});
        else if (where == 0 && displayName.empty())
            rows.push_back({measure, "-", "-", "-", "no display and no Xvfb", "-"});
        else
            rows.push_back(ratioRow(measure, "%.2f", instructions[where][0] / 1e6, instructions[where][1] / 1e6, 1.05));
    }
    displayRow("start-up, " + onIt + " (ms)", "%.1f", dg["startup_ms"], db["startup_ms"], 1.05);
    {
        const std::string measure = "start-up, desktop " + (desktopName.empty() ? "" : desktopName + " ")
                                    + "with openbox, " + std::to_string(desktopRuns) + " runs (ms)";
        if (desktopName.empty()) {
            rows.push_back({measure, "-", "-", "-", "needs Xvfb and openbox", "-"});
        } else {
            rows.push_back(ratioRow(measure, "%.1f", onDesktop[Game]["startup_ms"], onDesktop[Bare]["startup_ms"], 1.05));
            plainRow(measure, "%.1f", onDesktop[Game]["startup_ms"], onDesktop[Plain]["startup_ms"], 0);
        }
        // Where that wall time goes: the main thread's own CPU time (user and
        // kernel) to the first frame, and the wait from showing the window
        // to its first expose, which the window manager's mapping sets.
        for (const auto &[key, what] : {std::pair{"main_cpu_first_ms", "main thread's CPU to first frame"},
                                        std::pair{"map_wait_ms", "show to first expose"}}) {
            const std::string m = "start-up, desktop: " + std::string(what) + " (ms)";
            if (desktopName.empty())
                rows.push_back({m, "-", "-", "-", "needs Xvfb and openbox", "-"});
            else
                rows.push_back({m, fmt("%.1f", onDesktop[Game][key]), fmt("%.1f", onDesktop[Bare][key]),
                                fmt("%.2f", onDesktop[Game][key] / onDesktop[Bare][key]), "figure only", "-"});
        }
    }
    {
        const std::string measure = "first mapped window, desktop and accessibility bus, " + std::to_string(mapRuns)
                                    + " runs (ms, median (quartiles))";
        if (firstMaps.empty()) {
            rows.push_back({measure, "-", "-", "-", "needs Xvfb, openbox, dbus-daemon, at-spi2-core", "-"});
        } else {
            const bench::FirstMap &fg = firstMaps[0], &fb = firstMaps[1], &fp = firstMaps[2];
            const double r = fg.mapMs.median / fp.mapMs.median;
            rows.push_back({measure + ", vs plain Qt", bench::spreadText(fg.mapMs), bench::spreadText(fp.mapMs),
                            fmt("%.3f", r), "<= 1.02 x plain", yes(r <= 1.02)});
            rows.push_back({measure, bench::spreadText(fg.mapMs), bench::spreadText(fb.mapMs),
                            fmt("%.3f", fg.mapMs.median / fb.mapMs.median), "figure only", "-"});
            rows.push_back({"memory 1 s after the first mapped window, vs plain Qt (MiB)", bench::spreadText(fg.rssMiB),
                            bench::spreadText(fp.rssMiB), fmt("%.3f", fg.rssMiB.median / fp.rssMiB.median),
                            "<= 1.00 x plain", yes(fg.rssMiB.median <= fp.rssMiB.median)});
        }
    }
    rows.push_back(ratioRow("start-up, offscreen (ms)", "%.1f", g["startup_ms"], b["startup_ms"], 1.10));
    rows.push_back(ratioRow("board open, offscreen (ms)", "%.2f", g["board_open_ms"], b["board_open_ms"], 1.5));
    plainRow("board open, offscreen (ms)", "%.2f", g["board_open_ms"], p["board_open_ms"], 1.10);
    displayRow("board open, " + onIt + " (ms)", "%.2f", dg["board_open_ms"], db["board_open_ms"], 1.5);
    if (!displayName.empty())
        plainRow("board open, " + onIt + " (ms)", "%.2f", dg["board_open_ms"], dp["board_open_ms"], 1.10);
    displayRow("memory, settings window, " + onIt + " (MiB)", "%.1f", dg["rss_settings_kib"] / 1024,
               db["rss_settings_kib"] / 1024, 1.02);
    rows.push_back(ratioRow("memory, settings window, offscreen (MiB)", "%.1f", g["rss_settings_kib"] / 1024,
                            b["rss_settings_kib"] / 1024, 1.02));
    displayRow("memory, board open, " + onIt + " (MiB)", "%.1f", dg["rss_kib"] / 1024, db["rss_kib"] / 1024, 1.02);
    rows.push_back(
        ratioRow("memory, board open, offscreen (MiB)", "%.1f", g["rss_kib"] / 1024, b["rss_kib"] / 1024, 1.02));
    if (!displayName.empty())
        plainRow("memory, settings window, " + onIt + " (MiB)", "%.1f", dg["rss_settings_kib"] / 1024,
                 dp["rss_settings_kib"] / 1024, 0);
    plainRow("memory, settings window, offscreen (MiB)", "%.1f", g["rss_settings_kib"] / 1024,
             p["rss_settings_kib"] / 1024, 0);
    if (!displayName.empty())
        plainRow("memory, board open, " + onIt + " (MiB)", "%.1f", dg["rss_kib"] / 1024, dp["rss_kib"] / 1024, 0);
    plainRow("memory, board open, offscreen (MiB)", "%.1f", g["rss_kib"] / 1024, p["rss_kib"] / 1024, 0);
    rows.push_back({"memory, first window, offscreen (MiB)", fmt("%.1f", g["rss_first_kib"] / 1024),
                    fmt("%.1f", b["rss_first_kib"] / 1024), fmt("%.2f", g["rss_first_kib"] / b["rss_first_kib"]),
                    "figure only", "-"});

    const Series &tg = timing[0], &tb = timing[1];
    {
        const double gc = tg["idle_cpu_ms"], bc = tb["idle_cpu_ms"];
        rows.push_back({"idle CPU over 5 s (ms)", fmt("%.2f", gc), fmt("%.2f", bc), fmt("%.2f", gc / bc),
                        "<= bare + 1 ms", yes(gc <= bc + 1)});
        const double gt = tg["idle_timer_events"], bt = tb["idle_timer_events"];
        rows.push_back({"idle timer wake-ups over 5 s", fmt("%.0f", gt), fmt("%.0f", bt), "-", "0", yes(gt == 0)});
        rows.push_back({"idle event-loop wake-ups over 5 s", fmt("%.0f", tg["idle_wakeups"]),
                        fmt("%.0f", tb["idle_wakeups"]), "-", "figure only", "-"});
    }
    rows.push_back(timingRow("flight: mean step (ms)", "%.3f", tg["flight_mean_ms"], tb["flight_mean_ms"], 70, 0.7,
                             "70 +- 1 %"));
    rows.push_back({"flight: p99 deviation (ms)", fmt("%.3f", tg["flight_p99dev_ms"]),
                    fmt("%.3f", tb["flight_p99dev_ms"]), "-", "<= 2", yes(tg["flight_p99dev_ms"] <= 2)});
    rows.push_back(timingRow("flight: total of 100 steps (s)", "%.3f", tg["flight_total_s"], tb["flight_total_s"], 7.0,
                             0.07, "7.0 +- 1 %"));
    rows.push_back(timingRow("lever: mean tick (ms)", "%.3f", tg["lever_mean_ms"], tb["lever_mean_ms"], 100, 1,
                             "100 +- 1 %"));
    rows.push_back({"lever: p99 deviation (ms)", fmt("%.3f", tg["lever_p99dev_ms"]), fmt("%.3f", tb["lever_p99dev_ms"]),
                    "-", "<= 2", yes(tg["lever_p99dev_ms"] <= 2)});
    rows.push_back(timingRow("lever: total of 50 ticks (s)", "%.3f", tg["lever_total_s"], tb["lever_total_s"], 5.0,
                             0.05, "5.0 +- 1 %"));
    {
        const double px = tg["repaint_max_px"];
        rows.push_back({"repaint per flight step, worst (px)", fmt("%.0f", px), "-", fmt("%.4f", px / 137094.0),
                        "<= 5000 of 137094", yes(px <= 5000)});
    }
    rows.push_back({"rules: one simulated shot (ns)", fmt("%.1f", shotNs), "-", "-", "figure only", "-"});
    rows.push_back({"rules: one slot spin (ns)", fmt("%.1f", spinNs), "-", "-", "figure only", "-"});
    const char *names[4] = {"odds: all reels differ", "odds: one pair", "odds: triple, not 777", "odds: 777"};
    const char *expected[4] = {"0.72", "0.27", "0.009", "0.001"};
    for (int k = 0; k < 4; ++k)
        rows.push_back({names[k], fmt("%.5f", o.freq[k]), expected[k], "z " + fmt("%+.2f", o.z[k]), "|z| <= 3",
                        yes(std::fabs(o.z[k]) <= 3)});
    rows.push_back({"odds: bonus cell 1..9, chi2 (8 dof)", fmt("%.2f", o.chi2), "-", "p " + fmt("%.3f", o.p),
                    "p > 0.001, never 0", yes(o.p > 0.001 && o.bonusAtZero == 0)});

    std::printf("\nQuenlo against a bare Qt window (median of %d runs each, instructions of one run each; "
                "1,000,000 spins and shuffles).\nIn the rows \"vs plain Qt\" the bare column holds the game's "
                "two windows built by plain Qt code.\n\n",
                runs);
    print(rows);
    bool flightsEnded = true;
    for (double v : tg.values.count("flight_ended") ? tg.values.at("flight_ended") : std::vector<double>{0})
        flightsEnded = flightsEnded && v == 1;
    if (!flightsEnded)
        std::printf("\nnote: a game flight did not end after %d steps\n", 100);
    return 0;
}
