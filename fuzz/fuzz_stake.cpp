// SPDX-License-Identifier: MIT
// Any bytes as a stake text: the number it reads as, then the stake buttons'
// step from it and the launch of it on a real Game. Never a crash or
// undefined behaviour; for plain decimal texts the reading is the answer of a
// reference written the long way round, on decimal strings; full-width digits
// and signs read as ASCII ones, and no other character folds. The game's
// steps must keep what a player is promised of them, whatever the number.

#include "game.h"
#include "leadingnumber.h"
#include "numtext.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using platform::kNumberLimit;

[[noreturn]] void broken(const char *what, std::string_view text, std::int64_t got, std::int64_t want)
{
    std::fprintf(stderr, "fuzz_stake: %s: got %lld, want %lld for %zu bytes: \"%.*s\"\n", what,
                 static_cast<long long>(got), static_cast<long long>(want), text.size(),
                 static_cast<int>(std::min<std::size_t>(text.size(), 200)), text.data());
    std::abort();
}

void expect(bool ok, const char *what, std::string_view text, std::int64_t got, std::int64_t want)
{
    if (!ok)
        broken(what, text, got, want);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks, a sign, digits, a point, digits, and nothing else. nullopt for any
// other text. Rounds by comparing the fraction with a half written out to the
// same length, and clamps by counting digits.
std::optional<std::int64_t> reference(std::string_view s)
{
    std::size_t i = s.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return 0;
    const bool negative = s[i] == '-';
    if (s[i] == '+' || s[i] == '-')
        ++i;
    std::string whole, fraction;
    while (i < s.size() && isDigit(s[i]))
        whole += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            fraction += s[i++];
    }
    if (i != s.size())
        return std::nullopt;
    if (whole.empty() && fraction.empty())
        return 0;

    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    // kNumberLimit is fifteen nines: any sixteen digits are past it.
    const bool past = whole.size() > 15;
    std::int64_t n = past ? kNumberLimit : (whole.empty() ? 0 : std::stoll(whole));
    int vsHalf = -1;
    if (!fraction.empty()) {
        const std::string half = "5" + std::string(fraction.size() - 1, '0');
        const int c = fraction.compare(half);
        vsHalf = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (vsHalf > 0 || (vsHalf == 0 && n % 2 != 0))
        n = std::min(n + 1, kNumberLimit);
    return negative ? -n : n;
}

// The text as numberFromText must read it, worked out by code point: ASCII as
// it is, the full-width digits, plus, minus and full stop and the ideographic
// space as their ASCII forms, and anything else as a byte that ends a number.
std::string folded(const QString &text)
{
    std::string out;
    for (const char32_t c : text.toStdU32String()) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c >= U'\uFF10' && c <= U'\uFF19')
            out += static_cast<char>('0' + (c - U'\uFF10'));
        else if (c == U'\uFF0B')
            out += '+';
        else if (c == U'\uFF0D')
            out += '-';
        else if (c == U'\uFF0E')
            out += '.';
        else if (c == U'\u3000')
            out += ' ';
        else
            out += '\x80';
    }
    return out;
}

std::int64_t int64From(std::string_view s)
{
    std::uint64_t v = 0;
    std::memcpy(&v, s.data(), std::min<std::size_t>(s.size(), sizeof v));
    return static_cast<std::int64_t>(v);
}

// A game whose stock is the one given, as a load and some play leave it, and
// its ball in a cell the stock picks: the table of all-zero draws has win
// pockets in cells 0 to 4, empty ones in 5 to 8 and the bonus in 9.
Game gameWithStock(rules::Count stock)
{
    Game game(0, 100);
    game.load([] { return 0.0f; });
    game.arrange().tama = stock;
    game.arrange().tamaPos = static_cast<rules::Count>((stock & 0x7fff) % rules::kCells);
    return game;
}

// The stake buttons from any number: "-" never gives less than 1, "+" never
// more than the stock, and each moves the stake by one unless that passes
// its end, where it stops. A step changes nothing of the game.
void checkStep(std::int64_t stake, rules::Count stock, std::string_view text)
{
    const Game game = gameWithStock(stock);
    const std::int64_t down = game.stakeStep(stake, rules::StakeStep::Down);
    const std::int64_t up = game.stakeStep(stake, rules::StakeStep::Up);
    expect(down >= 1, "\"-\" below 1", text, down, 1);
    expect(up <= stock, "\"+\" above the stock", text, up, stock);
    expect(down == 1 || (stake > 1 && down == stake - 1), "\"-\" is no step down", text, down, stake);
    expect(up == stock || (stake < stock && up == stake + 1), "\"+\" is no step up", text, up, stake);
    expect(game == gameWithStock(stock), "a stake step changed the game", text, 0, 0);
}

