/*
 * Solves the full system in place by LU without pivoting, so pivots must be nonzero; A ends as its
 * factors, b as the solution.
 */
#include "elimination.h"
#include "numerics.h"
#include "progress.h"

namespace {
const char step_text[] = "\rp  Gauss: A = LU   Schritt k = ";
const int step_len = sizeof step_text - 1;
}  // namespace

void gauss(int quiet, int n, double** A, double* b)
{
    progress pr = progress_start();
    // Widths n - 1 make every entry part of the band.
    elimination_factor<false>(A, n, n - 1, n - 1, [&](std::ptrdiff_t k) {
        if (!quiet)
            progress_text(pr, step_text, step_len, int(k));
    });
    if (!quiet)
        progress_end();
    elimination_solve<false>(A, n, n - 1, n - 1, b);
}
