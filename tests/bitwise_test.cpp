// Every fast kernel and solver against the literal loops it replaces: the
// same bytes in every array it writes, in what it leaves untouched, in its
// results and on the console.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "korvel.h"
#include "numerics.h"
#include "reference.h"

namespace {

using vec = std::vector<double>;

const double nan_value = std::numeric_limits<double>::quiet_NaN();
const double inf_value = std::numeric_limits<double>::infinity();

// A grid vector of n + 2 entries; 1..n random in [lo, hi), the two guard
// entries 0 and n+1 set to a value no kernel may write.
vec random_vector(std::mt19937_64& gen, int n, double lo = -1.0, double hi = 1.0)
{
    std::uniform_real_distribution<double> u(lo, hi);
    vec v(std::size_t(n) + 2);
    for (int i = 1; i <= n; ++i)
        v[i] = u(gen);
    v[0] = -7.25;
    v[std::size_t(n) + 1] = 7.25;
    return v;
}

bool same_bytes(const vec& a, const vec& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

bool same_bytes(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What a call wrote to standard output.
template <class F>
std::string console_of(F f)
{
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    f();
    std::cout.rdbuf(old);
    return out.str();
}

// Rows of a matrix in its own storage, each row `width` doubles filled with
// a guard value, so that a write outside the matrix shows.
struct rows {
    std::vector<vec> data;
    std::vector<double*> ptr;
    rows(int n, int width) : data(std::size_t(n) + 1, vec(std::size_t(width), 1.5e300)) { point(); }
    rows(const rows& o) : data(o.data) { point(); }
    rows& operator=(const rows&) = delete;
    void point()
    {
        ptr.clear();
        for (vec& r : data)
            ptr.push_back(r.data());
    }
    double** a() { return ptr.data(); }
};

bool same_rows(const rows& a, const rows& b)
{
    for (std::size_t i = 0; i < a.data.size(); ++i)
        if (!same_bytes(a.data[i], b.data[i]))
            return false;
    return true;
}

// ---------------------------------------------------------------- kernels

// Sizes around every unroll and vector width, and one long vector.
const int kernel_sizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 1000};

TEST(BitwiseKernels, DotNorm2AndNormMaxOnRandomData)
{
    std::mt19937_64 gen(11);
    for (int n : kernel_sizes) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const vec x = random_vector(gen, n, -1e3, 1e3), y = random_vector(gen, n);
        EXPECT_TRUE(same_bytes(dot(n, x.data(), y.data()), dot_ref(n, x.data(), y.data())));
        EXPECT_TRUE(same_bytes(norm2(n, x.data()), norm2_ref(n, x.data())));
        EXPECT_TRUE(same_bytes(norm_max(n, x.data()), norm_max_ref(n, x.data())));
    }
}

TEST(BitwiseKernels, NormMaxSkipsNaNAndKeepsInfinityInEveryLane)
{
    // The special value at each position modulo the unroll width.
    for (double special : {nan_value, inf_value, -inf_value, -0.0}) {
        for (int n = 1; n <= 9; ++n) {
            for (int at = 1; at <= n; ++at) {
                vec x(std::size_t(n) + 2, 0.0);
                for (int i = 1; i <= n; ++i)
                    x[i] = (i % 3 == 0 ? -0.5 : 0.25) * i;
                x[at] = special;
                EXPECT_TRUE(same_bytes(norm_max(n, x.data()), norm_max_ref(n, x.data())))
                    << "special " << special << " n " << n << " at " << at;
            }
        }
        vec all(6, special);
        EXPECT_TRUE(same_bytes(norm_max(4, all.data()), norm_max_ref(4, all.data())));
    }
}

TEST(BitwiseKernels, AxpyInEveryAliasing)
{
    std::mt19937_64 gen(12);
    for (int n : kernel_sizes) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const double a = -1.3750000000000002;
        const vec x = random_vector(gen, n), y = random_vector(gen, n);
        vec z = random_vector(gen, n), zr = z;
        axpy(n, a, x.data(), y.data(), z.data());
        axpy_ref(n, a, x.data(), y.data(), zr.data());
        EXPECT_TRUE(same_bytes(z, zr)) << "z apart";

        vec zx = x, zxr = x;
        axpy(n, a, zx.data(), y.data(), zx.data());
        axpy_ref(n, a, zxr.data(), y.data(), zxr.data());
        EXPECT_TRUE(same_bytes(zx, zxr)) << "z = x";

        vec zy = y, zyr = y;
        axpy(n, a, x.data(), zy.data(), zy.data());
        axpy_ref(n, a, x.data(), zyr.data(), zyr.data());
        EXPECT_TRUE(same_bytes(zy, zyr)) << "z = y";

        vec all = x, allr = x;
        axpy(n, a, all.data(), all.data(), all.data());
        axpy_ref(n, a, allr.data(), allr.data(), allr.data());
        EXPECT_TRUE(same_bytes(all, allr)) << "z = x = y";
    }
}

