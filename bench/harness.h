// SPDX-License-Identifier: MIT
#pragma once

// The harness: starts the programs under measurement, reads back the figures
// their probe prints, and counts their instructions under callgrind.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace bench {

using Figures = std::map<std::string, double>;
// Variables to set, or with no value to remove, on top of the bench's own environment.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

std::int64_t nowNs();
[[noreturn]] void die(const std::string &message);

struct Child
{
    pid_t pid = -1;
    int out = -1;
    std::int64_t startNs = 0;
    std::string program;
};

std::vector<std::string> environmentWith(const EnvChanges &changes);
// argv[0] is looked up in PATH; the child's stdout and stderr come back through Child::out.
Child spawn(const std::vector<std::string> &args, const std::vector<std::string> &env);
// argv[0] is looked up in PATH; what the program prints goes nowhere. -1 if it cannot start.
pid_t spawnQuiet(const std::vector<std::string> &args, const std::vector<std::string> &env);
// Waits for the child and reads its "@key value" lines; dies with its other output if it failed.
Figures collect(Child &c);

bool haveValgrind();
// Instructions from the process's first to the first frame of its window.
double instructionsToFirstFrame(const std::string &program, EnvChanges env);

} // namespace bench
