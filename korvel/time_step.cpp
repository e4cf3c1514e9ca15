#include <algorithm>

#include "korvel.h"
#include "stencil.h"

namespace {

// Solves (s*I + A_h) x = s*u + b*v + f for x, into u_new, with the chosen
// solver; returns the iterative solver's result.
int implicit_solve(const double* f, double* rhs, const double* u, const double* v,
                   double* u_new, double** A, operator_params* op, int method, int solver,
                   int n, int bw, double s, double b)
{
    op->sigma = s;
    if (solver == 1 || solver == 2) {
        if (solver == 1)
            assemble_full(*op, A);
        else
            assemble_band(*op, A);
        axpy(n, b, v, f, u_new);
        axpy(n, s, u, u_new, u_new);
        if (solver == 1)
            gauss(method, n, A, u_new);
        else
            gauss_band(method, n, bw, bw, A, u_new);
        return 0;
    }
    axpy(n, b, v, f, rhs);
    axpy(n, s, u, rhs, rhs);
    for (int i = 1; i <= n; ++i)
        u_new[i] = u[i];
    int max_iter = 1000000;
    double tol = 1e-6;
    if (solver == 3)
        return gradient_method(method, n, *op, rhs, u_new, &max_iter, &tol);
    return cg_method(method, n, *op, rhs, u_new, &max_iter, &tol);
}

// Methods 1 and 3 in one pass over the grid lines: on each line A_h of the
// displacement, then v_new, each entry with the operations of the three
// loops in their order.  Method 3 applies A_h to u_new, so u_new runs far
// enough ahead of the line for the stencil's upper neighbours.  Returns
// false, computing nothing, when the grid is not one the stencil serves.
bool explicit_step(int method, const double* f, const double* u, const double* v, double* Au,
                   double* u_new, double* v_new, operator_params* op, int n, double tau)
{
    op->sigma = 0.0;
    const stencil_grid g = make_grid(*op);
    if (g.lines == 0 || g.n != n)
        return false;
    const double* x = method == 1 ? u : u_new;
    const std::ptrdiff_t ahead = method == 1 ? 0 : g.d == 3 ? g.N : g.d == 2 ? 1 : 0;
    std::ptrdiff_t done = 0;  // lines of u_new written
    for (std::ptrdiff_t L = 0; L < g.lines; ++L) {
        const std::ptrdiff_t want = std::min(L + ahead + 1, g.lines);
        for (std::ptrdiff_t i = done * g.N + 1; i <= want * g.N; ++i)
            u_new[i] = tau * v[i] + u[i];
        done = want;
        stencil_line(store_only, g, L, x, Au, nullptr, 0.0);
        for (std::ptrdiff_t i = L * g.N + 1; i <= L * g.N + g.N; ++i)
            v_new[i] = (f[i] - Au[i]) * tau + v[i];
    }
    return true;
}

void apply_laplacian(operator_params* op, const double* x, double* y)
{
    op->sigma = 0.0;
    apply_operator(*op, x, y);
}

}  // namespace

int time_step(const double* f, double* rhs, const double* u, const double* v, double* Au,
              double* u_new, double* v_new, double** A, operator_params* op, int method,
              int solver, int n, int bw, double tau, double inv_tau)
{
    int stopped = 0;
    if ((method == 1 || method == 3) &&
        explicit_step(method, f, u, v, Au, u_new, v_new, op, n, tau))
        return 0;
    switch (method) {
    case 1:
        for (int i = 1; i <= n; ++i)
            u_new[i] = tau * v[i] + u[i];
        apply_laplacian(op, u, Au);
        break;
    case 2:
        stopped = implicit_solve(f, rhs, u, v, u_new, A, op, method, solver, n, bw,
                                 inv_tau * inv_tau, inv_tau);
        apply_laplacian(op, u_new, Au);
        break;
    case 3:
        for (int i = 1; i <= n; ++i)
            u_new[i] = tau * v[i] + u[i];
        apply_laplacian(op, u_new, Au);
        break;
    case 4:
        stopped = implicit_solve(f, rhs, u, v, u_new, A, op, method, solver, n, bw,
                                 inv_tau * inv_tau * 4.0, inv_tau + inv_tau);
        apply_laplacian(op, u_new, Au);
        for (int i = 1; i <= n; ++i)
            u_new[i] = ((f[i] - Au[i]) * tau * 0.5 + v[i]) * tau + u[i];
        break;
    default:
        return 0;
    }
    for (int i = 1; i <= n; ++i)
        v_new[i] = (f[i] - Au[i]) * tau + v[i];
    return stopped;
}