// ---------------------------------------------------------------- operator

struct grid_case {
    int d, N;
};

// N = 1 and 2 (end points that coincide or touch), odd N, and one N past
// every vector width in each dimension.
const grid_case grids[] = {{1, 1}, {1, 2}, {1, 3}, {1, 8}, {1, 101}, {2, 1}, {2, 2}, {2, 3},
                           {2, 7}, {2, 33}, {3, 1}, {3, 2}, {3, 3}, {3, 6}, {3, 17}};

int size_of(grid_case g)
{
    int n = 1;
    for (int i = 0; i < g.d; ++i)
        n *= g.N;
    return n;
}

TEST(BitwiseOperator, ApplyOperatorOnEveryShape)
{
    std::mt19937_64 gen(21);
    for (grid_case gc : grids) {
        const int n = size_of(gc);
        for (operator_params p : {operator_params{gc.N, gc.d, 0.0, 0.00010942411650684114},
                                  operator_params{gc.N, gc.d, 1.7e3, 1.0}}) {
            SCOPED_TRACE("d = " + std::to_string(gc.d) + ", N = " + std::to_string(gc.N));
            const vec x = random_vector(gen, n);
            vec y = random_vector(gen, n), yr = y;
            apply_operator(p, x.data(), y.data());
            apply_operator_ref(p, x.data(), yr.data());
            EXPECT_TRUE(same_bytes(y, yr));
        }
    }
}

// The explicit time steps run as one pass over the grid lines; they must
// give the bits of their three loops done one after another.
TEST(BitwiseTimeSteps, ExplicitStepsOnEveryShape)
{
    std::mt19937_64 gen(34);
    const double tau = 10.0 / 7;
    for (grid_case gc : grids)
        for (int method : {1, 3}) {
            SCOPED_TRACE("d = " + std::to_string(gc.d) + ", N = " + std::to_string(gc.N) +
                         ", method " + std::to_string(method));
            const int n = size_of(gc);
            const vec f = random_vector(gen, n), u = random_vector(gen, n),
                      v = random_vector(gen, n, -50.0, 50.0);
            vec Au = random_vector(gen, n), u_new = random_vector(gen, n),
                v_new = random_vector(gen, n), rhs = random_vector(gen, n);
            vec Au_r = Au, u_new_r = u_new, v_new_r = v_new;
            const vec rhs_before = rhs;
            operator_params op{gc.N, gc.d, 123.0, 1.0};
            time_step(f.data(), rhs.data(), u.data(), v.data(), Au.data(), u_new.data(),
                      v_new.data(), nullptr, &op, method, 0, n, n / gc.N, tau, 1.0 / tau);

            for (int i = 1; i <= n; ++i)
                u_new_r[i] = tau * v[i] + u[i];
            apply_operator_ref({gc.N, gc.d, 0.0, 1.0}, method == 1 ? u.data() : u_new_r.data(),
                               Au_r.data());
            for (int i = 1; i <= n; ++i)
                v_new_r[i] = (f[i] - Au_r[i]) * tau + v[i];
            EXPECT_TRUE(same_bytes(u_new, u_new_r));
            EXPECT_TRUE(same_bytes(Au, Au_r));
            EXPECT_TRUE(same_bytes(v_new, v_new_r));
            EXPECT_TRUE(same_bytes(rhs, rhs_before));
            EXPECT_EQ(op.sigma, 0.0);
        }
}

