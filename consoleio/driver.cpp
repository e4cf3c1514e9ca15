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

double* new_grid_vector(long long n)
{
    return new double[std::size_t(n) + 2]();
}

double** new_matrix(long long n, long long len)
{
    double* block = new double[std::size_t(n + 1) * std::size_t(len)]();
    double** A = new double*[std::size_t(n) + 1];
    for (long long k = 0; k <= n; ++k)
        A[k] = block + k * len;
    return A;
}

void closing_prompt()
{
    say("i  P R O G R A M M - S T O P   =   1 :");
    std::cout << "?  " << std::flush;
    int answer;
    std::cin >> answer;
}
