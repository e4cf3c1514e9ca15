#include <cmath>
#include <vector>

#include "numerics.h"
#include "iteration.h"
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

}  // namespace

int gradient_method(int quiet, int n, operator_params op, const double* b,
                    double* x, int* max_iter, double* tol)
{
    std::vector<double> rv(std::size_t(n) + 2), qv(std::size_t(n) + 2);
    double* r = rv.data();
    double* q = qv.data();
    const stencil_grid g = make_grid(op);
    if (g.lines == 0 || g.n != n) {
        // An operator whose grid does not match n: the kernels as they are.
        return iterate(
            quiet, gradient_text, gradient_len, true, max_iter, tol,
            [&] {
                apply_operator(op, x, q);
                axpy(n, -1.0, q, b, r);
                return norm2(n, r);
            },
            [&](int) {
                const double rho = dot(n, r, r);
                apply_operator(op, r, q);
                const double alpha = rho / dot(n, r, q);
                axpy(n, alpha, r, x, x);
                axpy(n, -alpha, q, r, r);
                return norm2(n, r);
            });
    }

    // Two passes per iteration, each entry with the operations of the
    // kernel calls in their order; dot(r, r) is the sum of the norm2(r)
    // before it.
    double rr = 0.0;
    return iterate(
        quiet, gradient_text, gradient_len, true, max_iter, tol,
        [&] {
            for (std::ptrdiff_t L = 0; L < g.lines; ++L)
                rr = stencil_line(residual_norm, g, L, x, r, b, rr);
            return std::sqrt(rr);
        },
        [&](int) {
            const double rho = rr;
            double rq = 0.0;
            for (std::ptrdiff_t L = 0; L < g.lines; ++L)
                rq = stencil_line(store_dot, g, L, r, q, nullptr, rq);
            const double alpha = rho / rq;
            rr = update_pass(n, alpha, -alpha, q, x, r);
            return std::sqrt(rr);
        });
}