TEST(BitwiseOperator, InvalidGridLeavesOutputAlone)
{
    std::mt19937_64 gen(22);
    for (grid_case gc : {grid_case{0, 3}, grid_case{4, 2}, grid_case{2, 0}, grid_case{3, -1}}) {
        const vec x = random_vector(gen, 8);
        vec y = random_vector(gen, 8);
        const vec before = y;
        apply_operator({gc.N, gc.d, 0.0, 1.0}, x.data(), y.data());
        EXPECT_TRUE(same_bytes(y, before)) << gc.d << " " << gc.N;
    }
}

// ---------------------------------------------------------- iterative solvers

using solver_fn = int (*)(int, int, operator_params, const double*, double*, int*, double*);

struct solver_pair {
    const char* name;
    solver_fn fast, ref;
};

const solver_pair iterative[] = {{"cg", cg_method, cg_method_ref},
                                 {"gradient", gradient_method, gradient_method_ref}};

// How the start is made and where the call ends.
enum start_kind { random_start, exact_start };

struct solve_case {
    grid_case g;
    double sigma, c;
    start_kind start;
    int limit;
    double tol;
};

// Every exit: start vector meeting the test, limit 0, limit reached,
// convergence; the stationary and the instationary coefficients.
const solve_case solves[] = {
    {{1, 1}, 0.0, 0.00010942411650684114, random_start, 1000000, 1e-6},
    {{1, 2}, 0.0, 1.0, random_start, 1000000, 1e-6},
    {{1, 50}, 0.0, 0.00010942411650684114, random_start, 1000000, 1e-6},
    {{2, 1}, 0.0, 1.0, random_start, 1000000, 1e-6},
    {{2, 2}, 400.0, 1.0, random_start, 1000000, 1e-6},
    {{2, 9}, 0.0, 0.00010942411650684114, random_start, 1000000, 1e-6},
    {{2, 13}, 2500.0, 1.0, random_start, 1000000, 1e-6},
    {{3, 1}, 0.0, 1.0, random_start, 1000000, 1e-6},
    {{3, 2}, 0.0, 1.0, random_start, 1000000, 1e-6},
    {{3, 5}, 0.0, 0.00010942411650684114, random_start, 1000000, 1e-6},
    {{3, 7}, 100.0, 1.0, random_start, 1000000, 1e-6},
    {{3, 11}, 0.0, 1.0, random_start, 25, 0.0},
    {{2, 31}, 0.0, 1.0, random_start, 40, 0.0},
    {{2, 9}, 0.0, 1.0, random_start, 0, 1e-6},
    {{2, 9}, 0.0, 1.0, random_start, -3, 1e-6},
    {{3, 3}, 0.0, 1.0, exact_start, 1000000, 1e-6},
    {{1, 4}, 0.0, 1.0, exact_start, 5, 0.0},
};

struct solve_outcome {
    int result, max_iter;
    double tol;
    vec x;
    std::string console;
};

solve_outcome run_solver(solver_fn f, int quiet, const solve_case& sc, const vec& b, const vec& x0)
{
    solve_outcome o{0, sc.limit, sc.tol, x0, ""};
    const int n = size_of(sc.g);
    const operator_params op{sc.g.N, sc.g.d, sc.sigma, sc.c};
    o.console = console_of(
        [&] { o.result = f(quiet, n, op, b.data(), o.x.data(), &o.max_iter, &o.tol); });
    return o;
}

