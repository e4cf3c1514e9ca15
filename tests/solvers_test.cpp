// The four linear solvers: results, in/out arguments, every exit, and the
// exact bytes they write to the console.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "numerics.h"
#include "grid_util.h"

namespace {

// Fills the slots that a correct solver has no reason to read. Arithmetic on a NaN gives NaN, so a
// stray read shows up in the result instead of passing unnoticed as a zero would.
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double pi = 3.141592653589793;

// Everything written to std::cout while it lives.
struct cout_capture {
    // Must be declared before old: members are initialised in declaration order, and the
    // initialiser of old already hands the buffer of s to std::cout.
    std::ostringstream s;
    std::streambuf* old;
    cout_capture() : old(std::cout.rdbuf(s.rdbuf())) {}
    // Puts the saved buffer back before s is destroyed, also when a test leaves its scope early.
    // Without this std::cout would go on writing into a dead buffer.
    ~cout_capture() { std::cout.rdbuf(old); }
    std::string text() const { return s.str(); }
};

// The grid function prod sin(pi*i_j*h), an eigenvector of A_h, with NaN in
// the slots outside 1..n.
std::vector<double> eigenvector(int N, int d)
{
    const int n = power(N, d);
    const double h = 1.0 / (N + 1);
    std::vector<double> v(std::size_t(n) + 2, nan_);
    for (int k = 1; k <= n; ++k) {
        // The digits of k - 1 in base N are the grid indices less one, first direction fastest.
        // For N = 3, d = 2, k = 6: r = 5 gives i_1 = 5 % 3 + 1 = 3, then r = 1 gives i_2 = 2.
        int r = k - 1;
        v[k] = 1.0;
        for (int j = 0; j < d; ++j) {
            v[k] *= std::sin(pi * (r % N + 1) * h);
            r /= N;
        }
    }
    return v;
}

// sigma + c*d*4*sin^2(pi*h/2)/h^2, the eigenvalue of M for eigenvector().
double eigenvalue(operator_params p)
{
    // For N = 1, d = 1, sigma = 0, c = 0.5: h = 0.5 and s * s = 0.5, so the value is 0.5 * 4 * 0.5
    // / 0.25 = 4, the single matrix entry used in the SizeOne test below.
    const double h = 1.0 / (p.N + 1), s = std::sin(pi * h / 2);
    return p.sigma + p.c * p.d * 4 * s * s / (h * h);
}

// The start vector of the stationary program: prod x(1-x).
std::vector<double> bubble(int N, int d)
{
    const int n = power(N, d);
    const double h = 1.0 / (N + 1);
    std::vector<double> v(std::size_t(n) + 2, nan_);
    for (int k = 1; k <= n; ++k) {
        // Same numbering of the unknowns as in eigenvector(), so that the vectors of both
        // functions can be combined entry by entry.
        int r = k - 1;
        v[k] = 1.0;
        for (int j = 0; j < d; ++j) {
            const double x = (r % N + 1) * h;
            v[k] *= x * (1 - x);
            r /= N;
        }
    }
    return v;
}

// Works on its own copy and leaves the first and last slot as they are, so times(0.0, v) is a zero
// vector that still has NaN at both ends. The bound is written i + 1 < size because size - 1 would
// wrap around for an empty vector.
std::vector<double> times(double a, std::vector<double> v)
{
    for (std::size_t i = 1; i + 1 < v.size(); ++i)
        v[i] *= a;
    return v;
}

// The row pointers are taken after the copy into s.rows, so they point into the storage's own rows
// and not into the argument. The solvers then change s.rows in place, where the tests read the
// factors.
storage from_rows(const std::vector<std::vector<double>>& rows)
{
    storage s;
    s.rows = rows;
    for (auto& r : s.rows)
        s.ptr.push_back(r.data());
    return s;
}

// ------------------------------------------------------ iterative solvers

using iterative = int (*)(int, int, operator_params, const double*, double*, int*, double*);

// One row per iterative solver, so that each shared test runs the same checks on both. The flag
// records the one difference in console output: whether a line feed is still written when the
// start vector already solves the system and no progress line appears.
struct method_row {
    const char* name;
    iterative solve;
    bool newline_when_start_solves;
};

// The order matters: the CG test further down picks its solver as methods[0].
const method_row methods[] = {
    {"CG-Methode", cg_method, false},
    {"Gradienten-Methode", gradient_method, true},
};

// Starts with a carriage return and has no line feed, since successive lines overwrite each other
// on the console. With an empty ratio it gives just the head that progress_values() searches for.
std::string progress_line(const char* name, int k, const std::string& ratio)
{
    return std::string("\rp  ") + name + ": k = " + std::to_string(k) + "  res_k/res_0 = " + ratio;
}

// The values printed by the progress lines of out, which must be exactly
// the lines of name for k = 0, 1, ..., last and one closing line feed.
std::vector<std::string> progress_values(const std::string& out, const char* name, int last)
{
    std::vector<std::string> v;
    EXPECT_FALSE(out.empty());
    // EXPECT_FALSE does not leave the function, and back() on an empty string is undefined, hence
    // the explicit return.
    if (out.empty())
        return v;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line feed, at the end";
    const std::string body = out.substr(0, out.size() - 1);
    std::size_t pos = 0;
    for (int k = 0; k <= last; ++k) {
        const std::string head = progress_line(name, k, "");
        if (body.compare(pos, head.size(), head) != 0) {
            // The list returned here is shorter than last + 1, so callers have to check its size
            // before they index it.
            ADD_FAILURE() << "no progress line for k = " << k << " at byte " << pos;
            return v;
        }
        // Searching from pos + 1 skips the carriage return of the current line. After the last
        // line find() gives npos, the largest value of its type, and min() turns that into the end
        // of the body.
        const std::size_t end = std::min(body.find('\r', pos + 1), body.size());
        v.push_back(body.substr(pos + head.size(), end - pos - head.size()));
        pos = end;
    }
    EXPECT_EQ(pos, body.size()) << "text after the line for k = " << last;
    return v;
}

struct iterative_run {
    int result, max_iter;
    double tol;
    std::vector<double> x;
    std::string out;
};

// Takes x, max_iter and tol by value because the solver overwrites them: the caller keeps its
// start vector and can reuse it, and the values handed back arrive in the result.
iterative_run run(const method_row& m, int quiet, operator_params op, const std::vector<double>& b,
                  std::vector<double> x, int max_iter, double tol)
{
    iterative_run r;
    // Lives until the function returns, so gtest output written by the caller is not caught.
    cout_capture cap;
    r.result = m.solve(quiet, power(op.N, op.d), op, b.data(), x.data(), &max_iter, &tol);
    r.max_iter = max_iter;
    r.tol = tol;
    r.x = x;
    r.out = cap.text();
    return r;
}

// Bitwise equality of two vectors, NaN slots included.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    // NaN == NaN is false, so two NaN slots are accepted by a separate test. Without it no vector
    // with NaN at its ends would equal its own copy.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))))
            return false;
    return true;
}

