// Conversions of numbers that came from the game's files, defined for every value.
#pragma once

#include <climits>
#include <cmath>

// Truncates toward zero like a plain conversion, but a file can hand over values no int
// holds: those are clamped (NaN gives 0) instead of being undefined behaviour.
inline int truncate_to_int(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value < -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

// The sum of two ints from a file, clamped to the int range instead of overflowing.
inline int add_clamped(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}
