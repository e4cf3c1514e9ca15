// Bad answers, oversized problems, files that cannot be made or written and
// a failing allocation, each piped into the real programs: every run either
// computes or ends with a clear refusal and its own exit status.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "checks.h"
#include "run_program.h"

namespace {

const std::string T = TASSIN_EXE, K = KORVEL_EXE;
const std::string stop = "i  P R O G R A M M - S T O P   =   1 :\n?  ";
const std::string refusal_tail = "i  Der Lauf endet ohne Rechnung.\n" + stop;
const std::string menu = "1, 2, 3 oder 4";

std::string bad(const std::string& label, const std::string& v, const std::string& range)
{
    return "i  Eingabe abgelehnt: " + label + " = " + v + ", erlaubt: " + range + "\n";
}
std::string text(const std::string& label, const std::string& tok)
{
    return "i  Eingabe abgelehnt: " + label + ": \"" + tok + "\" ist keine ganze Zahl\n";
}
std::string big(const std::string& label)
{
    return "i  Eingabe abgelehnt: " + label +
           ": Zahl ausserhalb von -2147483648 bis 2147483647\n";
}
std::string ends(const std::string& label)
{
    return "i  Eingabe abgelehnt: Eingabe endet vor der Antwort auf " + label + "\n";
}

std::string str(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// The two lines of a problem beyond int indexing: n and the bytes it needs.
std::string too_many(const std::string& n, double bytes)
{
    return "i  Problem abgelehnt: n = N^d = " + n + " Unbekannte, hoechstens 2147483645 moeglich\n" +
           "i  Speicherbedarf: " + str(bytes / 1e9) + " GB\n";
}

const std::string D = "Raumdimension d", N = "Ortsdiskretisierung N", M = "Zeitdiskretisierung m",
                  RK = "Runge-Kutta-Formel", GL = "Gleichungsloeser", JP = "Index jp",
                  MI = "Zeitinkrement m_incr";
std::string ip(int k) { return "Index ip_" + std::to_string(k); }
std::string ip_range(int k, int n)
{
    return "1 <= ip_" + std::to_string(k) + " <= " + std::to_string(n);
}

struct answer_case {
    const char* name;
    const std::string* exe;
    std::string input;
    std::string lines;  // the refusal's lines before its last; "" for a run that computes
};

void PrintTo(const answer_case& c, std::ostream* os) { *os << c.name; }

bool has_computed(const std::string& out)
{
    return out.find("I N F O S") != std::string::npos ||
           out.find("E R G E B N I S") != std::string::npos ||
           out.find('\r') != std::string::npos;
}

class Answers : public ::testing::TestWithParam<answer_case> {};

TEST_P(Answers, RefusedBeforeAnyComputationOrRunAsUsual)
{
    const answer_case& c = GetParam();
    const run_result r = run_program(*c.exe, c.input);
    if (c.lines.empty()) {
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(has_computed(r.out)) << r.out;
        return;
    }
    EXPECT_EQ(r.status, status_refused);
    // The dialog's last prompt, then exactly the refusal and the closing prompt.
    const std::string tail = "?  " + c.lines + refusal_tail;
    ASSERT_GE(r.out.size(), tail.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    EXPECT_FALSE(has_computed(r.out)) << r.out;
    const char* const files[3] = {"x.dat", "t.dat", "xt.gnu"};
    for (int i = 0; i < (c.exe == &T ? 1 : 3); ++i)
        EXPECT_EQ(read_file(r.dir + "/" + files[i]), "") << files[i];
}

// tassin asks d, N, the solver, then the first d measuring indices.
const answer_case tassin_cases[] = {
    {"d_just_below", &T, "0\n9\n4\n1\n", bad(D, "0", "1 <= d <= 3")},
    {"d_just_above", &T, "4\n9\n4\n1\n", bad(D, "4", "1 <= d <= 3")},
    {"d_far_below", &T, "-2147483648\n9\n4\n1\n", bad(D, "-2147483648", "1 <= d <= 3")},
    {"d_text", &T, "zwei\n9\n4\n5 5\n1\n", text(D, "zwei")},
    {"d_beyond_int", &T, "2147483648\n9\n4\n1\n", big(D)},
    {"N_zero_leaves_indices_unjudged", &T, "1\n0\n4\n1\n1\n", bad(N, "0", "N >= 1")},
    {"N_far_below", &T, "2\n-2147483647\n4\n1 1\n1\n", bad(N, "-2147483647", "N >= 1")},
    {"N_text", &T, "1\nneun\n4\n5\n1\n", text(N, "neun")},
    {"N_below_int", &T, "1\n-99999999999\n4\n5\n1\n", big(N)},
    {"solver_zero", &T, "1\n9\n0\n5\n1\n", bad(GL, "0", menu)},
    {"solver_five", &T, "1\n9\n5\n5\n1\n", bad(GL, "5", menu)},
    {"solver_text", &T, "1\n9\nCG\n5\n1\n", text(GL, "CG")},
    {"ip_1_zero", &T, "1\n9\n4\n0\n1\n", bad(ip(1), "0", ip_range(1, 9))},
    {"ip_1_just_above", &T, "1\n9\n4\n10\n1\n", bad(ip(1), "10", ip_range(1, 9))},
    {"ip_2_just_above", &T, "2\n9\n4\n5 10\n1\n", bad(ip(2), "10", ip_range(2, 9))},
    {"ip_3_far_above", &T, "3\n4\n4\n1 1 2147483647\n1\n",
     bad(ip(3), "2147483647", ip_range(3, 4))},
    {"ip_3_negative", &T, "3\n4\n4\n1 1 -1\n1\n", bad(ip(3), "-1", ip_range(3, 4))},
    {"ip_2_text", &T, "2\n9\n4\n5 fuenf\n1\n", text(ip(2), "fuenf")},
    {"text_glued_to_a_number", &T, "2\n9x\n4\n5 5\n1\n", text(GL, "x")},
    {"every_fault_named", &T, "2\n9\n7\n0 10\n1\n",
     bad(GL, "7", menu) + bad(ip(1), "0", ip_range(1, 9)) + bad(ip(2), "10", ip_range(2, 9))},
    {"fault_then_text", &T, "7\nx\n", bad(D, "7", "1 <= d <= 3") + text(N, "x")},
    {"ends_at_once", &T, "", ends(D)},
    {"ends_after_d", &T, "2\n", ends(N)},
    {"ends_after_N", &T, "2\n9\n", ends(GL)},
    {"ends_inside_point", &T, "3\n9\n4\n1 2\n", ends(ip(3))},
    {"ends_inside_point_without_line_end", &T, "3\n9\n4\n1 2", ends(ip(3))},
    {"n_beyond_int", &T, "3\n2000\n4\n1 1 1\n1\n", too_many("8000000000", 48 * (8e9 + 2))},
    {"n_just_beyond_int", &T, "1\n2147483646\n3\n1\n1\n",
     too_many("2147483646", 40 * (2147483646.0 + 2))},
    {"n_beyond_long_long", &T, "3\n2147483647\n4\n1 1 1\n1\n",
     too_many(str(std::pow(2147483647.0, 3)), 48 * (std::pow(2147483647.0, 3) + 2))},
    // The band solver forms k + bw for rows k up to n.
    {"band_beyond_int", &T, "3\n1290\n2\n1 1 1\n1\n",
     "i  Problem abgelehnt: n + bw = 2148353100 uebersteigt 2147483647\n"
     "i  Speicherbedarf: " +
         str((3 * (2146689000.0 + 2) + 2146689001.0 * (1 + 2 * 1664100.0 + 1)) * 8 / 1e9) +
         " GB\n"},
    {"smallest_problem", &T, "1\n1\n1\n1\n1\n", ""},
    {"indices_at_N", &T, "3\n3\n2\n3 3 3\n1\n", ""},
    {"last_answer_without_line_end", &T, "1\n9\n4\n5", ""},
};

// korvel asks d, N, m, the method, the solver for even methods, the
// measuring indices, and for a nonzero method jp and m_incr.
const answer_case korvel_cases[] = {
    {"m_zero", &K, "1\n9\n0\n1\n5\n0\n1\n1\n", bad(M, "0", "m >= 1")},
    {"m_text", &K, "1\n9\nviele\n1\n5\n0\n1\n1\n", text(M, "viele")},
    {"m_beyond_int", &K, "1\n9\n3000000000\n1\n5\n0\n1\n1\n", big(M)},
    {"method_zero_asks_solver_not_jp", &K, "1\n9\n100\n0\n4\n5\n1\n", bad(RK, "0", menu)},
    {"method_five", &K, "1\n9\n100\n5\n5\n10\n10\n1\n", bad(RK, "5", menu)},
    {"method_even_negative", &K, "1\n9\n100\n-2\n4\n5\n10\n10\n1\n", bad(RK, "-2", menu)},
    {"method_text", &K, "1\n9\n100\nimplizit\n", text(RK, "implizit")},
    {"solver_zero_for_method_2", &K, "1\n9\n100\n2\n0\n5\n10\n10\n1\n", bad(GL, "0", menu)},
    {"solver_five_for_method_4", &K, "1\n9\n100\n4\n5\n5\n10\n10\n1\n", bad(GL, "5", menu)},
    {"solver_text", &K, "1\n9\n100\n2\nGauss\n", text(GL, "Gauss")},
    {"ip_1_just_above", &K, "1\n9\n100\n1\n10\n10\n10\n1\n", bad(ip(1), "10", ip_range(1, 9))},
    {"ip_2_zero", &K, "2\n9\n100\n3\n5 0\n10\n10\n1\n", bad(ip(2), "0", ip_range(2, 9))},
    {"jp_negative", &K, "1\n9\n100\n1\n5\n-1\n10\n1\n", bad(JP, "-1", "jp >= 0")},
    {"jp_text", &K, "1\n9\n100\n1\n5\nende\n10\n1\n", text(JP, "ende")},
    {"m_incr_zero", &K, "1\n9\n100\n1\n5\n10\n0\n1\n", bad(MI, "0", "m_incr >= 1")},
    {"m_incr_far_below", &K, "1\n9\n100\n1\n5\n10\n-2147483648\n1\n",
     bad(MI, "-2147483648", "m_incr >= 1")},
    {"m_incr_text", &K, "1\n9\n100\n1\n5\n10\nzehn\n1\n", text(MI, "zehn")},
    {"m_incr_beyond_int", &K, "1\n9\n100\n1\n5\n10\n99999999999999999999\n1\n", big(MI)},
    {"ends_after_m", &K, "1\n9\n100\n", ends(RK)},
    {"ends_before_solver", &K, "1\n9\n100\n2\n", ends(GL)},
    {"ends_before_m_incr", &K, "1\n9\n100\n1\n5\n10\n", ends(MI)},
    {"n_beyond_int", &K, "3\n2000\n100\n1\n1 1 1\n10\n10\n1\n", too_many("8000000000", 56 * (8e9 + 2))},
    {"jp_beyond_m_is_allowed", &K, "1\n9\n10\n3\n5\n11\n20\n1\n", ""},
    {"jp_zero_m_incr_beyond_m", &K, "1\n9\n10\n1\n9\n0\n11\n1\n", ""},
    {"solver_unused_by_odd_method", &K, "1\n3\n10\n3\n2\n10\n1\n1\n", ""},
};

std::string case_name(const ::testing::TestParamInfo<answer_case>& i) { return i.param.name; }

INSTANTIATE_TEST_SUITE_P(Tassin, Answers, ::testing::ValuesIn(tassin_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Korvel, Answers, ::testing::ValuesIn(korvel_cases), case_name);

// Storage beyond the machine: refused with what it would take, before the
// header.  The figure of the machine varies, so it is only read back.
TEST(Sizes, StorageBeyondTheMachineIsRefusedWithItsSize)
{
    struct size_case {
        const std::string* exe;
        const char* input;
        double bytes;
    };
    const double n = 216000;  // d = 3, N = 60
    const double full = (n + 1) * 8 + (n + 1) * (n + 1) * 8;
    const size_case cases[] = {
        {&T, "3\n60\n1\n1 1 1\n1\n", 3 * (n + 2) * 8 + full},
        {&K, "3\n60\n10\n2\n1\n1 1 1\n10\n10\n1\n", 7 * (n + 2) * 8 + full},
        // d = 1 with the largest n that int indexing allows: a matter of memory.
        {&T, "1\n2147483645\n4\n1\n1\n", 6 * (2147483645.0 + 2) * 8},
    };
    const double have = machine_memory();
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.input);
        if (!(c.bytes > have))
            continue;  // a machine that holds it
        const run_result r = run_program(*c.exe, c.input);
        EXPECT_EQ(r.status, status_refused);
        EXPECT_FALSE(has_computed(r.out));
        const std::string line = "?  i  Problem abgelehnt: Speicherbedarf " + str(c.bytes / 1e9) +
                                 " GB, verfuegbar ";
        const std::size_t at = r.out.find(line);
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(r.out.find(" GB\n", at + line.size())), " GB\n" + refusal_tail);
    }
}

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// Runs exe on input with its address space limited to kb kilobytes.
run_result run_limited(const std::string& exe, const std::string& input, int kb)
{
    const std::string dir = temp_dir();
    const std::string script = dir + "/.limited";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nulimit -v " << kb << "\nexec " << exe << "\n";
    }
    chmod(script.c_str(), 0755);
    return run_program(script, input, dir);
}

