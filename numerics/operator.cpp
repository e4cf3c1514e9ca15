/*
 * Applies the stencil matrix to a grid vector one grid line at a time, without forming the matrix.
 * make_grid turns the operator's parameters into two coefficients and a line count; stencil_line
 * then finds which outer neighbours a line has and picks the kernel compiled for that combination.
 * The kernel stores each product entry, or its residual, and can add to a running sum in the same
 * pass. The caller hands that sum from line to line, so the order of the lines fixes its rounding.
 */
#include <cstring>

#include "grid.h"
#include "numerics.h"
#include "stencil.h"

// Fills s with one record per neighbour direction, slowest first, and returns how many it wrote:
// 2, 4 or 6, or 0 for another d. Each range leaves out the points whose neighbour would lie off
// the grid; with N = 1 such a range is 2..1, hence empty.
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

stencil_grid make_grid(operator_params p)
{
    stencil_grid g{};
    // A rejected grid goes back zeroed, so lines is 0 and a loop over the lines does nothing. For
    // d = 2, N = 3 the result is lines = 3, n = 9, h = 0.25 and q = 16*c.
    if (p.d < 1 || p.d > 3 || p.N < 1)
        return g;
    g.d = p.d;
    g.N = p.N;
    g.N2 = g.N * g.N;
    g.lines = p.d == 1 ? 1 : p.d == 2 ? g.N : g.N2;
    g.n = g.lines * g.N;
    const double h = 1.0 / double(p.N + 1);
    const double h2 = h * h;
    g.q = p.c / h2;
    g.diag = diagonal_value(p.d, g.q, p.sigma);
    return g;
}

namespace {

// (M*x)[k] for a point whose outer neighbours are given by M2 (k-N^2), P2
// (k+N^2), M1 (k-N), P1 (k+N) and whose first-direction neighbours by lo, hi.
template <bool M2, bool P2, bool M1, bool P1>
inline double point(const double* x, std::ptrdiff_t k, std::ptrdiff_t N,
                    std::ptrdiff_t N2, double q, double diag, bool lo, bool hi)
{
    // Neighbours off the grid count as zero and drop out. Each subtraction rounds, so reordering
    // these terms would change the last bits of the result.
    double t = diag * x[k];
    if (M2)
        t = t - q * x[k - N2];
    if (P2)
        t = t - q * x[k + N2];
    if (M1)
        t = t - q * x[k - N];
    if (P1)
        t = t - q * x[k + N];
    if (lo)
        t = t - q * x[k - 1];
    if (hi)
        t = t - q * x[k + 1];
    return t;
}

template <stencil_mode mode>
inline double take(double t, std::ptrdiff_t k, const double* __restrict x,
                   double* __restrict y, const double* __restrict b, double s)
{
    if (mode == store_only) {
        y[k] = t;
    } else if (mode == store_dot) {
        y[k] = t;
        s += x[k] * t;
    } else {
        const double r = -1.0 * t + b[k];
        y[k] = r;
        s += r * r;
    }
    return s;
}

// The line k0 .. k0+N-1: its two end points apart, so that the loop over the
// inner points has no test and vectorises.
typedef double v4 __attribute__((vector_size(32)));

inline v4 load4(const double* s)
{
    v4 v;
    // memcpy allows any address; x + k is in general not a multiple of 32 bytes, which a direct v4
    // access would assume.
    std::memcpy(&v, s, sizeof v);
    return v;
}

inline void store4(double* d, v4 v)
{
    std::memcpy(d, &v, sizeof v);
}

// (M*x)[k .. k+3] for four inner points of a line, each lane with the
// terms of point() in the same order.
template <bool M2, bool P2, bool M1, bool P1>
inline v4 four_points(const double* x, std::ptrdiff_t k, std::ptrdiff_t N, std::ptrdiff_t N2,
                      v4 q, v4 diag)
{
    v4 t = diag * load4(x + k);
    if (M2)
        t = t - q * load4(x + k - N2);
    if (P2)
        t = t - q * load4(x + k + N2);
    if (M1)
        t = t - q * load4(x + k - N);
    if (P1)
        t = t - q * load4(x + k + N);
    t = t - q * load4(x + k - 1);
    t = t - q * load4(x + k + 1);
    return t;
}

template <stencil_mode mode>
inline double take4(v4 t, std::ptrdiff_t k, const double* __restrict x, double* __restrict y,
                    const double* __restrict b, double s)
{
    if (mode == store_only) {
        store4(y + k, t);
    } else if (mode == store_dot) {
        store4(y + k, t);
        const v4 pr = load4(x + k) * t;
        // The lanes are added singly in increasing k, as take does. Adding them pairwise would be
        // shorter but would round differently.
        s += pr[0];
        s += pr[1];
        s += pr[2];
        s += pr[3];
    } else {
        const v4 minus = {-1.0, -1.0, -1.0, -1.0};
        const v4 r = minus * t + load4(b + k);
        store4(y + k, r);
        const v4 rr = r * r;
        s += rr[0];
        s += rr[1];
        s += rr[2];
        s += rr[3];
    }
    return s;
}

// The line k0 .. k0+N-1: its two end points apart, the inner points four at
// a time.  A value written twice is the same value, so where nothing is
// summed the last group of four may overlap the one before it.
template <stencil_mode mode, bool M2, bool P2, bool M1, bool P1>
double line(const stencil_grid& g, std::ptrdiff_t k0, const double* __restrict x,
            double* __restrict y, const double* __restrict b, double s)
{
    const std::ptrdiff_t N = g.N, N2 = g.N2;
    const double q = g.q, diag = g.diag;
    const v4 qv = {q, q, q, q}, dv = {diag, diag, diag, diag};
    s = take<mode>(point<M2, P2, M1, P1>(x, k0, N, N2, q, diag, false, N > 1), k0, x, y, b, s);
    const std::ptrdiff_t k1 = k0 + N - 1;
    std::ptrdiff_t k = k0 + 1;
    // A group needs k .. k+3 all before the end point k1. With k0 = 1 and N = 10 the groups are
    // 2..5 and 6..9, and nothing is left over.
    for (; k + 3 < k1; k += 4)
        s = take4<mode>(four_points<M2, P2, M1, P1>(x, k, N, N2, qv, dv), k, x, y, b, s);
    // With k0 = 1 and N = 8 the loop stops at k = 6, and this group covers 4..7, writing 4 and 5
    // again. The test k1 - 4 > k0 keeps the group off the first end point; shorter lines use the
    // scalar loop below.
    if (mode == store_only && k < k1 && k1 - 4 > k0) {
        take4<mode>(four_points<M2, P2, M1, P1>(x, k1 - 4, N, N2, qv, dv), k1 - 4, x, y, b, s);
        k = k1;
    }
    for (; k < k1; ++k)
        s = take<mode>(point<M2, P2, M1, P1>(x, k, N, N2, q, diag, true, true), k, x, y, b, s);
    // For N = 1 both end points are the same point, already done above; a second pass would add it
    // to s twice.
    if (N > 1)
        s = take<mode>(point<M2, P2, M1, P1>(x, k1, N, N2, q, diag, true, false), k1, x, y,
                       b, s);
    return s;
}

// Turns the run-time flags into template arguments, so the outer-neighbour tests are settled once
// per line. The bits 8, 4, 2, 1 stand for M2, P2, M1, P1 in that order.
template <stencil_mode mode>
double line_of(unsigned flags, const stencil_grid& g, std::ptrdiff_t k0, const double* x,
               double* y, const double* b, double s)
{
    switch (flags) {
    case 0: return line<mode, false, false, false, false>(g, k0, x, y, b, s);
    case 1: return line<mode, false, false, false, true>(g, k0, x, y, b, s);
    case 2: return line<mode, false, false, true, false>(g, k0, x, y, b, s);
    case 3: return line<mode, false, false, true, true>(g, k0, x, y, b, s);
    case 4: return line<mode, false, true, false, false>(g, k0, x, y, b, s);
    case 5: return line<mode, false, true, false, true>(g, k0, x, y, b, s);
    case 6: return line<mode, false, true, true, false>(g, k0, x, y, b, s);
    case 7: return line<mode, false, true, true, true>(g, k0, x, y, b, s);
    case 8: return line<mode, true, false, false, false>(g, k0, x, y, b, s);
    case 9: return line<mode, true, false, false, true>(g, k0, x, y, b, s);
    case 10: return line<mode, true, false, true, false>(g, k0, x, y, b, s);
    case 11: return line<mode, true, false, true, true>(g, k0, x, y, b, s);
    case 12: return line<mode, true, true, false, false>(g, k0, x, y, b, s);
    case 13: return line<mode, true, true, false, true>(g, k0, x, y, b, s);
    case 14: return line<mode, true, true, true, false>(g, k0, x, y, b, s);
    default: return line<mode, true, true, true, true>(g, k0, x, y, b, s);
    }
}

}  // namespace