TEST(BitwiseSolvers, IterativeMethodsOnEveryExit)
{
    std::mt19937_64 gen(31);
    for (const solver_pair& s : iterative) {
        for (const solve_case& sc : solves) {
            const int n = size_of(sc.g);
            vec b = random_vector(gen, n), x0 = random_vector(gen, n);
            if (sc.start == exact_start) {
                std::fill(b.begin() + 1, b.end() - 1, 0.0);
                std::fill(x0.begin() + 1, x0.end() - 1, 0.0);
            }
            for (int quiet : {0, 4}) {
                SCOPED_TRACE(std::string(s.name) + " d = " + std::to_string(sc.g.d) +
                             ", N = " + std::to_string(sc.g.N) + ", limit " +
                             std::to_string(sc.limit) + ", quiet " + std::to_string(quiet));
                const solve_outcome fast = run_solver(s.fast, quiet, sc, b, x0);
                const solve_outcome ref = run_solver(s.ref, quiet, sc, b, x0);
                EXPECT_EQ(fast.result, ref.result);
                EXPECT_EQ(fast.max_iter, ref.max_iter);
                EXPECT_TRUE(same_bytes(fast.tol, ref.tol)) << fast.tol << " vs " << ref.tol;
                EXPECT_TRUE(same_bytes(fast.x, ref.x));
                EXPECT_EQ(fast.console, ref.console);
            }
        }
    }
}

std::string unsigned_nan(std::string s)
{
    for (std::size_t at = s.find("-nan"); at != std::string::npos; at = s.find("-nan", at))
        s.erase(at, 1);
    return s;
}

TEST(BitwiseSolvers, IterativeMethodsOnAnInvalidOperatorFollowTheLiteralSteps)
{
    // apply_operator writes nothing for d = 4, so q stays 0 and the step
    // divides by zero: the NaNs that follow must appear in the same places.
    for (const solver_pair& s : iterative) {
        const solve_case sc{{4, 2}, 0.0, 1.0, random_start, 3, 1e-6};
        std::mt19937_64 gen(32);
        const vec b = random_vector(gen, 16), x0 = random_vector(gen, 16);
        const solve_outcome fast = run_solver(s.fast, 0, sc, b, x0);
        const solve_outcome ref = run_solver(s.ref, 0, sc, b, x0);
        EXPECT_EQ(fast.result, ref.result) << s.name;
        // The sign of a NaN made from two NaNs depends on which operand the
        // compiler puts first; it is the one thing allowed to differ here.
        EXPECT_EQ(unsigned_nan(fast.console), unsigned_nan(ref.console)) << s.name;
        for (int i = 0; i < 18; ++i)
            EXPECT_TRUE(same_bytes(fast.x[i], ref.x[i]) ||
                        (std::isnan(fast.x[i]) && std::isnan(ref.x[i])))
                << s.name << " i " << i;
    }
}

// ---------------------------------------------------------- eliminations

// A random band matrix with p sub- and q super-diagonals, diagonally
// dominant so that no pivot comes near zero; slots outside the matrix keep
// their guard value.
void random_band(std::mt19937_64& gen, int n, int p, int q, rows& A)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 1; i <= n; ++i)
        for (int j = std::max(1, i - p); j <= std::min(n, i + q); ++j)
            A.data[i][std::size_t(j - i + p)] = j == i ? 2.0 * (p + q + 1) + u(gen) : u(gen);
}

struct band_case {
    int n, p, q;
};

