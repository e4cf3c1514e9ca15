#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>

#include "checks.h"
#include "consoleio.h"
#include "driver.h"

namespace {

// The two stream buffers below are the only way to watch the dialog's reads
// from outside without making the dialog check anything.

// Hands on the characters of src, then one line end more.  Without it an
// answer typed at the end of the input would leave the stream at its end
// although the read succeeded, and the next read would fail without being
// counted.
class padded_input : public std::streambuf {
public:
    explicit padded_input(std::streambuf* s) : src(s) {}

protected:
    int_type underflow() override
    {
        const int_type c = src->sgetc();
        if (!traits_type::eq_int_type(c, traits_type::eof()) || padded)
            return c;
        return traits_type::to_int_type('\n');
    }
    int_type uflow() override
    {
        const int_type c = src->sbumpc();
        if (!traits_type::eq_int_type(c, traits_type::eof()) || padded)
            return c;
        padded = true;
        return traits_type::to_int_type('\n');
    }

private:
    std::streambuf* src;
    bool padded = false;
};

// Installed as the tie of std::cin: an input stream flushes its tie at the
// start of every read, but only while it is still good, so the flushes
// count the reads up to the one that failed.  Flushes the real tie as well.
// The put area always holds one character, never written anywhere, since a
// stream may skip flushing a tie whose put area is empty.
class read_counter : public std::streambuf {
public:
    explicit read_counter(std::ostream* t) : tie(t) { refill(); }
    int count = 0;

protected:
    int sync() override
    {
        ++count;
        if (tie)
            tie->flush();
        refill();
        return 0;
    }

private:
    void refill()
    {
        setp(slot, slot + 1);
        pbump(1);
    }
    std::ostream* tie;
    char slot[1];
};

// One pass over the answers in the order in which the dialog read them.
struct pass {
    int reads;          // reads begun while the input was good
    bool failed;        // the input failed: read number `reads` did
    int r = 0;          // reads passed so far
    bool faulty = false;
};

// The text that made a read fail, up to its first white space, consumed.
std::string bad_token()
{
    std::streambuf* sb = std::cin.rdbuf();
    std::string tok;
    for (int k = 0; k < 64; ++k) {
        const int c = sb->sgetc();
        if (c == std::char_traits<char>::eof() || std::isspace(c))
            break;
        tok += std::isprint(c) ? char(c) : '?';
        sb->sbumpc();
    }
    if (tok.size() > 20)
        tok = tok.substr(0, 17) + "...";
    return tok;
}

// take: the next answer read, value v, asked as label; ok: v is allowed,
// shown as range.  Prints a line for a fault; returns false when this read
// is the one that failed, after which nothing more was read.
bool take(pass& p, const char* label, int v, bool ok, const std::string& range)
{
    ++p.r;
    if (p.failed && p.r >= p.reads) {
        p.faulty = true;
        std::cout << "i  Eingabe abgelehnt: ";
        if (std::cin.eof()) {
            std::cout << "Eingabe endet vor der Antwort auf " << label << std::endl;
            return false;
        }
        // A failed read stores 0 for text and the nearest bound of int for
        // a number beyond it.
        std::cin.clear();
        if (v != 0) {
            std::cout << label << ": Zahl ausserhalb von " << INT_MIN << " bis " << INT_MAX
                      << std::endl;
        } else {
            const std::string tok = bad_token();
            std::cout << label << ": ";
            if (!tok.empty())
                std::cout << "\"" << tok << "\" ist ";
            std::cout << "keine ganze Zahl" << std::endl;
        }
        // The rest of the line is no answer either; the closing prompt then
        // waits for a fresh one.
        std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        return false;
    }
    if (!ok) {
        p.faulty = true;
        std::cout << "i  Eingabe abgelehnt: " << label << " = " << v << ", erlaubt: " << range
                  << std::endl;
    }
    return true;
}

bool in(int v, int a, int b) { return v >= a && v <= b; }

// The measuring indices the dialog asked for d; false when one failed.
bool take_point(pass& p, int d, int N, int ip_1, int ip_2, int ip_3)
{
    if (d < 1 || d > 3)
        return true;
    // With N refused already the range is empty; the indices go unjudged.
    const bool judge = N >= 1;
    const std::string n = std::to_string(N);
    if (!take(p, "Index ip_1", ip_1, !judge || in(ip_1, 1, N), "1 <= ip_1 <= " + n))
        return false;
    if (d >= 2 && !take(p, "Index ip_2", ip_2, !judge || in(ip_2, 1, N), "1 <= ip_2 <= " + n))
        return false;
    if (d == 3 && !take(p, "Index ip_3", ip_3, !judge || in(ip_3, 1, N), "1 <= ip_3 <= " + n))
        return false;
    return true;
}

const char* const menu = "1, 2, 3 oder 4";

// N^e exactly, or -1 when it exceeds long long.
long long power(int N, int e)
{
    long long r = 1;
    for (int i = 0; i < e; ++i) {
        if (r > LLONG_MAX / N)
            return -1;
        r *= N;
    }
    return r;
}

// The size test shared by both programs: n = N^d (d in 1..3, N >= 1) and
// bw = N^(d-1) within int indexing (band elimination forms k + bw for
// k <= n), and bytes(n, bw) within mem_limit.
template <class B>
bool size_fits(int d, int N, bool band, double mem_limit, B bytes)
{
    const long long n = power(N, d), bw = power(N, d - 1);
    const double need = bytes(std::pow(double(N), d), std::pow(double(N), d - 1));
    const long long n_max = INT_MAX - 2;  // n + 2 elements and loops up to n
    if (n < 0 || n > n_max) {
        std::cout << "i  Problem abgelehnt: n = N^d = ";
        if (n < 0)
            std::cout << std::pow(double(N), d);
        else
            std::cout << n;
        std::cout << " Unbekannte, hoechstens " << n_max << " moeglich" << std::endl;
    } else if (band && n + bw > INT_MAX) {
        std::cout << "i  Problem abgelehnt: n + bw = " << n + bw << " uebersteigt " << INT_MAX
                  << std::endl;
    } else if (!(need <= mem_limit)) {
        std::cout << "i  Problem abgelehnt: Speicherbedarf ";
        print_bytes(need);
        std::cout << ", verfuegbar ";
        print_bytes(mem_limit);
        std::cout << std::endl;
        return false;
    } else {
        return true;
    }
    std::cout << "i  Speicherbedarf: ";
    print_bytes(need);
    std::cout << std::endl;
    return false;
}

// Reads the first number after key in the file at path; -1 if there is none.
double number_in(const char* path, const char* key)
{
    std::ifstream in(path);
    std::string word;
    while (in >> word)
        if (word == key) {
            double v;
            if (in >> v)
                return v;
            break;
        }
    return -1;
}

double first_number(const char* path)
{
    std::ifstream in(path);
    double v;
    return in >> v ? v : -1;
}

}  // namespace

