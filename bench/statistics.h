// SPDX-License-Identifier: MIT
#pragma once

// The statistics the report needs: medians over runs and one chi-square tail.

#include "harness.h"

#include <map>
#include <string>
#include <vector>

namespace bench {

double median(std::vector<double> v);

// Each figure's values over the runs; a figure reads as their median.
struct Series
{
    std::map<std::string, std::vector<double>> values;
    void add(const Figures &f);
    double operator[](const std::string &key) const;
};

// The upper tail of chi-square with 8 degrees of freedom.
double chiSquare8Tail(double x);

} // namespace bench
