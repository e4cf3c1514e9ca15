/*
 * Fills the operator's matrix in full or band storage, rows counted from 1. Both forms take their
 * values from entry_values and their directions from neighbour_sweeps, so they hold the same
 * matrix.
 */
#include "grid.h"
#include "numerics.h"

namespace {

struct entries {
    std::ptrdiff_t n, bw;
    double q, diag;
};

entries entry_values(operator_params p)
{
    entries e;
    e.n = 1;
    for (int i = 0; i < p.d; ++i)
        e.n *= p.N;
    // The farthest neighbour's offset, N^(d-1): N = 4, d = 3 gives n = 64, bw = 16.
    e.bw = e.n / p.N;
    const double h = 1.0 / double(p.N + 1);
    const double h2 = h * h;
    e.q = p.c / h2;
    e.diag = diagonal_value(p.d, e.q, p.sigma);
    return e;
}

}  // namespace

void assemble_full(operator_params p, double** A)
{
    if (p.d < 1 || p.d > 3 || p.N < 1)
        return;
    const entries e = entry_values(p);
    for (std::ptrdiff_t k = 1; k <= e.n; ++k)
        for (std::ptrdiff_t m = 1; m <= e.n; ++m)
            A[k][m] = 0.0;
    for (std::ptrdiff_t k = 1; k <= e.n; ++k)
        A[k][k] = e.diag;
    sweep_range s[6];
    const int ns = neighbour_sweeps(p.N, p.d, s);
    for (int t = 0; t < ns; ++t) {
        const std::ptrdiff_t off = s[t].off;
        // Visits just the points that have this neighbour: with N = 3, d = 2, point 3 ends a grid
        // line, so A[3][4] stays 0.
        for_points(s[t], p.N, [&](std::ptrdiff_t k) { A[k][k + off] = -e.q; });
    }
}

void assemble_band(operator_params p, double** B)
{
    if (p.d < 1 || p.d > 3 || p.N < 1)
        return;
    const entries e = entry_values(p);
    // For d = 1 every slot inside the matrix lies on a written diagonal, and
    // the two slots outside it stay untouched.
    if (p.d >= 2)
        for (std::ptrdiff_t k = 1; k <= e.n; ++k)
            for (std::ptrdiff_t s = 0; s <= 2 * e.bw; ++s)
                B[k][s] = 0.0;
    for (std::ptrdiff_t k = 1; k <= e.n; ++k)
        B[k][e.bw] = e.diag;
    sweep_range s[6];
    const int ns = neighbour_sweeps(p.N, p.d, s);
    for (int t = 0; t < ns; ++t) {
        // Column j of row k lies in slot j - k + bw, so offsets -bw and bw land in slots 0 and
        // 2*bw.
        const std::ptrdiff_t slot = e.bw + s[t].off;
        for_points(s[t], p.N, [&](std::ptrdiff_t k) { B[k][slot] = -e.q; });
    }
}
