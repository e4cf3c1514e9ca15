#include <iostream>
#include <vector>

#include "numerics.h"

static void gradient_progress(int k, double ratio)
{
    std::cout << "\rp  Gradienten-Methode: k = " << k << "  res_k/res_0 = " << ratio
              << std::flush;
}

int gradient_method(int quiet, int n, operator_params op, const double* b,
                    double* x, int* max_iter, double* tol)
{
    std::vector<double> r(std::size_t(n) + 2), q(std::size_t(n) + 2);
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
        if (!quiet)
            std::cout << '\n' << std::flush;
        return 0;
    }
    if (!quiet)
        gradient_progress(0, 1.0);
    const int limit = *max_iter;
    for (int k = 1; k <= limit; ++k) {
        const double rho = dot(n, r.data(), r.data());
        apply_operator(op, r.data(), q.data());
        const double alpha = rho / dot(n, r.data(), q.data());
        axpy(n, alpha, r.data(), x, x);
        axpy(n, -alpha, q.data(), r.data(), r.data());
        ratio = norm2(n, r.data()) * inv0;
        if (ratio <= *tol) {
            *tol = ratio;
            *max_iter = k;
            if (!quiet) {
                gradient_progress(k, ratio);
                std::cout << '\n' << std::flush;
            }
            return 0;
        }
        if (!quiet)
            gradient_progress(k, ratio);
    }
    *tol = ratio;
    if (!quiet)
        std::cout << '\n' << std::flush;
    return 1;
}
