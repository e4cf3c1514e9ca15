// The wave equation's time integrators and the writers of "t.dat" and
// "xt.gnu".
#ifndef KORVEL_KORVEL_H
#define KORVEL_KORVEL_H

#include <ostream>

#include "numerics.h"

// time_step: one step of length tau of u' = v, v' = f - A_h u.
//   f, u, v [1..n]      source, displacement and velocity (read)
//   rhs, Au [1..n]      work: iterative solvers' right-hand side, A_h times
//                       the new (or midpoint) displacement
//   u_new, v_new [1..n] the new level (written)
//   A                   full (solver 1) or band (solver 2) storage, assembled
//                       and factorised anew; unused otherwise
//   op                  N, d, c = 1.0; sigma is set here before each use
//   method              1 explicit Euler, 2 implicit Euler,
//                       3 explicit/implicit Euler, 4 implicit midpoint rule
//   solver              1 gauss, 2 gauss_band, 3 gradient, 4 CG (methods 2, 4)
//   n, bw               N^d and N^(d-1)
//   tau, inv_tau        the step and the stored 1.0/tau
// Returns the iterative solver's result (1: stopped at its iteration limit),
// 0 otherwise.
int time_step(const double* f, double* rhs, const double* u, const double* v, double* Au,
              double* u_new, double* v_new, double** A, operator_params* op, int method,
              int solver, int n, int bw, double tau, double inv_tau);

// write_series_line: one "t.dat" line, t and the value at the measuring point.
void write_series_line(std::ostream& out, double t, double value);

// write_script_header: the four header lines of "xt.gnu".
void write_script_header(std::ostream& out);

// write_frame: one animation frame of "xt.gnu": "e" and "pause 1" when sep
// is nonzero, the plot line titled with the integer title in a field of 5
// (for d = 1, 2, 3 only), then the profile of u[1..N^d].
void write_frame(std::ostream& out, int sep, int title, int N, int d, int ip_3, const double* u);

#endif
