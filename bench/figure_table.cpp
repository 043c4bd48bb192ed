/*
 * Prints a benchmark's results as aligned text columns and turns raw numbers into the short texts
 * shown there. Callers format the values first and hand the finished strings to PrintFigure.
 */
#include "figure_table.h"

#include <cmath>
#include <cstdio>

namespace {

// Heading and rows share this format, which keeps the columns aligned; a text wider than its
// column is not cut but pushes the rest right.
constexpr const char* rowFormat = "%-54s %11s %11s %10s %10s  %s\n";

// format must consume exactly one double; snprintf cuts anything beyond 63 characters.
std::string Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

void PrintFigureTableHeading(const std::string& title)
{
    std::printf("\n%s\n", title.c_str());
    std::printf(rowFormat, "figure", "numeri", "reference", "ratio", "target", "result");
    std::fflush(stdout);
}

void PrintFigure(const Figure& figure)
{
    std::printf(rowFormat, figure.name.c_str(), figure.measured.c_str(), figure.reference.c_str(),
                figure.ratio.c_str(), figure.target.c_str(), figure.targetMet ? "PASS" : "MISS");
    std::fflush(stdout);
}

std::string FormatSeconds(double seconds)
{
    // The unit is chosen before rounding: 0.0123 gives "12.3 ms", 0.99996 gives "1000.0 ms".
    return seconds < 1 ? Formatted("%.1f ms", seconds * 1000) : Formatted("%.2f s", seconds);
}

std::string FormatMebibytes(double kibibytes)
{
    return Formatted("%.1f MiB", kibibytes / 1024);
}

std::string FormatMebibyteDifference(double kibibytes)
{
    // Rounded first, and + 0.0 turns a negative zero positive, so that no difference shows as "-0.0".
    return Formatted("%+.1f MiB", std::round(kibibytes / 1024 * 10) / 10 + 0.0);
}

std::string FormatRatio(double ratio)
{
    return Formatted(ratio < 10 ? "%.2fx" : "%.0fx", ratio);
}
