// SPDX-License-Identifier: MIT
// A seeded random player against the real windows. It presses, releases and
// clicks every button with either pointer button, types hostile stakes, ticks
// the timers whenever it likes, closes the board at any moment and answers the
// boxes, and after every event it checks what must always hold. Beside each
// board it replays a Game of its own, fed what the launch button, the timers
// and the boxes report and the same draws: the board's game must be where the
// replay is, and the board must show its stock, result and reels.
//
// A break prints the seed and the last events;
//   QUENLO_MONKEY_SEED=<seed> build/tests/window/tst_monkey
// replays that seed alone. QUENLO_MONKEY_EVENTS (events per seed, default
// 5000) and QUENLO_MONKEY_SEEDS (seeds in a run, default 100) size the run;
// QUENLO_MONKEY_TRACE=1 prints every event as it goes.

#include "boardprobe.h"
#include "frmQuenlo.h"
#include "frmTitle.h"
#include "gamebutton.h"
#include "imagecell.h"
#include "messagebox.h"
#include "module1.h"
#include "numtext.h"
#include "random.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <unistd.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define QUENLO_MONKEY_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUENLO_MONKEY_SANITIZED 1
#endif
#ifdef QUENLO_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

const QString kShotCaption = QStringLiteral("玉を打つ！");
const QString kStopCaption = QStringLiteral("スロットを止める！");

// ----------------------------------------------------------- the trail

// The latest events in plain chars: a crash handler or a sanitizer report can
// print them without touching the heap.
constexpr int kTrail = 40;
struct Trail
{
    char seed[96] = "";
    std::array<std::array<char, 160>, kTrail> lines{};
    long count = 0;
};
Trail g_trail;