// The checks must not allocate what they refuse: under a limit far below
// the refused sizes the refusal is the same.
TEST(Sizes, RefusalTouchesNoneOfTheMemory)
{
    if (sanitized())
        GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
    for (const char* input : {"3\n2000\n4\n1 1 1\n1\n", "3\n60\n1\n1 1 1\n1\n"}) {
        const run_result r = run_limited(T, input, 200000);
        EXPECT_EQ(r.status, status_refused) << input;
        EXPECT_NE(r.out.find("?  i  Problem abgelehnt: "), std::string::npos) << r.out;
    }
}

// An allocation that fails although the check let the run go ends with a
// message and status_no_memory, not with an abort.
TEST(Sizes, FailedAllocationEndsWithAMessage)
{
    if (sanitized())
        GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
    const double n = 10000;  // d = 2, N = 100, full matrix of 800 MB
    const double full = (n + 1) * 8 + (n + 1) * (n + 1) * 8;
    struct alloc_case {
        const std::string* exe;
        const char* input;
        double bytes;
    } cases[] = {
        {&T, "2\n100\n1\n1 1\n1\n", 3 * (n + 2) * 8 + full},
        {&K, "2\n100\n10\n2\n1\n1 1\n10\n10\n1\n", 7 * (n + 2) * 8 + full},
    };
    for (const alloc_case& c : cases) {
        SCOPED_TRACE(c.input);
        const run_result r = run_limited(*c.exe, c.input, 300000);
        EXPECT_EQ(r.status, status_no_memory);
        const std::string expect = "p\n"
                                   "p  Speicher reicht nicht aus: eine Anforderung ist fehlgeschlagen\n"
                                   "p  Speicherbedarf des Laufs: " +
                                   str(c.bytes / 1e6) + " MB\np  Der Lauf wird abgebrochen.\n" + stop;
        ASSERT_GE(r.out.size(), expect.size()) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - expect.size()), expect);
    }
}

