// The reports of both programs when a solve stops at its iteration limit or
// an output file is incomplete: one added line each, and not a byte more or
// less when every solve converged and every file was written.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver.h"
#include "numerics.h"

namespace {

std::string str(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// Runs f with std::cout captured.
template <class F>
std::string captured(F f)
{
    std::ostringstream out;
    std::streambuf* const old = std::cout.rdbuf(out.rdbuf());
    f();
    std::cout.rdbuf(old);
    return out.str();
}

const double pi = 3.141592653589793;

// tassin's solve on the square, N = 9, with a lowered limit, fed to its
// report.  The gradient method needs some hundred iterations and CG some ten
// here, so a limit of a few stops both.
TEST(LimitReport, StationaryReportAddsTheLimitLineOnlyWhenTheSolveStopped)
{
    struct limit_case {
        int solver;
        int limit;
        bool stops;
    } cases[] = {
        {3, 5, true}, {4, 2, true}, {3, 1000000, false}, {4, 1000000, false}, {2, 1, false},
    };
    const int N = 9, n = N * N;
    const double h = 0.1;
    const operator_params op = {N, 2, 0.0, 0.00010942411650684114};
    for (const limit_case& c : cases) {
        SCOPED_TRACE("solver " + std::to_string(c.solver) + ", limit " + std::to_string(c.limit));
        std::vector<double> f(n + 2), u(n + 2), w(n + 2), block((n + 1) * (2 * N + 1));
        std::vector<double*> A(n + 1);
        for (int k = 0; k <= n; ++k)
            A[k] = &block[k * (2 * N + 1)];
        for (int j = 1; j <= N; ++j)
            for (int i = 1; i <= N; ++i) {
                const double x = i * h, y = j * h;
                f[i + (j - 1) * N] = 0.002159945483722468 * std::sin(x * pi) * std::sin(y * pi);
                u[i + (j - 1) * N] = x * (1 - x) * (y * (1 - y));
            }
        int k = -1;
        double ratio = -1;
        const int stopped = stationary_solve(c.solver, 1, n, N, op, A.data(), f.data(), u.data(),
                                             w.data(), c.limit, &k, &ratio);
        ASSERT_EQ(stopped, c.stops ? 1 : 0);
        if (c.stops) {
            EXPECT_EQ(k, c.limit);
            EXPECT_GT(ratio, 1e-6);
        }
        const double u_ip = u[5 + 4 * N];
        const std::string out = captured([&] {
            stationary_report(c.solver, 2, h, n, 0.5, 0.5, 0.5, u_ip, stopped, k, ratio, false, 12);
        });
        std::string expect = std::string("o\no  E R G E B N I S :\no\n") +
                             "o  Stationaeres Problem: " + solver_label(c.solver) + "\no\n" +
                             "o  Schrittweite: h = 0.1\no  Anzahl der Unbekannten: n = 81\no\n" +
                             "o  Mess-Gitterpunkt:     x_ip = (0.5,0.5)\n" +
                             "o  Loesung im Messpunkt: u_ip = " + str(u_ip) + "\n";
        if (c.stops)
            expect += std::string("o  Achtung: ") + solver_label(c.solver) +
                      " bei der Iterationsgrenze k = " + std::to_string(c.limit) +
                      " abgebrochen, res_k/res_0 = " + str(ratio) + "\n";
        expect += "o\no  Rechenzeit: 0.012s\no\n";
        EXPECT_EQ(out, expect);
    }
}

// korvel's report: the steps in which the solver stopped, and the files
// that are incomplete, each in one line after the measuring lines.
TEST(LimitReport, InstationaryReportAddsOneLinePerFault)
{
    struct report_case {
        bool reached;
        long long stopped;
        bool bad[3];
        const char* added;
    } cases[] = {
        {true, 0, {false, false, false}, ""},
        {false, 0, {false, false, false}, ""},
        {true, 37, {false, false, false},
         "o  Achtung: CG-Methode in 37 von 200 Zeitschritten bei der Iterationsgrenze "
         "abgebrochen\n"},
        {false, 1, {false, true, false},
         "o  Achtung: CG-Methode in 1 von 200 Zeitschritten bei der Iterationsgrenze abgebrochen\n"
         "o  Achtung: Datei \"t.dat\" ist unvollstaendig (Schreibfehler)\n"},
        {true, 0, {true, false, true},
         "o  Achtung: Datei \"x.dat\" ist unvollstaendig (Schreibfehler)\n"
         "o  Achtung: Datei \"xt.gnu\" ist unvollstaendig (Schreibfehler)\n"},
    };
    for (const report_case& c : cases) {
        SCOPED_TRACE(c.added);
        const std::string out = captured([&] {
            instationary_report(4, 4, 2, 0.1, 0.05, 81, 0.5, c.reached, 0.5, 0.5, 0.1, 0.999,
                                c.stopped, 200, c.bad, 1500);
        });
        std::string expect =
            "o\no  E R G E B N I S :\no\n"
            "o  Instationaeres Problem: implizite Mittelpunktsregel, CG-Methode\no\n"
            "o  Schrittweiten: h = 0.1   tau = 0.05\no  Anzahl der Unbekannten: n = 81\no\n";
        if (c.reached)
            expect += "o  Mess-Zeitpunkt:       t_jp = 0.5    wurde erreicht!\n"
                      "o  Mess-Gitterpunkt:     x_ip = (0.5,0.5)\n"
                      "o  Loesung im Messpunkt: u_ip = 0.999\n";
        else
            expect += "o  Mess-Zeitpunkt: t_jp = 0.5    wurde nicht erreicht!\n";
        expect += std::string(c.added) + "o\no  Rechenzeit: 1.5s\no\n";
        EXPECT_EQ(out, expect);
    }
}

}  // namespace
