// The machine's references, on arrays of the iterative solvers' sizes: the
// memory bandwidth of a copy, a triad and an in-place update, and the
// latency of a chain of dependent additions.  Bytes are counted as the
// kernels' reads plus writes, as for every kernel of these benchmarks.
#include <vector>

#include "bench.h"

namespace {

void mem_copy(benchmark::State& st, long long n)
{
    std::vector<double> x(std::size_t(n) + 2, 1.0), y(std::size_t(n) + 2, 0.0);
    for (auto _ : st) {
        double* __restrict yp = y.data();
        const double* __restrict xp = x.data();
        for (long long i = 1; i <= n; ++i)
            yp[i] = xp[i];
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * n * 16);
}

void mem_triad(benchmark::State& st, long long n)
{
    std::vector<double> x(std::size_t(n) + 2, 1.0), y(std::size_t(n) + 2, 2.0),
        z(std::size_t(n) + 2, 0.0);
    for (auto _ : st) {
        double* __restrict zp = z.data();
        const double* __restrict xp = x.data();
        const double* __restrict yp = y.data();
        for (long long i = 1; i <= n; ++i)
            zp[i] = 0.5 * xp[i] + yp[i];
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * n * 24);
}

void mem_update(benchmark::State& st, long long n)
{
    std::vector<double> x(std::size_t(n) + 2, 1.0), y(std::size_t(n) + 2, 2.0);
    for (auto _ : st) {
        double* __restrict yp = y.data();
        const double* __restrict xp = x.data();
        for (long long i = 1; i <= n; ++i)
            yp[i] = 1e-9 * xp[i] + yp[i];
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * n * 24);
}

// One addition waits for the one before: the time per element is the
// latency that bounds every dot product of the solvers.
void add_chain(benchmark::State& st, long long n)
{
    std::vector<double> x(std::size_t(n) + 2, 1.0);
    for (auto _ : st) {
        double s = 0.0;
        for (long long i = 1; i <= n; ++i)
            s += x[std::size_t(i)];
        benchmark::DoNotOptimize(s);
    }
    st.counters["time_per_add"] =
        benchmark::Counter(double(st.iterations()) * double(n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

void register_memory(bool small)
{
    for (grid g : iterative_grids(small)) {
        const long long n = unknowns(g);
        const std::string s = "/" + grid_name(g);
        benchmark::RegisterBenchmark(("mem_copy" + s).c_str(), mem_copy, n);
        benchmark::RegisterBenchmark(("mem_triad" + s).c_str(), mem_triad, n);
        benchmark::RegisterBenchmark(("mem_update" + s).c_str(), mem_update, n);
        benchmark::RegisterBenchmark(("add_chain" + s).c_str(), add_chain, n);
    }
}
