#pragma once

#include <string>

// One line of the benchmark's table: a figure of numeri beside the reference it is measured
// against in the same run, their ratio, the target and whether the target was met.
struct Figure {
    std::string name;
    std::string measured;
    std::string reference;
    std::string ratio;
    std::string target;
    bool targetMet;
};

void PrintFigureTableHeading(const std::string& title);
void PrintFigure(const Figure& figure);

// "1.23 s", "12.3 ms", "3.4 MiB", "+0.1 MiB", "127x": the few units the table shows.
std::string FormatSeconds(double seconds);
std::string FormatMebibytes(double kibibytes);
std::string FormatMebibyteDifference(double kibibytes);
std::string FormatRatio(double ratio);