// A file that cannot be made stops the run before the dialog; here the name
// is taken by a directory, which stops root as well.
TEST(Files, UncreatableFileIsNamedAndNothingRuns)
{
    struct file_case {
        const std::string* exe;
        const char* blocked;
    } cases[] = {{&T, "x.dat"}, {&K, "x.dat"}, {&K, "t.dat"}, {&K, "xt.gnu"}};
    for (const file_case& c : cases) {
        SCOPED_TRACE(*c.exe + " " + c.blocked);
        const std::string dir = temp_dir();
        ASSERT_EQ(mkdir((dir + "/" + c.blocked).c_str(), 0755), 0);
        const run_result r = run_program(*c.exe, "1\n9\n10\n1\n5\n10\n1\n1\n", dir);
        EXPECT_EQ(r.status, status_refused);
        EXPECT_EQ(r.out, std::string("i  Datei \"") + c.blocked +
                             "\" kann nicht angelegt werden: ist ein Verzeichnis\n" + refusal_tail);
    }
}

// A working directory that has been removed takes no files at all.
TEST(Files, RemovedWorkingDirectoryTakesNoFiles)
{
    struct gone_case {
        const std::string* exe;
        const char* lines;
    } cases[] = {
        {&T, "i  Datei \"x.dat\" kann nicht angelegt werden: Verzeichnis existiert nicht\n"},
        {&K, "i  Datei \"x.dat\" kann nicht angelegt werden: Verzeichnis existiert nicht\n"
             "i  Datei \"t.dat\" kann nicht angelegt werden: Verzeichnis existiert nicht\n"
             "i  Datei \"xt.gnu\" kann nicht angelegt werden: Verzeichnis existiert nicht\n"},
    };
    for (const gone_case& c : cases) {
        SCOPED_TRACE(*c.exe);
        const std::string dir = temp_dir();
        const std::string script = dir + "/.gone";
        {
            std::ofstream s(script);
            s << "#!/bin/sh\nmkdir gone && cd gone && rmdir ../gone && exec " << *c.exe << "\n";
        }
        chmod(script.c_str(), 0755);
        const run_result r = run_program(script, "1\n9\n4\n5\n1\n", dir);
        EXPECT_EQ(r.status, status_refused);
        EXPECT_EQ(r.out, c.lines + refusal_tail);
    }
}

