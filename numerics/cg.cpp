#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics.h"
#include "iteration.h"
#include "stencil.h"

namespace {

const char cg_text[] = "\rp  CG-Methode: k = ";
const int cg_len = sizeof cg_text - 1;

// x = alpha*p + x and r = ma*q + r, i = 1..n, returning r*r summed in
// increasing i: the two updates and the norm of the next test in one pass.
double update_pass(std::ptrdiff_t n, double alpha, double ma, const double* __restrict p,
                   const double* __restrict q, double* __restrict x, double* __restrict r)
{
    double s = 0.0;
    for (std::ptrdiff_t i = 1; i <= n; ++i) {
        x[i] = alpha * p[i] + x[i];
        const double t = ma * q[i] + r[i];
        r[i] = t;
        s += t * t;
    }
    return s;
}

// p = beta*p + r on the points lo..hi-1 (p = r on the first iteration).
void direction(bool first, double beta, std::ptrdiff_t lo, std::ptrdiff_t hi,
               double* __restrict p, const double* __restrict r)
{
    if (first)
        for (std::ptrdiff_t i = lo; i < hi; ++i)
            p[i] = r[i];
    else
        for (std::ptrdiff_t i = lo; i < hi; ++i)
            p[i] = beta * p[i] + r[i];
}

}  // namespace

int cg_method(int quiet, int n, operator_params op, const double* b, double* x,
              int* max_iter, double* tol)
{
    std::vector<double> rv(std::size_t(n) + 2), pv(std::size_t(n) + 2), qv(std::size_t(n) + 2);
    double* r = rv.data();
    double* p = pv.data();
    double* q = qv.data();
    double rho_old = 0.0;
    const stencil_grid g = make_grid(op);
    if (g.lines == 0 || g.n != n) {
        // An operator whose grid does not match n: the kernels as they are.
        return iterate(
            quiet, cg_text, cg_len, false, max_iter, tol,
            [&] {
                apply_operator(op, x, q);
                axpy(n, -1.0, q, b, r);
                return norm2(n, r);
            },
            [&](int k) {
                const double rho = dot(n, r, r);
                if (k == 1)
                    for (int i = 1; i <= n; ++i)
                        p[i] = r[i];
                else
                    axpy(n, rho / rho_old, p, r, p);
                apply_operator(op, p, q);
                const double alpha = rho / dot(n, p, q);
                axpy(n, alpha, p, x, x);
                axpy(n, -alpha, q, r, r);
                rho_old = rho;
                return norm2(n, r);
            });
    }

    // Each pass below gives every entry the operations of the literal
    // sequence of kernel calls in their order, and every sum is the same one
    // chain in increasing index; dot(r, r) of an iteration is the sum of the
    // norm2(r) before it, so it is taken from there.
    double rr = 0.0;  // r*r of the current r
    // The stencil on line L reads p up to line L + ahead, so the update of p
    // runs that many lines in front of it.
    const std::ptrdiff_t ahead = g.d == 3 ? g.N : g.d == 2 ? 1 : 0;
    return iterate(
        quiet, cg_text, cg_len, false, max_iter, tol,
        [&] {
            for (std::ptrdiff_t L = 0; L < g.lines; ++L)
                rr = stencil_line(residual_norm, g, L, x, r, b, rr);
            return std::sqrt(rr);
        },
        [&](int k) {
            const double rho = rr;
            const double beta = k == 1 ? 0.0 : rho / rho_old;
            std::ptrdiff_t done = 0;  // lines of p updated
            double pq = 0.0;
            for (std::ptrdiff_t L = 0; L < g.lines; ++L) {
                const std::ptrdiff_t want = std::min(L + ahead + 1, g.lines);
                if (done < want) {
                    direction(k == 1, beta, done * g.N + 1, want * g.N + 1, p, r);
                    done = want;
                }
                pq = stencil_line(store_dot, g, L, p, q, nullptr, pq);
            }
            const double alpha = rho / pq;
            rr = update_pass(n, alpha, -alpha, p, q, x, r);
            rho_old = rho;
            return std::sqrt(rr);
        });
}
