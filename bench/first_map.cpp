// SPDX-License-Identifier: MIT
#include "first_map.h"
#include "harness.h"

#include "vmrss.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace bench {

namespace {

std::uint32_t le32(const std::uint8_t *p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

bool readAll(int fd, std::uint8_t *to, std::size_t n)
{
    while (n > 0) {
        const ssize_t got = read(fd, to, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// The display as the window manager's neighbours see it: a client of its
// own that hears of every window mapped on the root, and asks nothing else.
// The few words of the X protocol it needs are written out here rather than
// bringing in a client library for them.
class RootWatch
{
public:
    explicit RootWatch(const std::string &display)
    {
        if (!open(display))
            close();
    }
    ~RootWatch() { close(); }
    RootWatch(const RootWatch &) = delete;
    RootWatch &operator=(const RootWatch &) = delete;

    bool ok() const { return m_fd >= 0; }

    // The next window mapped on the root (a window manager's frame, or a
    // window of its own that it left unmanaged), and when it was heard of.
    // Nothing before the deadline: nullopt.
    std::optional<std::pair<std::uint32_t, std::int64_t>> nextMap(std::int64_t deadlineNs)
    {
        while (auto e = next(deadlineNs))
            if ((e->code & 0x7f) == kMapNotify)
                return std::pair{e->window, e->atNs};
        return std::nullopt;
    }

    // Waits until `window` is unmapped or destroyed.
    void waitGone(std::uint32_t window, std::int64_t deadlineNs)
    {
        while (auto e = next(deadlineNs))
            if (((e->code & 0x7f) == kUnmapNotify || (e->code & 0x7f) == kDestroyNotify) && e->window == window)
                return;
    }

    // Forgets what was heard so far.
    void drain()
    {
        while (next(nowNs()))
            ;
    }

private:
    bool open(const std::string &display)
    {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "/tmp/.X11-unix/X%d", std::atoi(display.c_str() + 1));
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0 || connect(m_fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0)
            return false;
        // The connection set-up: little-endian, protocol 11.0, no authorisation.
        const std::uint8_t setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        std::uint8_t head[8];
        if (write(m_fd, setup, sizeof setup) != sizeof setup || !readAll(m_fd, head, sizeof head) || head[0] != 1)
            return false;
        std::vector<std::uint8_t> body(std::size_t{4} * (head[6] | head[7] << 8));
        if (!readAll(m_fd, body.data(), body.size()) || body.size() < 40)
            return false;
        // After the fixed part come the vendor's name and the pixmap formats;
        // the first screen's root window opens the screens.
        const std::size_t vendor = body[16] | body[17] << 8;
        const std::size_t screens = 32 + (vendor + 3) / 4 * 4 + std::size_t{8} * body[21];
        if (body.size() < screens + 4)
            return false;
        const std::uint32_t root = le32(&body[screens]);
        // ChangeWindowAttributes(root, event-mask: SubstructureNotify).
        std::uint8_t select[16] = {2, 0, 4, 0};
        std::memcpy(select + 4, &root, 4);
        const std::uint32_t mask = 1u << 11, events = 1u << 19;
        std::memcpy(select + 8, &mask, 4);
        std::memcpy(select + 12, &events, 4);
        return write(m_fd, select, sizeof select) == sizeof select;
    }

    static constexpr std::uint8_t kDestroyNotify = 17, kUnmapNotify = 18, kMapNotify = 19;

    struct Event
    {
        std::uint8_t code;
        std::uint32_t window;
        std::int64_t atNs;
    };

    std::optional<Event> next(std::int64_t deadlineNs)
    {
        if (m_fd < 0)
            return std::nullopt;
        pollfd p{m_fd, POLLIN, 0};
        const auto left = std::max<std::int64_t>(0, (deadlineNs - nowNs()) / 1'000'000);
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            return std::nullopt;
        const std::int64_t at = nowNs();
        // Every event is 32 bytes; the window mapped, unmapped or destroyed is
        // the second word's. Nothing was asked, so no reply comes.
        std::uint8_t e[32];
        if (!readAll(m_fd, e, sizeof e)) {
            close();
            return std::nullopt;
        }
        return Event{e[0], le32(e + 8), at};
    }

    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int m_fd = -1;
};

std::vector<std::string> environment(const std::vector<std::pair<std::string, std::string>> &set)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string kv(*e);
        const std::string key = kv.substr(0, kv.find('='));
        if (std::none_of(set.begin(), set.end(), [&](const auto &s) { return s.first == key; })
            && key != "AT_SPI_BUS_ADDRESS")
            env.push_back(kv);
    }
    for (const auto &[key, value] : set)
        env.push_back(key + '=' + value);
    return env;
}

bool succeeds(const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    const pid_t pid = spawnQuiet(args, env);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double rssMiB(pid_t pid)
{
    return double(vmRssKiB(("/proc/" + std::to_string(pid) + "/status").c_str())) / 1024;
}

// Quartiles by linear interpolation between the order statistics.
Spread spreadOf(std::vector<double> v)
{
    Spread s;
    s.runs = static_cast<int>(v.size());
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        const double x = q * double(v.size() - 1);
        const auto i = static_cast<std::size_t>(x);
        return i + 1 < v.size() ? v[i] + (x - double(i)) * (v[i + 1] - v[i]) : v[i];
    };
    s.q1 = at(0.25);
    s.median = at(0.5);
    s.q3 = at(0.75);
    return s;
}

} // namespace

std::string spreadText(const Spread &s)
{
    if (s.runs == 0)
        return "-";
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.2f (%.2f-%.2f)", s.median, s.q1, s.q3);
    return buf;
}

std::vector<FirstMap> firstMapped(const std::vector<std::string> &programs, const std::string &display,
                                  const std::string &busAddress, int runs)
{
    RootWatch watch(display);
    if (!watch.ok() || busAddress.empty())
        return {};
    const auto session = environment({{"DISPLAY", display}, {"DBUS_SESSION_BUS_ADDRESS", busAddress}});
    // A desktop session hands its display to the bus's activation before
    // anything starts, so the launcher marks the display with the address.
    if (!succeeds({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                   "org.freedesktop.DBus.UpdateActivationEnvironment", "dict:string:string:DISPLAY," + display},
                  session)
        || !succeeds({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                      "org.a11y.Bus.GetAddress"},
                     session))
        return {};

    const auto env = environment({{"QT_QPA_PLATFORM", "xcb"},
                                  {"DISPLAY", display},
                                  {"DBUS_SESSION_BUS_ADDRESS", busAddress},
                                  {"QUENLO_BENCH_MODE", "none"}});
    const std::size_t sides = programs.size();
    std::vector<std::vector<double>> mapMs(sides), rss(sides);
    // One run: false where the program maps no window within ten seconds.
    auto once = [&](std::size_t side, bool keep) {
        watch.drain();
        const std::int64_t t0 = nowNs();
        const pid_t pid = spawnQuiet({programs[side]}, env);
        if (pid <= 0)
            return false;
        const auto mapped = watch.nextMap(t0 + 10'000'000'000);
        if (mapped) {
            // libstdc++'s steady_clock is CLOCK_MONOTONIC, the clock of nowNs().
            std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                std::chrono::nanoseconds(mapped->second + 1'000'000'000)));
            if (keep) {
                mapMs[side].push_back(double(mapped->second - t0) / 1e6);
                rss[side].push_back(rssMiB(pid));
            }
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        // The frame goes once the window manager has heard; the next program
        // starts on a desktop as quiet as the first.
        if (mapped)
            watch.waitGone(mapped->first, nowNs() + 2'000'000'000);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return mapped.has_value();
    };
    // A warm-up each fills the caches; then interleaved, the first of each
    // round rotating, so a drift in the machine's load falls on all alike.
    for (std::size_t side = 0; side < sides; ++side)
        if (!once(side, false))
            return {};
    for (int r = 0; r < runs; ++r)
        for (std::size_t k = 0; k < sides; ++k)
            if (!once((static_cast<std::size_t>(r) + k) % sides, true))
                return {};

    std::vector<FirstMap> out;
    for (std::size_t side = 0; side < sides; ++side)
        out.push_back({spreadOf(mapMs[side]), spreadOf(rss[side])});
    return out;
}

} // namespace bench