int read_answers(int ptype, int* method, int* solver, int* d, int* N, int* ip_1, int* ip_2,
                 int* ip_3, int* m, int* m_incr, int* jp)
{
    std::streambuf* const src = std::cin.rdbuf();
    std::ostream* const tie = std::cin.tie();
    padded_input in(src);
    read_counter counter(tie);
    std::ostream counting(&counter);
    std::cin.rdbuf(&in);
    std::cin.tie(&counting);
    input_dialog(ptype, method, solver, d, N, ip_1, ip_2, ip_3, m, m_incr, jp);
    // Setting the buffer clears the state, which tells how the dialog went.
    const std::ios::iostate state = std::cin.rdstate();
    std::cin.rdbuf(src);
    std::cin.setstate(state);
    std::cin.tie(tie);
    return counter.count;
}

int check_tassin(int reads, int solver, int d, int N, int ip_1, int ip_2, int ip_3,
                 double mem_limit)
{
    pass p{reads, std::cin.fail()};
    if (take(p, "Raumdimension d", d, in(d, 1, 3), "1 <= d <= 3") &&
        take(p, "Ortsdiskretisierung N", N, N >= 1, "N >= 1") &&
        take(p, "Gleichungsloeser", solver, in(solver, 1, 4), menu))
        take_point(p, d, N, ip_1, ip_2, ip_3);
    if (!p.faulty &&
        size_fits(d, N, solver == 2, mem_limit,
                  [&](double n, double bw) { return tassin_bytes(n, bw, solver); }))
        return 0;
    refusal_end();
    return status_refused;
}

