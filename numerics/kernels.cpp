#include <cmath>
#include <cstdint>

#include "numerics.h"

double norm_max(int n, const double* x)
{
    // Four running maxima, each over every fourth entry, joined at the end:
    // the maximum is exact, so the grouping cannot change it, and a NaN is
    // skipped by each comparison as by a single one.
    double r0 = 0.0, r1 = 0.0, r2 = 0.0, r3 = 0.0;
    int i = 1;
    for (; i + 3 <= n; i += 4) {
        const double a0 = std::fabs(x[i]), a1 = std::fabs(x[i + 1]);
        const double a2 = std::fabs(x[i + 2]), a3 = std::fabs(x[i + 3]);
        r0 = a0 > r0 ? a0 : r0;
        r1 = a1 > r1 ? a1 : r1;
        r2 = a2 > r2 ? a2 : r2;
        r3 = a3 > r3 ? a3 : r3;
    }
    for (; i <= n; ++i) {
        const double a = std::fabs(x[i]);
        r0 = a > r0 ? a : r0;
    }
    r0 = r1 > r0 ? r1 : r0;
    r0 = r2 > r0 ? r2 : r0;
    r0 = r3 > r0 ? r3 : r0;
    return r0;
}

namespace {

// z = a*x + y where z shares no element with x or y.
void axpy_apart(int n, double a, const double* __restrict x, const double* __restrict y,
                double* __restrict z)
{
    for (int i = 1; i <= n; ++i)
        z[i] = a * x[i] + y[i];
}

// z = a*z + y.
void axpy_onto_x(int n, double a, double* __restrict z, const double* __restrict y)
{
    for (int i = 1; i <= n; ++i)
        z[i] = a * z[i] + y[i];
}

// z = a*x + z.
void axpy_onto_y(int n, double a, const double* __restrict x, double* __restrict z)
{
    for (int i = 1; i <= n; ++i)
        z[i] = a * x[i] + z[i];
}

// Whether u[1..n] and v[1..n] share an element.
bool overlap(int n, const double* u, const double* v)
{
    const std::uintptr_t a = std::uintptr_t(u + 1), b = std::uintptr_t(v + 1);
    const std::uintptr_t len = std::uintptr_t(n) * sizeof(double);
    return a < b + len && b < a + len;
}

}  // namespace

void axpy(int n, double a, const double* x, const double* y, double* z)
{
    if (n < 1)
        return;
    if (z == x && z == y) {
        for (int i = 1; i <= n; ++i)
            z[i] = a * z[i] + z[i];
    } else if (z == x && !overlap(n, z, y)) {
        axpy_onto_x(n, a, z, y);
    } else if (z == y && !overlap(n, z, x)) {
        axpy_onto_y(n, a, x, z);
    } else if (!overlap(n, z, x) && !overlap(n, z, y)) {
        axpy_apart(n, a, x, y, z);
    } else {
        for (int i = 1; i <= n; ++i)
            z[i] = a * x[i] + y[i];
    }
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
