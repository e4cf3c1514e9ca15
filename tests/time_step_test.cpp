// time_step against the exact discrete dynamics of each method.
//
// When u and v are multiples a*phi, b*phi of one eigenvector phi of A_h
// (A_h phi = lambda phi), every method maps (a, b) by a fixed 2-by-2 matrix,
// so after j steps u = a_j*phi and v = b_j*phi with (a_j, b_j) the j-th
// iterate of that scalar recurrence.  phi = sin(pi x_1)...sin(pi x_d) is
// such an eigenvector with lambda = (4d/h^2) sin^2(pi h/2).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "korvel.h"

namespace {

const double pi = 3.141592653589793;

// The grid quantities and all storage of one run, sized as the driver sizes
// them: grid vectors of n + 2 doubles, the matrix only for solvers 1 and 2.
struct grid {
    int d, N, n, bw;
    double h;
    std::vector<double> f, rhs, u, v, Au, u_new, v_new, phi;
    std::vector<double> block;
    std::vector<double*> rows;

    grid(int d_, int N_, int solver) : d(d_), N(N_)
    {
        n = int(std::pow(double(N), double(d)));
        bw = int(std::pow(double(N), double(d - 1)));
        h = 1.0 / (N + 1);
        for (auto* w : {&f, &rhs, &u, &v, &Au, &u_new, &v_new, &phi})
            w->assign(n + 2, 0.0);
        const int len = solver == 1 ? n + 1 : solver == 2 ? 2 * bw + 1 : 0;
        if (len > 0) {
            block.assign(std::size_t(n + 1) * len, 0.0);
            for (int k = 0; k <= n; ++k)
                rows.push_back(block.data() + std::size_t(k) * len);
        }
        const int n2 = d >= 2 ? N : 1, n3 = d == 3 ? N : 1;
        int k = 0;
        for (int i3 = 1; i3 <= n3; ++i3)
            for (int i2 = 1; i2 <= n2; ++i2)
                for (int i1 = 1; i1 <= N; ++i1) {
                    double p = std::sin(i1 * h * pi);
                    if (d >= 2)
                        p *= std::sin(i2 * h * pi);
                    if (d == 3)
                        p *= std::sin(i3 * h * pi);
                    phi[++k] = p;
                }
    }

    double** A() { return rows.empty() ? nullptr : rows.data(); }

    // One step from (u, v) with the new level copied back, as the driver does.
    void step(int method, int solver, double tau)
    {
        operator_params op = {N, d, 0.0, 1.0};
        time_step(f.data(), rhs.data(), u.data(), v.data(), Au.data(), u_new.data(),
                  v_new.data(), A(), &op, method, solver, n, bw, tau, 1.0 / tau);
        u = u_new;
        v = v_new;
    }

