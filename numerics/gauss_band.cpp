/*
 * Solves a band system in place: A is overwritten by its factors, which stay inside the band as no
 * rows are swapped, then b by the solution.
 */
#include "elimination.h"
#include "numerics.h"
#include "progress.h"

namespace {
const char step_text[] = "\rp  Gauss fuer Bandmatrizen: A = LU   Schritt k = ";
const int step_len = sizeof step_text - 1;
}  // namespace

void gauss_band(int quiet, int n, int p, int q, double** A, double* b)
{
    progress pr = progress_start();
    elimination_factor<true>(A, n, p, q, [&](std::ptrdiff_t k) {
        if (!quiet)
            progress_text(pr, step_text, step_len, int(k));
    });
    if (!quiet)
        progress_end();
    // Needs the p that placed the diagonal in slot p.
    elimination_solve<true>(A, n, p, q, b);
}
