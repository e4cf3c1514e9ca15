// One line of the stencil at a time: the operator applied to the N points
// (., i2, i3) of a grid line, fused with the work the solvers do on the same
// entries.  Each y[k] gets its terms in the order of apply_operator, so every
// value has the bits of the sweeps done one after another.
#ifndef NUMERICS_STENCIL_H
#define NUMERICS_STENCIL_H

#include <cstddef>

#include "numerics.h"

// The grid and the operator's two coefficients, as apply_operator forms them.
struct stencil_grid {
    std::ptrdiff_t N, N2, n, lines;  // N, N^2, N^d, N^(d-1)
    int d;
    double q, diag;                  // c/h2 and the diagonal value
};

// What a line pass does with the value t of (M*x)[k], k in increasing order:
enum stencil_mode {
    store_only,      // y[k] = t
    store_dot,       // y[k] = t; s += x[k]*t
    residual_norm    // y[k] = -1.0*t + b[k]; s += y[k]*y[k]
};

// make_grid: the grid of p; lines = 0 when d is outside 1..3 or N < 1.
stencil_grid make_grid(operator_params p);

// stencil_line: the pass of the given mode over grid line L, 0 <= L < g.lines,
// i.e. the points k = L*N + 1 .. L*N + N.
//   x[1..n]  the vector the operator is applied to (read)
//   y[1..n]  written at the points of the line; must not be x or b
//   b[1..n]  read in residual_norm mode only (may be null otherwise)
//   s        the running sum, continued in increasing k and returned
double stencil_line(stencil_mode mode, const stencil_grid& g, std::ptrdiff_t L,
                    const double* x, double* y, const double* b, double s);

#endif