double stencil_line(stencil_mode mode, const stencil_grid& g, std::ptrdiff_t L,
                    const double* x, double* y, const double* b, double s)
{
    // Which outer neighbours the points of line L have: bit 3 k-N^2, bit 2
    // k+N^2, bit 1 k-N, bit 0 k+N.
    unsigned flags = 0;
    if (g.d >= 2) {
        // L counts lines from 0 as (i3-1)*N + (i2-1). For d = 3, N = 4, L = 7 this gives i2 = 4
        // and i3 = 2, so flags = 2 + 8 + 4 = 14 and k0 = 29.
        const std::ptrdiff_t i2 = L % g.N + 1;
        flags |= (i2 >= 2 ? 2u : 0u) | (i2 <= g.N - 1 ? 1u : 0u);
    }
    if (g.d == 3) {
        const std::ptrdiff_t i3 = L / g.N + 1;
        flags |= (i3 >= 2 ? 8u : 0u) | (i3 <= g.N - 1 ? 4u : 0u);
    }
    const std::ptrdiff_t k0 = L * g.N + 1;
    if (mode == store_only)
        return line_of<store_only>(flags, g, k0, x, y, b, s);
    if (mode == store_dot)
        return line_of<store_dot>(flags, g, k0, x, y, b, s);
    return line_of<residual_norm>(flags, g, k0, x, y, b, s);
}

void apply_operator(operator_params p, const double* x, double* y)
{
    const stencil_grid g = make_grid(p);
    // store_only neither reads b nor changes s, so a null b and a discarded sum are enough here.
    for (std::ptrdiff_t L = 0; L < g.lines; ++L)
        stencil_line(store_only, g, L, x, y, nullptr, 0.0);
}
