// SPDX-License-Identifier: MIT
#pragma once

// One game of the board as a value: its state under the board's own names and
// the steps its events make of it, each returning what the board must show or
// say. No toolkit: the board window (frmQuenlo) owns one for as long as it is
// loaded, feeds it its controls' and timers' events and draws what comes
// back; a test plays whole games on it alone, and two games given the same
// steps and the same draws stay equal.

#include "rules.h"

#include <cstdint>
#include <functional>

class Game
{
public:
    using Count = rules::Count;
    // Uniform values in [0, 1), drawn one at a time: the shuffle's and the reels'.
    using Uniform = std::function<float()>;

    // The board's variables; all zero or false before the first load.
    struct State
    {
        Count tama = 0;   // the stock: balls in hand
        Count winNum = 0; // win pockets on the table, by the difficulty
        Count power = 0;  // flight steps still to run
        rules::Table DAI{};
        bool leverOn = false;
        bool slotOn = false;
        Count shotTama = 0; // the stake of the shot in flight
        Count tamaPos = 0;  // the ball's cell, 0 to 9
        rules::Reels slotNum{};
        bool operator==(const State &) const = default;
    };

    // The settings window's two choices, read once: the difficulty that every
    // load builds its table for, and the cap that ends a game as won.
    Game(Count diff, Count utidome);

    // The board's load: a new table of fresh draws, ten balls, the ball in
    // cell 0, no slot. The power, the lever, the stake and the reels stay as
    // they were.
    void load(const Uniform &rnd);
    // Playing again: the load on a quiet board, with no power, no lever held
    // and no slot carried over from the game that ended.
    void restart(const Uniform &rnd);

    // The stake box's number after "+" or "-", from the number it reads now.
    std::int64_t stakeStep(std::int64_t stake, rules::StakeStep step) const;
    // Whether the stock allows that stake, as a launch tests it.
    rules::StakeCheck checkStake(std::int64_t stake) const;

    // The lever pressed: false, and nothing changes, while the slot runs;
    // else it is held and charges at each tick.
    bool press();
    // One tick of the charging timer.
    void leverTick();
    // The lever let go: its 10 of power, except while the slot runs.
    void release();

    // The launch of the stake read from the box. Refused, nothing changes.
    // Accepted, the shot is staked and given its power, and the ball may fly.
    // letGo: the pointer still holds the lever at a key's launch; it is let go
    // first, as its release would be, and that release must count no more.
    rules::StakeCheck launch(std::int64_t stake, bool letGo);

    // One step of the flight: the cell the ball leaves and the one it enters.
    struct Flight
    {
        Count from;
        Count to;
        bool rests; // settle now: checkPocket, then checkResult
    };
    Flight flightStep();

    // The pocket under the resting ball settles the stake, or starts the slot.
    // An outcome with no message is no pocket, and changed nothing.
    rules::PocketOutcome checkPocket();
    // Whether the stock has ended the game: the cap first, then zero.
    rules::GameEnd checkResult() const;

    // One spin of the running slot: fresh reels, as the one number shown.
    int spin(const Uniform &rnd);
    // The stop: the reels of the last spin settle the stake (checkYaku) and
    // the slot is over.
    rules::SlotOutcome stopSlot();

    const State &state() const { return m_state; }
    Count diff() const { return m_diff; }
    Count utidome() const { return m_utidome; }

    // A position written by hand, for tests and tools that start a game
    // somewhere its steps would take long to reach; the board never calls it.
    State &arrange() { return m_state; }

    bool operator==(const Game &) const = default;

private:
    void makeDAI(const Uniform &rnd);
    rules::SlotOutcome checkYaku();

    Count m_diff;
    Count m_utidome;
    State m_state;
};
