// The blocked elimination of elimination.h; included by it only.
#ifndef NUMERICS_ELIMINATION_IMPL_H
#define NUMERICS_ELIMINATION_IMPL_H

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace elim {

using idx = std::ptrdiff_t;

// Four doubles in one register where the machine has one; the compiler
// splits it where it has not.  No operation on it is ever contracted.
typedef double v4 __attribute__((vector_size(32)));

inline v4 load4(const double* s)
{
    v4 v;
    std::memcpy(&v, s, sizeof v);
    return v;
}

inline void store4(double* d, v4 v)
{
    std::memcpy(d, &v, sizeof v);
}

// v, held in a register: left to itself the compiler reads a row of U once
// for every row of the tile, as an operand of each multiplication, and the
// loads then bound the tile instead of the arithmetic.
inline v4 in_register(v4 v)
{
#if defined(__x86_64__) || defined(__i386__)
    asm("" : "+x"(v));
#endif
    return v;
}

// Steps per block: more steps per pass over the trailing part where the
// band is wide enough that the panel's extra work stays small.  Columns per
// slice of the trailing update, so that the block's rows of U for one slice
// stay in cache.
const idx block_steps = 64;
inline idx steps_per_block(idx p, idx q)
{
    return std::min(p, q) >= 600 ? 64 : 32;
}
const idx slice_columns = 128;
// Bands narrower than this are eliminated step by step.
const idx narrow_band = 80;

// Address of entry (i, j).
template <bool band>
inline double* at(double** A, idx i, idx j, idx p)
{
    return band ? A[i] + (j - i + p) : A[i] + j;
}

// Row i of steps k = k_lo .. k_hi-1, each on the columns k+1 .. min(k+q, j_end):
// the multiplier, then the row's update, exactly as the step-by-step loop
// does it for that row.
template <bool band>
inline void row_steps(double** A, idx i, idx k_lo, idx k_hi, idx q, idx j_end, idx p)
{
    for (idx k = k_lo; k < k_hi; ++k) {
        double* aik = at<band>(A, i, k, p);
        *aik = *aik / *at<band>(A, k, k, p);
        const double l = *aik;
        const idx jl = std::min(k + q, j_end);
        double* __restrict ai = at<band>(A, i, k + 1, p);
        const double* __restrict ak = at<band>(A, k, k + 1, p);
        for (idx t = 0; t < jl - k; ++t)
            ai[t] = ai[t] - l * ak[t];
    }
}

// row_steps for the four rows i .. i+3 at once, row r taking the steps
// max(k_lo, i+r-p) .. k_hi-1: four independent chains of divisions and
// updates, so that one row's division overlaps the others' work.
template <bool band>
inline void row_steps4(double** A, idx i, idx k_lo, idx k_hi, idx q, idx j_end, idx p)
{
    for (idx k = std::max(k_lo, i - p); k < k_hi; ++k) {
        const double akk = *at<band>(A, k, k, p);
        const idx jl = std::min(k + q, j_end);
        const double* __restrict ak = at<band>(A, k, k + 1, p);
        for (int r = 0; r < 4; ++r) {
            if (k < i + r - p)
                break;  // this row and the ones below it start later
            double* aik = at<band>(A, i + r, k, p);
            *aik = *aik / akk;
            const double l = *aik;
            double* __restrict ai = aik + 1;
            for (idx t = 0; t < jl - k; ++t)
                ai[t] = ai[t] - l * ak[t];
        }
    }
}

// One entry of the trailing part: the steps k_lo .. k_hi-1.
template <bool band>
inline void entry_steps(double** A, idx i, idx j, idx k_lo, idx k_hi, idx p)
{
    double* aij = at<band>(A, i, j, p);
    double a = *aij;
    for (idx k = k_lo; k < k_hi; ++k)
        a = a - *at<band>(A, i, k, p) * *at<band>(A, k, j, p);
    *aij = a;
}

// The entries of rows i .. i+R-1, columns j .. j+4V-1: first, for each
// entry, the steps before those that all of them take, then steps kt..k1-1
// for all together, held in registers.
// With ub set, the rows k0.. of U and the rows i.. of L come from copies:
// ub[(k - k0)*us + (j - jc)] holds u(k, j), lb[r][k - k0] holds l(i+r, k).
template <bool band, int R, int V>
inline void tile(double** A, idx i, idx j, idx k0, idx k1, idx p, idx q,
                 const double* ub = nullptr, idx us = 0, idx jc = 0,
                 const double* const* lb = nullptr)
{
    const idx kt = std::min(k1, std::max(k0, std::max(i + R - 1 - p, j + 4 * V - 1 - q)));
    // Entry (i+r, j+c) starts at step max(k0, i+r-p, j+c-q): in row r, step
    // k < kt reaches the columns c <= k - j + q, a prefix of the row.
    if (kt > std::max(k0, std::max(i - p, j - q)))
        for (int r = 0; r < R; ++r) {
            double* a = at<band>(A, i + r, j, p);
            for (idx k = std::max(k0, std::max(i + r - p, j - q)); k < kt; ++k) {
                const idx cm = std::min<idx>(4 * V - 1, k - j + q);
                const double l = *at<band>(A, i + r, k, p);
                const double* u = at<band>(A, k, j, p);
                if (cm == 4 * V - 1) {
                    const v4 lv = {l, l, l, l};
                    for (int v = 0; v < V; ++v) {
                        const v4 prod = lv * load4(u + 4 * v);
                        store4(a + 4 * v, load4(a + 4 * v) - prod);
                    }
                } else {
                    for (idx c = 0; c <= cm; ++c)
                        a[c] = a[c] - l * u[c];
                }
            }
        }
    if (kt == k1)
        return;  // no step that every entry takes
    v4 acc[R][V];
    double* row[R];
    const double* lrow[R];
    for (int r = 0; r < R; ++r) {
        row[r] = at<band>(A, i + r, j, p);
        lrow[r] = at<band>(A, i + r, kt, p);
        for (int v = 0; v < V; ++v)
            acc[r][v] = load4(row[r] + 4 * v);
    }
    if (ub)
        for (int r = 0; r < R; ++r)
            lrow[r] = lb[r] + (kt - k0);
    for (idx k = kt; k < k1; ++k) {
        const double* u = ub ? ub + (k - k0) * us + (j - jc) : at<band>(A, k, j, p);
        v4 uk[V];
        for (int v = 0; v < V; ++v)
            uk[v] = in_register(load4(u + 4 * v));
        for (int r = 0; r < R; ++r) {
            const double l = lrow[r][k - kt];
            const v4 lv = {l, l, l, l};
            for (int v = 0; v < V; ++v) {
                const v4 prod = lv * uk[v];
                acc[r][v] = acc[r][v] - prod;
            }
        }
    }
    for (int r = 0; r < R; ++r)
        for (int v = 0; v < V; ++v)
            store4(row[r] + 4 * v, acc[r][v]);
}

// One row i of the block's own rows on the columns j_lo .. j_hi, steps
// k0 .. i-1: sixteen columns at a time, for four independent chains.
template <bool band>
inline void block_row(double** A, idx i, idx j_lo, idx j_hi, idx k0, idx p, idx q)
{
    idx j = j_lo;
    for (; j + 15 <= j_hi; j += 16)
        tile<band, 1, 4>(A, i, j, k0, i, p, q);
    for (; j + 7 <= j_hi; j += 8)
        tile<band, 1, 2>(A, i, j, k0, i, p, q);
    for (; j + 3 <= j_hi; j += 4)
        tile<band, 1, 1>(A, i, j, k0, i, p, q);
    for (; j <= j_hi; ++j)
        entry_steps<band>(A, i, j, std::max(k0, std::max(i - p, j - q)), i, p);
}

// Rows i .. i+R-1 of the trailing part on the columns j_lo .. j_hi.
template <bool band, int R>
inline void tile_row(double** A, idx i, idx j_lo, idx j_hi, idx k0, idx k1, idx p, idx q,
                     const double* ub = nullptr, idx us = 0,
                     const double* const* lb = nullptr)
{
    idx j = j_lo;
    for (; j + 7 <= j_hi; j += 8)
        tile<band, R, 2>(A, i, j, k0, k1, p, q, ub, us, j_lo, lb);
    for (; j + 3 <= j_hi; j += 4)
        tile<band, R, 1>(A, i, j, k0, k1, p, q, ub, us, j_lo, lb);
    for (; j <= j_hi; ++j)
        for (int r = 0; r < R; ++r)
            entry_steps<band>(A, i + r, j, std::max(k0, std::max(i + r - p, j - q)), k1, p);
}

// Copies l(i+r, k), k = max(k0, i+r-p) .. k1-1, into lb[r][k - k0].
template <bool band, int R>
inline void copy_l(double** A, idx i, idx k0, idx k1, idx p, double (*lb)[block_steps])
{
    for (int r = 0; r < R; ++r) {
        const idx lo = std::max(k0, i + r - p);
        std::memcpy(lb[r] + (lo - k0), at<band>(A, i + r, lo, p), std::size_t(k1 - lo) * sizeof(double));
    }
}

// The steps k0 .. k1-1 on the rows and columns from k1 on, in tiles of six
// rows and eight columns.  The rows of U that a slice of columns needs, and
// the rows of L of the tile's rows, are read
// from copies on the stack: in the caller's storage the rows k0 .. k1-1
// may lie a multiple of the cache's way size apart and evict each other.
template <bool band>
void trailing(double** A, idx n, idx p, idx q, idx k0, idx k1)
{
    const idx us = slice_columns + 4;  // skews the copies' rows across cache sets
    alignas(64) double ub[block_steps * us];
    alignas(64) double lb[6][block_steps];
    const double* lp[6] = {lb[0], lb[1], lb[2], lb[3], lb[4], lb[5]};
    const idx i_hi = std::min(k1 - 1 + p, n), j_hi = std::min(k1 - 1 + q, n);
    for (idx jc = k1; jc <= j_hi; jc += slice_columns) {
        const idx je = std::min(jc + slice_columns - 1, j_hi);
        for (idx k = k0; k < k1; ++k) {
            const idx last = std::min(k + q, je);
            if (last >= jc)
                std::memcpy(ub + (k - k0) * us, at<band>(A, k, jc, p),
                            std::size_t(last - jc + 1) * sizeof(double));
        }
        idx i = k1;
        for (; i + 5 <= i_hi; i += 6) {
            copy_l<band, 6>(A, i, k0, k1, p, lb);
            tile_row<band, 6>(A, i, jc, je, k0, k1, p, q, ub, us, lp);
        }
        for (; i + 3 <= i_hi; i += 4) {
            copy_l<band, 4>(A, i, k0, k1, p, lb);
            tile_row<band, 4>(A, i, jc, je, k0, k1, p, q, ub, us, lp);
        }
        for (; i <= i_hi; ++i) {
            copy_l<band, 1>(A, i, k0, k1, p, lb);
            tile_row<band, 1>(A, i, jc, je, k0, k1, p, q, ub, us, lp);
        }
    }
}

}  // namespace elim

