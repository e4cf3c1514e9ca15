/*
 * Measures elapsed time on a steady clock, counted from a point fixed during static
 * initialisation.
 */
#include <chrono>

#include "consoleio.h"

namespace {
const std::chrono::steady_clock::time_point program_start = std::chrono::steady_clock::now();
}

long long clock_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - program_start).count();
}
