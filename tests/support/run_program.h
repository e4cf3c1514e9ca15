// Runs one of the programs as a user would: the whole dialog piped into its
// standard input, its standard output captured, in a directory of its own.
#ifndef TESTS_SUPPORT_RUN_PROGRAM_H
#define TESTS_SUPPORT_RUN_PROGRAM_H

#include <string>

struct run_result {
    std::string out;  // everything written to standard output
    int status;       // exit status, or 128 + signal number
    std::string dir;  // the working directory the program ran in
};

// Runs exe in dir (created if missing, default: a new temporary directory)
// with input as its standard input.  Standard error passes through.
run_result run_program(const std::string& exe, const std::string& input,
                       const std::string& dir = "");

// The contents of a file, "" when it cannot be read.
std::string read_file(const std::string& path);

// A new empty temporary directory.
std::string temp_dir();

// out with the digits of "o  Rechenzeit: <time>s" replaced by "T", the one
// figure of a transcript that changes from run to run.
std::string mask_time(const std::string& out);

#endif
