// Elimination without pivoting in blocks of steps, shared by gauss (full
// storage) and gauss_band (band storage).  Every entry receives the same
// operations as in the step-by-step loops, in the same order: the update
// of step k as a product and a separate subtraction, k increasing; a
// multiplier is formed after its entry's last update, a substitution term
// after the entry it uses is final.  Only the order in which different
// entries are visited changes, so the results keep their bits.
#ifndef NUMERICS_ELIMINATION_H
#define NUMERICS_ELIMINATION_H

#include <cstddef>

// elimination_factor: A = L*U over the steps k = 1..n-1.
//   A        row pointers; entry (i, j) is A[i][j] (band = false) or
//            A[i][j - i + p] (band = true)
//   n, p, q  order, lower and upper band width (full storage: n-1, n-1)
//   step     called with k before the work of step k is begun, in order
// Entries outside the band are neither read nor written.
template <bool band, class Step>
void elimination_factor(double** A, std::ptrdiff_t n, std::ptrdiff_t p, std::ptrdiff_t q,
                        Step step);

// elimination_solve: b[1..n] = U^-1 L^-1 b[1..n] with the factors in A, the
// storage and widths as above.
template <bool band>
void elimination_solve(double** A, std::ptrdiff_t n, std::ptrdiff_t p, std::ptrdiff_t q,
                       double* b);

#include "elimination_impl.h"

#endif
