// The input dialog (exact transcripts and returned answers) and the writer
// of the solution profile (exact text).
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "consoleio.h"
#include "dialog_text.h"

namespace {

// Runs input_dialog on canned answers and compares the text it prints and the ten variables it
// fills with a table, then compares the output of write_profile with literal text. The table from
// dialog_cases serves two tests: one plays each row through the dialog, the other measures the
// columns of the expected texts themselves, without calling the dialog. In the exact-text test of
// the profile, nan_ fills the slots around the values 1 to n, so a read outside that range prints
// as nan and breaks the comparison.
const double nan_ = std::numeric_limits<double>::quiet_NaN();

// Feeds std::cin from a string and collects std::cout while it lives.
struct console {
    // Members are built in declaration order, so both string streams exist before their buffers
    // are handed to std::cin and std::cout.
    std::istringstream in;
    std::ostringstream out;
    std::streambuf* old_in;
    std::streambuf* old_out;
    explicit console(const std::string& input)
        : in(input), old_in(std::cin.rdbuf(in.rdbuf())), old_out(std::cout.rdbuf(out.rdbuf()))
    {
    }
    // The old buffers go back while in and out still exist; members die after this body, and the
    // global streams would otherwise point to destroyed buffers.
    ~console()
    {
        std::cin.rdbuf(old_in);
        std::cout.rdbuf(old_out);
        std::cin.clear();
    }
};

// ------------------------------------------------------------------ dialog

using namespace dialog_text;

// The ten variables in the order of the parameter list.
struct answers {
    // The table fills these by position, and m_incr stands before jp although the dialog asks for
    // jp first: input ending in 50, 5 is expected as 5, 50.
    int method, solver, d, N, ip_1, ip_2, ip_3, m, m_incr, jp;
    bool operator==(const answers& o) const
    {
        return method == o.method && solver == o.solver && d == o.d && N == o.N &&
               ip_1 == o.ip_1 && ip_2 == o.ip_2 && ip_3 == o.ip_3 && m == o.m &&
               m_incr == o.m_incr && jp == o.jp;
    }
};

// EXPECT_EQ prints both sides through this operator, so a mismatch shows each variable by name.
std::ostream& operator<<(std::ostream& s, const answers& a)
{
    return s << "method " << a.method << ", solver " << a.solver << ", d " << a.d << ", N " << a.N
             << ", ip " << a.ip_1 << " " << a.ip_2 << " " << a.ip_3 << ", m " << a.m << ", m_incr "
             << a.m_incr << ", jp " << a.jp;
}

// No case enters -7, so a K in the expected answers shows that the dialog left that variable
// alone.
const int K = -7;  // the caller's preset, kept where no question is asked

struct dialog_case {
    const char* what;
    int ptype;
    const char* input;
    std::string transcript;
    answers expect;
};

// The rows cover which questions depend on earlier answers. The solver menu follows an even
// method, 0 and -2 included, and the measuring point is asked for d = 1 to 3 only. Stationary rows
// expect m, m_incr and jp to become 1 without a question, as method 0 does for m_incr and jp.
// Example: "2 3 40 3 1 3 0 4" gives d = 2, N = 3, m = 40, method 3, ip 1 3, jp = 0, m_incr = 4,
// with the solver still K.
std::vector<dialog_case> dialog_cases()
{
    return {
        {"stationary, d = 1", 0, "1\n5\n3\n2\n", head + solver_menu + point(1, 5),
         {0, 3, 1, 5, 2, K, K, 1, 1, 1}},
        {"stationary, d = 2, indices on one line", 0, "2\n7\n4\n3 4\n", head + solver_menu + point(2, 7),
         {0, 4, 2, 7, 3, 4, K, 1, 1, 1}},
        {"stationary, d = 2, indices on two lines", 0, "2\n7\n4\n3\n4\n",
         head + solver_menu + point(2, 7), {0, 4, 2, 7, 3, 4, K, 1, 1, 1}},
        {"stationary, d = 3", 0, " 3\n\n12\n1\n1 2\n3\n", head + solver_menu + point(3, 12),
         {0, 1, 3, 12, 1, 2, 3, 1, 1, 1}},
        {"stationary, d = 4", 0, "4\n6\n2\n", head + solver_menu, {0, 2, 4, 6, K, K, K, 1, 1, 1}},
        {"wave, explicit Euler", 2, "1\n8\n100\n1\n2\n50\n5\n",
         head + time_menu(2) + point(1, 8) + time_point(100), {1, K, 1, 8, 2, K, K, 100, 5, 50}},
        {"wave, implicit Euler", 2, "1\n8\n100\n2\n4\n2\n50\n5\n",
         head + time_menu(2) + solver_menu + point(1, 8) + time_point(100),
         {2, 4, 1, 8, 2, K, K, 100, 5, 50}},
        {"wave, explicit/implicit Euler", 2, "2\n3\n40\n3\n1 3\n0\n4\n",
         head + time_menu(2) + point(2, 3) + time_point(40), {3, K, 2, 3, 1, 3, K, 40, 4, 0}},
        {"wave, implicit midpoint rule", 2, "3\n2\n9\n4\n2\n2 1 2\n9\n3\n",
         head + time_menu(2) + solver_menu + point(3, 2) + time_point(9),
         {4, 2, 3, 2, 2, 1, 2, 9, 3, 9}},
        {"wave, method 0", 2, "1\n4\n30\n0\n3\n4\n", head + time_menu(2) + solver_menu + point(1, 4),
         {0, 3, 1, 4, 4, K, K, 30, 1, 1}},
        {"wave, method -2", 2, "4\n4\n30\n-2\n1\n7\n8\n",
         head + time_menu(2) + solver_menu + time_point(30), {-2, 1, 4, 4, K, K, K, 30, 8, 7}},
        {"wave, method -1", 2, "4\n4\n30\n-1\n7\n8\n", head + time_menu(2) + time_point(30),
         {-1, K, 4, 4, K, K, K, 30, 8, 7}},
        {"type 1, explicit midpoint rule", 1, "1\n6\n20\n3\n5\n10\n2\n",
         head + time_menu(1) + point(1, 6) + time_point(20), {3, K, 1, 6, 5, K, K, 20, 2, 10}},
        {"type 3, no option 3", 3, "1\n6\n20\n2\n4\n5\n10\n2\n",
         head + time_menu(3) + solver_menu + point(1, 6) + time_point(20),
         {2, 4, 1, 6, 5, K, K, 20, 2, 10}},
    };
}

TEST(InputDialog, TranscriptAndAnswers)
{
    for (const dialog_case& c : dialog_cases()) {
        answers a = {K, K, K, K, K, K, K, K, K, K};
        std::string out;
        {
            // The inner block limits the redirection to the call; the text must be copied out
            // before io is destroyed, hence the string declared outside.
            console io(c.input);
            input_dialog(c.ptype, &a.method, &a.solver, &a.d, &a.N, &a.ip_1, &a.ip_2, &a.ip_3, &a.m,
                         &a.m_incr, &a.jp);
            out = io.out.str();
        }
        EXPECT_EQ(out, c.transcript) << c.what;
        EXPECT_EQ(a, c.expect) << c.what;
    }
}

// The layout rules behind the texts above: menu lines of 59 characters with
// the option name from column 28 and "= k " in columns 56 to 59; 13, 20 and
// 25 blanks before "Beachte".
TEST(InputDialog, MenuAndReminderLayout)
{
    std::string all;
    for (const dialog_case& c : dialog_cases())
        all += c.transcript;
    std::istringstream lines(all);
    int menu_lines = 0, reminders = 0;
    for (std::string line; std::getline(lines, line);) {
        // A prompt has no line end, so the next text line is glued to it; removing the mark puts
        // the columns back where the layout rules count them.
        if (line.rfind(ask, 0) == 0)
            line.erase(0, ask.size());
        // Recognises a menu line by its tail "= k ". The size test comes first because size() - 4
        // would wrap around on a shorter line.
        if (line.size() > 4 && line.back() == ' ' && line.compare(line.size() - 4, 2, "= ") == 0) {
            ++menu_lines;
            // ASSERT rather than EXPECT, because the fixed indices up to 58 below need the full
            // length.
            ASSERT_EQ(line.size(), 59u) << line;
            EXPECT_EQ(line[26], ' ') << line;
            EXPECT_NE(line[27], ' ') << line;
            EXPECT_EQ(line[54], ' ') << line;
            EXPECT_EQ(line.substr(55, 2), "= ") << line;
            EXPECT_EQ(line[58], ' ') << line;
        }
        // The 1 matters: the line for the measuring time also holds "Beachte", but followed by 0,
        // and has no such indentation.
        const std::size_t b = line.find("Beachte 1");
        if (b != std::string::npos) {
            ++reminders;
            // Only the "i" at index 0 precedes the blanks: for d = 1 the word starts at index 14,
            // which gives 13. The search from index 1 below confirms that nothing but blanks lies
            // between.
            const std::size_t blanks = b - 1;
            // The line for d = 3 names ip_2 as well, so ip_3 has to be looked for first.
            const bool d3 = line.find("ip_3") != std::string::npos;
            const bool d2 = !d3 && line.find("ip_2") != std::string::npos;
            EXPECT_EQ(blanks, d3 ? 25u : d2 ? 20u : 13u) << line;
            EXPECT_EQ(line.find_first_not_of(' ', 1), b) << line;
        }
    }
    // Without these two checks the test would pass if no line were recognised at all.
    EXPECT_GT(menu_lines, 0);
    EXPECT_GT(reminders, 0);
}

// ----------------------------------------------------------------- profile

std::string profile(int N, int d, double x_end, int ip_3, const std::vector<double>& u)
{
    std::ostringstream s;
    write_profile(N, d, x_end, ip_3, u.data(), s);
    return s.str();
}

TEST(WriteProfile, ExactText)
{
    struct row {
        const char* what;
        int N, d;
        // Replaces the last coordinate only; the inner ones stay i/(N+1). With N = 3 and x_end = 2
        // the column reads 0, 0.25, 0.5, 0.75, 2.
        double x_end;
        int ip_3;
        std::vector<double> u;
        std::string text;
    };
    // The values for N = 2 sit in slots 1 to 8. Plane 2 starts after the first four, so its point
    // (1,1) is slot 1 + 4 = 5.
    const std::vector<double> cube = {nan_, 1, 2, 3, 4, 5, 6.5, -7, 8e-5, nan_};
    const row rows[] = {
        {"d = 1, N = 1", 1, 1, 1.0, 1, {nan_, 0.25, nan_}, "0 0\n0.5 0.25\n1 0\n"},
        {"d = 1, x_end = 2", 3, 1, 2.0, 1, {nan_, 1.5, -2.25, 1e-5, nan_},
         "0 0\n0.25 1.5\n0.5 -2.25\n0.75 1e-05\n2 0\n"},
        {"d = 2, N = 1", 1, 2, 1.0, 1, {nan_, 2.0, nan_},
         "0 0 0\n0.5 0 0\n1 0 0\n\n"
         "0 0.5 0\n0.5 0.5 2\n1 0.5 0\n\n"
         "0 1 0\n0.5 1 0\n1 1 0\n\n"},
        {"d = 3, N = 2, plane 2", 2, 3, 1.0, 2, cube,
         "0 0 0\n0.333333 0 0\n0.666667 0 0\n1 0 0\n\n"
         "0 0.333333 0\n0.333333 0.333333 5\n0.666667 0.333333 6.5\n1 0.333333 0\n\n"
         "0 0.666667 0\n0.333333 0.666667 -7\n0.666667 0.666667 8e-05\n1 0.666667 0\n\n"
         "0 1 0\n0.333333 1 0\n0.666667 1 0\n1 1 0\n\n"},
        {"d = 1, N = 0", 0, 1, 1.0, 1, {nan_, nan_}, "0 0\n1 0\n"},
        {"d = 2, N = 0", 0, 2, 1.0, 1, {nan_, nan_}, "0 0 0\n1 0 0\n\n0 1 0\n1 1 0\n\n"},
        {"d = 3, N = 0", 0, 3, 1.0, 1, {nan_, nan_}, "0 0 0\n1 0 0\n\n0 1 0\n1 1 0\n\n"},
        {"d = 0", 2, 0, 1.0, 1, cube, ""},
        {"d = 4", 2, 4, 1.0, 1, cube, ""},
        // Left open by the contract: a plane outside the cube is not written.
        {"d = 3, plane 0", 2, 3, 1.0, 0, cube, ""},
        {"d = 3, plane 3", 2, 3, 1.0, 3, cube, ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(profile(r.N, r.d, r.x_end, r.ip_3, r.u), r.text) << r.what;
}

TEST(WriteProfile, CubePlaneIsTheSquare)
{
    const int N = 3;
    std::vector<double> cube(3 * 3 * 3 + 2, nan_), square(3 * 3 + 2, nan_);
    // The formula grows strictly with k, so no two points share a value and a wrong plane or
    // swapped index changes the text.
    for (int k = 1; k <= 27; ++k)
        cube[k] = 0.125 * k - 1.0 / k;
    for (int ip_3 = 1; ip_3 <= N; ++ip_3) {
        // Each plane holds N*N = 9 values: for ip_3 = 2, square[1] is cube[10].
        for (int k = 1; k <= 9; ++k)
            square[k] = cube[k + (ip_3 - 1) * 9];
        EXPECT_EQ(profile(N, 3, 1.0, ip_3, cube), profile(N, 2, 1.0, 1, square)) << "plane " << ip_3;
    }
}

// Records how many lines the text held at each flush.
struct flush_log : std::stringbuf {
    std::vector<long> lines_at_sync;
    // A flush of the stream ends up here, so the newline count is taken from the text written up
    // to that moment.
    int sync() override
    {
        const std::string s = str();
        lines_at_sync.push_back(long(std::count(s.begin(), s.end(), '\n')));
        return std::stringbuf::sync();
    }
};

TEST(WriteProfile, FlushesEveryLineAndLeavesTheFormatAlone)
{
    for (int d = 1; d <= 3; ++d) {
        // Ten slots suffice for N = 2 in all three dimensions, as n is at most 8.
        std::vector<double> u(2 * 2 * 2 + 2, 0.123456789);
        flush_log buf;
        std::ostream out(&buf);
        // A precision other than the default shows whether the writer uses the caller's setting:
        // 0.123456789 must come out as 0.123.
        out.precision(3);
        const std::ios::fmtflags flags = out.flags();
        write_profile(2, d, 1.0, 1, u.data(), out);
        EXPECT_EQ(out.precision(), 3) << "d = " << d;
        EXPECT_EQ(out.flags(), flags) << "d = " << d;
        EXPECT_NE(buf.str().find(" 0.123\n"), std::string::npos) << "d = " << d;
        const std::string s = buf.str();
        const long lines = long(std::count(s.begin(), s.end(), '\n'));
        // Each count must occur among the recorded ones, so two lines sharing one flush fail. For
        // d = 1 that means 1, 2, 3 and 4; for d = 2 and 3 the blank separator lines count too.
        for (long k = 1; k <= lines; ++k)
            EXPECT_NE(std::find(buf.lines_at_sync.begin(), buf.lines_at_sync.end(), k),
                      buf.lines_at_sync.end())
                << "d = " << d << ": no flush after line " << k;
    }
}

}  // namespace
