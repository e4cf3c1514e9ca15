// The frame both iterative solvers share: the stopping test on
// res_k/res_0, the in/out arguments and the progress line on every exit.
#ifndef NUMERICS_ITERATION_H
#define NUMERICS_ITERATION_H

#include "progress.h"

// iterate: runs a solver's iterations.
//   quiet      0: write the progress lines text[0..len-1] k ... and the
//              closing line feed; otherwise nothing
//   lf_at_0    write a line feed also when the start vector meets the test
//   max_iter   in: limit; out: the iteration that met the test (0 for the
//              start); unchanged when the limit is reached
//   tol        in: bound for the ratio; out: the last ratio computed
//   start()    sets up the residual and returns its norm res_0
//   step(k)    iteration k; returns the norm of the new residual
// The ratio is always a norm times the stored 1/res_0, never a quotient.
// Returns 0 when the test was met, 1 when the limit was reached.
template <class Start, class Step>
int iterate(int quiet, const char* text, int len, bool lf_at_0, int* max_iter, double* tol,
            Start start, Step step)
{
    progress pr = progress_start();
    const double nrm = start();
    const double res_0 = nrm == 0.0 ? 1.0 : nrm;
    const double inv0 = 1.0 / res_0;
    double ratio = nrm * inv0;
    if (ratio <= *tol) {
        *tol = ratio;
        *max_iter = 0;
        if (!quiet && lf_at_0)
            progress_end();
        return 0;
    }
    if (!quiet)
        progress_ratio(pr, text, len, 0, 1.0);
    const int limit = *max_iter;
    for (int k = 1; k <= limit; ++k) {
        ratio = step(k) * inv0;
        if (!quiet)
            progress_ratio(pr, text, len, k, ratio);
        if (ratio <= *tol) {
            *tol = ratio;
            *max_iter = k;
            if (!quiet)
                progress_end();
            return 0;
        }
    }
    *tol = ratio;
    if (!quiet)
        progress_end();
    return 1;
}

#endif