TEST(IterativeSolvers, StartVectorThatSolvesTheSystem)
{
    const operator_params op = {3, 2, 0.5, 1.0};
    const std::vector<double> zero = times(0.0, eigenvector(3, 2)), v = eigenvector(3, 2);
    // The right-hand side comes from the operator itself, so the residual b - M*x has to cancel to
    // exactly 0 and not merely to rounding size. That is what lets the test ask for tol == 0.0.
    std::vector<double> Mv = v;
    apply_operator(op, v.data(), Mv.data());
    struct row {
        const char* what;
        std::vector<double> b, x;
    };
    // A residual of exactly 0: res_0 is replaced by 1 and the ratio is 0.
    const row rows[] = {{"b = 0, x = 0", zero, zero}, {"x = v, b = M*v", Mv, v}};
    for (const method_row& m : methods)
        for (const row& r : rows)
            for (int quiet : {0, 3}) {
                // The limit of 100 leaves room to iterate, so max_iter coming back as 0 shows that
                // the solver stopped at the start vector. Quiet 3 stands for any nonzero value.
                const iterative_run got = run(m, quiet, op, r.b, r.x, 100, 1e-6);
                SCOPED_TRACE(std::string(m.name) + ", " + r.what + ", quiet " + std::to_string(quiet));
                EXPECT_EQ(got.result, 0);
                EXPECT_EQ(got.max_iter, 0);
                EXPECT_EQ(got.tol, 0.0);
                EXPECT_TRUE(same_bits(got.x, r.x));
                EXPECT_EQ(got.out, quiet == 0 && m.newline_when_start_solves ? "\n" : "");
            }
}

