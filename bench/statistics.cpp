// SPDX-License-Identifier: MIT
#include "statistics.h"

#include <algorithm>
#include <cmath>

namespace bench {

// Works on its own copy, so sorting leaves the caller's run order alone. An even count averages
// the middle two: 4, 1, 3, 2 gives 2.5.
double median(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Series::add(const Figures &f)
{
    for (const auto &[k, v] : f)
        values[k].push_back(v);
}

double Series::operator[](const std::string &key) const
{
    // Looked up with find, since operator[] would insert and cannot be used on a const map; an
    // unrecorded figure reads as NaN.
    const auto it = values.find(key);
    return it == values.end() ? std::nan("") : median(it->second);
}

// In closed form, as the degrees of freedom are even.
double chiSquare8Tail(double x)
{
    const double h = x / 2;
    return std::exp(-h) * (1 + h + h * h / 2 + h * h * h / 6);
}

} // namespace bench
