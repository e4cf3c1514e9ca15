// The solvers and kernels exactly as first written, one literal loop per
// step, under the names <name>_ref.  The fast versions in numerics/ must give
// the same bits; tests and benchmarks compare against these.  Never linked
// into the programs.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <cstddef>
#include <vector>

#include "reference.h"

namespace {

// One neighbour direction: the index offset and the ranges of i1, i2, i3
// over which the neighbour exists.
struct sweep_range {
    // Added to the 1-based index k of a point, off gives the index of its neighbour. The bounds
    // below are inclusive, and a range whose lower bound exceeds its upper one is empty.
    std::ptrdiff_t off;
    int a1, b1, a2, b2, a3, b3;
};

// Calls f(k) for every point of the ranges of s, in increasing k.
template <class F>
inline void for_points(const sweep_range& s, int N, F f)
{
    // The cast comes before the multiplication, so N * N is formed in ptrdiff_t and not in int.
    const std::ptrdiff_t N1 = N, N2 = std::ptrdiff_t(N) * N;
    for (int i3 = s.a3; i3 <= s.b3; ++i3)
        for (int i2 = s.a2; i2 <= s.b2; ++i2) {
            // Point (i1, i2, i3) has index i1 + (i2-1)*N + (i3-1)*N^2. For N = 3, the point (2, 3,
            // 1) has base 6 and k = 8.
            const std::ptrdiff_t base = (i2 - 1) * N1 + (i3 - 1) * N2;
            for (int i1 = s.a1; i1 <= s.b1; ++i1)
                f(base + i1);
        }
}

}  // namespace

// ---- kernels
double norm_max_ref(int n, const double* x)
{
    // Starting from 0 makes the result 0 for n <= 0 and for a vector of nothing but NaN.
    double r = 0.0;
    for (int i = 1; i <= n; ++i) {
        double a = std::fabs(x[i]);
        if (a > r)  // false for NaN, so a NaN never becomes the maximum
            r = a;
    }
    return r;
}

// z may be x or y: element i is read before it is written, and no other element is touched. The
// solvers rely on this for their in-place updates.
void axpy_ref(int n, double a, const double* x, const double* y, double* z)
{
    for (int i = 1; i <= n; ++i)
        z[i] = a * x[i] + y[i];
}

double dot_ref(int n, const double* x, const double* y)
{
    // One running sum in increasing i. Partial sums or another order would round differently and
    // change the bits.
    double s = 0.0;
    for (int i = 1; i <= n; ++i)
        s += x[i] * y[i];
    return s;
}

double norm2_ref(int n, const double* x)
{
    return std::sqrt(dot_ref(n, x, x));
}

// ---- operator
static int neighbour_sweeps_ref(int N, int d, sweep_range s[6])
{
    if (d < 1 || d > 3)
        return 0;
    // Unused directions shrink to the single index 1, so the entries below serve the lower
    // dimensions too.
    const int n2 = d >= 2 ? N : 1, n3 = d == 3 ? N : 1;
    const std::ptrdiff_t N1 = N, N2 = std::ptrdiff_t(N) * N;
    int c = 0;
    // The order of the sweeps fixes the order in which a point's terms are subtracted, and so the
    // rounding: slowest direction first, lower neighbour before upper.
    if (d == 3) {
        s[c++] = {-N2, 1, N, 1, N, 2, N};
        s[c++] = {+N2, 1, N, 1, N, 1, N - 1};
    }
    if (d >= 2) {
        s[c++] = {-N1, 1, N, 2, n2, 1, n3};
        s[c++] = {+N1, 1, N, 1, n2 - 1, 1, n3};
    }
    // Starting at i1 = 2 keeps the sweep from wrapping into the previous grid line. For N = 3,
    // point 4 has i1 = 1, and point 3 is the end of another line, not its neighbour. For N = 1
    // this range and the next are empty.
    s[c++] = {-1, 2, N, 1, n2, 1, n3};
    s[c++] = {+1, 1, N - 1, 1, n2, 1, n3};
    return c;
}

