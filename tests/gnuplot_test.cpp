// The plotting program reads what korvel writes: the animation "xt.gnu" and
// the profile "x.dat", rendered to PNG files.  Every frame after the first
// waits one second ("pause 1"), so the runs make two frames only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <sys/wait.h>

#include "run_program.h"

namespace {

bool have_gnuplot()
{
    return std::system("command -v gnuplot >/dev/null 2>&1") == 0;
}

// Runs gnuplot in dir on the given commands and then on script (if any),
// with its standard error into err; returns the exit status.
int gnuplot(const std::string& dir, const std::string& commands, const std::string& script,
            std::string& err)
{
    const std::string err_path = dir + "/.gnuplot-stderr";
    const std::string cmd = "cd '" + dir + "' && gnuplot -e \"" + commands + "\" " + script +
                            " </dev/null >/dev/null 2>'" + err_path + "'";
    const int st = std::system(cmd.c_str());
    err = read_file(err_path);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128;
}

void expect_png(const std::string& path)
{
    const std::string png = read_file(path);
    ASSERT_GT(png.size(), 8u) << path;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path;
}

struct plot_case {
    const char* name;
    const char* answers;  // the dialog of korvel, closing answer included
    const char* profile_plot;
};

// d = 1 and d = 2 with the midpoint rule and 100 steps, measuring time at
// step 50, a frame every 100 steps.  The small built-in font keeps the
// renderer away from font look-ups that vary between machines.
const plot_case cases[] = {
    {"d1", "1\n5\n100\n4\n2\n3\n50\n100\n1\n", "plot 'x.dat' w lp"},
    {"d2", "2\n4\n100\n4\n4\n2 3\n50\n100\n1\n", "splot 'x.dat' w lp"},
};

void PrintTo(const plot_case& c, std::ostream* os)
{
    *os << c.name;
}

class GnuplotReads : public testing::TestWithParam<plot_case> {};

TEST_P(GnuplotReads, AnimationAndProfile)
{
    if (!have_gnuplot())
        GTEST_SKIP() << "gnuplot is not on PATH: the files of korvel were not rendered";
    const plot_case& c = GetParam();
    const run_result r = run_program(KORVEL_EXE, c.answers);
    ASSERT_EQ(r.status, 1);
    ASSERT_FALSE(read_file(r.dir + "/x.dat").empty());

    std::string err;
    EXPECT_EQ(gnuplot(r.dir, "set terminal png small; set output 'xt.png'", "xt.gnu", err), 0);
    EXPECT_EQ(err, "");
    expect_png(r.dir + "/xt.png");

    EXPECT_EQ(gnuplot(r.dir,
                      std::string("set terminal png small; set output 'x.png'; ") + c.profile_plot,
                      "", err),
              0);
    EXPECT_EQ(err, "");
    expect_png(r.dir + "/x.png");
    std::filesystem::remove_all(r.dir);
}

INSTANTIATE_TEST_SUITE_P(Korvel, GnuplotReads, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<plot_case>& i) { return i.param.name; });

}  // namespace
