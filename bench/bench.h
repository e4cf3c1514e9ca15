// Shared pieces of the benchmarks: the sizes, the storage as the drivers
// allocate it, and the traffic and work that each rate is counted in.
#ifndef BENCH_BENCH_H
#define BENCH_BENCH_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "numerics.h"

// Grid sizes of the iterative solvers, the band solver and the full solver;
// small ones only when the benchmarks just have to run once (FD_BENCH_SMALL).
struct grid {
    int d, N;
};
std::vector<grid> iterative_grids(bool small);
std::vector<grid> band_grids(bool small);
std::vector<int> full_orders(bool small);

// n = N^d.
long long unknowns(grid g);

// A matrix in one block of rows of `len` doubles, rows 0..n, as the drivers
// allocate it, touched once so that no page fault falls into a timed span.
struct matrix {
    std::vector<double> block;
    std::vector<double*> rows;
    matrix(long long n, long long len);
    double** a() { return rows.data(); }
};

// A grid vector of n + 2 entries holding a smooth start: entry k of the
// grid's sin profile, scaled.
std::vector<double> smooth_vector(grid g, double scale);

// Seconds since an arbitrary start, for spans timed by hand.
inline double now_s()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// "d3/N100" and the like, for benchmark names.
std::string grid_name(grid g);

void register_memory(bool small);
void register_iterative(bool small);
void register_elimination(bool small);
void register_time_steps(bool small);
void register_peer_lapack(bool small);
void register_peer_eigen(bool small);

#endif
