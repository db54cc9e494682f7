// SPDX-License-Identifier: MIT
#include "probe.h"

#include "vmrss.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

namespace {

std::int64_t clockNs(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// The driver reads the same monotonic clock when it starts the process.
std::int64_t nowNs()
{
    return clockNs(CLOCK_MONOTONIC);
}

// With QUENLO_BENCH_SMAPS=DIR, the memory of each mapping goes to
// DIR/<pid>.<moment>.smaps, to find where the game holds more than the bare
// window.
void dumpMappings(const char *moment)
{
    const char *dir = std::getenv("QUENLO_BENCH_SMAPS");
    if (!dir || !*dir)
        return;
    const std::string to = std::string(dir) + '/' + std::to_string(getpid()) + '.' + moment + ".smaps";
    std::FILE *in = std::fopen("/proc/self/smaps", "r");
    std::FILE *out = std::fopen(to.c_str(), "w");
    char buf[4096];
    for (std::size_t n; in && out && (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
        std::fwrite(buf, 1, n, out);
    if (in)
        std::fclose(in);
    if (out)
        std::fclose(out);
}

long rssKiB()
{
    return vmRssKiB("/proc/self/status");
}

void report(const char *key, double value)
{
    std::printf("@%s %.6f\n", key, value);
}

long long area(const QRegion &r)
{
    long long a = 0;
    for (const QRect &rect : r)
        a += static_cast<long long>(rect.width()) * rect.height();
    return a;
}

// Intervals between ticks, the first from the start.
void reportTicks(const char *name, std::int64_t start, const std::vector<std::int64_t> &ticks, double nominalMs)
{
    std::vector<double> steps, deviations;
    std::int64_t prev = start;
    for (const auto t : ticks) {
        const double ms = double(t - prev) / 1e6;
        steps.push_back(ms);
        deviations.push_back(std::fabs(ms - nominalMs));
        prev = t;
    }
    if (steps.empty())
        return;
    std::sort(deviations.begin(), deviations.end());
    // Nearest rank: of 100 steps the second worst, of 50 the worst.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * double(deviations.size()))) - 1;
    const double totalS = double(ticks.back() - start) / 1e9;
    const std::string n(name);
    report((n + "_ticks").c_str(), double(ticks.size()));
    report((n + "_mean_ms").c_str(), totalS * 1e3 / double(ticks.size()));
    report((n + "_p99dev_ms").c_str(), deviations[rank]);
    report((n + "_total_s").c_str(), totalS);
}

class Probe : public QObject
{
public:
    explicit Probe(Side side)
        : m_side(std::move(side))
    {
        const char *m = std::getenv("QUENLO_BENCH_MODE");
        m_mode = m ? m : "long";
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Expose:
            // From the first window's show to its first expose is the wait
            // for the display and its window manager to map it.
            if (m_phase == Phase::FirstWindow && m_exposedNs == 0)
                m_exposedNs = nowNs();
            break;
        case QEvent::Show:
            if (m_phase == Phase::FirstWindow && m_shownNs == 0 && obj->isWidgetType()
                && static_cast<QWidget *>(obj)->isWindow())
                m_shownNs = nowNs();
            break;
        case QEvent::Paint:
            // QWindows get paint events too; only the widgets' count.
            if (obj->isWidgetType())
                onPaint(static_cast<QWidget *>(obj), static_cast<QPaintEvent *>(e));
            break;
        case QEvent::Timer:
            if (m_idle && obj != m_idleEnd)
                ++m_idleTimerEvents;
            break;
        default: break;
        }
        return false;
    }

private:
    enum class Phase { FirstWindow, Settling, Board, Rest };

    // The frame counts as painted once the event that painted it has been
    // handled through, so the queued call runs after the whole window is drawn.
    void onPaint(QWidget *w, QPaintEvent *e)
    {
        QWidget *window = w->window();
        if (m_phase == Phase::FirstWindow) {
            m_phase = Phase::Settling;
            QMetaObject::invokeMethod(this, [this] { firstFrame(); }, Qt::QueuedConnection);
        } else if (m_phase == Phase::Board && m_side.isBoard(window)) {
            m_phase = Phase::Rest;
            QMetaObject::invokeMethod(this, [this] { boardFrame(); }, Qt::QueuedConnection);
        } else if (m_trackPaint && m_side.isBoard(window)) {
            m_stepArea[static_cast<std::size_t>(m_flightTicks.size())] += area(e->region());
        }
    }

    void firstFrame()
    {
        report("first_frame_ns", double(nowNs()));
        // What the main thread computed, in the kernel too, against what it waited.
        report("main_cpu_first_ms", double(clockNs(CLOCK_THREAD_CPUTIME_ID)) / 1e6);
        if (m_shownNs && m_exposedNs)
            report("map_wait_ms", double(m_exposedNs - m_shownNs) / 1e6);
        report("rss_first_kib", double(rssKiB()));
        dumpMappings("first");
        if (m_mode == "startup")
            return finish();
        if (m_mode == "frame") {
            // Nothing after the frame is counted: not even the work it queued.
            std::fflush(stdout);
            std::_Exit(0);
        }
        // A player reads the settings before pressing start; what the game
        // holds by then, its board preloaded, is the settings window's memory.
        QTimer::singleShot(300, this, [this] {
            report("rss_settings_kib", double(rssKiB()));
            dumpMappings("settings");
            if (m_mode == "settings")
                return finish();
            m_phase = Phase::Board;
            m_t0 = nowNs();
            m_side.openBoard();
        });
    }

    void boardFrame()
    {
        report("board_open_ms", double(nowNs() - m_t0) / 1e6);
        QTimer::singleShot(300, this, [this] {
            report("rss_kib", double(rssKiB()));
            dumpMappings("board");
            if (m_mode == "open")
                return finish();
            QTimer::singleShot(500, this, [this] { idle(); });
        });
    }

    void idle()
    {
        m_idleEnd = new QTimer(this);
        m_idleEnd->setTimerType(Qt::PreciseTimer);
        m_idleEnd->setSingleShot(true);
        m_idleEnd->setInterval(5000);
        auto *dispatcher = QAbstractEventDispatcher::instance();
        auto wake = connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { ++m_wakeups; });
        connect(m_idleEnd, &QTimer::timeout, this, [this, wake] {
            const auto cpu = clockNs(CLOCK_PROCESS_CPUTIME_ID) - m_cpu0;
            m_idle = false;
            disconnect(wake);
            report("idle_cpu_ms", double(cpu) / 1e6);
            report("idle_timer_events", double(m_idleTimerEvents));
            // One wake-up is the probe's own end of the five seconds.
            report("idle_wakeups", double(std::max(0L, m_wakeups - 1)));
            QMetaObject::invokeMethod(this, [this] { lever(); }, Qt::QueuedConnection);
        });
        m_idle = true;
        m_cpu0 = clockNs(CLOCK_PROCESS_CPUTIME_ID);
        m_idleEnd->start();
    }

    void lever()
    {
        QTimer *t = m_side.leverTimer();
        auto c = std::make_shared<QMetaObject::Connection>();
        *c = connect(t, &QTimer::timeout, this, [this, c] {
            m_leverTicks.push_back(nowNs());
            if (m_leverTicks.size() < std::size_t{kLeverTicks})
                return;
            m_side.releaseLever();
            disconnect(*c);
            reportTicks("lever", m_t0, m_leverTicks, 100.0);
            QMetaObject::invokeMethod(this, [this] { flight(); }, Qt::QueuedConnection);
        });
        m_t0 = nowNs();
        m_side.pressLever();
    }

    void flight()
    {
        QTimer *t = m_side.flightTimer();
        m_stepArea.assign(kFlightSteps + 1, 0);
        auto c = std::make_shared<QMetaObject::Connection>();
        *c = connect(t, &QTimer::timeout, this, [this, c, t] {
            m_flightTicks.push_back(nowNs());
            if (m_flightTicks.size() < std::size_t{kFlightSteps})
                return;
            disconnect(*c);
            report("flight_ended", t->isActive() ? 0 : 1);
            reportTicks("flight", m_t0, m_flightTicks, 70.0);
            // Let the last step's repaint land before reading the areas.
            QTimer::singleShot(50, this, [this] { reportRepaint(); });
        });
        m_trackPaint = true;
        m_t0 = nowNs();
        m_side.launch();
    }

    void reportRepaint()
    {
        m_trackPaint = false;
        // Bucket 0 is the launch itself and the last step settles the shot:
        // the steps between move the ball and nothing else.
        std::vector<long long> steps(m_stepArea.begin() + 1, m_stepArea.end() - 1);
        std::sort(steps.begin(), steps.end());
        report("repaint_max_px", double(steps.back()));
        report("repaint_median_px", double(steps[steps.size() / 2]));
        finish();
    }

    void finish()
    {
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    Side m_side;
    std::string m_mode;
    Phase m_phase = Phase::FirstWindow;
    std::int64_t m_shownNs = 0;
    std::int64_t m_exposedNs = 0;
    std::int64_t m_t0 = 0;
    std::int64_t m_cpu0 = 0;
    bool m_idle = false;
    QTimer *m_idleEnd = nullptr;
    long m_idleTimerEvents = 0;
    long m_wakeups = 0;
    std::vector<std::int64_t> m_leverTicks;
    std::vector<std::int64_t> m_flightTicks;
    bool m_trackPaint = false;
    std::vector<long long> m_stepArea;
};

} // namespace

void attach(Side side)
{
    // Watched from outside (the first mapped window), the program runs as
    // if no probe were linked in.
    if (const char *m = std::getenv("QUENLO_BENCH_MODE"); m && std::strcmp(m, "none") == 0)
        return;
    new Probe(std::move(side));
}

} // namespace bench
