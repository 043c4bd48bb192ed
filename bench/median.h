#pragma once

#include <algorithm>
#include <vector>

// The middle of the samples (the mean of the two middle ones for an even count); robust against
// the odd run that a shared machine slows down.
inline double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto middle = samples.size() / 2;
    return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}