static double diagonal_value_ref(int d, double q, double sigma)
{
    if (d == 1)
        return q + q + sigma;
    if (d == 2)
        return q * 4.0 + sigma;
    return q * 6.0 + sigma;
}

void apply_operator_ref(operator_params p, const double* x, double* y)
{
    const int N = p.N, d = p.d;
    if (d < 1 || d > 3 || N < 1)
        return;
    // N interior points divide the unit interval into N + 1 steps: N = 3 gives h = 0.25 and q = 16
    // * c.
    const double h = 1.0 / double(N + 1);
    const double h2 = h * h;
    const double q = p.c / h2;
    const double diag = diagonal_value_ref(d, q, p.sigma);
    std::ptrdiff_t n = 1;
    for (int i = 0; i < d; ++i)
        n *= N;
    // This pass overwrites y, and the sweeps then subtract from it. They still read x at
    // neighbouring points, so y must not overlap x.
    for (std::ptrdiff_t k = 1; k <= n; ++k)
        y[k] = diag * x[k];
    sweep_range s[6];
    const int ns = neighbour_sweeps_ref(N, d, s);
    for (int t = 0; t < ns; ++t) {
        const std::ptrdiff_t off = s[t].off;
        for_points(s[t], N, [&](std::ptrdiff_t k) { y[k] = y[k] - q * x[k + off]; });
    }
}

// ---- assembly
namespace {

struct entries {
    std::ptrdiff_t n, bw;
    double q, diag;
};

// Callers check d and N first, since N = 0 would divide by zero in the half bandwidth.
entries entry_values(operator_params p)
{
    entries e;
    e.n = 1;
    for (int i = 0; i < p.d; ++i)
        e.n *= p.N;
    // This is N^(d-1), the largest neighbour offset: 9 / 3 = 3 for d = 2, N = 3.
    e.bw = e.n / p.N;
    const double h = 1.0 / double(p.N + 1);
    const double h2 = h * h;
    e.q = p.c / h2;
    e.diag = diagonal_value_ref(p.d, e.q, p.sigma);
    return e;
}

}  // namespace

void assemble_full_ref(operator_params p, double** A)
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
    const int ns = neighbour_sweeps_ref(p.N, p.d, s);
    for (int t = 0; t < ns; ++t) {
        const std::ptrdiff_t off = s[t].off;
        for_points(s[t], p.N, [&](std::ptrdiff_t k) { A[k][k + off] = -e.q; });
    }
}

void assemble_band_ref(operator_params p, double** B)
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
    const int ns = neighbour_sweeps_ref(p.N, p.d, s);
    for (int t = 0; t < ns; ++t) {
        // Column m of row k lies in slot m - k + bw, so a neighbour direction keeps one slot in
        // all rows. For d = 2, N = 3 the offsets -3, -1, 1, 3 go to slots 0, 2, 4, 6, with the
        // diagonal in 3.
        const std::ptrdiff_t slot = e.bw + s[t].off;
        for_points(s[t], p.N, [&](std::ptrdiff_t k) { B[k][slot] = -e.q; });
    }
}

// ---- cg
static void cg_progress_ref(int k, double ratio)
{
    std::cout << "\rp  CG-Methode: k = " << k << "  res_k/res_0 = " << ratio << std::flush;
}