// Band width 1, one-sided bands, bands wider than the matrix, p != q, narrow
// bands (eliminated step by step) and wide ones (in blocks of 32 and of 64
// steps), sizes past several blocks and column slices that are multiples of
// nothing.
const band_case bands[] = {{1, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {50, 1, 1}, {9, 0, 3},
                           {9, 3, 0}, {10, 9, 9}, {6, 8, 8}, {97, 5, 13}, {131, 29, 7},
                           {203, 37, 37}, {260, 67, 70}, {300, 100, 45},
                           {600, 40, 300}, {530, 290, 21}, {350, 81, 81}, {411, 90, 130},
                           {477, 133, 85}, {60, 100, 90}, {600, 513, 520},
                           {610, 600, 604}};

TEST(BitwiseEliminations, BandSolverOnRandomBands)
{
    std::mt19937_64 gen(41);
    for (band_case bc : bands) {
        // The largest cases once, with the console: quiet only hides it.
        const bool large = double(bc.n) * bc.p * bc.q > 2e7;
        for (int quiet : {0, 2}) {
            if (large && quiet)
                continue;
            SCOPED_TRACE("n = " + std::to_string(bc.n) + ", p = " + std::to_string(bc.p) +
                         ", q = " + std::to_string(bc.q));
            rows A(bc.n, bc.p + bc.q + 1);
            random_band(gen, bc.n, bc.p, bc.q, A);
            rows Ar = A;
            vec b = random_vector(gen, bc.n), br = b;
            const std::string out =
                console_of([&] { gauss_band(quiet, bc.n, bc.p, bc.q, A.a(), b.data()); });
            const std::string outr =
                console_of([&] { gauss_band_ref(quiet, bc.n, bc.p, bc.q, Ar.a(), br.data()); });
            EXPECT_TRUE(same_rows(A, Ar));
            EXPECT_TRUE(same_bytes(b, br));
            EXPECT_EQ(out, outr);
        }
    }
}

// Orders 1, 2, 3 and sizes not a multiple of any block or column slice, past
// several of each, with 32 and with 64 steps per block.
const int full_sizes[] = {1, 2, 3, 4, 7, 37, 130, 203, 301, 613};

TEST(BitwiseEliminations, FullSolverOnRandomMatrices)
{
    std::mt19937_64 gen(42);
    for (int n : full_sizes) {
        for (int quiet : {0, 4}) {
            if (n > 400 && quiet)
                continue;
            SCOPED_TRACE("n = " + std::to_string(n));
            // Diagonally dominant, so that no pivot comes near zero.
            std::uniform_real_distribution<double> u(-1.0, 1.0);
            rows F(n, n + 1);
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    F.data[i][j] = i == j ? 2.0 * n + u(gen) : u(gen);
            rows Fr = F;
            vec b = random_vector(gen, n), br = b;
            const std::string out = console_of([&] { gauss(quiet, n, F.a(), b.data()); });
            const std::string outr = console_of([&] { gauss_ref(quiet, n, Fr.a(), br.data()); });
            EXPECT_TRUE(same_rows(F, Fr));
            EXPECT_TRUE(same_bytes(b, br));
            EXPECT_EQ(out, outr);
        }
    }
}

TEST(BitwiseEliminations, BothSolversOnAssembledMatrices)
{
    std::mt19937_64 gen(43);
    const grid_case assembled[] = {{1, 1}, {1, 2}, {1, 40}, {2, 1}, {2, 2}, {2, 5},
                                   {2, 23}, {3, 1}, {3, 2}, {3, 4}, {3, 7}, {3, 10}};
    for (grid_case gc : assembled) {
        SCOPED_TRACE("d = " + std::to_string(gc.d) + ", N = " + std::to_string(gc.N));
        const int n = size_of(gc), bw = n / gc.N;
        const operator_params op{gc.N, gc.d, gc.d == 2 ? 900.0 : 0.0, gc.d == 2 ? 1.0 : 0.00010942411650684114};
        const vec f = random_vector(gen, n);

        rows B(n, 2 * bw + 1), Br(n, 2 * bw + 1);
        assemble_band(op, B.a());
        assemble_band_ref(op, Br.a());
        ASSERT_TRUE(same_rows(B, Br));
        vec b = f, br = f;
        const std::string out = console_of([&] { gauss_band(0, n, bw, bw, B.a(), b.data()); });
        const std::string outr =
            console_of([&] { gauss_band_ref(0, n, bw, bw, Br.a(), br.data()); });
        EXPECT_TRUE(same_rows(B, Br)) << "band factors";
        EXPECT_TRUE(same_bytes(b, br)) << "band solution";
        EXPECT_EQ(out, outr);

        if (n > 400)
            continue;
        rows F(n, n + 1), Fr(n, n + 1);
        assemble_full(op, F.a());
        assemble_full_ref(op, Fr.a());
        ASSERT_TRUE(same_rows(F, Fr));
        vec c = f, cr = f;
        const std::string fout = console_of([&] { gauss(0, n, F.a(), c.data()); });
        const std::string foutr = console_of([&] { gauss_ref(0, n, Fr.a(), cr.data()); });
        EXPECT_TRUE(same_rows(F, Fr)) << "full factors";
        EXPECT_TRUE(same_bytes(c, cr)) << "full solution";
        EXPECT_EQ(fout, foutr);
    }
}

}  // namespace