TEST(IterativeSolvers, LimitBelowOne)
{
    const operator_params op = {4, 2, 0.0, 1.0};
    const std::vector<double> b = eigenvector(4, 2), x = bubble(4, 2);
    for (const method_row& m : methods)
        for (int limit : {0, -3})
            for (int quiet : {0, 1}) {
                // With no iteration allowed the start residual is still measured and reported: the
                // ratio is res_0/res_0 = 1, the limit comes back unchanged even when negative, and
                // x keeps its start values.
                const iterative_run got = run(m, quiet, op, b, x, limit, 1e-6);
                SCOPED_TRACE(std::string(m.name) + ", limit " + std::to_string(limit));
                EXPECT_EQ(got.result, 1);
                EXPECT_EQ(got.max_iter, limit);
                EXPECT_DOUBLE_EQ(got.tol, 1.0);
                EXPECT_TRUE(same_bits(got.x, x));
                EXPECT_EQ(got.out, quiet ? "" : progress_line(m.name, 0, "1") + "\n");
            }
}

TEST(IterativeSolvers, LimitReached)
{
    const operator_params op = {9, 2, 0.0, 1.0};
    const std::vector<double> b = eigenvector(9, 2), x = bubble(9, 2);
    for (const method_row& m : methods) {
        SCOPED_TRACE(m.name);
        const iterative_run got = run(m, 0, op, b, x, 3, 1e-6);
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.max_iter, 3);
        EXPECT_GT(got.tol, 1e-6);
        const std::vector<std::string> values = progress_values(got.out, m.name, 3);
        ASSERT_EQ(values.size(), 4u);
        EXPECT_EQ(values[0], "1");
        // The last printed ratio and the one returned through tol must be the same number.
        EXPECT_EQ(values[3], fmt(got.tol));
        EXPECT_FALSE(same_bits(got.x, x));

        // quiet governs the console and nothing else.
        const iterative_run q = run(m, 1, op, b, x, 3, 1e-6);
        EXPECT_EQ(q.out, "");
        EXPECT_EQ(q.result, got.result);
        EXPECT_EQ(q.max_iter, got.max_iter);
        EXPECT_EQ(q.tol, got.tol);
        EXPECT_TRUE(same_bits(q.x, got.x));
    }
}

// A ratio equal to the tolerance meets the test.
TEST(IterativeSolvers, RatioEqualToTheToleranceConverges)
{
    const operator_params op = {6, 2, 0.0, 1.0};
    const std::vector<double> b = eigenvector(6, 2), x = bubble(6, 2);
    for (const method_row& m : methods) {
        // One iteration gives the ratio for k = 1. The second run repeats the same arithmetic with
        // that ratio as its tolerance, so it stops at k = 1 if the test is "less than or equal"; a
        // strict comparison would go on.
        const iterative_run first = run(m, 1, op, b, x, 1, 1e-6);
        ASSERT_EQ(first.result, 1) << m.name;
        const iterative_run again = run(m, 1, op, b, x, 100, first.tol);
        EXPECT_EQ(again.result, 0) << m.name;
        EXPECT_EQ(again.max_iter, 1) << m.name;
        EXPECT_EQ(again.tol, first.tol) << m.name;
    }
}

