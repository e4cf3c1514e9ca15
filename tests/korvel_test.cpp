// korvel as a user runs it: a whole dialog piped into the program, the
// console transcript and the files "t.dat", "xt.gnu" and "x.dat" compared
// with the text they must hold, byte for byte.
//
// The displacement values in the expected texts come from a run of
// time_step over the driver's initial data (simulate below): time_step is
// checked against the exact discrete dynamics in time_step_test.  Times,
// coordinates and everything else are derived here from their definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "korvel.h"
#include "run_program.h"

namespace {

const double pi = 3.141592653589793;

struct run_case {
    int d, N, m, method, solver;
    int ip[3];
    int jp, m_incr;
};

// The answers in the order of the dialog, then the closing answer.
std::string answers(const run_case& c)
{
    std::ostringstream s;
    s << c.d << "\n" << c.N << "\n" << c.m << "\n" << c.method << "\n";
    if (c.method % 2 == 0)
        s << c.solver << "\n";
    for (int k = 0; k < c.d; ++k)
        s << c.ip[k] << (k + 1 < c.d ? " " : "\n");
    s << c.jp << "\n" << c.m_incr << "\n1\n";
    return s.str();
}

template <class T>
std::string str(T x)
{
    std::ostringstream s;
    s << x;
    return s.str();
}

// The time levels the driver reaches, with t accumulated by adding tau.
struct levels {
    std::vector<double> t;
    std::vector<std::vector<double>> u;
    int steps() const { return int(t.size()) - 1; }
};

// The driver's run: initial data u = 0, v = pi*sqrt(d)*phi formed in the
// driver's order, one time_step per level, stopped by the guard on the
// maximum norm of u.
levels simulate(const run_case& c)
{
    const int n = int(std::pow(double(c.N), double(c.d)));
    const int bw = int(std::pow(double(c.N), double(c.d - 1)));
    const double h = 1.0 / (c.N + 1), tau = 10.0 / c.m, inv_tau = 1.0 / tau;
    std::vector<double> f(n + 2, 0.0), rhs(n + 2, 0.0), u(n + 2, 0.0), v(n + 2, 0.0),
        Au(n + 2, 0.0), u_new(n + 2, 0.0), v_new(n + 2, 0.0);
    std::vector<double> block;
    std::vector<double*> rows;
    if (c.method % 2 == 0 && (c.solver == 1 || c.solver == 2)) {
        const int len = c.solver == 1 ? n + 1 : 2 * bw + 1;
        block.assign(std::size_t(n + 1) * len, 0.0);
        for (int k = 0; k <= n; ++k)
            rows.push_back(block.data() + std::size_t(k) * len);
    }
    const int n2 = c.d >= 2 ? c.N : 1, n3 = c.d == 3 ? c.N : 1;
    int k = 0;
    for (int i3 = 1; i3 <= n3; ++i3)
        for (int i2 = 1; i2 <= n2; ++i2)
            for (int i1 = 1; i1 <= c.N; ++i1) {
                const double s1 = std::sin(i1 * h * pi);
                ++k;
                if (c.d == 1)
                    v[k] = s1 * pi;
                else if (c.d == 2)
                    v[k] = ((s1 * std::sqrt(2.0)) * std::sin(i2 * h * pi)) * pi;
                else
                    v[k] = ((s1 * std::sqrt(3.0)) * (std::sin(i3 * h * pi) * std::sin(i2 * h * pi))) *
                           pi;
            }
    levels L;
    double t = 0.0;
    L.t.push_back(t);
    L.u.push_back(u);
    operator_params op = {c.N, c.d, 0.0, 1.0};
    for (int j = 1; j <= c.m; ++j) {
        const double u_norm = norm_max(n, u.data());
        if (u_norm > 10.0 || std::isnan(u_norm))
            break;
        t = t + tau;
        time_step(f.data(), rhs.data(), u.data(), v.data(), Au.data(), u_new.data(),
                  v_new.data(), rows.empty() ? nullptr : rows.data(), &op, c.method, c.solver, n,
                  bw, tau, inv_tau);
        u = u_new;
        v = v_new;
        L.t.push_back(t);
        L.u.push_back(u);
    }
    return L;
}

int measuring_index(const run_case& c)
{
    return c.ip[0] + (c.d >= 2 ? (c.ip[1] - 1) * c.N : 0) +
           (c.d == 3 ? (c.ip[2] - 1) * c.N * c.N : 0);
}

// The profile text of u: boundary coordinates 0 and 1, interior ones i*h,
// zero boundary values; for d = 3 the plane of third index ip_3.
std::string profile(int N, int d, int ip_3, const std::vector<double>& u)
{
    std::ostringstream s;
    const double h = 1.0 / (N + 1);
    auto coord = [&](int i) { return i == 0 ? 0.0 : i == N + 1 ? 1.0 : i * h; };
    if (d == 1) {
        for (int i = 0; i <= N + 1; ++i)
            s << coord(i) << ' ' << (i >= 1 && i <= N ? u[i] : 0.0) << '\n';
        return s.str();
    }
    const int plane = d == 3 ? (ip_3 - 1) * N * N : 0;
    for (int j = 0; j <= N + 1; ++j) {
        for (int i = 0; i <= N + 1; ++i) {
            const bool inside = i >= 1 && i <= N && j >= 1 && j <= N;
            s << coord(i) << ' ' << coord(j) << ' ' << (inside ? u[i + (j - 1) * N + plane] : 0.0)
              << '\n';
        }
        s << '\n';
    }
    return s.str();
}

std::string expected_dialog(const run_case& c)
{
    std::string s =
        "i\n"
        "i  E I N G A B E - D I A L O G :\n"
        "i\n"
        "i  Raumdimension d\n"
        "?  "
        "i  Ortsdiskretisierung N\n"
        "?  "
        "i  Zeitdiskretisierung m  \n"
        "?  "
        "i  Runge-Kutta-Formel      explizite Euler-Methode     = 1 \n"
        "i                          implizite Euler-Methode     = 2 \n"
        "i                          Expl/impl. Euler-Methode    = 3 \n"
        "i                          implizite Mittelpunktsregel = 4 \n"
        "?  ";
    if (c.method % 2 == 0)
        s += "i  Gleichungsloeser        Gauss                       = 1 \n"
             "i                          Gauss fuer Bandmatrizen     = 2 \n"
             "i                          Gradienten-Methode          = 3 \n"
             "i                          CG-Methode                  = 4 \n"
             "?  ";
    const std::string N = str(c.N);
    if (c.d == 1)
        s += "i  Index ip_1 des Mess-Gitterpunktes x_ip: \n"
             "i             Beachte 1 <= ip_1 <= " + N + "\n?  ";
    else if (c.d == 2)
        s += "i  Indizes ip_1 ip_2 des Mess-Gitterpunktes x_ip: \n"
             "i                    Beachte 1 <= ip_1, ip_2 <= " + N + "\n?  ";
    else
        s += "i  Indizes ip_1 ip_2 ip_3 des Mess-Gitterpunktes x_ip: \n"
             "i                         Beachte 1 <= ip_1, ip_2, ip_3 <= " + N + "\n?  ";
    s += "i  Index jp des Messzeitpunktes t_jp: Beachte 0 <= jp <= " + str(c.m) + "\n?  ";
    s += "i  Zeitinkrement: m_incr\n?  ";
    return s;
}

const char* const solver_names[] = {"", "Gauss", "Gauss fuer Bandmatrizen", "Gradienten-Methode",
                                    "CG-Methode"};

// The whole console output with the computing time masked; reached says
// whether the report must find the measuring time reached.
std::string expected_transcript(const run_case& c, const levels& L, bool reached)
{
    std::string s = expected_dialog(c);
    s += "p\n"
         "p  I N F O S   U E B E R   D E N   L A U F E N D E N   P R O Z E S S :\n"
         "p\n";
    s += "\rp   Aktueller Zeitpunkt t  = 0";
    for (int j = 1; j <= L.steps(); ++j)
        s += "\rp  Aktueller Zeitpunkt t  = " + str(L.t[j]);
    s += "\n";
    s += "o\no  E R G E B N I S :\no\n";
    switch (c.method) {
    case 1: s += "o  Instationaeres Problem: explizite Euler-Methode\n"; break;
    case 2:
        s += std::string("o  Instationaeres Problem: implizite Euler-Methode, ") +
             solver_names[c.solver] + "\n";
        break;
    case 3: s += "o  Instationaeres Problem: Expl/impl. Euler-Methode, \n"; break;
    case 4:
        s += std::string("o  Instationaeres Problem: implizite Mittelpunktsregel, ") +
             solver_names[c.solver] + "\n";
        break;
    }
    const double h = 1.0 / (c.N + 1), tau = 10.0 / c.m;
    const int n = int(std::lround(std::pow(c.N, c.d)));
    s += "o\no  Schrittweiten: h = " + str(h) + "   tau = " + str(tau) + "\n";
    s += "o  Anzahl der Unbekannten: n = " + str(n) + "\n";
    s += "o\n";
    const std::string t_jp = str(c.jp * tau);
    if (reached) {
        s += "o  Mess-Zeitpunkt:       t_jp = " + t_jp + "    wurde erreicht!\n";
        std::string x = str(c.ip[0] * h);
        if (c.d >= 2)
            x = "(" + x + "," + str(c.ip[1] * h) + (c.d == 3 ? "," + str(c.ip[2] * h) : "") + ")";
        s += "o  Mess-Gitterpunkt:     x_ip = " + x + "\n";
        s += "o  Loesung im Messpunkt: u_ip = " + str(L.u[c.jp][measuring_index(c)]) + "\n";
    } else {
        s += "o  Mess-Zeitpunkt: t_jp = " + t_jp + "    wurde nicht erreicht!\n";
    }
    s += "o\no  Rechenzeit: Ts\no\n";
    s += "i  P R O G R A M M - S T O P   =   1 :\n?  ";
    return s;
}

TEST(Korvel, TranscriptIsExact)
{
    struct transcript_case {
        run_case c;
        bool reached;
    };
    const transcript_case cases[] = {
        // explicit Euler, d = 1, measuring time in the middle
        {{1, 9, 1000, 1, 0, {5, 1, 1}, 100, 1000}, true},
        // implicit Euler with Gauss, d = 2; t after 100 additions of 0.1
        // lies just below jp*tau = 10 and still counts as reached
        {{2, 3, 100, 2, 1, {2, 3, 1}, 100, 50}, true},
        // explicit/implicit Euler, d = 3, measuring time t = 0: u_ip = 0
        {{3, 3, 100, 3, 0, {1, 2, 3}, 0, 25}, true},
        // midpoint rule with CG, measuring time beyond the last step
        {{1, 5, 10, 4, 4, {3, 1, 1}, 11, 5}, false},
        // midpoint rule with the band elimination, d = 2
        {{2, 4, 30, 4, 2, {4, 1, 1}, 15, 10}, true},
        // implicit Euler with the gradient method, d = 3
        {{3, 2, 10, 2, 3, {2, 1, 2}, 5, 5}, true},
        // explicit Euler blown up: the guard ends the run before step m
        {{1, 9, 200, 1, 0, {5, 1, 1}, 200, 10}, false},
    };
    for (const transcript_case& tc : cases) {
        const run_case& c = tc.c;
        SCOPED_TRACE(testing::Message() << "d = " << c.d << ", N = " << c.N << ", m = " << c.m
                                        << ", method " << c.method << ", solver " << c.solver
                                        << ", jp = " << c.jp);
        const levels L = simulate(c);
        const run_result r = run_program(KORVEL_EXE, answers(c));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(mask_time(r.out), expected_transcript(c, L, tc.reached));
        std::filesystem::remove_all(r.dir);
    }
}

// "t.dat": one line per level; "xt.gnu": header, frame 0, then a frame after
// every m_incr-th step; "x.dat": the profile of level jp, or nothing.
std::string expected_series(const run_case& c, const levels& L)
{
    std::string s;
    for (int j = 0; j <= L.steps(); ++j)
        s += str(L.t[j]) + " " + str(L.u[j][measuring_index(c)]) + "\n";
    return s;
}

std::string plot_line(int d, int title)
{
    std::ostringstream t;
    t.width(5);
    t << title;
    return (d == 1 ? "plot [0:1] [-2:2] '-' title '" : "splot [0:1] [0:1] [-2:2] '-' title '") +
           t.str() + " seconds' w lp pt 7\n";
}

std::string expected_script(const run_case& c, const levels& L)
{
    std::string s = "set key left Right samplen -1 box \nset clip points\nset clip one\nset clip two\n";
    s += plot_line(c.d, 0) + profile(c.N, c.d, c.ip[2], L.u[0]);
    for (int j = c.m_incr; j <= L.steps(); j += c.m_incr)
        s += "e\npause 1\n" + plot_line(c.d, int(L.t[j])) + profile(c.N, c.d, c.ip[2], L.u[j]);
    return s;
}

TEST(Korvel, FilesHoldTheComputedLevels)
{
    struct file_case {
        run_case c;
        bool stops_early;  // the guard ends the run before step m
    };
    const file_case cases[] = {
        // eleven frames; x.dat at t = 5
        {{1, 9, 100, 4, 2, {5, 1, 1}, 50, 10}, false},
        // x.dat holds the initial profile, all zeros
        {{2, 3, 12, 2, 4, {2, 2, 1}, 0, 4}, false},
        // d = 3: the plane ip_3 = 2 in x.dat and in every frame
        {{3, 3, 80, 3, 0, {1, 2, 2}, 80, 40}, false},
        // m_incr beyond the steps: header and frame 0 only; jp beyond the
        // steps: x.dat empty
        {{2, 2, 40, 3, 0, {1, 1, 1}, 41, 41}, false},
        // explicit Euler stopped by the guard: t.dat ends at the last step
        // made, x.dat stays empty
        {{1, 9, 200, 1, 0, {5, 1, 1}, 200, 10}, true},
    };
    for (const file_case& fc : cases) {
        const run_case& c = fc.c;
        SCOPED_TRACE(testing::Message() << "d = " << c.d << ", N = " << c.N << ", m = " << c.m
                                        << ", method " << c.method << ", m_incr = " << c.m_incr
                                        << ", jp = " << c.jp);
        const levels L = simulate(c);
        EXPECT_EQ(L.steps() < c.m, fc.stops_early);
        const run_result r = run_program(KORVEL_EXE, answers(c));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(read_file(r.dir + "/t.dat"), expected_series(c, L));
        EXPECT_EQ(read_file(r.dir + "/xt.gnu"), expected_script(c, L));
        EXPECT_EQ(read_file(r.dir + "/x.dat"),
                  c.jp <= L.steps() ? profile(c.N, c.d, c.ip[2], L.u[c.jp]) : "");
        std::filesystem::remove_all(r.dir);
    }
}

// t after k additions of 0.1 is just below 1 for k = 10 and just below 5 for
// k = 50, and the title cuts it toward zero.
TEST(Korvel, FrameTitlesAreTheAccumulatedTimeCut)
{
    const run_case c = {1, 3, 100, 3, 0, {2, 1, 1}, 0, 10};
    const run_result r = run_program(KORVEL_EXE, answers(c));
    std::istringstream script(read_file(r.dir + "/xt.gnu"));
    std::string titles, line;
    const std::string head = "plot [0:1] [-2:2] '-' title '";
    while (std::getline(script, line))
        if (line.compare(0, head.size(), head) == 0)
            titles += line.substr(head.size(), 5) + "|";
    EXPECT_EQ(titles, "    0|    0|    2|    3|    4|    4|    5|    6|    7|    8|    9|");
    std::filesystem::remove_all(r.dir);
}

}  // namespace
