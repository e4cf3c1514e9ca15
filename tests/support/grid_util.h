// Small helpers the tests share.
#ifndef TESTS_SUPPORT_GRID_UTIL_H
#define TESTS_SUPPORT_GRID_UTIL_H

#include <sstream>
#include <string>
#include <vector>

// v as the programs print it: the default format of an output stream.
inline std::string fmt(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// N^d.
inline int power(int N, int d)
{
    int n = 1;
    for (int i = 0; i < d; ++i)
        n *= N;
    return n;
}

// rows[0..n] of len doubles each, filled with fill, and their pointers.
struct storage {
    std::vector<std::vector<double>> rows;
    std::vector<double*> ptr;
};

inline storage make_storage(int n, int len, double fill)
{
    storage s;
    s.rows.assign(std::size_t(n) + 1, std::vector<double>(std::size_t(len), fill));
    for (auto& r : s.rows)
        s.ptr.push_back(r.data());
    return s;
}

#endif