template <bool band, class Step>
void elimination_factor(double** A, std::ptrdiff_t n, std::ptrdiff_t p, std::ptrdiff_t q,
                        Step step)
{
    using elim::idx;
    // A narrow band stays in the first-level cache, where step after step
    // is faster than blocks whose edges would be most of their work.
    if (std::min(p, q) < elim::narrow_band) {
        for (idx k = 1; k <= n - 1; ++k) {
            step(k);
            const idx i_hi = std::min(k + p, n);
            for (idx i = k + 1; i <= i_hi; ++i)
                elim::row_steps<band>(A, i, k, k + 1, q, n, p);
        }
        return;
    }
    const idx nb = elim::steps_per_block(p, q);
    for (idx k0 = 1; k0 <= n - 1; k0 += nb) {
        const idx k1 = std::min(k0 + nb, n);  // steps k0 .. k1-1
        for (idx k = k0; k < k1; ++k)
            step(k);
        // Rows of the block itself, in order: the block's steps on the
        // block's columns, which makes the row's multipliers final, then on
        // the columns from k1 on, where the rows above are final already.
        const idx i_hi = std::min(k1 - 1 + p, n), j_hi = std::min(k1 - 1 + q, n);
        for (idx i = k0 + 1; i < k1; ++i) {
            elim::row_steps<band>(A, i, std::max(k0, i - p), i, q, k1 - 1, p);
            if (i - p < i)
                elim::block_row<band>(A, i, k1, std::min(i - 1 + q, j_hi), k0, p, q);
        }
        // Rows below it: the block's steps on the block's columns ...
        // In a whole block, where the four rows hold all of its second half,
        // that half takes the first half's steps from a register tile.  Rows
        // near the band's edge start their steps later, each at i - p.
        idx i = k1;
        const idx km = k0 + nb / 2;
        for (; i + 3 <= i_hi; i += 4) {
            if (k1 - k0 == nb && i + 3 - p <= km) {
                elim::row_steps4<band>(A, i, k0, km, q, km - 1, p);
                for (idx j = km; j < k1; j += 8)
                    elim::tile<band, 4, 2>(A, i, j, k0, km, p, q);
                elim::row_steps4<band>(A, i, km, k1, q, k1 - 1, p);
            } else {
                elim::row_steps4<band>(A, i, k0, k1, q, k1 - 1, p);
            }
        }
        for (; i <= i_hi; ++i)
            elim::row_steps<band>(A, i, std::max(k0, i - p), k1, q, k1 - 1, p);
        // ... and then on the columns from k1 on.
        elim::trailing<band>(A, n, p, q, k0, k1);
    }
}

