// Eigen's conjugate gradients on one thread: the same 7-, 5- or 3-point
// matrix as a sparse matrix, the identity preconditioner, the same
// right-hand side and start vector 0, tolerance 0 and a fixed number of
// iterations; one iteration's time is (t(K) - t(0)) / K as for ours.
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/Sparse>

#include <algorithm>
#include <vector>

#include "bench.h"

namespace {

using sparse = Eigen::SparseMatrix<double, Eigen::RowMajor>;
using cg_solver = Eigen::ConjugateGradient<sparse, Eigen::Lower | Eigen::Upper,
                                           Eigen::IdentityPreconditioner>;

sparse operator_matrix(grid g)
{
    const long long n = unknowns(g);
    // For N = 8, h = 1/9 and q = 81, so in three dimensions the diagonal is 6 * 81 = 486.
    const double h = 1.0 / double(g.N + 1), q = 1.0 / (h * h);
    std::vector<Eigen::Triplet<double>> t;
    t.reserve(std::size_t(n) * std::size_t(2 * g.d + 1));
    long long stride = 1;
    for (long long k = 0; k < n; ++k)
        t.emplace_back(k, k, q * 2 * g.d);
    // stride is 1, N, N^2 in turn, and i is the point's 0-based index in direction dir. For N = 4,
    // d = 2, k = 7: the first direction has i = 3, the edge, so only column 6 is set; the second
    // has i = 1 and sets columns 3 and 11.
    for (int dir = 0; dir < g.d; ++dir, stride *= g.N)
        for (long long k = 0; k < n; ++k) {
            const long long i = (k / stride) % g.N;
            if (i > 0)
                t.emplace_back(k, k - stride, -q);
            if (i < g.N - 1)
                t.emplace_back(k, k + stride, -q);
        }
    sparse A(n, n);
    A.setFromTriplets(t.begin(), t.end());
    return A;
}

double timed_solve(cg_solver& cg, const Eigen::VectorXd& b, Eigen::VectorXd& x, int limit)
{
    // Both calls of a pair must start from the same guess, or their difference would not be K
    // iterations alone.
    x.setZero();
    cg.setMaxIterations(limit);
    const double t0 = now_s();
    // solveWithGuess only returns an expression; the iterations run in the assignment, which
    // therefore has to lie inside the timed span.
    x = cg.solveWithGuess(b, x);
    return now_s() - t0;
}

void eigen_cg(benchmark::State& st, grid g)
{
    const long long n = unknowns(g);
    const int K = n > 100000 ? 10 : 40;
    const sparse A = operator_matrix(g);
    const std::vector<double> f = smooth_vector(g, 1.0);
    Eigen::VectorXd b(n), x(n);
    // Skips the unused entry 0 of f: Eigen's vectors count from 0.
    for (long long k = 0; k < n; ++k)
        b[k] = f[std::size_t(k) + 1];
    cg_solver cg;
    cg.setTolerance(0.0);
    // The solver keeps a reference to A, so A has to outlive cg.
    cg.compute(A);
    int ran = 0;
    for (auto _ : st) {
        const double tk = timed_solve(cg, b, x, K);
        // Read before the second solve overwrites it. A count below K would mean that dividing by
        // K understates the time of an iteration.
        ran = int(cg.iterations());
        const double t0 = timed_solve(cg, b, x, 0);
        st.SetIterationTime(std::max(tk - t0, 0.0) / K);
    }
    // The same 80 bytes per unknown as cg_iteration; the reads of the sparse matrix's values and
    // indices are not in it.
    st.SetBytesProcessed(st.iterations() * n * 80);
    st.counters["iterations_run"] = double(ran);
}

}  // namespace

void register_peer_eigen(bool small)
{
    for (grid g : iterative_grids(small))
        benchmark::RegisterBenchmark(("peer_eigen_cg_iteration/" + grid_name(g)).c_str(),
                                     eigen_cg, g)
            ->UseManualTime()->MinTime(0.05);
}
