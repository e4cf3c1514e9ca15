// The literal loops of every kernel and solver, kept as the bit-exact
// reference for the fast versions in numerics/.  Same contracts as the
// functions of numerics.h without the suffix; each line of progress is
// flushed as soon as it is written.
#ifndef TESTS_REFERENCE_REFERENCE_H
#define TESTS_REFERENCE_REFERENCE_H

#include "numerics.h"

double norm_max_ref(int n, const double* x);
void axpy_ref(int n, double a, const double* x, const double* y, double* z);
double dot_ref(int n, const double* x, const double* y);
double norm2_ref(int n, const double* x);
void apply_operator_ref(operator_params p, const double* x, double* y);
void assemble_full_ref(operator_params p, double** A);
void assemble_band_ref(operator_params p, double** B);
int cg_method_ref(int quiet, int n, operator_params op, const double* b, double* x,
                  int* max_iter, double* tol);
int gradient_method_ref(int quiet, int n, operator_params op, const double* b,
                        double* x, int* max_iter, double* tol);
void gauss_ref(int quiet, int n, double** A, double* b);
void gauss_band_ref(int quiet, int n, int p, int q, double** A, double* b);

#endif
