// One step of each time integrator of korvel.  The explicit steps are
// memory-bound: their bytes are counted as the reads plus writes of the
// three loops (u_new = tau*v + u, A_h*u, v_new = (f - A_h*u)*tau + v), 72 per
// unknown, although the step now makes them in one pass.
// The implicit ones are timed with the band solver and with CG.
#include <vector>

#include "bench.h"
#include "korvel.h"

namespace {

void step(benchmark::State& st, grid g, int method, int solver)
{
    const long long n = unknowns(g), bw = n / g.N;
    const double tau = 10.0 / 1000, inv_tau = 1.0 / tau;
    const std::size_t len = std::size_t(n) + 2;
    std::vector<double> f(len, 0.0), rhs(len), u(len, 0.0), Au(len), u_new(len), v_new(len);
    const std::vector<double> v = smooth_vector(g, 1.0);
    const bool band = (method == 2 || method == 4) && solver == 2;
    matrix A(band ? n : 0, band ? 2 * bw + 1 : 1);
    operator_params op{g.N, g.d, 0.0, 1.0};
    for (auto _ : st) {
        time_step(f.data(), rhs.data(), u.data(), v.data(), Au.data(), u_new.data(),
                  v_new.data(), A.a(), &op, method, solver, int(n), int(bw), tau, inv_tau);
        benchmark::ClobberMemory();
    }
    if (method == 1 || method == 3)
        st.SetBytesProcessed(st.iterations() * n * 72);
}

}  // namespace

void register_time_steps(bool small)
{
    for (grid g : iterative_grids(small)) {
        const std::string s = "/" + grid_name(g);
        benchmark::RegisterBenchmark(("step_explicit_euler" + s).c_str(), step, g, 1, 0);
        benchmark::RegisterBenchmark(("step_symplectic_euler" + s).c_str(), step, g, 3, 0);
    }
    const std::vector<grid> implicit = small ? std::vector<grid>{{2, 8}}
                                             : std::vector<grid>{{3, 16}, {2, 64}};
    for (grid g : implicit) {
        const std::string s = "/" + grid_name(g);
        benchmark::RegisterBenchmark(("step_implicit_euler_band" + s).c_str(), step, g, 2, 2);
        benchmark::RegisterBenchmark(("step_implicit_euler_cg" + s).c_str(), step, g, 2, 4);
        benchmark::RegisterBenchmark(("step_midpoint_band" + s).c_str(), step, g, 4, 2);
        benchmark::RegisterBenchmark(("step_midpoint_cg" + s).c_str(), step, g, 4, 4);
    }
}
