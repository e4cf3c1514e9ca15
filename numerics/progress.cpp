#include "progress.h"

#include <charconv>
#include <iostream>

namespace {

void maybe_flush(progress& pr)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - pr.last >= std::chrono::milliseconds(20)) {
        std::cout.flush();
        pr.last = now;
    }
}

}  // namespace

progress progress_start()
{
    // As if the last flush were long ago: the first line shows at once.
    return progress{std::chrono::steady_clock::now() - std::chrono::hours(1)};
}

void progress_text(progress& pr, const char* text, int len, int k)
{
    // The integer is formatted here rather than by the stream: the same
    // digits, without the stream's per-call locale work, which the band
    // solver would pay once per elimination step.
    char digits[16];
    const std::to_chars_result e = std::to_chars(digits, digits + sizeof digits, k);
    std::cout.write(text, len);
    std::cout.write(digits, e.ptr - digits);
    maybe_flush(pr);
}

void progress_ratio(progress& pr, const char* text, int len, int k, double ratio)
{
    std::cout.write(text, len);
    std::cout << k << "  res_k/res_0 = " << ratio;
    maybe_flush(pr);
}

void progress_end()
{
    std::cout << '\n' << std::flush;
}
