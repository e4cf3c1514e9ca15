// What the drivers test before they compute: the dialog's answers, the size
// of the problem and the output files.  Every refusal is printed as console
// lines marked "i"; the caller then shows the closing prompt and ends with
// status_refused.
#ifndef CONSOLEIO_CHECKS_H
#define CONSOLEIO_CHECKS_H

#include <fstream>

// Exit statuses.  A finished run ends with 1.
const int status_refused = 2;     // nothing computed: bad answer, size or file
const int status_no_memory = 3;   // an allocation failed in spite of the checks
const int status_incomplete = 4;  // computed, but an output file is incomplete

// read_answers: input_dialog(ptype, method, ..., jp), unchanged in what it
// asks and stores, with two things added around it so that a failed read
// can be traced to its question: the input gets one line end after its
// last character (an answer typed at the very end then reads complete), and
// the reads are counted.  Returns the number of reads that began while
// std::cin was still good: when std::cin has failed, the read of that
// number is the one that failed.
int read_answers(int ptype, int* method, int* solver, int* d, int* N, int* ip_1, int* ip_2,
                 int* ip_3, int* m, int* m_incr, int* jp);

// check_tassin: tests tassin's answers (read_answers with ptype 0, reads its
// result) in the order they were asked: d in 1..3, N >= 1, solver in 1..4,
// the first d measuring indices in 1..N; a read that failed (text, a number
// outside int, the end of the input) is named with its question and ends
// the test.  Then the size: n = N^d must leave int indexing intact and the
// storage of the run must fit into mem_limit bytes.  Prints one "i" line
// per fault and a closing one, skips the rest of a bad input line, and
// returns status_refused; returns 0, printing nothing, when the run can go.
int check_tassin(int reads, int solver, int d, int N, int ip_1, int ip_2, int ip_3,
                 double mem_limit);

// check_korvel: as check_tassin for korvel's answers (ptype 2): d in 1..3,
// N >= 1, m >= 1, method in 1..4, solver in 1..4 for methods 2 and 4, the
// first d measuring indices in 1..N, jp >= 0 (beyond m is allowed: it is
// reported as missed), m_incr >= 1; then the size.
int check_korvel(int reads, int method, int solver, int d, int N, int ip_1, int ip_2, int ip_3,
                 int m, int m_incr, int jp, double mem_limit);

// tassin_bytes, korvel_bytes: the bytes the arrays of a run take: the
// driver's vectors of n + 2 doubles, the matrix of the chosen solver (full
// (n+1)*(n+1), band (n+1)*(2*bw+1) doubles, plus n+1 row pointers) and the
// work vectors of the iterative solvers.  n and bw as doubles so that any
// N^d can be priced.
double tassin_bytes(double n, double bw, int solver);
double korvel_bytes(double n, double bw, int method, int solver);

// machine_memory: the bytes this process may use at most: the machine's
// memory, or a lower limit of its control group; infinity when neither can
// be read.
double machine_memory();

// print_bytes: b in MB below 1e9 bytes, else in GB (decimal units).
void print_bytes(double b);

// create_file: opens name in f for writing, emptying it; when that fails,
// prints a line naming the file and the reason and returns false.
bool create_file(std::ofstream& f, const char* name);

// out_of_memory: the message of an allocation that failed although the
// check let the run go; need is the run's storage in bytes.  line_open:
// a progress line is still open and is ended first.
void out_of_memory(double need, bool line_open);

// refusal_end: the last line of every refusal.
void refusal_end();

#endif
