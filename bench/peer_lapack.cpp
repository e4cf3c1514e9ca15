// OpenBLAS's LAPACK on one thread, on the same matrices as gauss_band and
// gauss: LU with partial pivoting (dgbtrf + dgbtrs, dgetrf + dgetrs) and
// Cholesky (dpbtrf + dpbtrs, dpotrf + dpotrs), factorisation and solve
// timed, the copy into LAPACK's column storage untimed.  Rates are in the
// updates of our elimination on that matrix, so that they compare as times.
#include <lapacke.h>

#include <algorithm>
#include <vector>

#include "bench.h"

// An OpenBLAS call outside the LAPACKE interface, declared here by hand; without C linkage the
// name would not be found at link time.
extern "C" void openblas_set_num_threads(int);

namespace {

const double tassin_c = 0.00010942411650684114;

// The same count as in elimination.cpp and to be kept equal to it: the rates compare as times only
// while both divide the same work.
double band_updates(long long n, long long p, long long q)
{
    double u = 0.0;
    for (long long k = 1; k < n; ++k)
        u += double(std::min(p, n - k)) * double(std::min(q, n - k));
    return u;
}

// Our band matrix of g as (i, j, value) for |i - j| <= bw, 1-based.
template <class F>
void band_entries(grid g, F put)
{
    const long long n = unknowns(g), bw = n / g.N;
    matrix B(n, 2 * bw + 1);
    assemble_band(operator_params{g.N, g.d, 0.0, tassin_c}, B.a());
    // Row i stores column j at offset j - i + bw, the diagonal at bw. The bounds on j leave out
    // the corners of the band that lie outside the matrix: with bw = 3, row 1 yields j = 1..4 from
    // offsets 3..6.
    for (long long i = 1; i <= n; ++i)
        for (long long j = std::max(1LL, i - bw); j <= std::min(n, i + bw); ++j)
            put(i, j, B.rows[std::size_t(i)][j - i + bw]);
}

void gbtrf(benchmark::State& st, grid g)
{
    // dgbtrf wants bw rows more than the band's 2 * bw + 1, at the top of each column, for the
    // fill-in that row exchanges cause.
    const long long n = unknowns(g), bw = n / g.N, ld = 3 * bw + 1;
    std::vector<double> ab0(std::size_t(ld * n), 0.0);
    band_entries(g, [&](long long i, long long j, double a) {
        // The diagonal lies in row 2 * bw of its column. With bw = 2, ld = 7: entry (1,1) goes to
        // 4, (3,1) to 6 and (1,3) to 16.
        ab0[std::size_t((j - 1) * ld + (2 * bw + i - j))] = a;
    });
    const std::vector<double> f = smooth_vector(g, 1.0);
    std::vector<double> ab(ab0.size()), b(static_cast<std::size_t>(n));
    std::vector<lapack_int> piv(static_cast<std::size_t>(n));
    for (auto _ : st) {
        // The factorisation overwrites ab and the solve overwrites b, so each pass starts from
        // fresh copies, made before the clock is read.
        std::copy(ab0.begin(), ab0.end(), ab.begin());
        // f has n + 2 entries; dropping the first and the last leaves exactly the n that b holds.
        std::copy(f.begin() + 1, f.end() - 1, b.begin());
        const double t0 = now_s();
        LAPACKE_dgbtrf(LAPACK_COL_MAJOR, n, n, bw, bw, ab.data(), ld, piv.data());
        // Needs the factors, ld and pivots just as dgbtrf left them.
        LAPACKE_dgbtrs(LAPACK_COL_MAJOR, 'N', n, bw, bw, 1, ab.data(), ld, piv.data(), b.data(), n);
        st.SetIterationTime(now_s() - t0);
    }
    st.counters["updates_per_s"] = benchmark::Counter(
        double(st.iterations()) * band_updates(n, bw, bw), benchmark::Counter::kIsRate);
}

void pbtrf(benchmark::State& st, grid g)
{
    // Only the diagonal and the bw entries below it are stored, which the 'L' in both calls tells
    // LAPACK.
    const long long n = unknowns(g), bw = n / g.N, ld = bw + 1;
    std::vector<double> ab0(std::size_t(ld * n), 0.0);
    band_entries(g, [&](long long i, long long j, double a) {
        // An entry above the diagonal would have a negative i - j and land in the column before.
        // With bw = 2, ld = 3, entry (3,2) goes to 4.
        if (i >= j)
            ab0[std::size_t((j - 1) * ld + (i - j))] = a;
    });
    const std::vector<double> f = smooth_vector(g, 1.0);
    std::vector<double> ab(ab0.size()), b(static_cast<std::size_t>(n));
    for (auto _ : st) {
        std::copy(ab0.begin(), ab0.end(), ab.begin());
        std::copy(f.begin() + 1, f.end() - 1, b.begin());
        const double t0 = now_s();
        LAPACKE_dpbtrf(LAPACK_COL_MAJOR, 'L', n, bw, ab.data(), ld);
        LAPACKE_dpbtrs(LAPACK_COL_MAJOR, 'L', n, bw, 1, ab.data(), ld, b.data(), n);
        st.SetIterationTime(now_s() - t0);
    }
    // Cholesky uses the symmetry and needs about half these updates; counting the elimination's
    // instead keeps the rate a measure of time.
    st.counters["updates_per_s"] = benchmark::Counter(
        double(st.iterations()) * band_updates(n, bw, bw), benchmark::Counter::kIsRate);
}

void full(benchmark::State& st, int n, bool cholesky)
{
    matrix A(n, n + 1);
    assemble_full(operator_params{n, 1, 0.0, tassin_c}, A.a());
    std::vector<double> a0(std::size_t(n) * std::size_t(n));
    // From 1-based rows to 0-based columns: for n = 40, entry (1,2) goes to 40 and (2,1) to 1.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            a0[std::size_t(j - 1) * std::size_t(n) + std::size_t(i - 1)] = A.rows[std::size_t(i)][j];
    const std::vector<double> f = smooth_vector(grid{1, n}, 1.0);
    std::vector<double> a(a0.size()), b(static_cast<std::size_t>(n));
    // Only the LU branch uses the pivots.
    std::vector<lapack_int> piv(static_cast<std::size_t>(n));
    for (auto _ : st) {
        std::copy(a0.begin(), a0.end(), a.begin());
        std::copy(f.begin() + 1, f.end() - 1, b.begin());
        const double t0 = now_s();
        if (cholesky) {
            // Reads and overwrites the lower triangle only; dpotrs must be given the same 'L' to
            // find the factor.
            LAPACKE_dpotrf(LAPACK_COL_MAJOR, 'L', n, a.data(), n);
            LAPACKE_dpotrs(LAPACK_COL_MAJOR, 'L', n, 1, a.data(), n, b.data(), n);
        } else {
            LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, a.data(), n, piv.data());
            LAPACKE_dgetrs(LAPACK_COL_MAJOR, 'N', n, 1, a.data(), n, piv.data(), b.data(), n);
        }
        st.SetIterationTime(now_s() - t0);
    }
    st.counters["updates_per_s"] = benchmark::Counter(
        double(st.iterations()) * band_updates(n, n - 1, n - 1), benchmark::Counter::kIsRate);
}

}  // namespace

void register_peer_lapack(bool small)
{
    // Holds for the whole process, and is set at registration, before any benchmark runs.
    openblas_set_num_threads(1);
    for (grid g : band_grids(small)) {
        const std::string s = "/" + grid_name(g);
        benchmark::RegisterBenchmark(("peer_dgbtrf_dgbtrs" + s).c_str(), gbtrf, g)->UseManualTime();
        benchmark::RegisterBenchmark(("peer_dpbtrf_dpbtrs" + s).c_str(), pbtrf, g)->UseManualTime();
    }
    // The last argument chooses the method: false for LU, true for Cholesky. The orders are those
    // of gauss, so results pair up by name.
    for (int n : full_orders(small)) {
        const std::string s = "/n" + std::to_string(n);
        benchmark::RegisterBenchmark(("peer_dgetrf_dgetrs" + s).c_str(), full, n, false)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("peer_dpotrf_dpotrs" + s).c_str(), full, n, true)
            ->UseManualTime();
    }
}
