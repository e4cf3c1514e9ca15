#include <cmath>

#include "numerics.h"

double norm_max(int n, const double* x)
{
    double r = 0.0;
    for (int i = 1; i <= n; ++i) {
        double a = std::fabs(x[i]);
        if (a > r)  // false for NaN, so a NaN never becomes the maximum
            r = a;
    }
    return r;
}

void axpy(int n, double a, const double* x, const double* y, double* z)
{
    for (int i = 1; i <= n; ++i)
        z[i] = a * x[i] + y[i];
}

double dot(int n, const double* x, const double* y)
{
    double s = 0.0;
    for (int i = 1; i <= n; ++i)
        s += x[i] * y[i];
    return s;
}

double norm2(int n, const double* x)
{
    return std::sqrt(dot(n, x, x));
}