// x holds the starting guess and is improved in place. On convergence the result is 0 and max_iter
// receives the iteration count; at the limit it is 1 and max_iter stays as it was. In both cases
// tol receives the last ratio reached.
int cg_method_ref(int quiet, int n, operator_params op, const double* b, double* x,
              int* max_iter, double* tol)
{
    std::vector<double> r(std::size_t(n) + 2), p(std::size_t(n) + 2), q(std::size_t(n) + 2);
    apply_operator_ref(op, x, q.data());
    axpy_ref(n, -1.0, q.data(), b, r.data());
    double res_0 = norm2_ref(n, r.data());
    // An exact starting guess would otherwise give 0/0; with 1 the ratio is 0 and passes a
    // tolerance of 0.
    if (res_0 == 0.0)
        res_0 = 1.0;
    // The ratios are products with this inverse, not quotients, which can differ in the last bit.
    const double inv0 = 1.0 / res_0;
    double ratio = norm2_ref(n, r.data()) * inv0;
    if (ratio <= *tol) {
        *tol = ratio;
        *max_iter = 0;
        return 0;
    }
    if (!quiet)
        cg_progress_ref(0, 1.0);
    const int limit = *max_iter;
    double rho_old = 0.0;
    for (int k = 1; k <= limit; ++k) {
        const double rho = dot_ref(n, r.data(), r.data());
        // There is no rho_old yet, so the first direction is the residual itself.
        if (k == 1)
            for (int i = 1; i <= n; ++i)
                p[i] = r[i];
        else
            axpy_ref(n, rho / rho_old, p.data(), r.data(), p.data());
        apply_operator_ref(op, p.data(), q.data());
        const double alpha = rho / dot_ref(n, p.data(), q.data());
        axpy_ref(n, alpha, p.data(), x, x);
        // The residual is updated by recurrence and not recomputed from b - A*x, so the ratio
        // tested below is that of the recurrence.
        axpy_ref(n, -alpha, q.data(), r.data(), r.data());
        ratio = norm2_ref(n, r.data()) * inv0;
        // False for a NaN ratio, so such a solve runs on to the limit.
        if (ratio <= *tol) {
            *tol = ratio;
            *max_iter = k;
            if (!quiet) {
                cg_progress_ref(k, ratio);
                std::cout << '\n' << std::flush;
            }
            return 0;
        }
        rho_old = rho;
        if (!quiet)
            cg_progress_ref(k, ratio);
    }
    *tol = ratio;
    if (!quiet)
        std::cout << '\n' << std::flush;
    return 1;
}

// ---- gradient
static void gradient_progress_ref(int k, double ratio)
{
    std::cout << "\rp  Gradienten-Methode: k = " << k << "  res_k/res_0 = " << ratio
              << std::flush;
}

int gradient_method_ref(int quiet, int n, operator_params op, const double* b,
                    double* x, int* max_iter, double* tol)
{
    std::vector<double> r(std::size_t(n) + 2), q(std::size_t(n) + 2);
    apply_operator_ref(op, x, q.data());
    axpy_ref(n, -1.0, q.data(), b, r.data());
    double res_0 = norm2_ref(n, r.data());
    if (res_0 == 0.0)
        res_0 = 1.0;
    const double inv0 = 1.0 / res_0;
    double ratio = norm2_ref(n, r.data()) * inv0;
    if (ratio <= *tol) {
        *tol = ratio;
        *max_iter = 0;
        // Unlike the CG solver, this one prints a line feed even when the starting guess already
        // passes.
        if (!quiet)
            std::cout << '\n' << std::flush;
        return 0;
    }
    if (!quiet)
        gradient_progress_ref(0, 1.0);
    const int limit = *max_iter;
    for (int k = 1; k <= limit; ++k) {
        const double rho = dot_ref(n, r.data(), r.data());
        apply_operator_ref(op, r.data(), q.data());
        // The step length that minimises the error's energy norm along r, given a symmetric
        // positive definite operator.
        const double alpha = rho / dot_ref(n, r.data(), q.data());
        // Must precede the next line, which overwrites r, the search direction.
        axpy_ref(n, alpha, r.data(), x, x);
        axpy_ref(n, -alpha, q.data(), r.data(), r.data());
        ratio = norm2_ref(n, r.data()) * inv0;
        if (ratio <= *tol) {
            *tol = ratio;
            *max_iter = k;
            if (!quiet) {
                gradient_progress_ref(k, ratio);
                std::cout << '\n' << std::flush;
            }
            return 0;
        }
        if (!quiet)
            gradient_progress_ref(k, ratio);
    }
    *tol = ratio;
    if (!quiet)
        std::cout << '\n' << std::flush;
    return 1;
}

