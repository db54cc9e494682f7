// SPDX-License-Identifier: MIT
#include "game.h"

#include <cassert>

// Carries each shot through one shared state, leaving the arithmetic to the rules functions. An
// accepted launch stores stake and power, flightStep uses the power up cell by cell, and
// checkPocket then settles the stake or turns the slot on. In that case spin refills the reels
// until stopSlot settles the same stake. load comes before the first shot, as it lays out the
// table.
Game::Game(Count diff, Count utidome)
    : m_diff(diff), m_utidome(utidome)
{
}

void Game::load(const Uniform &rnd)
{
    // Set before makeDAI, which builds the table from this count.
    m_state.winNum = rules::winNumFor(m_diff, m_state.winNum);
    m_state.tama = 10;
    m_state.tamaPos = 0;
    m_state.slotOn = false;
    makeDAI(rnd);
}

void Game::restart(const Uniform &rnd)
{
    m_state.power = 0;
    m_state.leverOn = false;
    m_state.slotOn = false;
    load(rnd);
}

void Game::makeDAI(const Uniform &rnd)
{
    rules::makeDAI(m_state.DAI, m_state.winNum, rnd);
}

std::int64_t Game::stakeStep(std::int64_t stake, rules::StakeStep step) const
{
    return rules::stakeStep(stake, step, m_state.tama);
}

rules::StakeCheck Game::checkStake(std::int64_t stake) const
{
    return rules::checkStake(stake, m_state.tama);
}

bool Game::press()
{
    if (m_state.slotOn)
        return false;
    m_state.leverOn = true;
    return true;
}

void Game::leverTick()
{
    if (m_state.leverOn)
        m_state.power = rules::leverTick(m_state.power);
}

void Game::release()
{
    // A lever held since before the slot (pressed, then launched from the
    // keyboard) is let go all the same; the slot gives it no power.
    const bool charges = !m_state.slotOn;
    m_state.leverOn = false;
    if (charges)
        m_state.power = rules::leverRelease(m_state.power);
}

rules::StakeCheck Game::launch(std::int64_t stake, bool letGo)
{
    const auto check = checkStake(stake);
    if (check != rules::StakeCheck::Accepted)
        return check;
    // The accepted stake is no greater than the stock, itself a Count, so the narrowing loses
    // nothing.
    m_state.shotTama = static_cast<Count>(stake);
    // Before launchPower, because release changes both values passed to it.
    if (letGo)
        release();
    // A launch from the keyboard brings no press and no release.
    m_state.power = rules::launchPower(m_state.power, m_state.leverOn);
    return check;
}

Game::Flight Game::flightStep()
{
    assert(m_state.tamaPos >= 0 && m_state.tamaPos < rules::kCells);
    const auto step = rules::flightStep(m_state.tamaPos, m_state.power);
    // Copied before tamaPos is overwritten, or from and to would be the same cell.
    const Flight flight{m_state.tamaPos, step.tamaPos, step.rests};
    m_state.tamaPos = step.tamaPos;
    m_state.power = step.power;
    return flight;
}

rules::PocketOutcome Game::checkPocket()
{
    assert(m_state.tamaPos >= 0 && m_state.tamaPos < rules::kCells);
    const auto outcome = rules::pocketOutcome(m_state.DAI[static_cast<std::size_t>(m_state.tamaPos)]);
    if (outcome.message.empty())
        return outcome;
    // The stock stays untouched here; shotTama must survive until checkYaku settles it.
    if (outcome.startsSlot)
        m_state.slotOn = true;
    else
        m_state.tama = rules::settle(m_state.tama, m_state.shotTama, outcome.factor);
    return outcome;
}

rules::GameEnd Game::checkResult() const
{
    return rules::gameEnd(m_state.tama, m_utidome);
}

int Game::spin(const Uniform &rnd)
{
    // Takes one draw per reel in order, so the same draws repeat the same number.
    for (auto &reel : m_state.slotNum)
        reel = rules::reelDigit(rnd());
    return rules::reelNumber(m_state.slotNum);
}

rules::SlotOutcome Game::checkYaku()
{
    const auto outcome = rules::slotOutcome(m_state.slotNum);
    m_state.tama = rules::settle(m_state.tama, m_state.shotTama, outcome.factor);
    return outcome;
}

// Settles on whatever slotNum holds; without a new spin, that is the previous reels, since load
// keeps them.
rules::SlotOutcome Game::stopSlot()
{
    const auto outcome = checkYaku();
    m_state.slotOn = false;
    return outcome;
}
