#include <cmath>
#include <vector>

#include "numerics.h"
#include "progress.h"
#include "stencil.h"

namespace {

const char gradient_text[] = "\rp  Gradienten-Methode: k = ";
const int gradient_len = sizeof gradient_text - 1;

// x = alpha*r + x, then r = ma*q + r, i = 1..n, returning the new r*r summed
// in increasing i.
double update_pass(std::ptrdiff_t n, double alpha, double ma, const double* __restrict q,
                   double* __restrict x, double* __restrict r)
{
    double s = 0.0;
    for (std::ptrdiff_t i = 1; i <= n; ++i) {
        const double ri = r[i];
        x[i] = alpha * ri + x[i];
        const double t = ma * q[i] + ri;
        r[i] = t;
        s += t * t;
    }
    return s;
}

// The method as the kernels compose it, for an operator whose grid does not
// match n.
int gradient_plain(int quiet, int n, operator_params op, const double* b, double* x,
                   int* max_iter, double* tol, double* r, double* q)
{
    progress pr = progress_start();
    apply_operator(op, x, q);
    axpy(n, -1.0, q, b, r);
    double res_0 = norm2(n, r);
    if (res_0 == 0.0)
        res_0 = 1.0;
    const double inv0 = 1.0 / res_0;
    double ratio = norm2(n, r) * inv0;
    if (ratio <= *tol) {
        *tol = ratio;
        *max_iter = 0;
        if (!quiet)
            progress_end();
        return 0;
    }
    if (!quiet)
        progress_ratio(pr, gradient_text, gradient_len, 0, 1.0);
    const int limit = *max_iter;
    for (int k = 1; k <= limit; ++k) {
        const double rho = dot(n, r, r);
        apply_operator(op, r, q);
        const double alpha = rho / dot(n, r, q);
        axpy(n, alpha, r, x, x);
        axpy(n, -alpha, q, r, r);
        ratio = norm2(n, r) * inv0;
        if (ratio <= *tol) {
            *tol = ratio;
            *max_iter = k;
            if (!quiet) {
                progress_ratio(pr, gradient_text, gradient_len, k, ratio);
                progress_end();
            }
            return 0;
        }
        if (!quiet)
            progress_ratio(pr, gradient_text, gradient_len, k, ratio);
    }
    *tol = ratio;
    if (!quiet)
        progress_end();
    return 1;
}

}  // namespace

int gradient_method(int quiet, int n, operator_params op, const double* b,
                    double* x, int* max_iter, double* tol)
{
    std::vector<double> rv(std::size_t(n) + 2), qv(std::size_t(n) + 2);
    double* r = rv.data();
    double* q = qv.data();
    const stencil_grid g = make_grid(op);
    if (g.lines == 0 || g.n != n)
        return gradient_plain(quiet, n, op, b, x, max_iter, tol, r, q);

    // Two passes per iteration, each entry with the operations of the
    // kernel calls in their order; dot(r, r) is the sum of the norm2(r)
    // before it.
    progress pr = progress_start();
    double rr = 0.0;
    for (std::ptrdiff_t L = 0; L < g.lines; ++L)
        rr = stencil_line(residual_norm, g, L, x, r, b, rr);
    double res_0 = std::sqrt(rr);
    if (res_0 == 0.0)
        res_0 = 1.0;
    const double inv0 = 1.0 / res_0;
    double ratio = std::sqrt(rr) * inv0;
    if (ratio <= *tol) {
        *tol = ratio;
        *max_iter = 0;
        if (!quiet)
            progress_end();
        return 0;
    }
    if (!quiet)
        progress_ratio(pr, gradient_text, gradient_len, 0, 1.0);
    const int limit = *max_iter;
    for (int k = 1; k <= limit; ++k) {
        const double rho = rr;
        double rq = 0.0;
        for (std::ptrdiff_t L = 0; L < g.lines; ++L)
            rq = stencil_line(store_dot, g, L, r, q, nullptr, rq);
        const double alpha = rho / rq;
        rr = update_pass(n, alpha, -alpha, q, x, r);
        ratio = std::sqrt(rr) * inv0;
        if (ratio <= *tol) {
            *tol = ratio;
            *max_iter = k;
            if (!quiet) {
                progress_ratio(pr, gradient_text, gradient_len, k, ratio);
                progress_end();
            }
            return 0;
        }
        if (!quiet)
            progress_ratio(pr, gradient_text, gradient_len, k, ratio);
    }
    *tol = ratio;
    if (!quiet)
        progress_end();
    return 1;
}