// ---- gauss
void gauss_ref(int quiet, int n, double** A, double* b)
{
    // Factors A in place without row exchanges, so the pivots A[k][k] must be nonzero. With rows
    // (4, 2) and (2, 3), l = 0.5 and the last pivot becomes 3 - 0.5 * 2 = 2.
    for (int k = 1; k <= n - 1; ++k) {
        if (!quiet)
            std::cout << "\rp  Gauss: A = LU   Schritt k = " << k << std::flush;
        const double* Ak = A[k];
        for (int i = k + 1; i <= n; ++i) {
            double* Ai = A[i];
            // The multiplier is kept in the place of the eliminated entry, where the forward
            // substitution reads it.
            Ai[k] = Ai[k] / Ak[k];
            const double l = Ai[k];
            for (int j = k + 1; j <= n; ++j)
                Ai[j] = Ai[j] - l * Ak[j];
        }
    }
    if (!quiet)
        std::cout << '\n' << std::flush;
    // Forward substitution; L has an implied unit diagonal, hence no division. In the example
    // above, b = (6, 5) becomes (6, 2).
    for (int k = 1; k <= n - 1; ++k)
        for (int i = k + 1; i <= n; ++i)
            b[i] = b[i] - A[i][k] * b[k];
    // Once b[i] is final, its share is removed from the rows above. The example gives b[2] = 1,
    // then b[1] = (6 - 2 * 1) / 4 = 1. The solution replaces b.
    for (int i = n; i >= 1; --i) {
        b[i] = b[i] / A[i][i];
        for (int l = 1; l <= i - 1; ++l)
            b[l] = b[l] - A[l][i] * b[i];
    }
}

// ---- gauss_band
// a(i, j) of the algorithm is A[i][j - i + p].
void gauss_band_ref(int quiet, int n, int p, int q, double** A, double* b)
{
    for (int k = 1; k <= n - 1; ++k) {
        if (!quiet)
            std::cout << "\rp  Gauss fuer Bandmatrizen: A = LU   Schritt k = " << k << std::flush;
        const double* Ak = A[k];
        const int ok = p - k;  // a(k, j) = Ak[j + ok]
        // Only p rows below and q columns to the right can be nonzero. Without row exchanges
        // elimination creates no entries outside the band, so the storage suffices.
        const int ilast = std::min(k + p, n), jlast = std::min(k + q, n);
        for (int i = k + 1; i <= ilast; ++i) {
            double* Ai = A[i];
            // Row i has its own shift, because a column moves one slot left from one row to the
            // next. For p = 2, a(4, 3) is A[4][1] and a(4, 4) is A[4][2].
            const int oi = p - i;
            Ai[k + oi] = Ai[k + oi] / Ak[k + ok];
            const double l = Ai[k + oi];
            for (int j = k + 1; j <= jlast; ++j)
                Ai[j + oi] = Ai[j + oi] - l * Ak[j + ok];
        }
    }
    if (!quiet)
        std::cout << '\n' << std::flush;
    for (int k = 1; k <= n - 1; ++k) {
        const int ilast = std::min(k + p, n);
        for (int i = k + 1; i <= ilast; ++i)
            b[i] = b[i] - A[i][k - i + p] * b[k];
    }
    for (int i = n; i >= 1; --i) {
        b[i] = b[i] / A[i][p];
        // Column i reaches at most q rows above the diagonal, so the slot i - l + p never exceeds
        // p + q.
        for (int l = std::max(i - q, 1); l <= i - 1; ++l)
            b[l] = b[l] - A[l][i - l + p] * b[i];
    }
}
