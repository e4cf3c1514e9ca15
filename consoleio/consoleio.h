// The console dialog shared by both programs and the writer of the
// solution profile ("x.dat" and the frame data of "xt.gnu").
#ifndef CONSOLEIO_CONSOLEIO_H
#define CONSOLEIO_CONSOLEIO_H

#include <ostream>

// input_dialog: asks on standard output and reads from standard input the
// answers for problem type ptype (0 stationary, 1 and 2 instationary, 2 the
// wave equation).  Answers are returned as typed, unchecked; a variable whose
// question is not asked is set as follows or keeps the caller's value:
//   method        0 for ptype 0, else the time-integrator answer
//   solver        answer only when method is even, else unchanged
//   d, N          always answered
//   ip_1..ip_3    the first d are answered (none for d outside 1..3)
//   m             answer for ptype != 0, else 1
//   m_incr, jp    answers when method != 0, else 1
void input_dialog(int ptype, int* method, int* solver, int* d, int* N, int* ip_1,
                  int* ip_2, int* ip_3, int* m, int* m_incr, int* jp);

// write_profile: writes u[1..N^d] with its zero boundary as text columns for
// a plotting program: (x, u) lines for d = 1, blocks of (x, y, u) lines
// separated by blank lines for d = 2, and for d = 3 the plane of third index
// ip_3 in the d = 2 format.  x_end is the coordinate written for the far
// boundary.  Every line is flushed.  Nothing is written for d outside 1..3,
// nor for d = 3 with ip_3 outside 1..N, so u is never read out of range.
void write_profile(int N, int d, double x_end, int ip_3, const double* u, std::ostream& out);

// clock_ms: elapsed wall-clock time since program start, in milliseconds.
long long clock_ms();

#endif
