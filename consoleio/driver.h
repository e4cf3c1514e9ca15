// Pieces the two drivers share: console lines, storage and the report's
// common lines.
#ifndef CONSOLEIO_DRIVER_H
#define CONSOLEIO_DRIVER_H

#include "numerics.h"

// say: prints s and a line feed, then flushes.
void say(const char* s);

// solver_label: the report's name of solver code s, "" outside 1..4.
const char* solver_label(int s);

// print_point: the coordinates of the measuring point as the report shows
// them: x_1 alone for d = 1, "(x_1,x_2)" and "(x_1,x_2,x_3)" for d = 2, 3.
void print_point(int d, double x_1, double x_2, double x_3);

// new_grid_vector: a zeroed grid vector of n + 2 doubles.
double* new_grid_vector(long long n);

// new_matrix: n + 1 row pointers, rows 0..n, into one zeroed block of
// (n + 1)*len doubles.
double** new_matrix(long long n, long long len);

// closing_prompt: prints the closing prompt and reads one integer, unused.
void closing_prompt();

// stationary_solve: tassin's solve, from the copy into w to the copy back.
//   solver        1 gauss, 2 gauss_band, 3 gradient, 4 CG; others do nothing
//   quiet         handed to the solver
//   n, bw         N^d and N^(d-1)
//   op            the operator (sigma = 0, the fixed c)
//   A             full (solver 1) or band (solver 2) storage, else unused
//   f[1..n]       right-hand side (read)
//   u[1..n]       start vector in, solution out
//   w[1..n]       the solver's vector (overwritten)
//   limit         iteration limit of solvers 3 and 4 (the tolerance is 1e-6)
//   k, ratio      out, solvers 3 and 4 only: what the solver left in its
//                 iteration count and tolerance
// Returns 1 when the iterative solver stopped at its limit, else 0.
int stationary_solve(int solver, int quiet, long long n, long long bw, operator_params op,
                     double** A, const double* f, double* u, double* w, int limit, int* k,
                     double* ratio);

// stationary_report: tassin's result report, from its first "o" to its last:
// solver's name, h, n, the point (x_1, x_2, x_3) shown for d, u_ip, then
// the added lines: when stopped, the solver's limit with k and ratio; when
// xdat_bad, that "x.dat" is incomplete; last the time ms in milliseconds.
void stationary_report(int solver, int d, double h, long long n, double x_1, double x_2,
                       double x_3, double u_ip, int stopped, int k, double ratio, bool xdat_bad,
                       long long ms);

// instationary_report: korvel's result report, from its first "o" to its
// last: the method line (with the solver's name for methods 2 and 4), h and
// tau, n, the measuring time t_jp, and when reached the point and u_ip; then
// the added lines: in how many of the steps made the solver stopped at its
// limit (when stopped > 0), and which of "x.dat", "t.dat", "xt.gnu" are
// incomplete (bad[0..2]); last the time ms in milliseconds.
void instationary_report(int method, int solver, int d, double h, double tau, long long n,
                         double t_jp, bool reached, double x_1, double x_2, double x_3,
                         double u_ip, long long stopped, long long steps, const bool bad[3],
                         long long ms);

#endif
