/*
 * Supplies what surrounds the numerical kernels: zeroed storage for grid vectors and matrices, the
 * dispatch from a solver code to assembly and solution, and the two result reports. The solve
 * works in the scratch vector w, which starts as the right-hand side for the direct solvers and as
 * the start vector for the iterative ones, and copies w to u at the end. Both reports use the same
 * small helpers for labels, points, file warnings and timing, so these lines look alike in either
 * program.
 */
#include <cstddef>
#include <iostream>

#include "driver.h"

void say(const char* s)
{
    std::cout << s << std::endl;
}

const char* solver_label(int s)
{
    static const char* const names[5] = {"", "Gauss", "Gauss fuer Bandmatrizen",
                                         "Gradienten-Methode", "CG-Methode"};
    // The range test keeps the index inside the table. Korvel passes its initial 0 for methods 1
    // and 3, which ask for no solver, and gets "".
    return s >= 1 && s <= 4 ? names[s] : "";
}

void print_point(int d, double x_1, double x_2, double x_3)
{
    if (d == 1)
        std::cout << x_1;
    else if (d == 2)
        std::cout << "(" << x_1 << "," << x_2 << ")";
    else if (d == 3)
        std::cout << "(" << x_1 << "," << x_2 << "," << x_3 << ")";
}

// Unknowns use indices 1..n, so the two extra doubles are slots 0 and n + 1; n = 9 gives 11
// doubles. The caller owns the array.
double* new_grid_vector(long long n)
{
    return new double[std::size_t(n) + 2]();
}

// The rows are slices of a single block, so A[0] is the pointer that owns all the doubles and a
// row must not be freed by itself. With n = 3 and len = 4 the block has 16 doubles and A[2] starts
// at offset 8.
double** new_matrix(long long n, long long len)
{
    double* block = new double[std::size_t(n + 1) * std::size_t(len)]();
    double** A = new double*[std::size_t(n) + 1];
    for (long long k = 0; k <= n; ++k)
        A[k] = block + k * len;
    return A;
}

// The read holds the console open until something is entered; it returns at once when std::cin has
// already failed.
void closing_prompt()
{
    say("i  P R O G R A M M - S T O P   =   1 :");
    std::cout << "?  " << std::flush;
    int answer;
    std::cin >> answer;
}

int stationary_solve(int solver, int quiet, long long n, long long bw, operator_params op,
                     double** A, const double* f, double* u, double* w, int limit, int* k,
                     double* ratio)
{
    int stopped = 0;
    if (solver == 1) {
        assemble_full(op, A);
        // f is const and the solution is picked up from the same vector, so the elimination works
        // on a copy.
        for (long long i = 1; i <= n; ++i)
            w[i] = f[i];
        gauss(quiet, int(n), A, w);
    } else if (solver == 2) {
        assemble_band(op, A);
        for (long long i = 1; i <= n; ++i)
            w[i] = f[i];
        gauss_band(quiet, int(n), int(bw), int(bw), A, w);
    } else if (solver == 3 || solver == 4) {
        // The iteration starts from the caller's u; k and ratio carry the limit and tolerance in
        // and the solver's results out.
        for (long long i = 1; i <= n; ++i)
            w[i] = u[i];
        *k = limit;
        *ratio = 1e-6;
        if (solver == 3)
            stopped = gradient_method(quiet, int(n), op, f, w, k, ratio);
        else
            stopped = cg_method(quiet, int(n), op, f, w, k, ratio);
    }
    // This also runs after a stopped iteration, so u then takes whatever the solver left in w, and
    // the return value tells the caller.
    for (long long i = 1; i <= n; ++i)
        u[i] = w[i];
    return stopped;
}

namespace {

void incomplete_line(const char* name)
{
    std::cout << "o  Achtung: Datei \"" << name << "\" ist unvollstaendig (Schreibfehler)"
              << std::endl;
}

// The factor 0.001 makes the product a double, so 1234 ms prints as 1.234s.
void time_lines(long long ms)
{
    say("o");
    std::cout << "o  Rechenzeit: " << ms * 0.001 << "s" << std::endl;
    say("o");
}

}  // namespace

void stationary_report(int solver, int d, double h, long long n, double x_1, double x_2,
                       double x_3, double u_ip, int stopped, int k, double ratio, bool xdat_bad,
                       long long ms)
{
    say("o");
    say("o  E R G E B N I S :");
    say("o");
    std::cout << "o  Stationaeres Problem: " << solver_label(solver) << std::endl;
    say("o");
    std::cout << "o  Schrittweite: h = " << h << std::endl;
    std::cout << "o  Anzahl der Unbekannten: n = " << n << std::endl;
    say("o");
    std::cout << "o  Mess-Gitterpunkt:     x_ip = ";
    print_point(d, x_1, x_2, x_3);
    std::cout << std::endl;
    std::cout << "o  Loesung im Messpunkt: u_ip = " << u_ip << std::endl;
    if (stopped)
        std::cout << "o  Achtung: " << solver_label(solver)
                  << " bei der Iterationsgrenze k = " << k
                  << " abgebrochen, res_k/res_0 = " << ratio << std::endl;
    if (xdat_bad)
        incomplete_line("x.dat");
    time_lines(ms);
}

void instationary_report(int method, int solver, int d, double h, double tau, long long n,
                         double t_jp, bool reached, double x_1, double x_2, double x_3,
                         double u_ip, long long stopped, long long steps, const bool bad[3],
                         long long ms)
{
    say("o");
    say("o  E R G E B N I S :");
    say("o");
    const char* sname = solver_label(solver);
    if (method == 1)
        say("o  Instationaeres Problem: explizite Euler-Methode");
    else if (method == 2)
        std::cout << "o  Instationaeres Problem: implizite Euler-Methode, " << sname << std::endl;
    else if (method == 3)
        say("o  Instationaeres Problem: Expl/impl. Euler-Methode, ");
    else if (method == 4)
        std::cout << "o  Instationaeres Problem: implizite Mittelpunktsregel, " << sname
                  << std::endl;
    say("o");
    std::cout << "o  Schrittweiten: h = " << h << "   tau = " << tau << std::endl;
    std::cout << "o  Anzahl der Unbekannten: n = " << n << std::endl;
    say("o");
    if (reached) {
        std::cout << "o  Mess-Zeitpunkt:       t_jp = " << t_jp << "    wurde erreicht!"
                  << std::endl;
        std::cout << "o  Mess-Gitterpunkt:     x_ip = ";
        print_point(d, x_1, x_2, x_3);
        std::cout << std::endl;
        std::cout << "o  Loesung im Messpunkt: u_ip = " << u_ip << std::endl;
    } else {
        std::cout << "o  Mess-Zeitpunkt: t_jp = " << t_jp << "    wurde nicht erreicht!"
                  << std::endl;
    }
    // time_step returns 0 for methods 1 and 3, so in korvel this line needs an implicit method,
    // for which sname is filled.
    if (stopped > 0)
        std::cout << "o  Achtung: " << sname << " in " << stopped << " von " << steps
                  << " Zeitschritten bei der Iterationsgrenze abgebrochen" << std::endl;
    // The order must match the bad array that korvel's main fills.
    static const char* const names[3] = {"x.dat", "t.dat", "xt.gnu"};
    for (int i = 0; i < 3; ++i)
        if (bad[i])
            incomplete_line(names[i]);
    time_lines(ms);
}
