// tassin: the Poisson problem -c*Laplace(u) = f on the unit interval, square
// or cube, solved by one of four linear solvers.
#include <cmath>
#include <fstream>
#include <iostream>
#include <new>

#include "checks.h"
#include "consoleio.h"
#include "driver.h"
#include "numerics.h"

namespace {

const double pi = 3.141592653589793;
const double c_coef = 0.00010942411650684114;
// d*c*pi^2, formed as ((d*c)*pi)*pi.
const double K[4] = {0.0, 0.001079972741861234, 0.002159945483722468, 0.003239918225583702};

}  // namespace

// Opens x.dat before asking anything, so a refused file ends the run before the questions. Each
// return is preceded by closing_prompt; a run whose x.dat stream stayed good returns 1.
int main()
{
    std::ofstream xdat;
    if (!create_file(xdat, "x.dat")) {
        refusal_end();
        closing_prompt();
        return status_refused;
    }

    int method = 0, solver = 0, d = 0, N = 0, m = 0, m_incr = 0, jp = 0;
    int ip_1 = 1, ip_2 = 1, ip_3 = 1;
    const int reads = read_answers(0, &method, &solver, &d, &N, &ip_1, &ip_2, &ip_3, &m,
                                   &m_incr, &jp);
    if (const int refused = check_tassin(reads, solver, d, N, ip_1, ip_2, ip_3, machine_memory())) {
        closing_prompt();
        return refused;
    }

    say("p");
    say("p  I N F O S   U E B E R   D E N   L A U F E N D E N   P R O Z E S S :");
    say("p");

    // The check has bounded n + 2 and n + bw by INT_MAX.
    long long n = 1, bw = 1;
    // n = N^d and bw = N^(d-1): 1000 and 100 for d = 3, N = 10. For d = 1 the second loop does not
    // run and bw stays 1.
    for (int i = 0; i < d; ++i)
        n *= N;
    for (int i = 1; i < d; ++i)
        bw *= N;
    const double h = 1.0 / double(N + 1);
    const operator_params op = {N, d, 0.0, c_coef};
    const double x_1 = ip_1 * h, x_2 = ip_2 * h, x_3 = ip_3 * h;

    // Static: the arrays live until the program ends, reachable to the end.
    static double *f, *u, *w;
    static double** A;
    int stopped = 0, k = 0;
    double ratio = 0.0;
    long long t0 = 0, t1 = 0;
    try {
        f = new_grid_vector(n);
        u = new_grid_vector(n);
        w = new_grid_vector(n);
        // Columns count from 1 in the full matrix, hence n + 1 entries per row; band slots run
        // from 0 to 2*bw. For other solvers A stays null, as statics start out zero.
        if (solver == 1)
            A = new_matrix(n, n + 1);
        else if (solver == 2)
            A = new_matrix(n, 2 * bw + 1);

        const int n2 = d >= 2 ? N : 1, n3 = d == 3 ? N : 1;
        long long i = 0;
        for (int i3 = 1; i3 <= n3; ++i3)
            for (int i2 = 1; i2 <= n2; ++i2)
                for (int i1 = 1; i1 <= N; ++i1) {
                    // i1 runs fastest, so i = i1 + (i2-1)*N + (i3-1)*N^2, the numbering the
                    // operator's neighbour offsets rely on.
                    ++i;
                    const int idx[3] = {i1, i2, i3};
                    // f is d*c*pi^2 times the product of sin(pi*x_j), for which that product
                    // itself solves the continuous problem. u gets the product of x_j*(1 - x_j):
                    // at (0.25, 0.5) that is 0.1875*0.25 = 0.046875.
                    double fk = K[d], uk = 1.0;
                    for (int j = 0; j < d; ++j) {
                        const double x = idx[j] * h;
                        fk = fk * std::sin(x * pi);
                        uk = j == 0 ? x * (1 - x) : uk * x * (1 - x);
                    }
                    f[i] = fk;
                    u[i] = uk;
                }

        // The clock starts after allocation and filling, so the reported time covers the solve
        // alone.
        t0 = clock_ms();
        stopped = stationary_solve(solver, method, n, bw, op, A, f, u, w, 1000000, &k, &ratio);
        t1 = clock_ms();
    } catch (const std::bad_alloc&) {
        out_of_memory(tassin_bytes(double(n), double(bw), solver), false);
        closing_prompt();
        return status_no_memory;
    }

    write_profile(N, d, 1.0, ip_3, u, xdat);
    const bool xdat_bad = !xdat;

    // The same numbering as in the fill loop: d = 2, N = 10, ip_1 = 3, ip_2 = 4 gives 33. The
    // factor 0 drops indices of directions the problem lacks, and the cast keeps N*N from
    // overflowing int.
    const long long ip = ip_1 + (ip_2 - 1) * (d >= 2 ? (long long)N : 0) +
                         (ip_3 - 1) * (d == 3 ? (long long)N * N : 0);
    const double u_ip = u[ip];

    stationary_report(solver, d, h, n, x_1, x_2, x_3, u_ip, stopped, k, ratio, xdat_bad, t1 - t0);
    closing_prompt();
    xdat.close();
    return xdat_bad ? status_incomplete : 1;
}
