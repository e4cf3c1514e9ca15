// The library's numerics as the literal loops, for tassin_literal: the
// program built on the loops as first written, whose computing time is
// compared with tassin's.  Each function hands its arguments on unchanged.
#include "numerics.h"
#include "reference.h"

double norm_max(int n, const double* x) { return norm_max_ref(n, x); }
void axpy(int n, double a, const double* x, const double* y, double* z) { axpy_ref(n, a, x, y, z); }
double dot(int n, const double* x, const double* y) { return dot_ref(n, x, y); }
double norm2(int n, const double* x) { return norm2_ref(n, x); }
void apply_operator(operator_params p, const double* x, double* y) { apply_operator_ref(p, x, y); }
void assemble_full(operator_params p, double** A) { assemble_full_ref(p, A); }
void assemble_band(operator_params p, double** B) { assemble_band_ref(p, B); }

int cg_method(int quiet, int n, operator_params op, const double* b, double* x, int* max_iter,
              double* tol)
{
    return cg_method_ref(quiet, n, op, b, x, max_iter, tol);
}

int gradient_method(int quiet, int n, operator_params op, const double* b, double* x,
                    int* max_iter, double* tol)
{
    return gradient_method_ref(quiet, n, op, b, x, max_iter, tol);
}

void gauss(int quiet, int n, double** A, double* b) { gauss_ref(quiet, n, A, b); }

void gauss_band(int quiet, int n, int p, int q, double** A, double* b)
{
    gauss_band_ref(quiet, n, p, q, A, b);
}