// The stationary program's problem: the iterate meets the residual test, and
// its distance from the discrete solution is bounded by the residual left.
TEST(IterativeSolvers, ConvergeOnThePoissonProblem)
{
    const double c = 0.00010942411650684114;
    for (const method_row& m : methods)
        for (int d = 1; d <= 3; ++d) {
            // Keeps the problems small: 9, 81 and 125 unknowns for d = 1, 2 and 3.
            const int N = d == 3 ? 5 : 9;
            const operator_params op = {N, d, 0.0, c};
            const int n = power(N, d);
            const double lambda = eigenvalue(op);
            const std::vector<double> v = eigenvector(N, d), b = times(d * c * pi * pi, v);
            const std::vector<double> x0 = bubble(N, d);
            SCOPED_TRACE(std::string(m.name) + ", d = " + std::to_string(d));
            const iterative_run got = run(m, 0, op, b, x0, 1000000, 1e-6);
            EXPECT_EQ(got.result, 0);
            EXPECT_GE(got.max_iter, 1);
            EXPECT_LE(got.tol, 1e-6);
            const std::vector<std::string> values = progress_values(got.out, m.name, got.max_iter);
            if (values.size() == std::size_t(got.max_iter) + 1) {
                EXPECT_EQ(values[0], "1");
                for (int k = 1; k < got.max_iter; ++k)
                    EXPECT_GT(std::stod(values[k]), 1e-6) << "k = " << k << " met the test already";
                EXPECT_EQ(values.back(), fmt(got.tol));
            }

            std::vector<double> r0(std::size_t(n) + 2), e(std::size_t(n) + 2);
            apply_operator(op, x0.data(), r0.data());
            // Turns M*x0 into the start residual b - M*x0 in place; its norm is needed to convert
            // the relative tol back to an absolute residual.
            axpy(n, -1.0, r0.data(), b.data(), r0.data());
            // M*v = lambda*v, so the system with right-hand side d*c*pi^2*v is solved by v times
            // the quotient of the two factors.
            const double u_scale = d * c * pi * pi / lambda;  // the solution is u_scale*v
            axpy(n, -u_scale, v.data(), got.x.data(), e.data());
            // plus the rounding of the exact solution itself
            EXPECT_LE(norm2(n, e.data()), 1.01 * got.tol * norm2(n, r0.data()) / lambda +
                                              1e-13 * u_scale * norm2(n, v.data()));
        }
}

// With an eigenvector as right-hand side and a zero start, the first step
// along the residual is exact.
TEST(IterativeSolvers, EigenvectorInOneIteration)
{
    for (const method_row& m : methods)
        for (int d = 1; d <= 3; ++d) {
            const operator_params op = {4, d, 0.25, 2.0};
            const std::vector<double> v = eigenvector(4, d);
            // The start residual is v and M*v = lambda*v, so the step length is 1/lambda and x
            // becomes v/lambda. For d = 1, lambda is about 19.35. What is left in tol is rounding.
            const iterative_run got = run(m, 1, op, v, times(0.0, v), 50, 1e-6);
            SCOPED_TRACE(std::string(m.name) + ", d = " + std::to_string(d));
            EXPECT_EQ(got.result, 0);
            EXPECT_EQ(got.max_iter, 1);
            EXPECT_LT(got.tol, 1e-12);
            const double lambda = eigenvalue(op);
            for (int k = 1; k <= power(4, d); ++k)
                EXPECT_NEAR(got.x[k], v[k] / lambda, 1e-14) << "k = " << k;
        }
}

TEST(IterativeSolvers, SizeOne)
{
    // The start 0.25 leaves the residual 3 - 4 * 0.25 = 2, and the step 2 / 4 = 0.5 leads to 0.75,
    // the solution.
    const operator_params op = {1, 1, 0.0, 0.5};  // M = (4)
    const std::vector<double> b = {nan_, 3.0, nan_}, x = {nan_, 0.25, nan_};
    for (const method_row& m : methods) {
        const iterative_run got = run(m, 0, op, b, x, 1000000, 1e-6);
        SCOPED_TRACE(m.name);
        EXPECT_EQ(got.result, 0);
        EXPECT_EQ(got.max_iter, 1);
        EXPECT_DOUBLE_EQ(got.x[1], 0.75);
        EXPECT_EQ(got.out, progress_line(m.name, 0, "1") + progress_line(m.name, 1, fmt(got.tol)) + "\n");
    }
}

// A sum of two eigenvectors has two distinct eigenvalues: CG is done in two
// iterations.
TEST(CgMethod, TwoEigenvaluesInTwoIterations)
{
    const int N = 7;
    const operator_params op = {N, 1, 0.0, 1.0};
    std::vector<double> b = eigenvector(N, 1);
    const double h = 1.0 / (N + 1);
    // Adds the eigenvector of the third sine mode. For h = 1/8 the two eigenvalues are about 9.74
    // and 79.0, so the start residual has parts in two eigenspaces.
    for (int i = 1; i <= N; ++i)
        b[i] += 3.0 * std::sin(3 * pi * i * h);
    const iterative_run got = run(methods[0], 1, op, b, times(0.0, b), 100, 1e-6);
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.max_iter, 2);
}

