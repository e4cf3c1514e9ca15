// Whole runs of tassin: dialogs piped into the program, the transcript byte
// for byte (bar the computing time), "x.dat", and the exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dialog_text.h"
#include "numerics.h"
#include "run_program.h"
#include "grid_util.h"

namespace {

const double pi = 3.141592653589793;
const double c_coef = 0.00010942411650684114;

// Removes a run's directory with the file it wrote.
void remove_run_dir(const std::string& dir)
{
    // The file has to go first, because rmdir removes only an empty directory.
    std::remove((dir + "/x.dat").c_str());
    rmdir(dir.c_str());
}

// The empty entry 0 lets the solver numbers 1 to 4 of the dialog serve as indices.
const char* const solver_names[] = {"", "Gauss", "Gauss fuer Bandmatrizen", "Gradienten-Methode",
                                    "CG-Methode"};

const std::string process_header =
    "p\n"
    "p  I N F O S   U E B E R   D E N   L A U F E N D E N   P R O Z E S S :\n"
    "p\n";

// The report with the computing time masked, and the closing prompt.
std::string report(int solver, const std::string& h, const std::string& n, const std::string& x_ip,
                   const std::string& u_ip)
{
    return "o\n"
           "o  E R G E B N I S :\n"
           "o\n"
           "o  Stationaeres Problem: " + std::string(solver_names[solver]) + "\n"
           "o\n"
           "o  Schrittweite: h = " + h + "\n"
           "o  Anzahl der Unbekannten: n = " + n + "\n"
           "o\n"
           "o  Mess-Gitterpunkt:     x_ip = " + x_ip + "\n"
           "o  Loesung im Messpunkt: u_ip = " + u_ip + "\n"
           "o\n"
           "o  Rechenzeit: Ts\n"
           "o\n"
           "i  P R O G R A M M - S T O P   =   1 :\n"
           "?  ";
}

// The eliminations' counting line for the steps 1..n-1 and its line feed.
std::string elimination_progress(int solver, int n)
{
    const std::string head = std::string("\rp  ") + solver_names[solver] + ": A = LU   Schritt k = ";
    std::string s;
    // With a single unknown there is no elimination step: the loop adds nothing and only the line
    // feed remains.
    for (int k = 1; k <= n - 1; ++k)
        s += head + std::to_string(k);
    return s + "\n";
}

// The discrete solution at the grid point i[0..d-1]:
// ((pi*h/2)/sin(pi*h/2))^2 * prod sin(pi*x_j).
double discrete_solution(int N, int d, const int* i)
{
    // For N = 9 in two dimensions h = 0.1, a = 0.15708 and s = 0.156434, so the factor a*a/(s*s)
    // is 1.00827. At the point (5,5) both sines are 1 and this factor is the solution itself.
    const double h = 1.0 / (N + 1), a = pi * h / 2, s = std::sin(a);
    double u = a * a / (s * s);
    for (int j = 0; j < d; ++j)
        u *= std::sin(pi * i[j] * h);
    return u;
}

// The program's problem solved here by the library: the solution and what
// the solver writes to the console.
struct solved {
    // The unknowns are at the indices 1..n, as in the solvers' own vectors.
    std::vector<double> u;
    std::string progress;
    // Stays 0 for the eliminations, which do not iterate.
    int iterations;
};

solved solve_here(int d, int N, int solver)
{
    const int n = power(N, d), bw = power(N, d - 1);
    const double h = 1.0 / double(N + 1);
    // K[d] equals d*pi^2*c_coef. The coefficient thus stands on both sides of the equation and
    // cancels, which is why discrete_solution needs no coefficient. Changing c_coef without these
    // numbers would break that agreement.
    const double K[] = {0.0, 0.001079972741861234, 0.002159945483722468, 0.003239918225583702};
    std::vector<double> f(std::size_t(n) + 2), x(std::size_t(n) + 2);
    for (int k = 1; k <= n; ++k) {
        // The digits of k - 1 to the base N are the grid indices less one, the first coordinate
        // running fastest. For N = 9 and k = 14, r = 13 gives 13 % 9 + 1 = 5, then r = 1 gives 2,
        // which is the point (5,2).
        int r = k - 1;
        double fk = K[d], xk = 1.0;
        for (int j = 0; j < d; ++j) {
            const double t = (r % N + 1) * h;
            fk = fk * std::sin(t * pi);
            // The start vector for the iterations is the product of t*(1-t) over the coordinates.
            // It influences every residual ratio printed, so a different start would change the
            // expected progress text.
            xk = j == 0 ? t * (1 - t) : xk * t * (1 - t);
            r /= N;
        }
        f[k] = fk;
        x[k] = xk;
    }
    const operator_params op = {N, d, 0.0, c_coef};
    solved s;
    s.iterations = 0;
    std::ostringstream out;
    // The solvers report their progress on std::cout, so its buffer is swapped for a string while
    // they run.
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    if (solver == 1 || solver == 2) {
        // A full row needs the columns 1..n, a band row the diagonal with bw entries on either
        // side. For d = 3 and N = 4 that is 65 against 33 doubles.
        const int len = solver == 1 ? n + 1 : 2 * bw + 1;
        std::vector<std::vector<double>> rows(std::size_t(n) + 1, std::vector<double>(std::size_t(len)));
        std::vector<double*> A;
        for (auto& row : rows)
            A.push_back(row.data());
        if (solver == 1) {
            assemble_full(op, A.data());
            gauss(0, n, A.data(), f.data());
        } else {
            assemble_band(op, A.data());
            gauss_band(0, n, bw, bw, A.data(), f.data());
        }
        // The elimination leaves the solution in the vector that held the right-hand side.
        s.u = f;
    } else {
        int max_iter = 1000000;
        double tol = 1e-6;
        if (solver == 3)
            gradient_method(0, n, op, f.data(), x.data(), &max_iter, &tol);
        else
            cg_method(0, n, op, f.data(), x.data(), &max_iter, &tol);
        // max_iter goes in as the limit and is read back as the number of iterations done.
        s.iterations = max_iter;
        s.u = x;
    }
    // The old buffer must be back before out is destroyed, or std::cout would keep a dangling
    // pointer.
    std::cout.rdbuf(old);
    s.progress = out.str();
    return s;
}

// "x.dat" of the profile u, built from the file format: boundary lines of
// zeros, coordinates i*h, blank lines after the blocks of a surface.
std::string profile_text(int d, int N, int ip_3, const std::vector<double>& u)
{
    const double h = 1.0 / double(N + 1);
    std::string s;
    if (d == 1) {
        s += "0 0\n";
        for (int i = 1; i <= N; ++i)
            s += fmt(i * h) + " " + fmt(u[i]) + "\n";
        return s + "1 0\n";
    }
    // A three-dimensional solution is shown only in the plane of the measuring point. For N = 4
    // and ip_3 = 4 the offset is 48, which selects u[49] to u[64]; two-dimensional cases pass ip_3
    // = 1 and get offset 0.
    const int plane = (ip_3 - 1) * N * N;
    for (int j = 0; j <= N + 1; ++j) {
        const std::string y = j == 0 ? "0" : j == N + 1 ? "1" : fmt(j * h);
        s += "0 " + y + " 0\n";
        for (int i = 1; i <= N; ++i)
            s += fmt(i * h) + " " + y + " " +
                 (j == 0 || j == N + 1 ? "0" : fmt(u[i + (j - 1) * N + plane])) + "\n";
        s += "1 " + y + " 0\n\n";
    }
    return s;
}

// ip holds d grid indices counted from 1. The strings are the figures expected in the report,
// written out by hand so that they do not depend on the formatting under test.
struct run_case {
    int d, N, solver;
    std::vector<int> ip;
    const char* h;
    const char* n;
    const char* x_ip;
};

// All four solvers run in two and in three dimensions. The cases with N = 1 have a single unknown,
// and points with unequal indices, such as (2,3,1), would expose swapped coordinates.
const run_case cases[] = {
    {2, 9, 1, {5, 5}, "0.1", "81", "(0.5,0.5)"},
    {2, 9, 2, {5, 5}, "0.1", "81", "(0.5,0.5)"},
    {2, 9, 3, {5, 5}, "0.1", "81", "(0.5,0.5)"},
    {2, 9, 4, {5, 5}, "0.1", "81", "(0.5,0.5)"},
    {1, 9, 1, {3}, "0.1", "9", "0.3"},
    {1, 9, 4, {7}, "0.1", "9", "0.7"},
    {1, 1, 3, {1}, "0.5", "1", "0.5"},
    {2, 1, 1, {1, 1}, "0.5", "1", "(0.5,0.5)"},
    {2, 4, 3, {1, 4}, "0.2", "16", "(0.2,0.8)"},
    {3, 1, 4, {1, 1, 1}, "0.5", "1", "(0.5,0.5,0.5)"},
    {3, 4, 1, {2, 3, 1}, "0.2", "64", "(0.4,0.6,0.2)"},
    {3, 4, 2, {1, 2, 4}, "0.2", "64", "(0.2,0.4,0.8)"},
    {3, 3, 3, {2, 2, 2}, "0.25", "27", "(0.5,0.5,0.5)"},
};

// The first case becomes "2\n9\n1\n5 5\n1\n"; the last 1 answers the closing prompt.
std::string dialog_input(const run_case& c)
{
    std::string s = std::to_string(c.d) + "\n" + std::to_string(c.N) + "\n" + std::to_string(c.solver) + "\n";
    for (std::size_t j = 0; j < c.ip.size(); ++j)
        s += std::to_string(c.ip[j]) + (j + 1 < c.ip.size() ? " " : "\n");
    return s + "1\n";
}

std::string trace(const run_case& c)
{
    return "d = " + std::to_string(c.d) + ", N = " + std::to_string(c.N) + ", solver " +
           std::to_string(c.solver);
}

// Reverses the digit split in solve_here, taking the last coordinate first. For N = 4 and the
// point (2,3,1), k goes 1, 3, 10.
int point_index(const run_case& c)
{
    int k = 1;
    for (int j = c.d - 1; j >= 0; --j)
        k = (k - 1) * c.N + c.ip[std::size_t(j)];
    return k;
}

TEST(Tassin, TranscriptIsExact)
{
    for (const run_case& c : cases) {
        SCOPED_TRACE(trace(c));
        const int n = power(c.N, c.d);
        const run_result r = run_program(TASSIN_EXE, dialog_input(c));
        EXPECT_EQ(r.status, 1);

        const double exact = discrete_solution(c.N, c.d, c.ip.data());
        const solved s = solve_here(c.d, c.N, c.solver);
        std::string progress, u_ip;
        if (c.solver <= 2) {
            progress = elimination_progress(c.solver, n);
            // An elimination is exact up to rounding, so the closed formula already gives the six
            // printed digits and the check does not lean on the library.
            u_ip = fmt(exact);
        } else {
            // The ratios of the iterations are the library's own; the program
            // must show every one of them, from k = 0 to the last.
            progress = s.progress;
            // Each progress line begins with a carriage return, and k = 0 has a line too, hence
            // one more than the iterations.
            EXPECT_EQ(std::count(progress.begin(), progress.end(), '\r'), s.iterations + 1);
            const std::string last = std::string("\rp  ") + solver_names[c.solver] +
                                     ": k = " + std::to_string(s.iterations) + "  res_k/res_0 = ";
            EXPECT_NE(progress.find(last), std::string::npos);
            // An iteration stops at its tolerance, so its printed digits may differ from the
            // closed formula. The value comes from the same solver run here instead.
            u_ip = fmt(s.u[std::size_t(point_index(c))]);
        }
        const std::string expect = dialog_text::head + dialog_text::solver_menu +
                                   dialog_text::point(c.d, c.N) + process_header + progress +
                                   report(c.solver, c.h, c.n, c.x_ip, u_ip);
        EXPECT_EQ(mask_time(r.out), expect);
        const int ip_3 = c.d == 3 ? c.ip[2] : 1;
        EXPECT_EQ(read_file(r.dir + "/x.dat"), profile_text(c.d, c.N, ip_3, s.u));
        remove_run_dir(r.dir);
    }
}

// The value reported and every value of the profile against the discrete
// solution: up to the six printed digits for the eliminations, up to about
// the tolerance 1e-6 for the iterative methods.
TEST(Tassin, ValuesAreTheDiscreteSolution)
{
    for (const run_case& c : cases) {
        SCOPED_TRACE(trace(c));
        const run_result r = run_program(TASSIN_EXE, dialog_input(c));
        // Printing six significant digits shifts a value by at most 5e-6 of its size.
        const double rel = c.solver <= 2 ? 5e-6 : 2e-5;

        const std::string label = "o  Loesung im Messpunkt: u_ip = ";
        const std::size_t at = r.out.find(label);
        // The position is used right below, so a missing label has to end the test here.
        ASSERT_NE(at, std::string::npos);
        const double u_ip = std::strtod(r.out.c_str() + at + label.size(), nullptr);
        const double exact = discrete_solution(c.N, c.d, c.ip.data());
        EXPECT_NEAR(u_ip, exact, rel * exact);

        std::istringstream dat(read_file(r.dir + "/x.dat"));
        const double h = 1.0 / (c.N + 1);
        int values = 0;
        for (std::string line; std::getline(dat, line);) {
            if (line.empty())
                continue;
            std::istringstream ls(line);
            // Lines of a one-dimensional profile have no y. The preset value only fills i[1],
            // which is not looked at when d is 1.
            double x, y = 0.5, u;
            ls >> x;
            if (c.d > 1)
                ls >> y;
            ls >> u;
            // Rounding recovers the index where truncation could miss it: 0.3 / 0.1 is slightly
            // below 3 in double arithmetic. The last entry matters only for d = 3, where it is the
            // index of the plane shown.
            const int i[3] = {int(std::lround(x / h)), int(std::lround(y / h)), c.ip.back()};
            const bool boundary = i[0] == 0 || i[0] == c.N + 1 || (c.d > 1 && (i[1] == 0 || i[1] == c.N + 1));
            if (boundary) {
                EXPECT_EQ(u, 0.0) << line;
                continue;
            }
            const double e = discrete_solution(c.N, c.d, i);
            // The absolute part keeps the bound from shrinking along with the value.
            EXPECT_NEAR(u, e, rel * std::fabs(e) + 5e-7) << line;
            ++values;
        }
        // Without this count an empty or shortened file would pass, since the loop checks only the
        // lines it finds.
        EXPECT_EQ(values, c.d == 1 ? c.N : c.N * c.N);
        remove_run_dir(r.dir);
    }
}

// Whatever the closing answer, the program ends after it with status 1.
TEST(Tassin, ClosingAnswerEndsWithStatusOne)
{
    // The smallest problem, one unknown, keeps the repeated runs short.
    const std::string dialog = "1\n1\n1\n1\n";
    // Besides numbers the answers cover a word, leading blank lines, a missing line feed and the
    // end of the input.
    for (const char* answer : {"1\n", "0\n", "-12\n", "abc\n", "\n\n  7\n", "x", ""}) {
        const run_result r = run_program(TASSIN_EXE, dialog + answer);
        EXPECT_EQ(r.status, 1) << "answer \"" << answer << "\"";
        const std::string prompt = "i  P R O G R A M M - S T O P   =   1 :\n?  ";
        // The output has to end with the prompt, so nothing may be printed after the answer.
        EXPECT_EQ(r.out.compare(r.out.size() - prompt.size(), prompt.size(), prompt), 0)
            << "answer \"" << answer << "\"";
        remove_run_dir(r.dir);
    }
}

// "x.dat" is emptied before the first question and stays empty when the run
// ends during the dialog.
TEST(Tassin, ProfileFileIsCreatedBeforeTheDialog)
{
    const std::string dir = temp_dir();
    {
        // The old content makes an empty file later proof that it was truncated.
        std::ofstream old(dir + "/x.dat");
        old << "an earlier run\n";
    }
    int to_child[2], from_child[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(from_child), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        close(to_child[1]);
        close(from_child[0]);
        if (chdir(dir.c_str()) == 0)
            execl(TASSIN_EXE, TASSIN_EXE, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(to_child[0]);
    // The parent must give up its copy of the write end, otherwise read would not report the end
    // of the output if the child stopped early.
    close(from_child[1]);

    // Wait for the first question.
    std::string out;
    // A read may return only part of the question, so the search covers everything collected so
    // far.
    while (out.find(dialog_text::ask) == std::string::npos) {
        pollfd p = {from_child[0], POLLIN, 0};
        // Twenty seconds without output end the wait, and the comparison below then fails instead
        // of the test hanging.
        if (poll(&p, 1, 20000) <= 0)
            break;
        char buf[256];
        const ssize_t got = read(from_child[0], buf, sizeof buf);
        if (got <= 0)
            break;
        out.append(buf, std::size_t(got));
    }
    EXPECT_EQ(out, dialog_text::head.substr(0, dialog_text::head.find(dialog_text::ask) + 3));
    struct stat st;
    // The child is still waiting for its answer, so this shows the file as it is during the
    // dialog.
    EXPECT_EQ(stat((dir + "/x.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);

    // SIGKILL lets the child run no exit code and flush no buffers; waitpid then makes sure it is
    // gone before the file is read again.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(to_child[1]);
    close(from_child[0]);
    EXPECT_EQ(read_file(dir + "/x.dat"), "");
    EXPECT_EQ(stat((dir + "/x.dat").c_str(), &st), 0);

    // Input that ends before the first answer: nothing to write either.
    const run_result r = run_program(TASSIN_EXE, "", dir);
    EXPECT_EQ(stat((dir + "/x.dat").c_str(), &st), 0);
    EXPECT_EQ(read_file(dir + "/x.dat"), "");
    // Searching backwards from position 0 tests for a prefix only, leaving open what follows the
    // head when the input ends.
    EXPECT_EQ(r.out.rfind(dialog_text::head, 0), 0u);
    remove_run_dir(dir);
}

}  // namespace
