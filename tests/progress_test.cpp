// When the solvers flush their progress lines: the first line at once, the
// closing line feed at once (with every line before it), and in between
// far fewer flushes than lines.
#include <gtest/gtest.h>

#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "numerics.h"

namespace {

// Keeps what is written and, at every flush, how much had been written.
class recording_buf : public std::streambuf {
public:
    std::string text;
    std::vector<std::size_t> flushed_at;

protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof())
            text.push_back(char(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        text.append(s, std::size_t(n));
        return n;
    }
    int sync() override
    {
        flushed_at.push_back(text.size());
        return 0;
    }
};

template <class F>
recording_buf record(F f)
{
    recording_buf buf;
    std::streambuf* old = std::cout.rdbuf(&buf);
    f();
    std::cout.rdbuf(old);
    return buf;
}

std::size_t count(const std::string& s, char c)
{
    std::size_t m = 0;
    for (char x : s)
        m += x == c;
    return m;
}

void expect_spaced(const recording_buf& b, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(b.flushed_at.empty());
    const std::size_t first_end = b.text.find('\r', 1);
    ASSERT_NE(first_end, std::string::npos);
    EXPECT_EQ(b.flushed_at.front(), first_end) << "the first line is flushed as it is written";
    EXPECT_EQ(b.flushed_at.back(), b.text.size()) << "the closing line feed is flushed";
    EXPECT_EQ(b.text.back(), '\n');
    // A few hundred lines written in well under 20 ms each.
    EXPECT_LT(b.flushed_at.size(), count(b.text, '\r') / 4);
}

TEST(ProgressFlushes, FirstLineAndClosingLineFeedAtOnceOthersSpaced)
{
    const int n = 400;
    std::vector<std::vector<double>> rows(n + 1, std::vector<double>(3, 0.0));
    std::vector<double*> A(n + 1);
    for (int i = 0; i <= n; ++i) {
        A[i] = rows[i].data();
        rows[i] = {-1.0, 2.0, -1.0};
    }
    std::vector<double> b(n + 2, 1.0);
    expect_spaced(record([&] { gauss_band(0, n, 1, 1, A.data(), b.data()); }), "gauss_band");

    std::vector<std::vector<double>> full(201, std::vector<double>(201, 0.0));
    std::vector<double*> F(201);
    for (int i = 0; i <= 200; ++i) {
        F[i] = full[i].data();
        full[i][i] = 4.0;
    }
    expect_spaced(record([&] { gauss(0, 200, F.data(), b.data()); }), "gauss");

    const operator_params op{300, 1, 0.0, 1.0};
    std::vector<double> f(302, 1.0), x(302, 0.0);
    int limit = 400;
    double tol = 0.0;
    expect_spaced(record([&] { cg_method(0, 300, op, f.data(), x.data(), &limit, &tol); }),
                  "cg_method");
    limit = 400;
    tol = 0.0;
    std::fill(x.begin(), x.end(), 0.0);
    expect_spaced(record([&] { gradient_method(0, 300, op, f.data(), x.data(), &limit, &tol); }),
                  "gradient_method");
}

}  // namespace