TEST(IterativeSolvers, NotANumberNeverMeetsTheTest)
{
    const operator_params op = {3, 1, 0.0, 1.0};
    // The NaN at x[2] is inside the grid this time and spoils the residual. Comparisons with NaN
    // are false, so a stopping test phrased as "not greater than tol" would report success; result
    // 1 at the full limit rules that out.
    const std::vector<double> b = eigenvector(3, 1), x = {nan_, 1.0, nan_, 1.0, nan_};
    for (const method_row& m : methods) {
        const iterative_run got = run(m, 1, op, b, x, 2, 1e-6);
        EXPECT_EQ(got.result, 1) << m.name;
        EXPECT_EQ(got.max_iter, 2) << m.name;
        EXPECT_TRUE(std::isnan(got.tol)) << m.name;
    }
}

// ---------------------------------------------------------- eliminations

TEST(Gauss, SizeOne)
{
    for (int quiet : {0, 1}) {
        // With one unknown there is no elimination step, so the console gets just the closing line
        // feed and the back substitution 3 / 4 is the whole work.
        storage A = from_rows({{nan_, nan_}, {nan_, 4.0}});
        std::vector<double> b = {nan_, 3.0, nan_};
        cout_capture cap;
        gauss(quiet, 1, A.ptr.data(), b.data());
        EXPECT_EQ(cap.text(), quiet ? "" : "\n");
        EXPECT_EQ(b[1], 0.75);
        EXPECT_EQ(A.rows[1][1], 4.0);
    }
}

TEST(Gauss, TwoByTwo)
{
    storage A = from_rows({{nan_, nan_, nan_}, {nan_, 4, 1}, {nan_, 2, 3}});
    std::vector<double> b = {nan_, 1, 2, nan_};
    gauss(1, 2, A.ptr.data(), b.data());
    // A now holds both factors: the multiplier 2 / 4 = 0.5 below the diagonal and 3 - 0.5 * 1 =
    // 2.5 on it. Then b[2] = (2 - 0.5) / 2.5 = 0.6 and b[1] = (1 - 0.6) / 4 = 0.1.
    EXPECT_EQ(A.rows[1][1], 4.0);
    EXPECT_EQ(A.rows[1][2], 1.0);
    EXPECT_EQ(A.rows[2][1], 0.5);
    EXPECT_EQ(A.rows[2][2], 2.5);
    EXPECT_DOUBLE_EQ(b[1], 0.1);
    EXPECT_DOUBLE_EQ(b[2], 0.6);

    // On its own factors the elimination solves another system.
    std::vector<double> b2 = {nan_, 1, 2, nan_};
    // The stored 0.5 is taken for a matrix entry, which leads to about (0.053, 0.789). A caller
    // has to assemble A again before each solve.
    gauss(1, 2, A.ptr.data(), b2.data());
    EXPECT_GT(std::fabs(b2[1] - 0.1) + std::fabs(b2[2] - 0.6), 0.01);
}

TEST(Gauss, ZeroPivotIsNotCaught)
{
    // The matrix is regular, with solution (2, 1), but rows are not exchanged: the division by the
    // zero pivot spreads infinities and NaN into b, and no error is reported.
    storage A = from_rows({{nan_, nan_, nan_}, {nan_, 0, 1}, {nan_, 1, 0}});
    std::vector<double> b = {nan_, 1, 2, nan_};
    gauss(1, 2, A.ptr.data(), b.data());
    EXPECT_FALSE(std::isfinite(b[1]) && std::isfinite(b[2]));
}

