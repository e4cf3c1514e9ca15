// tassin: the Poisson problem -c*Laplace(u) = f on the unit interval, square
// or cube, solved by one of four linear solvers.
#include <cmath>
#include <fstream>
#include <iostream>

#include "consoleio.h"
#include "driver.h"
#include "numerics.h"

namespace {

const double pi = 3.141592653589793;
const double c_coef = 0.00010942411650684114;
// d*c*pi^2, formed as ((d*c)*pi)*pi.
const double K[4] = {0.0, 0.001079972741861234, 0.002159945483722468, 0.003239918225583702};

}  // namespace

int main()
{
    std::ofstream xdat("x.dat");

    int method = 0, solver = 0, d = 0, N = 0, m = 0, m_incr = 0, jp = 0;
    int ip_1 = 1, ip_2 = 1, ip_3 = 1;
    input_dialog(0, &method, &solver, &d, &N, &ip_1, &ip_2, &ip_3, &m, &m_incr, &jp);

    say("p");
    say("p  I N F O S   U E B E R   D E N   L A U F E N D E N   P R O Z E S S :");
    say("p");

    long long n = 1, bw = 1;
    for (int i = 0; i < d; ++i)
        n *= N;
    for (int i = 1; i < d; ++i)
        bw *= N;
    const double h = 1.0 / double(N + 1);
    const operator_params op = {N, d, 0.0, c_coef};

    double* f = new_grid_vector(n);
    double* u = new_grid_vector(n);
    double* w = new_grid_vector(n);
    double** A = nullptr;
    if (solver == 1)
        A = new_matrix(n, n + 1);
    else if (solver == 2)
        A = new_matrix(n, 2 * bw + 1);

    const double x_1 = ip_1 * h, x_2 = ip_2 * h, x_3 = ip_3 * h;

    if (d >= 1 && d <= 3) {
        const int n2 = d >= 2 ? N : 1, n3 = d == 3 ? N : 1;
        long long k = 0;
        for (int i3 = 1; i3 <= n3; ++i3)
            for (int i2 = 1; i2 <= n2; ++i2)
                for (int i1 = 1; i1 <= N; ++i1) {
                    ++k;
                    const int idx[3] = {i1, i2, i3};
                    double fk = K[d], uk = 1.0;
                    for (int j = 0; j < d; ++j) {
                        const double x = idx[j] * h;
                        fk = fk * std::sin(x * pi);
                        uk = j == 0 ? x * (1 - x) : uk * x * (1 - x);
                    }
                    f[k] = fk;
                    u[k] = uk;
                }
    }

    const long long t0 = clock_ms();
    if (solver == 1) {
        assemble_full(op, A);
        for (long long k = 1; k <= n; ++k)
            w[k] = f[k];
        gauss(method, int(n), A, w);
    } else if (solver == 2) {
        assemble_band(op, A);
        for (long long k = 1; k <= n; ++k)
            w[k] = f[k];
        gauss_band(method, int(n), int(bw), int(bw), A, w);
    } else if (solver == 3 || solver == 4) {
        for (long long k = 1; k <= n; ++k)
            w[k] = u[k];
        int max_iter = 1000000;
        double tol = 1e-6;
        if (solver == 3)
            gradient_method(method, int(n), op, f, w, &max_iter, &tol);
        else
            cg_method(method, int(n), op, f, w, &max_iter, &tol);
    }
    for (long long k = 1; k <= n; ++k)
        u[k] = w[k];
    const long long t1 = clock_ms();

    write_profile(N, d, 1.0, ip_3, u, xdat);

    double u_ip = 0.0;
    if (d == 1)
        u_ip = u[ip_1];
    else if (d == 2)
        u_ip = u[ip_1 + (ip_2 - 1) * (long long)N];
    else if (d == 3)
        u_ip = u[ip_1 + (ip_2 - 1) * (long long)N + (ip_3 - 1) * (long long)N * N];

    say("o");
    say("o  E R G E B N I S :");
    say("o");
    std::cout << "o  Stationaeres Problem: " << solver_label(solver)
              << std::endl;
    say("o");
    std::cout << "o  Schrittweite: h = " << h << std::endl;
    std::cout << "o  Anzahl der Unbekannten: n = " << n << std::endl;
    say("o");
    std::cout << "o  Mess-Gitterpunkt:     x_ip = ";
    print_point(d, x_1, x_2, x_3);
    std::cout << std::endl;
    std::cout << "o  Loesung im Messpunkt: u_ip = " << u_ip << std::endl;
    say("o");
    std::cout << "o  Rechenzeit: " << (t1 - t0) * 0.001 << "s" << std::endl;
    say("o");
    closing_prompt();
    xdat.close();
    return 1;
}