// The launch of a stake: refused, the game is as it was; accepted, the stake
// lies in 1..stock and is the shot's, the stock is untouched until the ball
// rests, the ball flies at least a lap, and where it rests the stock is
// never below zero.
void checkLaunch(std::int64_t stake, rules::Count stock, std::string_view text)
{
    Game game = gameWithStock(stock);
    const auto check = game.launch(stake, false);
    if (check != rules::StakeCheck::Accepted) {
        expect(game == gameWithStock(stock), "a refused launch changed the game", text, stake, stock);
        expect(check == rules::StakeCheck::TooLow ? stake < 1 : stake > stock, "a refusal for the wrong end", text,
               stake, stock);
        return;
    }
    expect(stake >= 1 && stake <= stock, "an accepted stake outside 1..stock", text, stake, stock);
    expect(game.state().shotTama == stake, "the shot's stake", text, game.state().shotTama, stake);
    expect(game.state().tama == stock, "the stock taken at the launch", text, game.state().tama, stock);
    expect(game.state().power >= rules::kReleasePower, "a launch short of a lap", text, game.state().power,
           rules::kReleasePower);
    int steps = 0;
    while (!game.flightStep().rests)
        ++steps;
    expect(steps + 1 == rules::kReleasePower, "the flight's length", text, steps + 1, rules::kReleasePower);
    game.checkPocket();
    expect(game.state().tama >= 0, "a stock below zero", text, game.state().tama, 0);
}

// A stake a button has just made is never refused for the end that button
// guards.
void checkStepThenLaunch(std::int64_t stake, rules::Count stock, std::string_view text)
{
    const Game fresh = gameWithStock(stock);
    Game down = fresh;
    expect(down.launch(fresh.stakeStep(stake, rules::StakeStep::Down), false) != rules::StakeCheck::TooLow,
           "\"-\" gave a stake too low", text, stake, stock);
    Game up = fresh;
    expect(up.launch(fresh.stakeStep(stake, rules::StakeStep::Up), false) != rules::StakeCheck::TooHigh,
           "\"+\" gave a stake too high", text, stake, stock);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const std::int64_t lead = platform::leadingNumber(bytes);
    expect(lead >= -kNumberLimit && lead <= kNumberLimit, "leadingNumber out of range", bytes, lead, 0);
    if (const auto want = reference(bytes))
        expect(lead == *want, "leadingNumber against the reference", bytes, lead, *want);

    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::int64_t n = platform::numberFromText(text);
    expect(n >= -kNumberLimit && n <= kNumberLimit, "numberFromText out of range", bytes, n, 0);
    const std::string fold = folded(text);
    const std::int64_t foldLead = platform::leadingNumber(fold);
    expect(n == foldLead, "numberFromText against the folds", bytes, n, foldLead);
    if (const auto want = reference(fold))
        expect(n == *want, "numberFromText against the reference", bytes, n, *want);

    // What the box shows after a stake button reads back as itself.
    const std::int64_t again = platform::numberFromText(platform::textFromNumber(n));
    expect(again == n, "number text round trip", bytes, again, n);

    // The stake buttons, for the stocks at the ends and one the input picks.
    const auto picked = static_cast<rules::Count>(size > 0 ? (data[0] << 8 | (size > 1 ? data[1] : 0)) : 0);
    for (rules::Count stock : {rules::Count{0}, rules::Count{1}, rules::Count{10}, picked,
                               std::numeric_limits<rules::Count>::max()}) {
        checkStep(n, stock, bytes);
        checkLaunch(n, stock, bytes);
        checkStepThenLaunch(n, stock, bytes);
    }
    // The step itself takes any wide value, the ends of the type included.
    checkStep(int64From(bytes), picked, bytes);
    checkStep(std::numeric_limits<std::int64_t>::max(), picked, bytes);
    checkStep(std::numeric_limits<std::int64_t>::min(), picked, bytes);
    return 0;
}