    // The coefficient of phi in w: the other eigenvectors are orthogonal to
    // it, so this isolates the mode even when rounding has excited others.
    double coef(const std::vector<double>& w) const
    {
        return dot(n, w.data(), phi.data()) / dot(n, phi.data(), phi.data());
    }
};

long double eigenvalue(int d, int N)
{
    const long double h = 1.0L / (N + 1), s = std::sin(3.14159265358979323846264338L * h / 2);
    return 4.0L * d / (h * h) * s * s;
}

// One step of the scalar recurrence of method on (a, b) for eigenvalue L.
void recur(int method, long double L, long double tau, long double& a, long double& b)
{
    switch (method) {
    case 1: {  // explicit Euler
        const long double a1 = a + tau * b;
        b = b - tau * L * a;
        a = a1;
        break;
    }
    case 2:  // implicit Euler: a1 = a + tau*b1, b1 = b - tau*L*a1
        a = (a + tau * b) / (1 + tau * tau * L);
        b = b - tau * L * a;
        break;
    case 3:  // explicit/implicit Euler: velocity from the new displacement
        a = a + tau * b;
        b = b - tau * L * a;
        break;
    case 4: {  // implicit midpoint rule with midpoint w = (a + a1)/2
        const long double w = (4 * a + 2 * tau * b) / (4 + tau * tau * L);
        a = a + tau * (b - tau * L * w / 2);
        b = b - tau * L * w;
        break;
    }
    }
}

struct method_case {
    int method, solver;
    double tol;  // bound on |u - a_j phi|, |v - b_j phi| relative to |(a_j, b_j)|
};

// Direct solvers and the explicit methods differ from the recurrence only by
// rounding; the iterative solvers stop at a residual ratio of 1e-6.
const method_case method_cases[] = {
    {1, 0, 1e-12}, {3, 0, 1e-12},
    {2, 1, 1e-12}, {2, 2, 1e-12}, {2, 3, 1e-6}, {2, 4, 1e-6},
    {4, 1, 1e-12}, {4, 2, 1e-12}, {4, 3, 1e-6}, {4, 4, 1e-6},
};

struct dim_case {
    int d, N;
};
const dim_case dim_cases[] = {{1, 9}, {2, 4}, {3, 3}};

TEST(TimeStep, EachMethodFollowsItsRecurrenceOnAnEigenvector)
{
    const double tau = 10.0 / 200;
    const int steps = 20;
    for (const dim_case& dc : dim_cases)
        for (const method_case& mc : method_cases) {
            SCOPED_TRACE(testing::Message() << "d = " << dc.d << ", N = " << dc.N << ", method "
                                            << mc.method << ", solver " << mc.solver);
            grid g(dc.d, dc.N, mc.solver);
            // a nonzero start displacement makes the first step use both
            // columns of the recurrence
            long double a = 0.25L, b = pi * std::sqrt(double(dc.d));
            for (int k = 1; k <= g.n; ++k) {
                g.u[k] = double(a) * g.phi[k];
                g.v[k] = double(b) * g.phi[k];
            }
            const long double L = eigenvalue(dc.d, dc.N);
            double worst = 0.0;
            for (int j = 1; j <= steps; ++j) {
                g.step(mc.method, mc.solver, tau);
                recur(mc.method, L, tau, a, b);
                const double scale = double(std::fabs(a) + std::fabs(b));
                for (int k = 1; k <= g.n; ++k) {
                    worst = std::max(worst, std::fabs(g.u[k] - double(a) * g.phi[k]) / scale);
                    worst = std::max(worst, std::fabs(g.v[k] - double(b) * g.phi[k]) / scale);
                }
            }
            EXPECT_LE(worst, mc.tol);
        }
}

// Off an eigenvector the iterative solvers need many iterations; they must
// still reach the direct solvers' result to about their tolerance, and the
// band elimination must give the full elimination's result up to rounding.
TEST(TimeStep, SolversAgreeOnGeneralData)
{
    const double tau = 10.0 / 100;
    for (const dim_case& dc : dim_cases)
        for (int method : {2, 4}) {
            std::vector<std::vector<double>> u_end;
            for (int solver = 1; solver <= 4; ++solver) {
                grid g(dc.d, dc.N, solver);
                const int n2 = dc.d >= 2 ? dc.N : 1, n3 = dc.d == 3 ? dc.N : 1;
                int k = 0;
                for (int i3 = 1; i3 <= n3; ++i3)
                    for (int i2 = 1; i2 <= n2; ++i2)
                        for (int i1 = 1; i1 <= dc.N; ++i1) {
                            const double x = i1 * g.h;
                            ++k;
                            g.u[k] = x * (1 - x) * (1 + i2) / (1 + i3);
                            g.v[k] = (x - 0.3) * i3 - i2 * 0.5;
                        }
                for (int j = 1; j <= 5; ++j)
                    g.step(method, solver, tau);
                u_end.push_back(g.u);
            }
            const int n = int(u_end[0].size()) - 2;
            const double scale = norm_max(n, u_end[0].data());
            for (int solver = 2; solver <= 4; ++solver) {
                SCOPED_TRACE(testing::Message() << "d = " << dc.d << ", method " << method
                                                << ", solver " << solver);
                double diff = 0.0;
                for (int k = 1; k <= n; ++k)
                    diff = std::max(diff, std::fabs(u_end[solver - 1][k] - u_end[0][k]));
                EXPECT_LE(diff / scale, solver == 2 ? 1e-12 : 1e-5);
            }
        }
}

// The files of the driver hold these numbers to the last bit, so one step
// must be formed exactly as prescribed: the explicit updates in their order,
// and for the implicit methods the right-hand side s*u + b*v + f solved by
// the chosen solver from the start vector u.  This also tells the solvers
// apart, which the tolerance-level comparisons above cannot.
TEST(TimeStep, OneStepIsFormedInThePrescribedOrder)
{
    const int d = 2, N = 3;
    const double tau = 10.0 / 7, inv_tau = 1.0 / tau;
    const method_case* end = method_cases + sizeof method_cases / sizeof method_cases[0];
    for (const method_case* mc = method_cases; mc != end; ++mc) {
        SCOPED_TRACE(testing::Message() << "method " << mc->method << ", solver " << mc->solver);
        grid g(d, N, mc->solver);
        for (int k = 1; k <= g.n; ++k) {
            g.f[k] = 0.125 * k - 0.5;
            g.u[k] = 1.0 / (k + 2);
            g.v[k] = std::sin(0.7 * k);
        }
        const std::vector<double> f = g.f, u = g.u, v = g.v;
        operator_params op = {N, d, 0.0, 1.0};
        time_step(g.f.data(), g.rhs.data(), g.u.data(), g.v.data(), g.Au.data(), g.u_new.data(),
                  g.v_new.data(), g.A(), &op, mc->method, mc->solver, g.n, g.bw, tau, inv_tau);

        const int n = g.n;
        std::vector<double> un(n + 2, 0.0), vn(n + 2, 0.0), Au(n + 2, 0.0);
        operator_params lap = {N, d, 0.0, 1.0};
        if (mc->method == 1 || mc->method == 3) {
            for (int i = 1; i <= n; ++i)
                un[i] = tau * v[i] + u[i];
            apply_operator(lap, mc->method == 1 ? u.data() : un.data(), Au.data());
        } else {
            const double s = mc->method == 2 ? inv_tau * inv_tau : inv_tau * inv_tau * 4.0;
            const double b = mc->method == 2 ? inv_tau : inv_tau + inv_tau;
            const operator_params sys = {N, d, s, 1.0};
            std::vector<double> rhs(n + 2, 0.0);
            for (int i = 1; i <= n; ++i)
                rhs[i] = s * u[i] + (b * v[i] + f[i]);
            grid m(d, N, mc->solver);
            int max_iter = 1000000;
            double tol = 1e-6;
            switch (mc->solver) {
            case 1:
                assemble_full(sys, m.A());
                un = rhs;
                gauss(1, n, m.A(), un.data());
                break;
            case 2:
                assemble_band(sys, m.A());
                un = rhs;
                gauss_band(1, n, g.bw, g.bw, m.A(), un.data());
                break;
            case 3:
                un = u;
                gradient_method(1, n, sys, rhs.data(), un.data(), &max_iter, &tol);
                break;
            case 4:
                un = u;
                cg_method(1, n, sys, rhs.data(), un.data(), &max_iter, &tol);
                break;
            }
            apply_operator(lap, un.data(), Au.data());
            if (mc->method == 4)
                for (int i = 1; i <= n; ++i)
                    un[i] = ((f[i] - Au[i]) * tau * 0.5 + v[i]) * tau + u[i];
        }
        for (int i = 1; i <= n; ++i)
            vn[i] = (f[i] - Au[i]) * tau + v[i];
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(g.u_new[i], un[i]) << "u_new[" << i << "]";
            EXPECT_EQ(g.v_new[i], vn[i]) << "v_new[" << i << "]";
        }
    }
}

