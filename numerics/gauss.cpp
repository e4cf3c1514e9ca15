
#include "numerics.h"
#include "progress.h"

namespace {
const char step_text[] = "\rp  Gauss: A = LU   Schritt k = ";
const int step_len = sizeof step_text - 1;
}  // namespace

void gauss(int quiet, int n, double** A, double* b)
{
    progress pr = progress_start();
    for (int k = 1; k <= n - 1; ++k) {
        if (!quiet)
            progress_text(pr, step_text, step_len, k);
        const double* Ak = A[k];
        for (int i = k + 1; i <= n; ++i) {
            double* Ai = A[i];
            Ai[k] = Ai[k] / Ak[k];
            const double l = Ai[k];
            for (int j = k + 1; j <= n; ++j)
                Ai[j] = Ai[j] - l * Ak[j];
        }
    }
    if (!quiet)
        progress_end();
    for (int k = 1; k <= n - 1; ++k)
        for (int i = k + 1; i <= n; ++i)
            b[i] = b[i] - A[i][k] * b[k];
    for (int i = n; i >= 1; --i) {
        b[i] = b[i] / A[i][i];
        for (int l = 1; l <= i - 1; ++l)
            b[l] = b[l] - A[l][i] * b[i];
    }
}