int check_korvel(int reads, int method, int solver, int d, int N, int ip_1, int ip_2, int ip_3,
                 int m, int m_incr, int jp, double mem_limit)
{
    pass p{reads, std::cin.fail()};
    const bool solves = method == 2 || method == 4;
    if (take(p, "Raumdimension d", d, in(d, 1, 3), "1 <= d <= 3") &&
        take(p, "Ortsdiskretisierung N", N, N >= 1, "N >= 1") &&
        take(p, "Zeitdiskretisierung m", m, m >= 1, "m >= 1") &&
        take(p, "Runge-Kutta-Formel", method, in(method, 1, 4), menu) &&
        (method % 2 != 0 ||
         take(p, "Gleichungsloeser", solver, !solves || in(solver, 1, 4), menu)) &&
        take_point(p, d, N, ip_1, ip_2, ip_3) && method != 0 &&
        take(p, "Index jp", jp, jp >= 0, "jp >= 0"))
        take(p, "Zeitinkrement m_incr", m_incr, m_incr >= 1, "m_incr >= 1");
    if (!p.faulty &&
        size_fits(d, N, solves && solver == 2, mem_limit,
                  [&](double n, double bw) { return korvel_bytes(n, bw, method, solver); }))
        return 0;
    refusal_end();
    return status_refused;
}

namespace {

// Bytes of the matrix storage of solver 1 or 2, 0 for the others.
double matrix_bytes(double n, double bw, int solver)
{
    const double rows = n + 1, ptrs = rows * sizeof(double*);
    if (solver == 1)
        return ptrs + rows * (n + 1) * sizeof(double);
    if (solver == 2)
        return ptrs + rows * (2 * bw + 1) * sizeof(double);
    return 0;
}

// Work vectors of the gradient (2) and CG (3) methods.
double work_bytes(double n, int solver)
{
    const double v = (n + 2) * sizeof(double);
    return solver == 3 ? 2 * v : solver == 4 ? 3 * v : 0;
}

}  // namespace

double tassin_bytes(double n, double bw, int solver)
{
    return 3 * (n + 2) * sizeof(double) + matrix_bytes(n, bw, solver) + work_bytes(n, solver);
}

double korvel_bytes(double n, double bw, int method, int solver)
{
    const bool solves = method == 2 || method == 4;
    return 7 * (n + 2) * sizeof(double) +
           (solves ? matrix_bytes(n, bw, solver) + work_bytes(n, solver) : 0);
}

double machine_memory()
{
    double limit = std::numeric_limits<double>::infinity();
    const double total_kb = number_in("/proc/meminfo", "MemTotal:");
    if (total_kb > 0)
        limit = total_kb * 1024;
    // cgroup v2 writes "max" when unlimited, which reads as no number.
    const double limits[2] = {first_number("/sys/fs/cgroup/memory.max"),
                              first_number("/sys/fs/cgroup/memory/memory.limit_in_bytes")};
    for (double l : limits)
        if (l > 0 && l < limit)
            limit = l;
    return limit;
}

void print_bytes(double b)
{
    if (b < 1e9)
        std::cout << b / 1e6 << " MB";
    else
        std::cout << b / 1e9 << " GB";
}

namespace {

const char* reason(int e)
{
    switch (e) {
    case 0:
        return "Grund unbekannt";
    case EISDIR:
        return "ist ein Verzeichnis";
    case EACCES:
    case EPERM:
        return "keine Schreibberechtigung";
    case ENOENT:
    case ENOTDIR:
        return "Verzeichnis existiert nicht";
    case EROFS:
        return "Dateisystem ist schreibgeschuetzt";
    case ENOSPC:
        return "kein Platz mehr";
    default:
        return std::strerror(e);
    }
}

}  // namespace

bool create_file(std::ofstream& f, const char* name)
{
    errno = 0;
    f.open(name);
    if (f.is_open())
        return true;
    std::cout << "i  Datei \"" << name << "\" kann nicht angelegt werden: " << reason(errno)
              << std::endl;
    return false;
}

void out_of_memory(double need, bool line_open)
{
    if (line_open)
        std::cout << std::endl;
    say("p  Speicher reicht nicht aus: eine Anforderung ist fehlgeschlagen");
    std::cout << "p  Speicherbedarf des Laufs: ";
    print_bytes(need);
    std::cout << std::endl;
    say("p  Der Lauf wird abgebrochen.");
}

void refusal_end()
{
    say("i  Der Lauf endet ohne Rechnung.");
}