// The amplitude sqrt(a^2 + b^2/lambda) of the mode the driver starts (u = 0,
// v = pi*sqrt(d)*phi, the standing wave of amplitude 1), on d = 1, N = 9.
// Methods 3 and 4 conserve a quadratic form of (a, b) exactly:
// lambda*a^2 + b^2 + tau*lambda*a*b and lambda*a^2 + b^2.
TEST(TimeStep, AmplitudeGrowsDampsOrStays)
{
    struct amp_case {
        int method, solver, m;
    };
    const amp_case cases[] = {{1, 0, 1000}, {2, 2, 200}, {3, 0, 200}, {4, 1, 200}};
    const double L = double(eigenvalue(1, 9));
    for (const amp_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << ", m = " << c.m);
        grid g(1, 9, c.solver);
        for (int k = 1; k <= g.n; ++k)
            g.v[k] = std::sin(k * g.h * pi) * pi;
        const double tau = 10.0 / c.m;
        const double cross = c.method == 3 ? tau * L : 0.0;
        auto form = [&](double a, double b) { return L * a * a + b * b + cross * a * b; };
        const double b0 = g.coef(g.v), amp0 = std::fabs(b0) / std::sqrt(L), q0 = form(0.0, b0);
        double amp = amp0, lo = amp0, hi = amp0, q_dev = 0.0;
        bool monotone = true;
        for (int j = 1; j <= c.m; ++j) {
            g.step(c.method, c.solver, tau);
            const double a = g.coef(g.u), b = g.coef(g.v);
            const double next = std::sqrt(a * a + b * b / L);
            if ((c.method == 1 && !(next > amp)) || (c.method == 2 && !(next < amp)))
                monotone = false;
            amp = next;
            lo = std::min(lo, amp);
            hi = std::max(hi, amp);
            q_dev = std::max(q_dev, std::fabs(form(a, b) - q0) / q0);
            // u at x = 0.5 (index 5) at t = 0.5: the exact wave is 1 there
            if (j * 20 == c.m && (c.method == 3 || c.method == 4)) {
                EXPECT_NEAR(g.u[5], 1.0, 0.01);
            }
        }
        switch (c.method) {
        case 1:  // magnified every step, yet by less than 2 over [0, 10]
            EXPECT_TRUE(monotone);
            EXPECT_GT(amp, 1.5 * amp0);
            EXPECT_LT(amp, 2 * amp0);
            break;
        case 2:  // damped every step
            EXPECT_TRUE(monotone);
            EXPECT_LT(amp, 0.5 * amp0);
            break;
        case 3:  // the amplitude swings by about tau*sqrt(lambda)/4 = 4%
            EXPECT_GT(lo, 0.95 * amp0);
            EXPECT_LT(hi, 1.05 * amp0);
            EXPECT_LE(q_dev, 1e-12);
            break;
        case 4:
            EXPECT_NEAR(lo, amp0, 1e-12);
            EXPECT_NEAR(hi, amp0, 1e-12);
            EXPECT_LE(q_dev, 1e-12);
            break;
        }
    }
}

}  // namespace
