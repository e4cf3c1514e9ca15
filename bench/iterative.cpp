// The operator and one iteration of each iterative solver, fast and literal.
// An iteration's time is (t(K) - t(0)) / K for a call limited to K
// iterations with tolerance 0, t(0) being the same call with limit 0: the
// start and the work vectors' allocation drop out.  Bytes are the least the
// iteration must move (reads plus writes of its two fused passes), the same
// figure for both versions.
#include <algorithm>
#include <vector>

#include "bench.h"
#include "reference.h"

namespace {

using solver_fn = int (*)(int, int, operator_params, const double*, double*, int*, double*);

void apply(benchmark::State& st, grid g, bool fast)
{
    const long long n = unknowns(g);
    const operator_params op{g.N, g.d, 0.0, 1.0};
    const std::vector<double> x = smooth_vector(g, 1.0);
    std::vector<double> y(std::size_t(n) + 2, 0.0);
    for (auto _ : st) {
        (fast ? apply_operator : apply_operator_ref)(op, x.data(), y.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * n * 16);
}

// Seconds of one call limited to `limit` iterations, from x = 0.
double timed_call(solver_fn f, grid g, const std::vector<double>& b, std::vector<double>& x,
                  int limit)
{
    std::fill(x.begin(), x.end(), 0.0);
    int max_iter = limit;
    double tol = 0.0;
    const double t0 = now_s();
    f(1, int(unknowns(g)), operator_params{g.N, g.d, 0.0, 1.0}, b.data(), x.data(), &max_iter,
      &tol);
    return now_s() - t0;
}

void iteration(benchmark::State& st, grid g, solver_fn f, long long bytes_per_unknown)
{
    const long long n = unknowns(g);
    const int K = n > 100000 ? 10 : 40;
    const std::vector<double> b = smooth_vector(g, 1.0);
    std::vector<double> x(std::size_t(n) + 2, 0.0);
    for (auto _ : st) {
        const double tk = timed_call(f, g, b, x, K);
        const double t0 = timed_call(f, g, b, x, 0);
        st.SetIterationTime(std::max(tk - t0, 0.0) / K);
    }
    st.SetBytesProcessed(st.iterations() * n * bytes_per_unknown);
    st.counters["unknowns"] = double(n);
}

}  // namespace

void register_iterative(bool small)
{
    for (grid g : iterative_grids(small)) {
        const std::string s = "/" + grid_name(g);
        benchmark::RegisterBenchmark(("apply_operator" + s).c_str(), apply, g, true);
        benchmark::RegisterBenchmark(("apply_operator_ref" + s).c_str(), apply, g, false);
        benchmark::RegisterBenchmark(("cg_iteration" + s).c_str(), iteration, g, cg_method, 80LL)
            ->UseManualTime()->MinTime(0.05);
        benchmark::RegisterBenchmark(("cg_iteration_ref" + s).c_str(), iteration, g,
                                     cg_method_ref, 80LL)
            ->UseManualTime()->MinTime(0.05);
        benchmark::RegisterBenchmark(("gradient_iteration" + s).c_str(), iteration, g,
                                     gradient_method, 56LL)
            ->UseManualTime()->MinTime(0.05);
        benchmark::RegisterBenchmark(("gradient_iteration_ref" + s).c_str(), iteration, g,
                                     gradient_method_ref, 56LL)
            ->UseManualTime()->MinTime(0.05);
    }
}
