// The vector kernels, the stencil operator and the assembled matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "numerics.h"
#include "grid_util.h"

namespace {

const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double pi = 3.141592653589793;

// A grid vector holding v[1..n], with NaN in the two slots outside, so that
// a kernel that reads them gives itself away.
std::vector<double> grid(const std::vector<double>& v)
{
    std::vector<double> x(v.size() + 2, nan_);
    for (std::size_t i = 0; i < v.size(); ++i)
        x[i + 1] = v[i];
    return x;
}

// Reproducible values in [-1, 1).
std::vector<double> random_grid(int n, unsigned seed)
{
    std::vector<double> x(std::size_t(n) + 2, nan_);
    for (int i = 1; i <= n; ++i) {
        seed = seed * 1103515245u + 12345u;
        x[i] = double((seed >> 8) & 0xffff) / 32768.0 - 1.0;
    }
    return x;
}

// The multi-index (i1, i2, i3) of point k, 1-based; unused indices are 1.
void indices(int k, int N, int d, int i[3])
{
    int r = k - 1;
    for (int j = 0; j < 3; ++j) {
        i[j] = j < d ? r % N + 1 : 1;
        r = j < d ? r / N : r;
    }
}

// ---------------------------------------------------------------- kernels

TEST(NormMax, LargestMagnitudeIgnoringNaN)
{
    struct row {
        std::vector<double> v;
        double expect;
    };
    const row rows[] = {
        {{}, 0.0},
        {{-3.0, 2.0}, 3.0},
        {{2.0, -3.0}, 3.0},
        {{nan_, 1.0}, 1.0},
        {{1.0, nan_}, 1.0},
        {{nan_, nan_}, 0.0},
        {{-0.0}, 0.0},
    };
    for (const row& r : rows) {
        const std::vector<double> x = grid(r.v);
        EXPECT_EQ(norm_max(int(r.v.size()), x.data()), r.expect) << "n = " << r.v.size();
    }
}

TEST(DotAndNorm2, ValuesAndEmptyVectors)
{
    const std::vector<double> x = grid({3.0, 4.0}), y = grid({2.0, -1.0});
    EXPECT_EQ(dot(2, x.data(), y.data()), 2.0);
    EXPECT_EQ(norm2(2, x.data()), 5.0);
    EXPECT_EQ(dot(0, x.data(), y.data()), 0.0);
    EXPECT_EQ(norm2(0, x.data()), 0.0);
    EXPECT_EQ(dot(-1, x.data(), y.data()), 0.0);
}

// The sums below come out differently in any order but increasing i (in
// reverse, pairwise, or with several partial sums).
TEST(DotAndNorm2, SumInIncreasingOrder)
{
    const double big = 1e16;  // big + 1 rounds back to big
    const std::vector<double> x = grid({1.0, big, 1.0, -big}), ones = grid({1, 1, 1, 1});
    EXPECT_EQ(dot(4, x.data(), ones.data()), 0.0);

    // 2^54 + 1 rounds back to 2^54, so the sixteen ones are lost one by one;
    // summed first they would survive the square root.
    std::vector<double> v(17, 1.0);
    v[0] = 134217728.0;  // 2^27
    const std::vector<double> z = grid(v);
    EXPECT_EQ(norm2(17, z.data()), 134217728.0);
}

TEST(Axpy, ElementwiseWithAnyAliasing)
{
    const std::vector<double> x0 = grid({1.0, -2.0, 0.5}), y0 = grid({4.0, 3.0, -1.0});
    const double expect[] = {6.0, -1.0, 0.0};  // 2*x + y
    enum { distinct, into_x, into_y, all_one };
    for (int mode : {distinct, into_x, into_y, all_one}) {
        std::vector<double> x = x0, y = y0, z(5, 7.0);
        double* out = mode == into_x || mode == all_one ? x.data() : mode == into_y ? y.data() : z.data();
        axpy(3, 2.0, x.data(), mode == all_one ? x.data() : y.data(), out);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(out[i], mode == all_one ? 3 * x0[i] : expect[i - 1]) << "mode " << mode << ", i = " << i;
        if (mode == distinct) {
            EXPECT_EQ(z[0], 7.0);
            EXPECT_EQ(z[4], 7.0);
        }
    }
    std::vector<double> z(5, 7.0);
    axpy(0, 2.0, x0.data(), y0.data(), z.data());
    EXPECT_EQ(z, std::vector<double>(5, 7.0));
}

// a*x rounds to exactly 1, so a*x + y is 0; a fused multiply-add would keep
// the product exact and give -2^-54.
TEST(Axpy, ProductRoundedBeforeTheSum)
{
    const double e = std::ldexp(1.0, -27);
    const std::vector<double> x = grid({1.0 + e}), y = grid({-1.0});
    std::vector<double> z(3, 0.0);
    axpy(1, 1.0 - e, x.data(), y.data(), z.data());
    EXPECT_EQ(z[1], 0.0);
}

// --------------------------------------------------------------- operator

TEST(ApplyOperator, SinglePointIsTheDiagonal)
{
    // h = 0.5, so c/h^2 = 4c exactly: y = (sigma + 8*d*c)*x.
    for (int d = 1; d <= 3; ++d) {
        const std::vector<double> x = grid({3.0});
        std::vector<double> y(3, 7.0);
        apply_operator({1, d, 0.5, 1.25}, x.data(), y.data());
        EXPECT_EQ(y[1], (0.5 + 8 * d * 1.25) * 3.0) << "d = " << d;
        EXPECT_EQ(y[0], 7.0);
        EXPECT_EQ(y[2], 7.0);
    }
}

TEST(ApplyOperator, SmallGrids)
{
    // d = 1, N = 3, sigma = 0, c = 1 on all ones: h = 1/4 exactly.
    {
        const std::vector<double> x = grid({1, 1, 1});
        std::vector<double> y(5, 7.0);
        apply_operator({3, 1, 0.0, 1.0}, x.data(), y.data());
        EXPECT_EQ(y, (std::vector<double>{7.0, 16.0, 0.0, 16.0, 7.0}));
    }
    // d = 1, N = 2: q = 9c up to rounding.
    {
        const double s = 0.5, c = 2.0;
        const std::vector<double> x = grid({1.0, 3.0});
        std::vector<double> y(4, 7.0);
        apply_operator({2, 1, s, c}, x.data(), y.data());
        EXPECT_DOUBLE_EQ(y[1], (s + 18 * c) * 1.0 - 9 * c * 3.0);
        EXPECT_DOUBLE_EQ(y[2], (s + 18 * c) * 3.0 - 9 * c * 1.0);
    }
    // d = 2, N = 2: each point has one neighbour in each direction.
    {
        const double s = 0.5, c = 2.0, diag = s + 36 * c, q = 9 * c;
        const std::vector<double> x = grid({1.0, 2.0, 3.0, 5.0});
        std::vector<double> y(6, 7.0);
        apply_operator({2, 2, s, c}, x.data(), y.data());
        const double expect[] = {diag * 1 - q * 3 - q * 2, diag * 2 - q * 5 - q * 1,
                                 diag * 3 - q * 1 - q * 5, diag * 5 - q * 2 - q * 3};
        for (int k = 1; k <= 4; ++k)
            EXPECT_DOUBLE_EQ(y[k], expect[k - 1]) << "k = " << k;
    }
}

TEST(ApplyOperator, OutsideItsDomainWritesNothing)
{
    const std::vector<double> x = grid({1, 2, 3, 4});
    for (operator_params p : {operator_params{2, 0, 0.0, 1.0}, operator_params{2, 4, 0.0, 1.0},
                              operator_params{0, 1, 0.0, 1.0}, operator_params{-1, 2, 0.0, 1.0}}) {
        std::vector<double> y(6, 7.0);
        apply_operator(p, x.data(), y.data());
        EXPECT_EQ(y, std::vector<double>(6, 7.0)) << "N = " << p.N << ", d = " << p.d;
    }
}

// The grid function prod sin(pi*i_j*h) is an eigenvector of A_h with the
// eigenvalue d*4*sin^2(pi*h/2)/h^2.
TEST(ApplyOperator, DiscreteEigenfunction)
{
    const int Ns[] = {7, 9, 6};
    for (int d = 1; d <= 3; ++d) {
        const int N = Ns[d - 1], n = power(N, d);
        const double h = 1.0 / (N + 1), sigma = 0.75, c = 0.3;
        const double s = std::sin(pi * h / 2);
        const double lambda = sigma + c * d * 4 * s * s / (h * h);
        std::vector<double> x(std::size_t(n) + 2, nan_), y(std::size_t(n) + 2, 7.0);
        for (int k = 1; k <= n; ++k) {
            int i[3];
            indices(k, N, d, i);
            x[k] = 1.0;
            for (int j = 0; j < d; ++j)
                x[k] *= std::sin(pi * i[j] * h);
        }
        apply_operator({N, d, sigma, c}, x.data(), y.data());
        for (int k = 1; k <= n; ++k)
            EXPECT_NEAR(y[k], lambda * x[k], 1e-12 * lambda) << "d = " << d << ", k = " << k;
        EXPECT_EQ(y[0], 7.0);
        EXPECT_EQ(y[n + 1], 7.0);
    }
}

// Row k of the operator taken point by point, in the order in which its
// terms must be added: diagonal first, then the neighbours from the slowest
// direction to the fastest, lower before upper.
double operator_row(operator_params p, const double* x, int k)
{
    const int N = p.N, d = p.d;
    const double h = 1.0 / double(N + 1), h2 = h * h, q = p.c / h2;
    const double diag = d == 1 ? q + q + p.sigma : d == 2 ? q * 4.0 + p.sigma : q * 6.0 + p.sigma;
    int i[3];
    indices(k, N, d, i);
    double y = diag * x[k];
    for (int j = d - 1; j >= 0; --j) {
        const int off = power(N, j);
        if (i[j] >= 2)
            y = y - q * x[k - off];
        if (i[j] <= N - 1)
            y = y - q * x[k + off];
    }
    return y;
}

TEST(ApplyOperator, BitForBitTheOrderOfTerms)
{
    const int Ns[] = {11, 6, 5};
    for (int d = 1; d <= 3; ++d) {
        const operator_params p = {Ns[d - 1], d, 0.37, 1.3};
        const int n = power(p.N, d);
        const std::vector<double> x = random_grid(n, 7u + d);
        std::vector<double> y(std::size_t(n) + 2, 7.0);
        apply_operator(p, x.data(), y.data());
        for (int k = 1; k <= n; ++k)
            ASSERT_EQ(y[k], operator_row(p, x.data(), k)) << "d = " << d << ", k = " << k;
    }
}

TEST(ApplyOperator, Symmetric)
{
    const int Ns[] = {8, 5, 4};
    for (int d = 1; d <= 3; ++d) {
        const operator_params p = {Ns[d - 1], d, 0.2, 0.9};
        const int n = power(p.N, d);
        const std::vector<double> u = random_grid(n, 1u), v = random_grid(n, 2u);
        std::vector<double> Mu(std::size_t(n) + 2), Mv(std::size_t(n) + 2);
        apply_operator(p, u.data(), Mu.data());
        apply_operator(p, v.data(), Mv.data());
        const double a = dot(n, u.data(), Mv.data()), b = dot(n, Mu.data(), v.data());
        EXPECT_NEAR(a, b, 1e-12 * norm2(n, Mu.data()) * norm2(n, v.data())) << "d = " << d;
    }
}

// --------------------------------------------------------------- assembly

TEST(Assembly, Interval)
{
    // d = 1, N = 3, sigma = 0, c = 1: h = 1/4, q = 16 exactly.
    storage A = make_storage(3, 4, 99.0), B = make_storage(3, 3, 99.0);
    assemble_full({3, 1, 0.0, 1.0}, A.ptr.data());
    assemble_band({3, 1, 0.0, 1.0}, B.ptr.data());
    const std::vector<std::vector<double>> full = {
        std::vector<double>(4, 99.0), {99, 32, -16, 0}, {99, -16, 32, -16}, {99, 0, -16, 32}};
    const std::vector<std::vector<double>> band = {
        std::vector<double>(3, 99.0), {99, 32, -16}, {-16, 32, -16}, {-16, 32, 99}};
    EXPECT_EQ(A.rows, full);
    EXPECT_EQ(B.rows, band);  // row 0 and the two slots outside the matrix untouched
}

TEST(Assembly, SquareBand)
{
    // d = 2, N = 2: bw = 2, q = 9 and the diagonal 36 up to rounding.
    storage B = make_storage(4, 5, 99.0);
    assemble_band({2, 2, 0.0, 1.0}, B.ptr.data());
    const double q = 9, g = 36;
    const double band[4][5] = {{0, 0, g, -q, -q}, {0, -q, g, 0, -q},
                               {-q, 0, g, -q, 0}, {-q, -q, g, 0, 0}};
    for (int k = 1; k <= 4; ++k)
        for (int s = 0; s < 5; ++s)
            EXPECT_DOUBLE_EQ(B.rows[k][s], band[k - 1][s]) << "row " << k << ", slot " << s;
    EXPECT_EQ(B.rows[0], std::vector<double>(5, 99.0));
}

TEST(Assembly, SinglePoint)
{
    for (int d = 1; d <= 3; ++d) {
        storage A = make_storage(1, 2, 99.0), B = make_storage(1, 3, 99.0);
        assemble_full({1, d, 0.5, 1.25}, A.ptr.data());
        assemble_band({1, d, 0.5, 1.25}, B.ptr.data());
        const double g = 0.5 + 8 * d * 1.25;
        EXPECT_EQ(A.rows[1][1], g) << "d = " << d;
        EXPECT_EQ(B.rows[1][1], g) << "d = " << d;
        // Zeroed for d = 2, 3; outside the matrix and so untouched for d = 1.
        const double outside = d == 1 ? 99.0 : 0.0;
        EXPECT_EQ(B.rows[1][0], outside) << "d = " << d;
        EXPECT_EQ(B.rows[1][2], outside) << "d = " << d;
    }
}

TEST(Assembly, OutsideItsDomainWritesNothing)
{
    for (operator_params p : {operator_params{2, 0, 0.0, 1.0}, operator_params{2, 4, 0.0, 1.0},
                              operator_params{0, 2, 0.0, 1.0}}) {
        storage A = make_storage(4, 5, 99.0), B = make_storage(4, 5, 99.0);
        assemble_full(p, A.ptr.data());
        assemble_band(p, B.ptr.data());
        const storage untouched = make_storage(4, 5, 99.0);
        EXPECT_EQ(A.rows, untouched.rows) << "N = " << p.N << ", d = " << p.d;
        EXPECT_EQ(B.rows, untouched.rows) << "N = " << p.N << ", d = " << p.d;
    }
}

// Every entry against the definition: the diagonal value, -c/h^2 where the
// multi-indices differ by one in one direction, 0 elsewhere; the band holds
// the same numbers through the slot rule; both come back unchanged after the
// storage was overwritten.
TEST(Assembly, FullAndBandHoldTheOperatorsMatrix)
{
    const int Ns[] = {5, 3, 3};
    for (int d = 1; d <= 3; ++d) {
        const operator_params p = {Ns[d - 1], d, 0.25, 1.5};
        const int N = p.N, n = power(N, d), bw = power(N, d - 1);
        const double h = 1.0 / double(N + 1), q = p.c / (h * h);
        const double diag = d == 1 ? q + q + p.sigma : d == 2 ? q * 4.0 + p.sigma : q * 6.0 + p.sigma;
        storage A = make_storage(n, n + 1, 99.0), B = make_storage(n, 2 * bw + 1, 99.0);
        assemble_full(p, A.ptr.data());
        assemble_band(p, B.ptr.data());
        for (int k = 1; k <= n; ++k)
            for (int m = 1; m <= n; ++m) {
                int a[3], b[3];
                indices(k, N, d, a);
                indices(m, N, d, b);
                const int dist = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
                const double expect = dist == 0 ? diag : dist == 1 ? -q : 0.0;
                ASSERT_EQ(A.rows[k][m], expect) << "d = " << d << ", entry " << k << "," << m;
                const int s = m - k + bw;
                if (s >= 0 && s <= 2 * bw) {
                    ASSERT_EQ(B.rows[k][s], expect) << "d = " << d << ", row " << k << ", slot " << s;
                }
            }
        EXPECT_EQ(A.rows[0], std::vector<double>(std::size_t(n) + 1, 99.0));
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(A.rows[k][0], 99.0);

        const storage A1 = A, B1 = B;
        for (int k = 1; k <= n; ++k) {
            for (int m = 1; m <= n; ++m)
                A.rows[k][m] = -5.0 * m;
            for (int s = 0; s <= 2 * bw; ++s)
                if (d > 1 || (k - bw + s >= 1 && k - bw + s <= n))
                    B.rows[k][s] = 3.0 * s;
        }
        assemble_full(p, A.ptr.data());
        assemble_band(p, B.ptr.data());
        EXPECT_EQ(A.rows, A1.rows) << "d = " << d;
        EXPECT_EQ(B.rows, B1.rows) << "d = " << d;
    }
}

TEST(Assembly, MatrixTimesVectorIsTheOperator)
{
    const int Ns[] = {9, 4, 3};
    for (int d = 1; d <= 3; ++d) {
        const operator_params p = {Ns[d - 1], d, 0.1, 2.0};
        const int n = power(p.N, d);
        storage A = make_storage(n, n + 1, 0.0);
        assemble_full(p, A.ptr.data());
        const std::vector<double> x = random_grid(n, 3u);
        std::vector<double> y(std::size_t(n) + 2);
        apply_operator(p, x.data(), y.data());
        const double tol = 1e-14 * 2 * d * p.c * (p.N + 1) * (p.N + 1);
        for (int k = 1; k <= n; ++k) {
            double s = 0.0;
            for (int m = 1; m <= n; ++m)
                s += A.rows[k][m] * x[m];
            EXPECT_NEAR(s, y[k], tol) << "d = " << d << ", k = " << k;
        }
    }
}

}  // namespace
