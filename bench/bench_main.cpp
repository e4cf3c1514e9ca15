// The benchmark program: every benchmark of the directory, at the sizes in
// cache and far beyond it, or at small sizes only when FD_BENCH_SMALL is set
// (as CI runs it, so that the benchmarks cannot rot).
#include <cmath>
#include <cstdlib>
#include <string>

#include "bench.h"

// The memory kernels, the explicit time steps and the Eigen peer register on this same list, so
// their rates can be set side by side grid by grid. The full list runs from n = 32^3 = 32768 to
// 128^3 = 2097152 unknowns.
std::vector<grid> iterative_grids(bool small)
{
    if (small)
        return {{3, 8}, {2, 16}};
    return {{3, 32}, {3, 64}, {3, 100}, {3, 128}, {2, 256}, {2, 512}};
}

std::vector<grid> band_grids(bool small)
{
    if (small)
        return {{3, 4}, {2, 9}};
    return {{3, 16}, {3, 24}, {3, 32}, {2, 100}, {2, 200}};
}

std::vector<int> full_orders(bool small)
{
    if (small)
        return {40};
    return {1000, 2000, 4000};
}

long long unknowns(grid g)
{
    long long n = 1;
    for (int i = 0; i < g.d; ++i)
        n *= g.N;
    return n;
}

// The row pointers point into this object's own block, so a copied matrix would still refer to the
// original's storage. With n = 0 there is still one row.
matrix::matrix(long long n, long long len)
    : block(std::size_t(n + 1) * std::size_t(len), 0.0), rows(std::size_t(n) + 1)
{
    for (long long k = 0; k <= n; ++k)
        rows[std::size_t(k)] = block.data() + k * len;
}

std::vector<double> smooth_vector(grid g, double scale)
{
    const long long n = unknowns(g);
    std::vector<double> v(std::size_t(n) + 2, 0.0);
    const double h = 1.0 / (g.N + 1), pi = 3.141592653589793;
    for (long long k = 1; k <= n; ++k) {
        // The 1-based k is taken apart in base N, first direction fastest: for d = 2, N = 4, k =
        // 7, m = 6 gives index 3, then m = 1 gives index 2.
        long long m = k - 1;
        double s = scale;
        for (int i = 0; i < g.d; ++i) {
            s *= std::sin(double(m % g.N + 1) * h * pi) + 0.1;
            m /= g.N;
        }
        v[std::size_t(k)] = s;
    }
    return v;
}

std::string grid_name(grid g)
{
    return "d" + std::to_string(g.d) + "/N" + std::to_string(g.N);
}

int main(int argc, char** argv)
{
    // Only the presence of the variable counts; an empty value selects the small sizes too.
    const bool small = std::getenv("FD_BENCH_SMALL") != nullptr;
    register_memory(small);
    register_iterative(small);
    register_elimination(small);
    register_time_steps(small);
#ifdef FD_PEER_LAPACK
    register_peer_lapack(small);
#endif
#ifdef FD_PEER_EIGEN
    register_peer_eigen(small);
#endif
    // Takes the library's own flags out of argv, so that whatever is left over is unknown and ends
    // the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