void writeAll(const char *s)
{
    std::size_t n = std::strlen(s);
    while (n > 0) {
        const ssize_t w = ::write(2, s, n);
        if (w <= 0)
            return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

extern "C" void printTrail()
{
    writeAll("\n--- monkey: ");
    writeAll(g_trail.seed);
    writeAll("\n--- last events, oldest first:\n");
    const long from = g_trail.count > kTrail ? g_trail.count - kTrail : 0;
    for (long i = from; i < g_trail.count; ++i) {
        writeAll(g_trail.lines[static_cast<std::size_t>(i % kTrail)].data());
        writeAll("\n");
    }
}

extern "C" void onFatalSignal(int sig)
{
    printTrail();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

QString trailText()
{
    QString s;
    const long from = g_trail.count > kTrail ? g_trail.count - kTrail : 0;
    for (long i = from; i < g_trail.count; ++i)
        s += QLatin1String("  ") + QString::fromUtf8(g_trail.lines[static_cast<std::size_t>(i % kTrail)].data())
           + QLatin1Char('\n');
    return s;
}

// A short printable picture of a typed text.
QByteArray shown(const QString &t)
{
    QByteArray out;
    for (qsizetype i = 0; i < t.size() && out.size() < 40; ++i) {
        const char16_t c = t[i].unicode();
        if (c >= 0x20 && c < 0x7f && c != '\\')
            out += static_cast<char>(c);
        else
            out += "\\u" + QByteArray::number(c, 16);
    }
    if (out.size() >= 40)
        out += "...";
    return out + " (" + QByteArray::number(t.size()) + " chars)";
}

// ----------------------------------------------------------- hostile stakes

QString repeated(QChar c, int n)
{
    return QString(n, c);
}

std::vector<QString> hostileTexts()
{
    std::vector<QString> v = {
        QString(), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("   "), QStringLiteral("\u3000"),
        QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("+-"), QStringLiteral("-+1"), QStringLiteral("--1"),
        QStringLiteral("."), QStringLiteral("-."), QStringLiteral(".5"), QStringLiteral("-.5"),
        QStringLiteral("1e9"), QStringLiteral("1E5"), QStringLiteral("0x10"), QStringLiteral("0b11"),
        QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("00001"), QStringLiteral("0.5"),
        QStringLiteral("1.5"), QStringLiteral("2.5"), QStringLiteral("-2.5"), QStringLiteral("0.49999999999999999999"),
        QStringLiteral("1.50000000000000000001"), QStringLiteral("32767"), QStringLiteral("32768"),
        QStringLiteral("65536"), QStringLiteral("65537"), QStringLiteral("-65535"), QStringLiteral("4294967297"),
        QStringLiteral("9223372036854775807"), QStringLiteral("9223372036854775808"),
        QStringLiteral("-9223372036854775809"), QStringLiteral("１２"), QStringLiteral("－５"),
        QStringLiteral("＋３"), QStringLiteral("　７"), QStringLiteral("１．５"), QStringLiteral("①"),
        QStringLiteral("½"), QStringLiteral("²"), QStringLiteral("٣"), QStringLiteral("৫"),
        QStringLiteral("\u0001"), QStringLiteral("\u007f"), QStringLiteral("\r\n"), QStringLiteral("1\n2"),
        QStringLiteral("\u0000" "5"), QStringLiteral("5\u0000"), QStringLiteral("\u200b3"), QStringLiteral("3\u0301"),
        QStringLiteral("\uFEFF1"), QStringLiteral("\u00a01"), QStringLiteral("NaN"), QStringLiteral("inf"),
        QStringLiteral("-inf"), QStringLiteral("1,000"), QStringLiteral("1_000"), QStringLiteral("3abc"),
    };
    v.push_back(repeated(QLatin1Char('9'), 40));
    v.push_back(QLatin1Char('-') + repeated(QLatin1Char('9'), 40));
    v.push_back(repeated(QLatin1Char('9'), 5000));
    v.push_back(QStringLiteral("1.") + repeated(QLatin1Char('5'), 3000));
    v.push_back(QStringLiteral("2.5") + repeated(QLatin1Char('0'), 3000) + QLatin1Char('1'));
    v.push_back(repeated(QLatin1Char('x'), 4000));
    v.push_back(repeated(QChar(0xff11), 200)); // full-width ones
    v.push_back(repeated(QLatin1Char(' '), 3000) + QLatin1Char('4'));
    v.push_back(QString(QChar(0xd800)));                                   // lone high surrogate
    v.push_back(QString(QChar(0xdc00)));                                   // lone low surrogate
    v.push_back(QLatin1Char('1') + QChar(0xd83d) + QLatin1Char('2'));      // high without low
    v.push_back(QString(QChar(0xdc00)) + QChar(0xd800) + QLatin1Char('3')); // reversed pair
    return v;
}

// ----------------------------------------------------------- the player

class Monkey
{
public:
    explicit Monkey(std::uint64_t seed)
        : m_seed(seed), m_rng(seed), m_gameRng(seed ^ 0x9e3779b97f4a7c15ull)
    {
        std::snprintf(g_trail.seed, sizeof g_trail.seed, "seed %llu (replay: QUENLO_MONKEY_SEED=%llu tst_monkey)",
                      static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
        g_trail.count = 0;
        platform::setRandomSource([this] { return gameValue(); });
        platform::setMessageResponder([this](const platform::MsgRequest &r) { return answer(r); });
        frmTitle::open();
        settle();
    }

    ~Monkey()
    {
        endProgram();
        platform::setMessageResponder({});
        platform::setRandomSource({});
    }

    // Plays until the events are spent or an invariant breaks.
    bool run(long events)
    {
        for (m_event = 0; m_event < events && m_failure.isEmpty(); ++m_event) {
            step();
            afterEvent();
        }
        return m_failure.isEmpty();
    }

    QString report() const
    {
        return QStringLiteral("%1\n  seed %2 (replay: QUENLO_MONKEY_SEED=%2 tst_monkey)\n  last events:\n%3")
            .arg(m_failure)
            .arg(m_seed)
            .arg(trailText());
    }

    long events() const { return m_event; }
    long games() const { return m_games; }
    long checks() const { return m_checks; }

private:
    // ------------------------------------------------- randomness

    std::uint64_t pick(std::uint64_t n) { return m_rng() % n; }
    bool chance(int perMille) { return static_cast<int>(pick(1000)) < perMille; }

    // The game's own dice: mostly uniform, now and then the two ends of [0, 1).
    float nextGameValue()
    {
        const auto v = m_gameRng();
        switch (v % 16) {
        case 0: return 0.0f;
        case 1: return std::nextafter(1.0f, 0.0f);
        default: return static_cast<float>(v >> 40) * (1.0f / 16777216.0f);
        }
    }
    // Every value is kept, so that the replay draws the board's own, in turn.
    float drawAt(std::size_t k)
    {
        while (m_draws.size() <= k)
            m_draws.push_back(nextGameValue());
        return m_draws[k];
    }
    float gameValue() { return drawAt(m_boardDraws++); }

    void note(const char *fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        auto &line = g_trail.lines[static_cast<std::size_t>(g_trail.count % kTrail)];
        const int head = std::snprintf(line.data(), line.size(), "#%ld ", m_event);
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(line.data() + head, line.size() - static_cast<std::size_t>(head), fmt, ap);
        va_end(ap);
        ++g_trail.count;
        if (m_trace)
            std::fprintf(stderr, "%s\n", line.data());
    }

    void fail(const QString &what)
    {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("after event #%1: %2").arg(m_event).arg(what);
    }

    // ------------------------------------------------- the windows

    // What the toolkit would do between two inputs, less the timers: the
    // monkey ticks those itself, so a replay does not hang on the clock.
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void adoptWindows()
    {
        m_title = nullptr;
        m_board = nullptr;
        m_visible = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *t = qobject_cast<frmTitle *>(w)) {
                if (!t->property("monkey").isValid()) {
                    t->setProperty("monkey", true);
                    QObject::connect(t->cmdQuit, &QPushButton::clicked, t, [this] { m_quit = true; });
                    checkFreshTitle(t);
                }
                if (t->isVisible()) {
                    m_title = t;
                    ++m_visible;
                }
            } else if (auto *b = qobject_cast<frmQuenlo *>(w)) {
                if (!b->property("monkey").isValid()) {
                    b->setProperty("monkey", true);
                    b->setProperty("unloads", 0);
                    ++m_games;
                    QObject::connect(b, &frmQuenlo::unloaded, b, [this, b] {
                        b->setProperty("unloads", b->property("unloads").toInt() + 1);
                        m_closed.emplace_back(b);
                        if (m_grab && m_grab->window() == b)
                            m_grab = nullptr; // the pointer's window is gone, and its grab with it
                    });
                    replayBeside(b);
                }
                if (b->isVisible()) {
                    m_board = b;
                    ++m_visible;
                }
            }
        }
        // The window system would make the shown window active; focus moves
        // only send their focus-in and focus-out to an active window. The
        // activation comes back as a window-system event: deliver it without
        // the real timers, which the monkey ticks itself.
        QWidget *shown = m_board ? static_cast<QWidget *>(m_board) : m_title;
        if (shown && QApplication::activeWindow() != shown) {
            shown->activateWindow();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                            | QEventLoop::X11ExcludeTimers);
            if (QApplication::activeWindow() != shown)
                fail(QStringLiteral("the shown window did not become active"));
        }
    }

    void checkFreshTitle(frmTitle *t)
    {
        if (!t->optDiff[0]->isChecked() || !t->optUtidome[0]->isChecked())
            fail(QStringLiteral("a new settings window does not start at EASY and the first cap"));
    }

    // Ends the program the way main does after the quit button, then starts it again.
    void endProgram()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (!w->parentWidget())
                delete w;
        settle();
        m_grab = nullptr;
        m_held = Qt::NoButton;
        m_keyDown = -1;
        m_closed.clear();
    }

    // ------------------------------------------------- the replay

    // What reaches a game from the board's controls, timers and boxes, as the
    // platform reports it: the launch button's press, activation and release
    // (GameButton's signals), a tick of a running timer, a Yes that plays again.
    enum class Input { Press, Release, Activate, LeverTick, FlightTick, SlotTick, Restart };
    struct Entry
    {
        Input input;
        std::int64_t stake = 0; // Activate: the stake box's number
        bool letGo = false;     // Activate: a pointer still held the button
    };
    struct Replay
    {
        QPointer<frmQuenlo> board;
        Game game;
        std::size_t draws;       // the next of the board's draws the replay takes
        QString result;          // what labMes must show
        QString reels;           // what labSlot must show
        std::vector<Entry> pending;
        // An activation comes in the click that follows a release
        // (QAbstractButton's released, then clicked), but it reaches the
        // monkey only after the board has handled it, boxes and all: it is
        // put back where the release was.
        std::optional<std::size_t> releasedAt;
        Entry release;
    };

    // A fresh game beside a new board: the two choices the board read, the
    // load from the draws the board has taken since the last check.
    void replayBeside(frmQuenlo *b)
    {
        m_replay = std::make_unique<Replay>(Replay{b, Game(Module1::diff, Module1::utidome), m_drawsChecked,
                                                   QString(), QStringLiteral("999"), {}, {}, {}});
        Replay &r = *m_replay;
        r.game.load([this, &r] { return drawAt(r.draws++); });
        const BoardProbe ui(b);
        QObject::connect(ui.cmdShot, &platform::GameButton::mouseDown, b, [this, b] { logInput(b, Input::Press); });
        QObject::connect(ui.cmdShot, &platform::GameButton::mouseUp, b, [this, b] { logInput(b, Input::Release); });
        QObject::connect(ui.cmdShot, &QAbstractButton::released, b, [this, b, ui] {
            if (!m_replay || m_replay->board != b)
                return;
            m_replay->releasedAt = m_replay->pending.size();
            m_replay->release = {Input::Activate, platform::numberFromText(ui.txtShotTama->text()),
                                 ui.cmdShot->pointerHeld()};
        });
        QObject::connect(ui.cmdShot, &platform::GameButton::activated, b, [this, b] {
            if (!m_replay || m_replay->board != b)
                return;
            if (!m_replay->releasedAt) {
                fail(QStringLiteral("the launch button activated with no release before it"));
                return;
            }
            auto &p = m_replay->pending;
            p.insert(p.begin() + static_cast<std::ptrdiff_t>(*m_replay->releasedAt), m_replay->release);
            m_replay->releasedAt.reset();
        });
    }

    void logInput(frmQuenlo *b, Input input)
    {
        if (m_replay && m_replay->board == b)
            m_replay->pending.push_back({input});
    }

    static QString text(std::string_view s)
    {
        return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
    }

    // The inputs since the last check, played on the replay's game.
    void catchUp(Replay &r)
    {
        const Game::Uniform rnd = [this, &r] { return drawAt(r.draws++); };
        for (const Entry &e : r.pending) {
            switch (e.input) {
            case Input::Press: r.game.press(); break;
            case Input::Release: r.game.release(); break;
            case Input::Activate:
                if (r.game.state().slotOn)
                    r.result = text(r.game.stopSlot().message);
                else
                    r.game.launch(e.stake, e.letGo);
                break;
            case Input::LeverTick: r.game.leverTick(); break;
            case Input::FlightTick:
                if (r.game.flightStep().rests) {
                    const auto outcome = r.game.checkPocket();
                    if (!outcome.message.empty())
                        r.result = text(outcome.message);
                }
                break;
            case Input::SlotTick: r.reels = platform::textFromNumber000(r.game.spin(rnd)); break;
            case Input::Restart: r.game.restart(rnd); break;
            }
        }
        r.pending.clear();
        r.releasedAt.reset();
    }

    // ------------------------------------------------- inputs

    void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, bool inside)
    {
        const QPoint pos = inside ? QPoint(static_cast<int>(pick(static_cast<std::uint64_t>(w->width()))),
                                           static_cast<int>(pick(static_cast<std::uint64_t>(w->height()))))
                                  : QPoint(w->width() + 5 + static_cast<int>(pick(40)), -3 - static_cast<int>(pick(30)));
        if (type == QEvent::MouseButtonPress)
            m_held |= button;
        else
            m_held &= ~Qt::MouseButtons(button);
        QMouseEvent e(type, pos, w->mapToGlobal(pos), button, m_held, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::sendEvent(w, &e);
    }

    void pointer(const std::vector<QWidget *> &targets, const std::vector<int> &weights)
    {
        int total = 0;
        for (int wt : weights)
            total += wt;
        int r = static_cast<int>(pick(static_cast<std::uint64_t>(total)));
        std::size_t i = 0;
        while (r >= weights[i])
            r -= weights[i++];
        QWidget *w = targets[i];
        const Qt::MouseButton button = chance(700) ? Qt::LeftButton : Qt::RightButton;
        const char *which = button == Qt::LeftButton ? "primary" : "secondary";
        const QByteArray name = w->objectName().toUtf8();

        // Qt hands every pointer event to the widget that took the first press
        // until all buttons are up, or its window goes.
        if (m_grab && !m_grab->window()->isVisible())
            m_grab = nullptr;
        if (m_grab && m_held) {
            const Qt::MouseButton up = (m_held & Qt::LeftButton) ? Qt::LeftButton : Qt::RightButton;
            const bool inside = chance(600);
            const bool other = chance(150) && m_held != (Qt::LeftButton | Qt::RightButton); // a second button
            QWidget *g = m_grab;
            if (other) {
                const auto second = up == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
                note("press %s on %s (held)", second == Qt::LeftButton ? "primary" : "secondary",
                     g->objectName().toUtf8().constData());
                sendMouse(g, QEvent::MouseButtonPress, second, true);
            } else {
                note("release %s %s %s", up == Qt::LeftButton ? "primary" : "secondary",
                     inside ? "inside" : "outside", g->objectName().toUtf8().constData());
                sendMouse(g, QEvent::MouseButtonRelease, up, inside);
            }
            if (!m_held)
                m_grab = nullptr;
            return;
        }
        m_grab = nullptr;
        m_held = Qt::NoButton;
        if (!w->isEnabled() || chance(500)) {
            note("click %s on %s", which, name.constData());
            QPointer<QWidget> guard(w);
            sendMouse(w, QEvent::MouseButtonPress, button, true);
            // A disabled widget takes no grab, but the release comes all the same.
            if (guard)
                sendMouse(w, QEvent::MouseButtonRelease, button, true);
            m_held = Qt::NoButton;
        } else {
            note("press %s on %s", which, name.constData());
            m_grab = w;
            sendMouse(w, QEvent::MouseButtonPress, button, true);
        }
    }

    void key(QWidget *window)
    {
        QWidget *to = window->focusWidget() ? window->focusWidget() : window;
        static const std::array<std::pair<Qt::Key, const char *>, 12> keys{{
            {Qt::Key_Space, "Space"}, {Qt::Key_Space, "Space"}, {Qt::Key_Return, "Enter"},
            {Qt::Key_Enter, "keypad Enter"}, {Qt::Key_Tab, "Tab"}, {Qt::Key_Backtab, "Backtab"},
            {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}, {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"},
            {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Escape, "Escape"},
        }};
        // A key goes down and, mostly at once, up; sometimes the up comes
        // later, to whichever widget has the focus by then. One key is held
        // at a time.
        const bool releaseHeld = m_keyDown >= 0 && chance(400);
        std::size_t at = releaseHeld ? static_cast<std::size_t>(m_keyDown) : pick(keys.size());
        if (!releaseHeld && static_cast<int>(at) == m_keyDown)
            at = (at + 3) % keys.size();
        const auto &[k, name] = keys[at];
        const QString text = k == Qt::Key_Space ? QStringLiteral(" ") : k == Qt::Key_Return ? QStringLiteral("\r") : QString();
        const auto mods = k == Qt::Key_Enter ? Qt::KeypadModifier : k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        const QByteArray target = to->objectName().isEmpty() ? QByteArray(to->metaObject()->className())
                                                             : to->objectName().toUtf8();
        auto send = [&](QEvent::Type type) {
            QKeyEvent e(type, k, mods, text);
            QSpontaneKeyEvent::setSpontaneous(&e);
            QCoreApplication::sendEvent(to, &e);
        };
        QPointer<QWidget> guard(to);
        if (releaseHeld) {
            note("release %s on %s", name, target.constData());
            m_keyDown = -1;
            m_keyTarget = nullptr;
            send(QEvent::KeyRelease);
        } else if (m_keyDown < 0 && chance(200)) {
            note("hold %s on %s", name, target.constData());
            m_keyDown = static_cast<int>(at);
            m_keyTarget = to;
            send(QEvent::KeyPress);
        } else {
            note("%s on %s", name, target.constData());
            send(QEvent::KeyPress);
            if (guard)
                send(QEvent::KeyRelease);
        }
    }

    void typeStake(frmQuenlo *b)
    {
        const BoardProbe ui(b);
        QLineEdit *box = ui.txtShotTama;
        QString t;
        if (chance(550)) {
            const int stock = ui.state().tama;
            // Bold stakes, so that games end and the boxes come up.
            switch (pick(6)) {
            case 0: t = QStringLiteral("1"); break;
            case 1:
            case 2: t = platform::textFromNumber(stock); break;
            case 3: t = platform::textFromNumber(std::max(1, stock / 2)); break;
            case 4: t = platform::textFromNumber(1 + static_cast<int>(pick(static_cast<std::uint64_t>(std::max(1, stock))))); break;
            default: t = platform::textFromNumber(stock + 1); break;
            }
        } else if (chance(800)) {
            t = m_hostile[pick(m_hostile.size())];
        } else {
            // A splice of hostile pieces and random code units.
            const int n = 1 + static_cast<int>(pick(12));
            for (int i = 0; i < n; ++i) {
                if (chance(300))
                    t += m_hostile[pick(m_hostile.size())].left(20);
                else
                    t += QChar(static_cast<char16_t>(chance(500) ? pick(128) : pick(0x10000)));
            }
        }
        if (!box->isEnabled()) {
            note("type into the disabled stake box %s", shown(t).constData());
            // A disabled box takes no keys; what a player types goes nowhere.
            QKeyEvent k(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
            QCoreApplication::sendEvent(box, &k);
            return;
        }
        note("type stake %s", shown(t).constData());
        box->setFocus(Qt::MouseFocusReason);
        if (t.size() <= 8 && chance(500)) {
            // Key by key, as typed.
            box->selectAll();
            box->del();
            for (QChar c : t) {
                QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QSpontaneKeyEvent::setSpontaneous(&k);
                QCoreApplication::sendEvent(box, &k);
            }
        } else {
            // Pasted over the selection.
            box->selectAll();
            box->insert(t);
        }
    }

    struct Snapshot
    {
        Game game;
        QString reels;
        bool operator==(const Snapshot &) const = default;
    };
    static Snapshot snapshot(frmQuenlo *b)
    {
        const BoardProbe ui(b);
        return {ui.game(), ui.labSlot->text()};
    }

    void tick(frmQuenlo *b, int which)
    {
        const BoardProbe ui(b);
        static const std::array<const char *, 3> names{"timLever", "timTama", "timSlot"};
        note("tick %s%s", names[static_cast<std::size_t>(which)], b == m_board ? "" : " of a closed board");
        const bool flying = ui.timTama->isActive();
        // A stopped timer brings no tick; a running one's reaches the game
        // before anything its handler opens.
        const std::array<QTimer *, 3> timers{ui.timLever, ui.timTama, ui.timSlot};
        constexpr std::array<Input, 3> ticks{Input::LeverTick, Input::FlightTick, Input::SlotTick};
        if (timers[static_cast<std::size_t>(which)]->isActive())
            logInput(b, ticks[static_cast<std::size_t>(which)]);
        switch (which) {
        case 0: ui.timLever_Timer(); break;
        case 1: ui.timTama_Timer(); break;
        default: ui.timSlot_Timer(); break;
        }
        if (flying && !ui.timTama->isActive())
            note("  landed in cell %d: %s, stock %d", ui.state().tamaPos, ui.labMes->text().toUtf8().constData(), ui.state().tama);
    }

    void boardEvent(frmQuenlo *b)
    {
        const BoardProbe ui(b);
        const int r = static_cast<int>(pick(1000));
        if (r < 520) {
            // Flights and slots move only when the clock does, so ticks come thick.
            int which = static_cast<int>(pick(3));
            if (ui.timTama->isActive() && chance(800))
                which = 1;
            else if (ui.state().slotOn && chance(500))
                which = 2;
            const int burst = which == 1 && chance(300) ? 1 + static_cast<int>(pick(30)) : 1;
            for (int i = 0; i < burst && m_board == b && m_failure.isEmpty(); ++i) {
                tick(b, which);
                if (i + 1 < burst) {
                    afterEvent();
                    ++m_event;
                }
            }
        } else if (r < 760) {
            pointer({ui.cmdShot, ui.cmdTamaPlusMinus[0], ui.cmdTamaPlusMinus[1], ui.txtShotTama}, {60, 15, 15, 10});
        } else if (r < 860) {
            key(b);
        } else if (r < 985) {
            typeStake(b);
        } else if (r < 988) {
            note("close request on the board");
            b->close();
        } else {
            // The clock may still hold a tick for a window that is going away.
            frmQuenlo *closed = nullptr;
            for (auto &c : m_closed)
                if (c)
                    closed = c;
            if (!closed) {
                tick(b, static_cast<int>(pick(3)));
                return;
            }
            const Snapshot before = snapshot(closed);
            tick(closed, static_cast<int>(pick(3)));
            if (!(snapshot(closed) == before))
                fail(QStringLiteral("a tick changed a closed board"));
        }
    }

    void titleEvent(frmTitle *t)
    {
        const int r = static_cast<int>(pick(1000));
        if (r < 700) {
            pointer({t->cmdPlay, t->cmdQuit, t->optDiff[0], t->optDiff[1], t->optDiff[2], t->optUtidome[0],
                     t->optUtidome[1], t->optUtidome[2]},
                    {60, 2, 8, 8, 8, 8, 8, 8});
        } else if (r < 995) {
            key(t);
        } else {
            note("close request on the settings window");
            t->close();
            // The last window is gone: the program ends as after the quit button.
            m_quit = true;
        }
    }

    void step()
    {
        adoptWindows();
        if (m_quit) {
            note("the program ends and starts again");
            m_quit = false;
            endProgram();
            frmTitle::open();
            return;
        }
        if (m_board)
            boardEvent(m_board);
        else if (m_title)
            titleEvent(m_title);
    }

    // ------------------------------------------------- the boxes

    platform::MsgAnswer answer(const platform::MsgRequest &r)
    {
        auto *b = qobject_cast<frmQuenlo *>(r.parent);
        if (!b || !b->isVisible())
            fail(QStringLiteral("a box opened over no visible board"));
        if (r.text.isEmpty())
            fail(QStringLiteral("a box with no text"));
        if (m_inBox)
            fail(QStringLiteral("a box opened over another box"));
        m_inBox = true;
        // The clock and the window system go on while the box waits.
        const int extras = static_cast<int>(pick(4));
        for (int i = 0; i < extras && b; ++i) {
            if (chance(150)) {
                note("close request on the board while a box is open");
                b->setProperty("closeAsked", true);
                b->close();
                if (!b->isVisible())
                    fail(QStringLiteral("the board closed under an open box"));
            } else {
                tick(b, static_cast<int>(pick(3)));
            }
        }
        m_inBox = false;
        if (r.buttons == platform::MsgButtons::Ok) {
            note("box \"%s\": OK", r.text.left(12).toUtf8().constData());
            return platform::MsgAnswer::Ok;
        }
        const bool yes = chance(800);
        note("box \"%s\": %s", r.text.left(12).toUtf8().constData(), yes ? "Yes" : "No");
        // A close asked for under a box wins over its Yes.
        if (yes && b && !b->property("closeAsked").toBool()) {
            m_expectFresh = b;
            logInput(b, Input::Restart);
        }
        if (yes)
            ++m_games;
        return yes ? platform::MsgAnswer::Yes : platform::MsgAnswer::No;
    }

    // ------------------------------------------------- invariants

    // The toolkit's turn between two inputs. Now and then it comes late, so
    // that inputs and ticks reach windows that are closed but not yet gone,
    // and boards whose close waits in the queue.
    void afterEvent()
    {
        checkClosed();
        const bool late = chance(150);
        if (!late) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        check(!late);
    }

    void checkClosed()
    {
        for (auto &c : m_closed) {
            if (!c)
                continue;
            const BoardProbe ui(c);
            if (ui.timLever->isActive() || ui.timTama->isActive() || ui.timSlot->isActive())
                fail(QStringLiteral("a timer of a closed board runs"));
            if (c->isVisible())
                fail(QStringLiteral("a closed board is visible"));
            if (c->property("unloads").toInt() != 1)
                fail(QStringLiteral("a board unloaded %1 times").arg(c->property("unloads").toInt()));
        }
    }

    void check(bool deleted)
    {
        adoptWindows();
        ++m_checks;
        if (m_visible > 1)
            fail(QStringLiteral("%1 game windows visible").arg(m_visible));
        if (m_visible == 0 && !m_quit)
            fail(QStringLiteral("no window left to play with"));

        checkClosed();
        if (deleted) {
            // Once the toolkit has had its turn, closed windows are gone.
            std::erase_if(m_closed, [](const QPointer<frmQuenlo> &c) { return c.isNull(); });
            if (!m_closed.empty())
                fail(QStringLiteral("a closed board outlived its deferred deletion"));
            int live = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                live += qobject_cast<frmTitle *>(w) || qobject_cast<frmQuenlo *>(w);
            if (live != m_visible && !m_quit)
                fail(QStringLiteral("%1 game windows alive, %2 visible").arg(live).arg(m_visible));
        }

        if (m_replay && m_replay->board != m_board)
            m_replay.reset(); // its board is closed: nothing more to compare
        if (frmQuenlo *b = m_board)
            checkBoard(b);
        m_expectFresh = nullptr;
        m_drawsChecked = m_boardDraws;
    }

    // The board's game against the replay's, and what the board shows of it.
    void checkReplay(const BoardProbe &ui)
    {
        if (!m_replay || m_replay->board != ui.window) {
            fail(QStringLiteral("a board with no replay beside it"));
            return;
        }
        Replay &r = *m_replay;
        catchUp(r);
        const Game::State &want = r.game.state();
        const Game::State &got = ui.state();
        if (!(ui.game() == r.game))
            fail(QStringLiteral("the board's game is not the replay's: stock %1/%2, power %3/%4, cell %5/%6, "
                                "stake %7/%8, lever %9/%10, slot %11/%12, difficulty %13/%14, cap %15/%16")
                     .arg(got.tama).arg(want.tama).arg(got.power).arg(want.power).arg(got.tamaPos).arg(want.tamaPos)
                     .arg(got.shotTama).arg(want.shotTama).arg(got.leverOn).arg(want.leverOn).arg(got.slotOn)
                     .arg(want.slotOn).arg(ui.game().diff()).arg(r.game.diff()).arg(ui.game().utidome())
                     .arg(r.game.utidome()));
        if (r.draws != m_boardDraws)
            fail(QStringLiteral("the board drew %1 values, the replay %2").arg(m_boardDraws).arg(r.draws));
        const QString stock = platform::textFromNumber(want.tama) + QLatin1Char('/')
                            + platform::textFromNumber(r.game.utidome());
        if (ui.labTama->text() != stock)
            fail(QStringLiteral("labTama reads \"%1\", the replay \"%2\"").arg(ui.labTama->text(), stock));
        if (ui.labMes->text() != r.result)
            fail(QStringLiteral("labMes reads \"%1\", the replay \"%2\"").arg(ui.labMes->text(), r.result));
        if (ui.labSlot->text() != r.reels)
            fail(QStringLiteral("labSlot reads \"%1\", the replay \"%2\"").arg(ui.labSlot->text(), r.reels));
    }

    void checkBoard(frmQuenlo *b)
    {
        const BoardProbe ui(b);
        const Game::State &g = ui.state();
        checkReplay(ui);
        int bonus = 0, win = 0, empty = 0;
        for (int i = 0; i < rules::kCells; ++i) {
            const auto v = g.DAI[static_cast<std::size_t>(i)];
            bonus += v == rules::Bonus;
            win += v == rules::Win;
            empty += v == rules::Empty;
            if (ui.imgTable[static_cast<std::size_t>(i)]->picture().cacheKey()
                != ui.imgSample[static_cast<std::size_t>(v < 0 || v > 3 ? 0 : v)]->picture().cacheKey())
                fail(QStringLiteral("pocket %1 does not show its value %2").arg(i).arg(v));
        }
        if (bonus != 1 || win != g.winNum || empty != rules::kCells - 1 - g.winNum)
            fail(QStringLiteral("pocket table holds %1 bonus, %2 win, %3 empty").arg(bonus).arg(win).arg(empty));

        if (g.tama < 0)
            fail(QStringLiteral("stock %1").arg(g.tama));
        const bool flying = ui.timTama->isActive();
        const bool idle = !flying && !g.slotOn;
        if (ui.txtShotTama->isEnabled() != idle || ui.cmdTamaPlusMinus[0]->isEnabled() != idle
            || ui.cmdTamaPlusMinus[1]->isEnabled() != idle)
            fail(QStringLiteral("stake inputs %1 while the board is %2")
                     .arg(ui.txtShotTama->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                     .arg(idle ? QStringLiteral("idle") : QStringLiteral("busy")));
        if (ui.cmdShot->isEnabled() != (idle || g.slotOn))
            fail(QStringLiteral("launch button enabled %1 in flight %2").arg(ui.cmdShot->isEnabled()).arg(flying));
        if ((ui.cmdShot->text() == kStopCaption) != g.slotOn)
            fail(QStringLiteral("launch caption \"%1\" with slotOn %2").arg(ui.cmdShot->text()).arg(g.slotOn));
        if (ui.cmdShot->text() != kStopCaption && ui.cmdShot->text() != kShotCaption)
            fail(QStringLiteral("launch caption \"%1\"").arg(ui.cmdShot->text()));
        if (ui.timSlot->isActive() != g.slotOn)
            fail(QStringLiteral("slot timer %1 with slotOn %2").arg(ui.timSlot->isActive()).arg(g.slotOn));
        if (flying && g.slotOn)
            fail(QStringLiteral("a flight during the slot"));
        if (ui.timLever->isActive() && !g.leverOn)
            fail(QStringLiteral("the lever timer runs with the lever up"));
        const bool heldByPointer = m_grab == ui.cmdShot && m_held;
        const bool heldByKey = m_keyDown >= 0 && m_keyTarget == ui.cmdShot;
        if (ui.timLever->isActive() && !heldByPointer && !heldByKey)
            fail(QStringLiteral("the lever charges with nothing holding the launch button"));

        if (g.tamaPos < 0 || g.tamaPos >= rules::kCells) {
            fail(QStringLiteral("tamaPos %1").arg(g.tamaPos));
        } else {
            const auto ball = ui.imgSample[rules::Ball]->picture().cacheKey();
            for (int i = 0; i < rules::kCells; ++i)
                if ((ui.imgBall[static_cast<std::size_t>(i)]->picture().cacheKey() == ball) != (i == g.tamaPos))
                    fail(QStringLiteral("cell %1 %2 the ball, tamaPos %3")
                             .arg(i)
                             .arg(i == g.tamaPos ? QStringLiteral("does not show") : QStringLiteral("shows"))
                             .arg(g.tamaPos));
        }
        const QString stock = QStringLiteral("%1/%2").arg(g.tama).arg(ui.game().utidome());
        if (ui.labTama->text() != stock)
            fail(QStringLiteral("labTama reads \"%1\", not \"%2\"").arg(ui.labTama->text(), stock));

        if (m_expectFresh == b) {
            // Yes starts a new game on a quiet board.
            if (ui.timLever->isActive() || flying || ui.timSlot->isActive() || g.leverOn || g.slotOn
                || ui.cmdShot->text() != kShotCaption || !ui.cmdShot->isEnabled() || !ui.txtShotTama->isEnabled()
                || g.tama != 10 || g.tamaPos != 0)
                fail(QStringLiteral("Yes did not give a clean idle board"));
        }
    }

    std::uint64_t m_seed;
    const bool m_trace = std::getenv("QUENLO_MONKEY_TRACE") != nullptr;
    std::mt19937_64 m_rng;
    std::mt19937_64 m_gameRng;
    std::vector<float> m_draws;
    std::size_t m_boardDraws = 0;   // the draws the boards have taken
    std::size_t m_drawsChecked = 0; // as many as at the last check
    std::unique_ptr<Replay> m_replay;
    const std::vector<QString> m_hostile = hostileTexts();

    long m_event = 0;
    long m_games = 0;
    long m_checks = 0;
    QString m_failure;

    QPointer<frmTitle> m_title;
    QPointer<frmQuenlo> m_board;
    int m_visible = 0;
    bool m_quit = false;
    bool m_inBox = false;
    QPointer<frmQuenlo> m_expectFresh;
    std::vector<QPointer<frmQuenlo>> m_closed;

    QPointer<QWidget> m_grab;
    Qt::MouseButtons m_held;
    int m_keyDown = -1; // the held key's place in the key table
    QPointer<QWidget> m_keyTarget;
};

// Stakes in scripts no installed font covers make the shaper complain once per
// font; the complaint says nothing about the game and would bury a report.
QtMessageHandler g_testHandler = nullptr;
void quietShaper(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("OpenType support missing")))
        return;
    g_testHandler(type, context, message);
}

long envNumber(const char *name, long fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

} // namespace

class tst_monkey : public QObject
{
    Q_OBJECT

private:
    long m_events = 0, m_games = 0, m_checks = 0;

private slots:
    void initTestCase()
    {
        g_testHandler = qInstallMessageHandler(quietShaper);
        // The fatal signals of standard C, which every system the game runs on has.
        for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL})
            std::signal(sig, onFatalSignal);
#ifdef QUENLO_MONKEY_SANITIZED
        __sanitizer_set_death_callback(printTrail);
#endif
    }

    void play_data()
    {
        QTest::addColumn<qulonglong>("seed");
        if (const char *replay = std::getenv("QUENLO_MONKEY_SEED"); replay && *replay) {
            const qulonglong seed = std::strtoull(replay, nullptr, 10);
            QTest::addRow("seed %llu", seed) << seed;
            return;
        }
        const long seeds = envNumber("QUENLO_MONKEY_SEEDS", 100);
        for (long i = 0; i < seeds; ++i) {
            const qulonglong seed = 1000 + static_cast<qulonglong>(i) * 7919;
            QTest::addRow("seed %llu", seed) << seed;
        }
    }

    void play()
    {
        QFETCH(qulonglong, seed);
        Monkey monkey(seed);
        const bool ok = monkey.run(envNumber("QUENLO_MONKEY_EVENTS", 5000));
        m_events += monkey.events();
        m_games += monkey.games();
        m_checks += monkey.checks();
        if (!ok)
            QFAIL(qPrintable(monkey.report()));
    }

    void cleanupTestCase()
    {
        qInfo("monkey: %ld events, %ld games, %ld invariant checks", m_events, m_games, m_checks);
    }
};

QTEST_MAIN(tst_monkey)
#include "tst_monkey.moc"