TEST(Eliminations, ProgressLines)
{
    const std::string gauss_head = "\rp  Gauss: A = LU   Schritt k = ";
    const std::string band_head = "\rp  Gauss fuer Bandmatrizen: A = LU   Schritt k = ";
    for (int quiet : {0, 2}) {
        storage A = make_storage(4, 5, 0.0), B = make_storage(4, 3, 0.0);
        std::vector<double> b(6, 1.0), c(6, 1.0);
        for (int k = 1; k <= 4; ++k) {
            A.rows[k][k] = 2.0;
            // Slot 1 is the diagonal, as a band row keeps column j at slot j - i + p and p is 1
            // here. Both matrices are twice the identity, so no pivot vanishes.
            B.rows[k][1] = 2.0;
        }
        std::string full_out, band_out;
        {
            // Each capture has its own block, so the first one has restored std::cout before the
            // second takes it over.
            cout_capture cap;
            gauss(quiet, 4, A.ptr.data(), b.data());
            full_out = cap.text();
        }
        {
            cout_capture cap;
            gauss_band(quiet, 4, 1, 1, B.ptr.data(), c.data());
            band_out = cap.text();
        }
        // Four unknowns need three elimination steps, so there is no line for k = 4.
        EXPECT_EQ(full_out, quiet ? "" : gauss_head + "1" + gauss_head + "2" + gauss_head + "3\n");
        EXPECT_EQ(band_out, quiet ? "" : band_head + "1" + band_head + "2" + band_head + "3\n");
    }
}

TEST(GaussBand, SizeOne)
{
    for (int quiet : {0, 1}) {
        // With p = q = 1 the slots on both sides of the diagonal lie outside a matrix of size one,
        // so the row and column ranges must be cut off at n.
        storage A = from_rows({{nan_, nan_, nan_}, {nan_, 4.0, nan_}});
        std::vector<double> b = {nan_, 3.0, nan_};
        cout_capture cap;
        gauss_band(quiet, 1, 1, 1, A.ptr.data(), b.data());
        EXPECT_EQ(cap.text(), quiet ? "" : "\n");
        EXPECT_EQ(b[1], 0.75);
    }
}

TEST(GaussBand, Tridiagonal)
{
    // The NaN slots lie outside the matrix: they must be neither read nor
    // written.
    storage A = from_rows({{nan_, nan_, nan_}, {nan_, 2, -1}, {-1, 2, -1}, {-1, 2, nan_}});
    std::vector<double> b = {nan_, 1, 0, 1, nan_};
    gauss_band(1, 3, 1, 1, A.ptr.data(), b.data());
    EXPECT_TRUE(std::isnan(A.rows[1][0]));
    EXPECT_EQ(A.rows[1][1], 2.0);
    EXPECT_EQ(A.rows[1][2], -1.0);
    // Multiplier -1 / 2 = -0.5 and pivot 2 - 0.5 = 1.5; in row 3 they are -1 / 1.5 = -2/3 and 2 -
    // 2/3 = 4/3. The solution is 1 in each place.
    EXPECT_EQ(A.rows[2][0], -0.5);
    EXPECT_EQ(A.rows[2][1], 1.5);
    EXPECT_EQ(A.rows[2][2], -1.0);
    EXPECT_DOUBLE_EQ(A.rows[3][0], -2.0 / 3.0);
    EXPECT_DOUBLE_EQ(A.rows[3][1], 4.0 / 3.0);
    EXPECT_TRUE(std::isnan(A.rows[3][2]));
    for (int i = 1; i <= 3; ++i)
        EXPECT_DOUBLE_EQ(b[i], 1.0) << "i = " << i;
}

