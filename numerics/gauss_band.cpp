#include <algorithm>

#include "numerics.h"
#include "progress.h"

namespace {
const char step_text[] = "\rp  Gauss fuer Bandmatrizen: A = LU   Schritt k = ";
const int step_len = sizeof step_text - 1;
}  // namespace

// a(i, j) of the algorithm is A[i][j - i + p].
void gauss_band(int quiet, int n, int p, int q, double** A, double* b)
{
    progress pr = progress_start();
    for (int k = 1; k <= n - 1; ++k) {
        if (!quiet)
            progress_text(pr, step_text, step_len, k);
        const double* Ak = A[k];
        const int ok = p - k;  // a(k, j) = Ak[j + ok]
        const int ilast = std::min(k + p, n), jlast = std::min(k + q, n);
        for (int i = k + 1; i <= ilast; ++i) {
            double* Ai = A[i];
            const int oi = p - i;
            Ai[k + oi] = Ai[k + oi] / Ak[k + ok];
            const double l = Ai[k + oi];
            for (int j = k + 1; j <= jlast; ++j)
                Ai[j + oi] = Ai[j + oi] - l * Ak[j + ok];
        }
    }
    if (!quiet)
        progress_end();
    for (int k = 1; k <= n - 1; ++k) {
        const int ilast = std::min(k + p, n);
        for (int i = k + 1; i <= ilast; ++i)
            b[i] = b[i] - A[i][k - i + p] * b[k];
    }
    for (int i = n; i >= 1; --i) {
        b[i] = b[i] / A[i][p];
        for (int l = std::max(i - q, 1); l <= i - 1; ++l)
            b[l] = b[l] - A[l][i - l + p] * b[i];
    }
}
