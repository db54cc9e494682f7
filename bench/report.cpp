// SPDX-License-Identifier: MIT
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace bench {

// Turns the measured figures into table rows of finished text and prints them aligned on stdout.
// The rows are built in four groups, start-up, board and memory, timing, and rules, and that order
// is the order of the table. Shared helpers format the figures and judge them against a limit, so
// a verdict is settled when its row is built and printing only lays it out. Where a display or a
// tool was missing, a row can stay in the table with dashes and the reason in its goal column.
std::string fmt(const char *f, double v)
{
    // A figure that does not exist, such as a ratio of 0 to 0, shows as a dash instead of "nan".
    if (std::isnan(v))
        return "-";
    char buf[64];
    // The format must take exactly one double; text beyond 63 characters is cut off.
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

const char *yes(bool ok)
{
    return ok ? "yes" : "NO";
}

// The verdict uses the unrounded ratio and the limit itself still passes: with a limit of 1.05, a
// ratio of 1.054 prints as 1.05 and yet gets NO. A NaN ratio compares false, so it prints as a
// dash and also gets NO.
Row ratioRow(const std::string &measure, const char *f, double game, double base, double limit)
{
    const double r = game / base;
    return {measure, fmt(f, game), fmt(f, base), fmt("%.2f", r), "<= " + fmt("%.2f", limit) + " x bare",
            yes(r <= limit)};
}

// Judges the game against the nominal time, not against the base, which is only shown. The ratio
// column is therefore game over nominal: a mean step of 70.35 ms for a nominal 70 prints 1.005 and
// is met, being within 0.7.
Row timingRow(const std::string &measure, const char *f, double game, double base, double nominal, double tolerance,
              const std::string &goal)
{
    return {measure, fmt(f, game), fmt(f, base), fmt("%.3f", game / nominal), goal,
            yes(std::fabs(game - nominal) <= tolerance)};
}

namespace {

// "display :N", or "on a display" where there was none.
std::string onIt(const Measurements &m)
{
    return m.displayName.empty() ? std::string("on a display") : "display " + m.displayName;
}

// A figure taken on a display, or a row saying there was none.
void displayRow(std::vector<Row> &rows, const Measurements &m, const std::string &measure, const char *f, double game,
                double bare, double limit)
{
    if (m.displayName.empty())
        rows.push_back({measure, "-", "-", "-", "no display and no Xvfb", "-"});
    else
        rows.push_back(ratioRow(measure, f, game, bare, limit));
}

// Against the plain-Qt windows: what the game's own code costs.
void plainRow(std::vector<Row> &rows, const std::string &measure, const char *f, double game, double plain,
              double limit)
{
    // The note goes in before the unit, so "board open, offscreen (ms)" becomes "board open,
    // offscreen, vs plain Qt (ms)". The measure must contain " (": without it the position is npos
    // and the second substr throws.
    const std::size_t unit = measure.rfind(" (");
    Row r = ratioRow(measure.substr(0, unit) + ", vs plain Qt" + measure.substr(unit), f, game, plain, limit);
    // A limit of 0 means there is no goal. The verdict from ratioRow would be NO for any positive
    // ratio, so it has to be replaced along with the goal.
    if (limit <= 0)
        r.goal = "figure only", r.met = "-";
    else
        r.goal = "<= " + fmt("%.2f", limit) + " x plain";
    rows.push_back(r);
}

void startUpRows(std::vector<Row> &rows, const Measurements &m)
{
    const Series &g = m.open[Game], &b = m.open[Bare];
    const Series &dg = m.onDisplay[Game], &db = m.onDisplay[Bare];
    const auto &onDesktop = m.onDesktop;
    // The first index of the instruction counts is the place, 0 for the display and 1 for
    // offscreen; the second is the program, 0 for the game and 1 for the bare window.
    for (int where = 0; where < 2; ++where) {
        const std::string measure =
            std::string("instructions to first frame, ") + (where ? "offscreen" : onIt(m)) + " (M)";
        // Valgrind is needed in both places, a display only in the first, so the offscreen count
        // is still reported on a machine without a display.
        if (!m.counting)
            rows.push_back({measure, "-", "-", "-", "needs valgrind", "-"});
        else if (where == 0 && m.displayName.empty())
            rows.push_back({measure, "-", "-", "-", "no display and no Xvfb", "-"});
        else
            rows.push_back(
                ratioRow(measure, "%.2f", m.instructions[where][0] / 1e6, m.instructions[where][1] / 1e6, 1.05));
    }
    displayRow(rows, m, "start-up, " + onIt(m) + " (ms)", "%.1f", dg["startup_ms"], db["startup_ms"], 1.05);
    {
        const std::string measure = "start-up, desktop " + (m.desktopName.empty() ? "" : m.desktopName + " ")
                                    + "with openbox, " + std::to_string(m.desktopRuns) + " runs (ms)";
        if (m.desktopName.empty()) {
            rows.push_back({measure, "-", "-", "-", "needs Xvfb and openbox", "-"});
        } else {
            rows.push_back(ratioRow(measure, "%.1f", onDesktop[Game]["startup_ms"], onDesktop[Bare]["startup_ms"], 1.05));
            // Passing 0 as the limit makes this a figure without a goal; only the row against the
            // bare window above is judged.
            plainRow(rows, measure, "%.1f", onDesktop[Game]["startup_ms"], onDesktop[Plain]["startup_ms"], 0);
        }
        // Where that wall time goes: the main thread's own CPU time (user and
        // kernel) to the first frame, and the wait from showing the window
        // to its first expose, which the window manager's mapping sets.
        for (const auto &[key, what] : {std::pair{"main_cpu_first_ms", "main thread's CPU to first frame"},
                                        std::pair{"map_wait_ms", "show to first expose"}}) {
            const std::string measure = "start-up, desktop: " + std::string(what) + " (ms)";
            // The ratio is worked out here rather than by ratioRow because neither part has a
            // limit of its own.
            if (m.desktopName.empty())
                rows.push_back({measure, "-", "-", "-", "needs Xvfb and openbox", "-"});
            else
                rows.push_back({measure, fmt("%.1f", onDesktop[Game][key]), fmt("%.1f", onDesktop[Bare][key]),
                                fmt("%.2f", onDesktop[Game][key] / onDesktop[Bare][key]), "figure only", "-"});
        }
    }
    {
        const std::string measure = "first mapped window, desktop and accessibility bus, " + std::to_string(m.mapRuns)
                                    + " runs (ms, median (quartiles))";
        // Either empty or filled for all three programs, in the order game, bare, plain: the
        // indexes below rely on it.
        if (m.firstMaps.empty()) {
            rows.push_back({measure, "-", "-", "-", "needs Xvfb, openbox, dbus-daemon, at-spi2-core", "-"});
        } else {
            const FirstMap &fg = m.firstMaps[0], &fb = m.firstMaps[1], &fp = m.firstMaps[2];
            // Only the medians are compared; the quartiles are there to show the spread. Medians
            // of 505 and 500 ms give 1.010, which is within the limit of 1.02.
            const double r = fg.mapMs.median / fp.mapMs.median;
            rows.push_back({measure + ", vs plain Qt", spreadText(fg.mapMs), spreadText(fp.mapMs), fmt("%.3f", r),
                            "<= 1.02 x plain", yes(r <= 1.02)});
            rows.push_back({measure, spreadText(fg.mapMs), spreadText(fb.mapMs),
                            fmt("%.3f", fg.mapMs.median / fb.mapMs.median), "figure only", "-"});
            // There is no slack here: 50.1 MiB against 50.0 is a NO, even though the ratio prints
            // as 1.002.
            rows.push_back({"memory 1 s after the first mapped window, vs plain Qt (MiB)", spreadText(fg.rssMiB),
                            spreadText(fp.rssMiB), fmt("%.3f", fg.rssMiB.median / fp.rssMiB.median),
                            "<= 1.00 x plain", yes(fg.rssMiB.median <= fp.rssMiB.median)});
        }
    }
    rows.push_back(ratioRow("start-up, offscreen (ms)", "%.1f", g["startup_ms"], b["startup_ms"], 1.10));
}

void boardAndMemoryRows(std::vector<Row> &rows, const Measurements &m)
{
    const Series &g = m.open[Game], &b = m.open[Bare], &p = m.open[Plain];
    const Series &dg = m.onDisplay[Game], &db = m.onDisplay[Bare], &dp = m.onDisplay[Plain];
    const bool onDisplay = !m.displayName.empty();
    const std::string on = onIt(m);
    rows.push_back(ratioRow("board open, offscreen (ms)", "%.2f", g["board_open_ms"], b["board_open_ms"], 1.5));
    plainRow(rows, "board open, offscreen (ms)", "%.2f", g["board_open_ms"], p["board_open_ms"], 1.10);
    displayRow(rows, m, "board open, " + on + " (ms)", "%.2f", dg["board_open_ms"], db["board_open_ms"], 1.5);
    // displayRow has already put in a row saying there was no display, and plainRow has no such
    // check, so the comparison is left out altogether.
    if (onDisplay)
        plainRow(rows, "board open, " + on + " (ms)", "%.2f", dg["board_open_ms"], dp["board_open_ms"], 1.10);
    // The probe reports KiB, and dividing both sides by 1024 gives the MiB of the label without
    // changing the ratio.
    displayRow(rows, m, "memory, settings window, " + on + " (MiB)", "%.1f", dg["rss_settings_kib"] / 1024,
               db["rss_settings_kib"] / 1024, 1.02);
    rows.push_back(ratioRow("memory, settings window, offscreen (MiB)", "%.1f", g["rss_settings_kib"] / 1024,
                            b["rss_settings_kib"] / 1024, 1.02));
    displayRow(rows, m, "memory, board open, " + on + " (MiB)", "%.1f", dg["rss_kib"] / 1024, db["rss_kib"] / 1024,
               1.02);
    rows.push_back(
        ratioRow("memory, board open, offscreen (MiB)", "%.1f", g["rss_kib"] / 1024, b["rss_kib"] / 1024, 1.02));
    if (onDisplay)
        plainRow(rows, "memory, settings window, " + on + " (MiB)", "%.1f", dg["rss_settings_kib"] / 1024,
                 dp["rss_settings_kib"] / 1024, 0);
    plainRow(rows, "memory, settings window, offscreen (MiB)", "%.1f", g["rss_settings_kib"] / 1024,
             p["rss_settings_kib"] / 1024, 0);
    if (onDisplay)
        plainRow(rows, "memory, board open, " + on + " (MiB)", "%.1f", dg["rss_kib"] / 1024, dp["rss_kib"] / 1024, 0);
    plainRow(rows, "memory, board open, offscreen (MiB)", "%.1f", g["rss_kib"] / 1024, p["rss_kib"] / 1024, 0);
    // Built by hand because it has no limit; the ratio is taken from the KiB figures, as the unit
    // cancels out.
    rows.push_back({"memory, first window, offscreen (MiB)", fmt("%.1f", g["rss_first_kib"] / 1024),
                    fmt("%.1f", b["rss_first_kib"] / 1024), fmt("%.2f", g["rss_first_kib"] / b["rss_first_kib"]),
                    "figure only", "-"});
}

void timingRows(std::vector<Row> &rows, const Measurements &m)
{
    // This array holds the game at 0 and the bare window at 1, with no plain-Qt entry, so no row
    // in this group compares with plain Qt.
    const Series &tg = m.timing[0], &tb = m.timing[1];
    {
        const double gc = tg["idle_cpu_ms"], bc = tb["idle_cpu_ms"];
        // The allowance is a fixed 1 ms, not a factor, because idle figures can be tiny: 0.6 ms
        // against 0.2 is a ratio of 3 and still meets the goal.
        rows.push_back({"idle CPU over 5 s (ms)", fmt("%.2f", gc), fmt("%.2f", bc), fmt("%.2f", gc / bc),
                        "<= bare + 1 ms", yes(gc <= bc + 1)});
        // The goal is exactly zero whatever the bare window does, and a ratio is left out since
        // its count may be zero too.
        const double gt = tg["idle_timer_events"], bt = tb["idle_timer_events"];
        rows.push_back({"idle timer wake-ups over 5 s", fmt("%.0f", gt), fmt("%.0f", bt), "-", "0", yes(gt == 0)});
        rows.push_back({"idle event-loop wake-ups over 5 s", fmt("%.0f", tg["idle_wakeups"]),
                        fmt("%.0f", tb["idle_wakeups"]), "-", "figure only", "-"});
    }
    rows.push_back(timingRow("flight: mean step (ms)", "%.3f", tg["flight_mean_ms"], tb["flight_mean_ms"], 70, 0.7,
                             "70 +- 1 %"));
    // The probe takes the nearest rank, which for 100 steps is the second worst, so one late step
    // in a flight does not fail this row.
    rows.push_back({"flight: p99 deviation (ms)", fmt("%.3f", tg["flight_p99dev_ms"]),
                    fmt("%.3f", tb["flight_p99dev_ms"]), "-", "<= 2", yes(tg["flight_p99dev_ms"] <= 2)});
    // The same 1 % as for the mean step: 100 steps of 70 ms make 7.0 s, and the tolerance is 0.07
    // s.
    rows.push_back(timingRow("flight: total of 100 steps (s)", "%.3f", tg["flight_total_s"], tb["flight_total_s"], 7.0,
                             0.07, "7.0 +- 1 %"));
    rows.push_back(timingRow("lever: mean tick (ms)", "%.3f", tg["lever_mean_ms"], tb["lever_mean_ms"], 100, 1,
                             "100 +- 1 %"));
    // With 50 ticks the nearest rank is the last one, so here the single worst tick decides.
    rows.push_back({"lever: p99 deviation (ms)", fmt("%.3f", tg["lever_p99dev_ms"]), fmt("%.3f", tb["lever_p99dev_ms"]),
                    "-", "<= 2", yes(tg["lever_p99dev_ms"] <= 2)});
    rows.push_back(timingRow("lever: total of 50 ticks (s)", "%.3f", tg["lever_total_s"], tb["lever_total_s"], 5.0,
                             0.05, "5.0 +- 1 %"));
    // The largest area of any step between the launch and the last one. The ratio column holds its
    // share of the 137094 in the goal, so the limit of 5000 corresponds to 0.0365.
    const double px = tg["repaint_max_px"];
    rows.push_back({"repaint per flight step, worst (px)", fmt("%.0f", px), "-", fmt("%.4f", px / 137094.0),
                    "<= 5000 of 137094", yes(px <= 5000)});
}

void rulesRows(std::vector<Row> &rows, const Measurements &m)
{
    const Odds &o = m.odds;
    rows.push_back({"rules: one simulated shot (ns)", fmt("%.1f", m.shotNs), "-", "-", "figure only", "-"});
    rows.push_back({"rules: one slot spin (ns)", fmt("%.1f", m.spinNs), "-", "-", "figure only", "-"});
    const char *names[4] = {"odds: all reels differ", "odds: one pair", "odds: triple, not 777", "odds: 777"};
    const char *expected[4] = {"0.72", "0.27", "0.009", "0.001"};
    // The base column holds the expected share, not a bare-window figure. The sign of z shows
    // whether an outcome came too often or too seldom; the verdict ignores it.
    for (int k = 0; k < 4; ++k)
        rows.push_back({names[k], fmt("%.5f", o.freq[k]), expected[k], "z " + fmt("%+.2f", o.z[k]), "|z| <= 3",
                        yes(std::fabs(o.z[k]) <= 3)});
    // Two conditions in one verdict: the bonus must be spread evenly enough over cells 1 to 9, and
    // must not have landed in cell 0 even once.
    rows.push_back({"odds: bonus cell 1..9, chi2 (8 dof)", fmt("%.2f", o.chi2), "-", "p " + fmt("%.3f", o.p),
                    "p > 0.001, never 0", yes(o.p > 0.001 && o.bonusAtZero == 0)});
}

void printTable(const std::vector<Row> &rows)
{
    Row head{"measure", "game", "bare", "ratio", "goal", "met"};
    // Widths start at zero and grow to the longest cell of each column, headings included, so all
    // rows must be measured before the first is printed.
    std::size_t w[6] = {};
    auto widen = [&](const Row &r) {
        const std::string *cells[6] = {&r.measure, &r.game, &r.base, &r.ratio, &r.goal, &r.met};
        for (int i = 0; i < 6; ++i)
            w[i] = std::max(w[i], cells[i]->size());
    };
    widen(head);
    for (const auto &r : rows)
        widen(r);
    // The star widths of printf take int, hence the casts. Text is aligned left and figures right;
    // the last cell gets no padding, so its width counts only for the ruler.
    auto line = [&](const Row &r) {
        std::printf("%-*s  %*s  %*s  %*s  %-*s  %s\n", int(w[0]), r.measure.c_str(), int(w[1]), r.game.c_str(),
                    int(w[2]), r.base.c_str(), int(w[3]), r.ratio.c_str(), int(w[4]), r.goal.c_str(), r.met.c_str());
    };
    line(head);
    // The 10 stands for the five gaps of two spaces between the six columns.
    std::printf("%s\n", std::string(w[0] + w[1] + w[2] + w[3] + w[4] + w[5] + 10, '-').c_str());
    for (const auto &r : rows)
        line(r);
}

} // namespace

std::vector<Row> reportRows(const Measurements &m)
{
    std::vector<Row> rows;
    startUpRows(rows, m);
    boardAndMemoryRows(rows, m);
    timingRows(rows, m);
    rulesRows(rows, m);
    return rows;
}

void printReport(const Measurements &m, const std::vector<Row> &rows)
{
    std::printf("\nQuenlo against a bare Qt window (median of %d runs each, instructions of one run each; "
                "1,000,000 spins and shuffles).\nIn the rows \"vs plain Qt\" the bare column holds the game's "
                "two windows built by plain Qt code.\n\n",
                m.runs);
    printTable(rows);
    const Series &tg = m.timing[0];
    bool flightsEnded = true;
    // Looks at the value of every run, since one figure for the series could hide a single flight
    // that went on: 1, 1, 0 must still give the note. If the key is absent, the lone 0 gives the
    // note as well.
    for (double v : tg.values.count("flight_ended") ? tg.values.at("flight_ended") : std::vector<double>{0})
        flightsEnded = flightsEnded && v == 1;
    if (!flightsEnded)
        std::printf("\nnote: a game flight did not end after %d steps\n", 100);
}

} // namespace bench
