/*
 * Runs the child through files instead of pipes: the input is written to a file first, the child
 * reopens its standard streams on files, and the output is read back after it has ended. Neither
 * side can therefore block on a full pipe.
 */
#include "run_program.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

std::string temp_dir()
{
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/fdtest.XXXXXX";
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
    if (!mkdtemp(&tmpl[0]))
        throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

run_result run_program(const std::string& exe, const std::string& input, const std::string& dir)
{
    run_result r;
    r.dir = dir.empty() ? temp_dir() : dir;
    mkdir(r.dir.c_str(), 0755);
    const std::string in_path = r.dir + "/.stdin", out_path = r.dir + "/.stdout";
    {
        // The block closes the stream, so the whole input is on disk before the fork.
        std::ofstream in(in_path, std::ios::binary);
        in << input;
    }
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (chdir(r.dir.c_str()) != 0 || !freopen(in_path.c_str(), "rb", stdin) ||
            !freopen(out_path.c_str(), "wb", stdout))
            _exit(127);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        // _exit leaves the stdio buffers copied from the parent unflushed.
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    // A child ended by signal 9 gives 137.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = read_file(out_path);
    std::remove(in_path.c_str());
    std::remove(out_path.c_str());
    return r;
}

std::string mask_time(const std::string& out)
{
    static const std::regex t("o  Rechenzeit: [0-9.e+-]+s");
    return std::regex_replace(out, t, "o  Rechenzeit: Ts");
}
