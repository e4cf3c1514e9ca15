// Arbitrary text as the answers of both programs' dialogs: the dialog and
// the check must neither crash nor let through a run that the drivers could
// not compute safely, and every refusal must end as documented.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "checks.h"
#include "consoleio.h"

namespace {

// Plays the input bytes as answers through read_answers and the matching check, once for ptype 0
// and once for ptype 2, and aborts when the outcome breaks a rule. An accepted run must print
// nothing and satisfy safe, which recomputes the limits from the answers; a refusal must have the
// expected status and message form. The memory bound here goes to both the check and safe, so they
// judge by the same figure.
const double mem_limit = 4e9;

bool in(long long v, long long a, long long b) { return v >= a && v <= b; }

// What a driver relies on after an accepted check.
bool safe(int ptype, int method, int solver, int d, int N, int ip_1, int ip_2, int ip_3, int m,
          int m_incr, int jp)
{
    if (!in(d, 1, 3) || N < 1)
        return false;
    // Formed in double because N to the power d can exceed the integer types; the conversion below
    // happens only after the bound has passed.
    const double nd = std::pow(double(N), d);
    if (nd > INT_MAX - 2)
        return false;
    const long long n = (long long)nd, bw = (long long)std::pow(double(N), d - 1);
    // The position in the flat array, counted from 1: N = 4 with indices 2 and 3 gives 2 + 2*4 =
    // 10.
    long long ip = ip_1;
    if (d >= 2)
        ip += (ip_2 - 1) * (long long)N;
    if (d == 3)
        ip += (ip_3 - 1) * (long long)N * N;
    if (!in(ip, 1, n))
        return false;
    if (ptype == 0)
        return in(solver, 1, 4) && tassin_bytes(nd, double(bw), solver) <= mem_limit &&
               (solver != 2 || n + bw <= INT_MAX);
    // Methods 1 and 3 use no solver, so its value is not tested for them. jp has no upper bound,
    // since a measuring time beyond the last step is allowed.
    const bool solves = method == 2 || method == 4;
    return m >= 1 && in(method, 1, 4) && (!solves || in(solver, 1, 4)) && m_incr >= 1 &&
           jp >= 0 && korvel_bytes(nd, double(bw), method, solver) <= mem_limit &&
           (!solves || solver != 2 || n + bw <= INT_MAX);
}

// The size test comes first, as the subtraction would wrap for a text shorter than tail.
bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int ptype : {0, 2}) {
        std::istringstream input(text);
        std::ostringstream output;
        std::streambuf* const old_in = std::cin.rdbuf(input.rdbuf());
        std::streambuf* const old_out = std::cout.rdbuf(output.rdbuf());
        int method = 0, solver = 0, d = 0, N = 0, m = 0, m_incr = 0, jp = 0;
        int ip_1 = 1, ip_2 = 1, ip_3 = 1;
        const int reads =
            read_answers(ptype, &method, &solver, &d, &N, &ip_1, &ip_2, &ip_3, &m, &m_incr, &jp);
        // Marks where the dialog's own output ends, so that said holds only what the check
        // printed.
        const std::size_t dialog_end = output.str().size();
        const int status =
            ptype == 0
                ? check_tassin(reads, solver, d, N, ip_1, ip_2, ip_3, mem_limit)
                : check_korvel(reads, method, solver, d, N, ip_1, ip_2, ip_3, m, m_incr, jp,
                               mem_limit);
        // Restored before the verdict, and before input and output go out of scope at the end of
        // the pass.
        std::cin.rdbuf(old_in);
        std::cout.rdbuf(old_out);
        const std::string said = output.str().substr(dialog_end);
        if (status == 0) {
            if (!said.empty() || !safe(ptype, method, solver, d, N, ip_1, ip_2, ip_3, m, m_incr, jp))
                std::abort();
        } else {
            // One or more "i" lines, the last of them the end of a refusal.
            if (status != status_refused || said.compare(0, 3, "i  ") != 0 ||
                !ends_with(said, "i  Der Lauf endet ohne Rechnung.\n") ||
                said.find("\n", 0) == std::string::npos)
                std::abort();
            // Looks at the start of each line after the first. The test above ensured that said
            // ends in a newline, so the search reaches that last one and the loop stops there.
            for (std::size_t at = said.find('\n'); at + 1 < said.size(); at = said.find('\n', at + 1))
                if (said.compare(at + 1, 3, "i  ") != 0)
                    std::abort();
        }
    }
    return 0;
}