// On a band matrix the full elimination only adds multiples of exact zeros
// outside the band, so the banded one must give the same bits: factors and
// solution.  The row range of a step is set by p, the column range by q.
TEST(GaussBand, SameBitsAsTheFullEliminationOnABandMatrix)
{
    struct row {
        int n, p, q;
    };
    // Covers unequal widths in both directions, a missing lower or upper part (p or q = 0), and p
    // = q = n - 1, where the band is the whole matrix.
    const row rows[] = {{6, 1, 2}, {6, 2, 1}, {5, 4, 4}, {6, 0, 2}, {6, 2, 0}, {7, 3, 3}};
    for (const row& r : rows) {
        SCOPED_TRACE("n = " + std::to_string(r.n) + ", p = " + std::to_string(r.p) +
                     ", q = " + std::to_string(r.q));
        const int w = r.p + r.q + 1;
        storage F = make_storage(r.n, r.n + 1, nan_), B = make_storage(r.n, w, nan_);
        unsigned seed = 11;
        for (int i = 1; i <= r.n; ++i)
            for (int j = 1; j <= r.n; ++j) {
                // A fixed seed and unsigned arithmetic, which wraps by definition, give the same
                // matrix on each run. Sixteen bits of it are scaled to the range from -1 up to but
                // not including 1.
                seed = seed * 1103515245u + 12345u;
                const double a = double((seed >> 8) & 0xffff) / 32768.0 - 1.0;
                const bool in_band = j - i >= -r.p && j - i <= r.q;
                // A row has at most p + q = w - 1 other entries, each of size at most 1, so w + 1
                // makes the matrix strictly diagonally dominant. Elimination without row exchange
                // then meets no zero pivot.
                F.rows[i][j] = !in_band ? 0.0 : i == j ? w + 1.0 : a;
                // For p = 1 entry (3, 5) goes to slot 5 - 3 + 1 = 3. Slots whose column falls
                // outside 1..n keep their NaN.
                if (in_band)
                    B.rows[i][j - i + r.p] = F.rows[i][j];
            }
        std::vector<double> bf(std::size_t(r.n) + 2, nan_);
        for (int i = 1; i <= r.n; ++i)
            bf[i] = 1.0 / i;
        std::vector<double> bb = bf;
        gauss(1, r.n, F.ptr.data(), bf.data());
        gauss_band(1, r.n, r.p, r.q, B.ptr.data(), bb.data());
        for (int i = 1; i <= r.n; ++i) {
            EXPECT_EQ(bb[i], bf[i]) << "i = " << i;
            for (int s = 0; s < w; ++s) {
                // The way back from slot to column: for p = 1, slot 0 of row 1 gives column 0,
                // which does not exist, so that slot must still hold its NaN.
                const int j = i - r.p + s;
                if (j >= 1 && j <= r.n)
                    EXPECT_EQ(B.rows[i][s], F.rows[i][j]) << "entry " << i << "," << j;
                else
                    EXPECT_TRUE(std::isnan(B.rows[i][s])) << "slot " << s << " of row " << i;
            }
        }
    }
}

// The Poisson matrix of both storages: the solution is the discrete one,
// ((pi*h/2)/sin(pi*h/2))^2 times the eigenvector when the right-hand side is
// d*c*pi^2 times it, and both eliminations agree.
TEST(Eliminations, SolveThePoissonProblem)
{
    const double c = 0.00010942411650684114;
    for (int d = 1; d <= 3; ++d) {
        // The neighbour in the last direction is N^(d-1) unknowns away, which sets the half
        // bandwidth: 1, 9 and 16 for the three cases.
        const int N = d == 3 ? 4 : 9, n = power(N, d), bw = power(N, d - 1);
        const operator_params op = {N, d, 0.0, c};
        const double h = 1.0 / (N + 1), s = std::sin(pi * h / 2);
        // This is d*c*pi^2 / eigenvalue(op) with d and c cancelled; for N = 9 it is about 1.0083.
        const double scale = (pi * h / 2) * (pi * h / 2) / (s * s);
        const std::vector<double> v = eigenvector(N, d), b = times(d * c * pi * pi, v);
        // NaN as the fill value means that the assembly has to write each entry the elimination
        // reads, zeros included; one left out would turn the solution into NaN.
        storage F = make_storage(n, n + 1, nan_), B = make_storage(n, 2 * bw + 1, nan_);
        assemble_full(op, F.ptr.data());
        assemble_band(op, B.ptr.data());
        std::vector<double> xf = b, xb = b, Mx(std::size_t(n) + 2);
        gauss(1, n, F.ptr.data(), xf.data());
        gauss_band(1, n, bw, bw, B.ptr.data(), xb.data());
        SCOPED_TRACE("d = " + std::to_string(d));
        for (int k = 1; k <= n; ++k) {
            EXPECT_NEAR(xf[k], scale * v[k], 1e-13) << "k = " << k;
            EXPECT_NEAR(xb[k], xf[k], 1e-13) << "k = " << k;
        }
        EXPECT_TRUE(std::isnan(xf[0]) && std::isnan(xf[n + 1]));
        // The eliminations have overwritten both matrices with their factors, so the residual is
        // checked with the operator, which needs no stored matrix. The entries of b are at most
        // about 0.003, hence the small absolute bound.
        apply_operator(op, xf.data(), Mx.data());
        for (int k = 1; k <= n; ++k)
            EXPECT_NEAR(Mx[k], b[k], 1e-15) << "k = " << k;
    }
}

}  // namespace
