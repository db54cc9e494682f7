// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The two choices the settings window hands to the board, kept for the whole run.
namespace Module1 {
inline std::int16_t diff = 0;    // 0 EASY, 1 NORMAL, 2 HARD
inline std::int16_t utidome = 0; // the cap: 100, 500 or 1000
} // namespace Module1
