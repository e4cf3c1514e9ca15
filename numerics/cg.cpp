#include <iostream>
#include <vector>

#include "numerics.h"

static void cg_progress(int k, double ratio)
{
    std::cout << "\rp  CG-Methode: k = " << k << "  res_k/res_0 = " << ratio << std::flush;
}

int cg_method(int quiet, int n, operator_params op, const double* b, double* x,
              int* max_iter, double* tol)
{
    std::vector<double> r(std::size_t(n) + 2), p(std::size_t(n) + 2), q(std::size_t(n) + 2);
    apply_operator(op, x, q.data());
    axpy(n, -1.0, q.data(), b, r.data());
    double res_0 = norm2(n, r.data());
    if (res_0 == 0.0)
        res_0 = 1.0;
    const double inv0 = 1.0 / res_0;
    double ratio = norm2(n, r.data()) * inv0;
    if (ratio <= *tol) {
        *tol = ratio;
        *max_iter = 0;
        return 0;
    }
    if (!quiet)
        cg_progress(0, 1.0);
    const int limit = *max_iter;
    double rho_old = 0.0;
    for (int k = 1; k <= limit; ++k) {
        const double rho = dot(n, r.data(), r.data());
        if (k == 1)
            for (int i = 1; i <= n; ++i)
                p[i] = r[i];
        else
            axpy(n, rho / rho_old, p.data(), r.data(), p.data());
        apply_operator(op, p.data(), q.data());
        const double alpha = rho / dot(n, p.data(), q.data());
        axpy(n, alpha, p.data(), x, x);
        axpy(n, -alpha, q.data(), r.data(), r.data());
        ratio = norm2(n, r.data()) * inv0;
        if (ratio <= *tol) {
            *tol = ratio;
            *max_iter = k;
            if (!quiet) {
                cg_progress(k, ratio);
                std::cout << '\n' << std::flush;
            }
            return 0;
        }
        rho_old = rho;
        if (!quiet)
            cg_progress(k, ratio);
    }
    *tol = ratio;
    if (!quiet)
        std::cout << '\n' << std::flush;
    return 1;
}