// Writes that fail during the run: the report names the file and the run
// ends with status_incomplete.  A file that is never written to is not
// incomplete.
TEST(Files, FailedWritesMakeTheReportSaySo)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    struct write_case {
        const std::string* exe;
        const char* full;
        const char* input;
        int status;
    } cases[] = {
        {&T, "x.dat", "1\n9\n2\n5\n1\n", status_incomplete},
        {&K, "t.dat", "1\n9\n10\n3\n5\n10\n5\n1\n", status_incomplete},
        {&K, "xt.gnu", "1\n9\n10\n3\n5\n10\n5\n1\n", status_incomplete},
        {&K, "x.dat", "1\n9\n10\n3\n5\n11\n5\n1\n", 1},  // jp beyond m: never written
    };
    for (const write_case& c : cases) {
        SCOPED_TRACE(*c.exe + " " + c.full);
        const std::string dir = temp_dir();
        ASSERT_EQ(symlink("/dev/full", (dir + "/" + c.full).c_str()), 0);
        const run_result r = run_program(*c.exe, c.input, dir);
        EXPECT_EQ(r.status, c.status);
        const std::string line =
            std::string("o  Achtung: Datei \"") + c.full + "\" ist unvollstaendig (Schreibfehler)\n";
        const std::size_t at = r.out.find(line);
        if (c.status == 1) {
            EXPECT_EQ(at, std::string::npos) << r.out;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(mask_time(r.out.substr(at + line.size())), "o\no  Rechenzeit: Ts\no\n" + stop);
    }
}

}  // namespace
