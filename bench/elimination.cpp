// gauss_band and gauss, fast and literal, on the matrices the drivers
// assemble: factorisation and both substitutions, the assembly untimed.
// Rates are in multiply-subtract updates of the factorisation per second.
#include <algorithm>
#include <vector>

#include "bench.h"
#include "reference.h"

namespace {

// Must equal the constant in peer_lapack.cpp, or the two programs would factor different matrices
// under comparable names.
const double tassin_c = 0.00010942411650684114;

// The factorisation's updates: sum over k of rows times columns of step k.
double band_updates(long long n, long long p, long long q)
{
    // The minimum clips the last steps, where fewer than p rows or q columns remain: n = 4 with p
    // = q = 3 gives 9 + 4 + 1 = 14. The sum is kept in double because it grows like n^3 / 3 for a
    // full matrix.
    double u = 0.0;
    for (long long k = 1; k < n; ++k)
        u += double(std::min(p, n - k)) * double(std::min(q, n - k));
    return u;
}

void band(benchmark::State& st, grid g, bool fast)
{
    // bw = N^(d-1) is the distance between neighbours in the last direction: d = 3, N = 16 gives n
    // = 4096, bw = 256 and rows of 513 doubles.
    const long long n = unknowns(g), bw = n / g.N;
    const operator_params op{g.N, g.d, 0.0, tassin_c};
    matrix A(n, 2 * bw + 1);
    const std::vector<double> f = smooth_vector(g, 1.0);
    std::vector<double> b(f.size());
    for (auto _ : st) {
        // Matrix and right-hand side are rebuilt on each pass, since the solver works in the
        // storage it is given. Both happen before t0 and so stay out of the time.
        assemble_band(op, A.a());
        std::copy(f.begin(), f.end(), b.begin());
        const double t0 = now_s();
        (fast ? gauss_band : gauss_band_ref)(1, int(n), int(bw), int(bw), A.a(), b.data());
        st.SetIterationTime(now_s() - t0);
        benchmark::DoNotOptimize(b.data());
    }
    st.counters["updates_per_s"] = benchmark::Counter(
        double(st.iterations()) * band_updates(n, bw, bw), benchmark::Counter::kIsRate);
}

void full(benchmark::State& st, int n, bool fast)
{
    // A one-dimensional grid of n points, so that the right-hand side has n unknowns as well.
    const grid g{1, n};
    const operator_params op{n, 1, 0.0, tassin_c};
    // Columns count from 1 like the rows, hence n + 1 doubles in a row.
    matrix A(n, n + 1);
    const std::vector<double> f = smooth_vector(g, 1.0);
    std::vector<double> b(f.size());
    for (auto _ : st) {
        assemble_full(op, A.a());
        std::copy(f.begin(), f.end(), b.begin());
        const double t0 = now_s();
        (fast ? gauss : gauss_ref)(1, n, A.a(), b.data());
        st.SetIterationTime(now_s() - t0);
        benchmark::DoNotOptimize(b.data());
    }
    // A full matrix is a band of n - 1 on either side, so step k counts (n - k)^2 updates.
    st.counters["updates_per_s"] = benchmark::Counter(
        double(st.iterations()) * band_updates(n, n - 1, n - 1), benchmark::Counter::kIsRate);
}

}  // namespace

void register_elimination(bool small)
{
    for (grid g : band_grids(small)) {
        const std::string s = "/" + grid_name(g);
        // n * bw decides whether the literal version is limited to one iteration: d3/N16 gives
        // 4096 * 256, about 1.05 million, and repeats as usual; d3/N24 gives 13824 * 576, about
        // 7.96 million, and runs once.
        const bool big = unknowns(g) * (unknowns(g) / g.N) > 4000000;
        benchmark::RegisterBenchmark(("gauss_band" + s).c_str(), band, g, true)->UseManualTime();
        auto* r = benchmark::RegisterBenchmark(("gauss_band_ref" + s).c_str(), band, g, false);
        r->UseManualTime();
        if (big)
            r->Iterations(1);
    }
    for (int n : full_orders(small)) {
        const std::string s = "/n" + std::to_string(n);
        benchmark::RegisterBenchmark(("gauss" + s).c_str(), full, n, true)->UseManualTime();
        auto* r = benchmark::RegisterBenchmark(("gauss_ref" + s).c_str(), full, n, false);
        r->UseManualTime();
        if (n >= 1000)
            r->Iterations(1);
    }
}
