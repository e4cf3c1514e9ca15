/*
 * Writes the solution as plot columns, adding the zero boundary that u does not store. Two and
 * three dimensions share one surface writer, which gets the values through a callback; for d = 3
 * the callback just adds the offset of the chosen plane.
 */
#include "consoleio.h"

// One surface of N+2 blocks; value(i, j) gives the interior value at (i, j).
template <class V>
static void write_surface(int N, double h, double x_end, V value, std::ostream& out)
{
    // For a boundary row, interior is false and value is not called, so j = 0 never becomes an
    // index.
    auto row = [&](double y, bool interior, int j) {
        out << 0.0 << ' ' << y << ' ' << 0.0 << std::endl;
        for (int i = 1; i <= N; ++i)
            out << i * h << ' ' << y << ' ' << (interior ? value(i, j) : 0.0) << std::endl;
        out << x_end << ' ' << y << ' ' << 0.0 << std::endl;
        out << std::endl;
    };
    row(0.0, false, 0);
    for (int j = 1; j <= N; ++j)
        row(j * h, true, j);
    row(x_end, false, 0);
}

void write_profile(int N, int d, double x_end, int ip_3, const double* u, std::ostream& out)
{
    const double h = 1.0 / double(N + 1);
    const long long NN = N;
    if (d == 1) {
        out << 0.0 << ' ' << 0.0 << std::endl;
        for (int i = 1; i <= N; ++i)
            out << i * h << ' ' << u[i] << std::endl;
        out << x_end << ' ' << 0.0 << std::endl;
    } else if (d == 2) {
        write_surface(N, h, x_end, [&](int i, int j) { return u[i + (j - 1) * NN]; }, out);
    } else if (d == 3) {
        if (N >= 1 && (ip_3 < 1 || ip_3 > N))
            return;
        // NN is long long, so the product is formed in 64 bits; N = 3 and ip_3 = 2 give offset 9.
        const long long plane = (ip_3 - 1) * NN * NN;
        write_surface(N, h, x_end, [&](int i, int j) { return u[i + (j - 1) * NN + plane]; }, out);
    }
}