template <bool band>
void elimination_solve(double** A, std::ptrdiff_t n, std::ptrdiff_t p, std::ptrdiff_t q,
                       double* b)
{
    using elim::at;
    using elim::idx;
    // Forward: b[i] takes its terms k = i-p .. i-1 in increasing k, each b[k]
    // final before it is used; row i of L is read with stride one.  Four
    // rows at a time, so that four chains of subtractions run side by side
    // over the terms whose b[k] precede the group.
    idx i = 1;
    for (; i + 3 <= n; i += 4) {
        double s[4];
        const double* l[4];
        idx lo[4];
        for (int r = 0; r < 4; ++r) {
            lo[r] = std::max<idx>(1, i + r - p);
            l[r] = at<band>(A, i + r, lo[r], p);
            s[r] = b[i + r];
        }
        const idx common = std::min(lo[3], i);
        for (int r = 0; r < 3; ++r)
            for (idx k = lo[r]; k < common; ++k)
                s[r] = s[r] - l[r][k - lo[r]] * b[k];
        for (idx k = common; k < i; ++k)
            for (int r = 0; r < 4; ++r)
                s[r] = s[r] - l[r][k - lo[r]] * b[k];
        for (int r = 0; r < 4; ++r) {
            for (idx k = std::max(lo[r], i); k < i + r; ++k)
                s[r] = s[r] - l[r][k - lo[r]] * b[k];
            b[i + r] = s[r];
        }
    }
    for (; i <= n; ++i) {
        const idx k_lo = std::max<idx>(1, i - p);
        const double* l = at<band>(A, i, k_lo, p);
        double s = b[i];
        for (idx k = k_lo; k < i; ++k)
            s = s - l[k - k_lo] * b[k];
        b[i] = s;
    }
    // Back: b[l] takes its terms i = l+q .. l+1 in decreasing i, then its
    // division; four rows l, l-1, l-2, l-3 at a time as above.
    idx m = n;
    for (; m - 3 >= 1; m -= 4) {
        double s[4];
        const double* u[4];
        idx hi[4];
        for (int r = 0; r < 4; ++r) {
            hi[r] = std::min(m - r + q, n);
            u[r] = at<band>(A, m - r, m - r, p);
            s[r] = b[m - r];
        }
        const idx common = std::max(hi[3], m);
        for (int r = 0; r < 3; ++r)
            for (idx c = hi[r]; c > common; --c)
                s[r] = s[r] - u[r][c - (m - r)] * b[c];
        for (idx c = common; c > m; --c)
            for (int r = 0; r < 4; ++r)
                s[r] = s[r] - u[r][c - (m - r)] * b[c];
        for (int r = 0; r < 4; ++r) {
            for (idx c = std::min(hi[r], m); c > m - r; --c)
                s[r] = s[r] - u[r][c - (m - r)] * b[c];
            b[m - r] = s[r] / u[r][0];
        }
    }
    for (; m >= 1; --m) {
        const idx hi = std::min(m + q, n);
        const double* u = at<band>(A, m, m, p);
        double s = b[m];
        for (idx c = hi; c > m; --c)
            s = s - u[c - m] * b[c];
        b[m] = s / u[0];
    }
}

#endif
