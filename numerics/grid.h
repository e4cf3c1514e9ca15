// The grid's neighbour structure, shared by the operator and the assembly so
// that both describe the same matrix entry for entry.
#ifndef NUMERICS_GRID_H
#define NUMERICS_GRID_H

#include <cstddef>

// One neighbour direction: the index offset and the ranges of i1, i2, i3
// over which the neighbour exists.
struct sweep_range {
    std::ptrdiff_t off;
    int a1, b1, a2, b2, a3, b3;
};

// Fills s[0..2d-1] with the neighbour directions of dimension d in the fixed
// order (slowest direction first, lower neighbour before upper) and returns
// 2d; returns 0 for d outside 1..3.
int neighbour_sweeps(int N, int d, sweep_range s[6]);

// The diagonal value q*(2d) + sigma, rounded as the operator forms it.
double diagonal_value(int d, double q, double sigma);

// Calls f(k) for every point of the ranges of s, in increasing k.
template <class F>
inline void for_points(const sweep_range& s, int N, F f)
{
    const std::ptrdiff_t N1 = N, N2 = std::ptrdiff_t(N) * N;
    for (int i3 = s.a3; i3 <= s.b3; ++i3)
        for (int i2 = s.a2; i2 <= s.b2; ++i2) {
            const std::ptrdiff_t base = (i2 - 1) * N1 + (i3 - 1) * N2;
            for (int i1 = s.a1; i1 <= s.b1; ++i1)
                f(base + i1);
        }
}

#endif
