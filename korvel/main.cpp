// korvel: the wave equation u_tt = Laplace(u) on [0, 10], integrated by one
// of four one-step methods.
#include <cmath>
#include <fstream>
#include <iostream>
#include <new>

#include "checks.h"
#include "consoleio.h"
#include "driver.h"
#include "korvel.h"
#include "numerics.h"

namespace {

const double pi = 3.141592653589793;

}  // namespace

int main()
{
    std::ofstream xdat, tdat, xtgnu;
    // All three are tried, so that every file that cannot be made is named.
    const bool made_x = create_file(xdat, "x.dat");
    const bool made_t = create_file(tdat, "t.dat");
    const bool made_xt = create_file(xtgnu, "xt.gnu");
    if (!made_x || !made_t || !made_xt) {
        refusal_end();
        closing_prompt();
        return status_refused;
    }

    int method = 0, solver = 0, d = 0, N = 0, m = 0, m_incr = 0, jp = 0;
    int ip_1 = 1, ip_2 = 1, ip_3 = 1;
    long long elapsed_ms = 0;
    const int reads = read_answers(2, &method, &solver, &d, &N, &ip_1, &ip_2, &ip_3, &m,
                                   &m_incr, &jp);
    // This must precede the sizes and allocations below, which rely on the bounds it enforces. The
    // check has printed its reasons by then, so just the prompt remains.
    if (const int refused = check_korvel(reads, method, solver, d, N, ip_1, ip_2, ip_3, m, m_incr,
                                         jp, machine_memory())) {
        closing_prompt();
        return refused;
    }

    say("p");
    say("p  I N F O S   U E B E R   D E N   L A U F E N D E N   P R O Z E S S :");
    say("p");

    // The check has bounded n + 2 and n + bw by INT_MAX.
    const int n = int(std::pow(double(N), double(d)));
    // For d = 1 this is N^0 = 1, the half bandwidth of a tridiagonal matrix.
    const int bw = int(std::pow(double(N), double(d - 1)));
    const double h = 1.0 / double(N + 1);
    const double tau = 10.0 / m;
    operator_params op = {N, d, 0.0, 1.0};

    const double inv_tau = 1.0 / tau;
    const double x_1 = ip_1 * h, x_2 = ip_2 * h, x_3 = ip_3 * h;
    const double t_jp = jp * tau;

    // Index of the measuring point in the 1-based grid vector, first coordinate fastest. With d =
    // 2, N = 9 and point (2, 3) it is 2 + 2*9 = 20. The casts keep the products out of int.
    long long ip = ip_1;
    if (d >= 2)
        ip += (ip_2 - 1) * (long long)N;
    if (d == 3)
        ip += (ip_3 - 1) * (long long)N * N;

    double t = 0.0;
    double u_ip = 0.0;
    long long stopped = 0, steps = 0;
    bool line_open = false;
    // Static: the arrays live until the program ends, reachable to the end.
    static double *f, *rhs, *u, *v, *Au, *u_new, *v_new;
    static double** A;
    // The try block spans the time loop as well, so a std::bad_alloc thrown during a step ends in
    // the same message as one from the allocations here.
    try {
        f = new_grid_vector(n);
        rhs = new_grid_vector(n);
        u = new_grid_vector(n);
        v = new_grid_vector(n);
        Au = new_grid_vector(n);
        u_new = new_grid_vector(n);
        v_new = new_grid_vector(n);
        // Methods 1 and 3 need no matrix, nor do the iterative solvers; A then stays null from its
        // static initialisation.
        if (method == 2 || method == 4) {
            if (solver == 1)
                A = new_matrix(n, n + 1);
            else if (solver == 2)
                A = new_matrix(n, 2LL * bw + 1);
        }

        // Unused dimensions get one pass, so the triple loop below visits exactly n points for any
        // d, in the order of the formula for ip.
        const int n2 = d >= 2 ? N : 1, n3 = d == 3 ? N : 1;
        for (int k = 1; k <= n; ++k)
            f[k] = 0.0;

        std::cout << "\rp   Aktueller Zeitpunkt t  = " << t << std::flush;
        line_open = true;

        const double s2 = std::sqrt(2.0), s3 = std::sqrt(3.0);
        long long k = 0;
        for (int i3 = 1; i3 <= n3; ++i3)
            for (int i2 = 1; i2 <= n2; ++i2)
                for (int i1 = 1; i1 <= N; ++i1) {
                    ++k;
                    u[k] = 0.0;
                    // With u = 0 and this velocity the exact solution is sin(sqrt(d)*pi*t) times
                    // the product of the sines, so its size never exceeds 1.
                    const double a = std::sin(i1 * h * pi);
                    if (d == 1)
                        v[k] = a * pi;
                    else if (d == 2)
                        v[k] = ((a * s2) * std::sin(i2 * h * pi)) * pi;
                    else
                        v[k] = ((a * s3) * (std::sin(i3 * h * pi) * std::sin(i2 * h * pi))) * pi;
                }

        double u_norm = norm_max(n, u);
        // The loop starts at step 1, so a measuring time of 0 has to be served from the initial
        // data.
        if (jp == 0) {
            write_profile(N, d, 1.0, ip_3, u, xdat);
            u_ip = u[ip];
        }
        write_series_line(tdat, 0.0, u[ip]);
        write_script_header(xtgnu);
        write_frame(xtgnu, 0, 0, N, d, ip_3, u);

        // long long: m may be INT_MAX, and j must pass it.
        for (long long j = 1; j <= m; ++j) {
            // The exact solution stays within 1, so a norm above 10 means the method has become
            // unstable. NaN fails every comparison and needs its own test. The level that trips
            // this has already been written to the files.
            if (u_norm > 10.0 || std::isnan(u_norm))
                break;
            // The timed span covers the step, the norm and the copy back, but not the file output.
            const long long c0 = clock_ms();
            t = t + tau;
            std::cout << "\rp  Aktueller Zeitpunkt t  = " << t << std::flush;
            // Each call adds 0 or 1, so the sum is the number of steps whose solver hit its limit.
            stopped += time_step(f, rhs, u, v, Au, u_new, v_new, A, &op, method, solver, n, bw,
                                 tau, inv_tau);
            u_norm = norm_max(n, u_new);
            for (int i = 1; i <= n; ++i) {
                u[i] = u_new[i];
                v[i] = v_new[i];
            }
            elapsed_ms += clock_ms() - c0;
            steps = j;
            if (j == jp) {
                write_profile(N, d, 1.0, ip_3, u, xdat);
                u_ip = u[ip];
            }
            write_series_line(tdat, t, u[ip]);
            // The check has made m_incr at least 1, so the remainder is defined. The frame title
            // drops the fraction: t = 2.5 is titled 2.
            if (j % m_incr == 0)
                write_frame(xtgnu, 1, int(t), N, d, ip_3, u);
        }
    } catch (const std::bad_alloc&) {
        out_of_memory(korvel_bytes(n, bw, method, solver), line_open);
        closing_prompt();
        return status_no_memory;
    }
    std::cout << std::endl;

    // t is a sum of rounded steps and can fall slightly short of jp*tau, hence the relative slack
    // of 1e-7. With m = 10 and jp = 12, t ends near 10, below 12, and the time counts as missed.
    const bool reached = !(t * 1.0000001 < t_jp);
    // A stream's error state persists, so one test here catches a failure in any earlier write.
    const bool bad[3] = {!xdat, !tdat, !xtgnu};

    instationary_report(method, solver, d, h, tau, n, t_jp, reached, x_1, x_2, x_3, u_ip, stopped,
                        steps, bad, elapsed_ms);
    closing_prompt();
    xtgnu.close();
    tdat.close();
    xdat.close();
    return bad[0] || bad[1] || bad[2] ? status_incomplete : 1;
}
