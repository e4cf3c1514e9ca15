// Grid vectors, the discrete operator sigma*I + c*A_h, its assembled
// matrices and the four linear solvers.
//
// Every vector is a grid vector: a double array used from index 1 to n and
// allocated with n + 2 elements by its owner; index 0 is never touched.
// Matrices are arrays of row pointers used from index 1.  No function here
// keeps state, checks its arguments or reports an error.
#ifndef NUMERICS_NUMERICS_H
#define NUMERICS_NUMERICS_H

// The matrix M = sigma*I + c*A_h on the grid with N interior points per
// direction in dimension d (1, 2, 3 select the 3-, 5-, 7-point stencil).
struct operator_params {
    int N;
    int d;
    double sigma;
    double c;
};

// norm_max: the largest |x[i]|, i = 1..n; 0.0 for n < 1.  A NaN entry never
// replaces the running maximum.
double norm_max(int n, const double* x);

// axpy: z[i] = a*x[i] + y[i], i = 1..n.  z may be x or y.
void axpy(int n, double a, const double* x, const double* y, double* z);

// dot: sum of x[i]*y[i], added in increasing i; 0.0 for n < 1.
double dot(int n, const double* x, const double* y);

// norm2: sqrt(dot(n, x, x)), with the same order of summation.
double norm2(int n, const double* x);

// apply_operator: y[1..n] = M*x[1..n], n = N^d.  y must not be x.
// Each y[k] gets its diagonal term first, then its neighbour terms from the
// slowest direction to the fastest, lower neighbour before upper.  For d
// outside 1..3 or N < 1 y is left as it is.
void apply_operator(operator_params p, const double* x, double* y);

// assemble_full: rows A[1..n][1..n] = M.  Writes nothing for d outside 1..3
// or N < 1.
void assemble_full(operator_params p, double** A);

// assemble_band: band rows B[1..n][0..2*bw] with bw = N^(d-1); slot s of
// row k holds M(k, k - bw + s).  For d = 2, 3 every slot is written (zero
// outside the matrix); for d = 1 the two slots outside the matrix are not.
void assemble_band(operator_params p, double** B);

// cg_method: solves M*x = b by conjugate gradients, M given by op.
//   quiet     0: print the progress line; otherwise print nothing
//   n         number of unknowns, N^d
//   op        the operator, handed unchanged to apply_operator
//   b[1..n]   right-hand side (read)
//   x[1..n]   start vector in, last iterate out
//   max_iter  in: iteration limit; out: the iteration that met the test
//             (0 for the start vector); unchanged when the limit is reached
//   tol       in: bound for res_k/res_0; out: the last ratio computed
// Returns 0 on convergence, 1 when the limit was reached.
int cg_method(int quiet, int n, operator_params op, const double* b, double* x,
              int* max_iter, double* tol);

// gradient_method: as cg_method, by steepest descent.  Unlike cg_method it
// prints a line feed when the start vector already meets the test.
int gradient_method(int quiet, int n, operator_params op, const double* b,
                    double* x, int* max_iter, double* tol);

// gauss: solves A*x = b by elimination without pivoting.
//   quiet       0: print the progress line and its closing line feed
//   n           order of the system
//   A[1..n][1..n]  the matrix in, its factors L (below the diagonal,
//                  unit diagonal not stored) and U out
//   b[1..n]     right-hand side in, solution out
void gauss(int quiet, int n, double** A, double* b);

// gauss_band: as gauss for a band matrix with p sub- and q
// super-diagonals; entry (i, j) lives in slot j - i + p of band row A[i].
// Slots outside the matrix are neither read nor written.
void gauss_band(int quiet, int n, int p, int q, double** A, double* b);

#endif
