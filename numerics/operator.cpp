#include "grid.h"
#include "numerics.h"

int neighbour_sweeps(int N, int d, sweep_range s[6])
{
    if (d < 1 || d > 3)
        return 0;
    const int n2 = d >= 2 ? N : 1, n3 = d == 3 ? N : 1;
    const std::ptrdiff_t N1 = N, N2 = std::ptrdiff_t(N) * N;
    int c = 0;
    if (d == 3) {
        s[c++] = {-N2, 1, N, 1, N, 2, N};
        s[c++] = {+N2, 1, N, 1, N, 1, N - 1};
    }
    if (d >= 2) {
        s[c++] = {-N1, 1, N, 2, n2, 1, n3};
        s[c++] = {+N1, 1, N, 1, n2 - 1, 1, n3};
    }
    s[c++] = {-1, 2, N, 1, n2, 1, n3};
    s[c++] = {+1, 1, N - 1, 1, n2, 1, n3};
    return c;
}

double diagonal_value(int d, double q, double sigma)
{
    if (d == 1)
        return q + q + sigma;
    if (d == 2)
        return q * 4.0 + sigma;
    return q * 6.0 + sigma;
}

void apply_operator(operator_params p, const double* x, double* y)
{
    const int N = p.N, d = p.d;
    if (d < 1 || d > 3 || N < 1)
        return;
    const double h = 1.0 / double(N + 1);
    const double h2 = h * h;
    const double q = p.c / h2;
    const double diag = diagonal_value(d, q, p.sigma);
    std::ptrdiff_t n = 1;
    for (int i = 0; i < d; ++i)
        n *= N;
    for (std::ptrdiff_t k = 1; k <= n; ++k)
        y[k] = diag * x[k];
    sweep_range s[6];
    const int ns = neighbour_sweeps(N, d, s);
    for (int t = 0; t < ns; ++t) {
        const std::ptrdiff_t off = s[t].off;
        for_points(s[t], N, [&](std::ptrdiff_t k) { y[k] = y[k] - q * x[k + off]; });
    }
}
