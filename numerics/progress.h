// The solvers' progress lines on standard output.  The bytes are those of a
// line flushed after every write; only the flushes are spaced: a line may
// wait in the buffer until about 20 ms have passed since the last flush, and
// the closing line feed is always flushed at once, taking the last line with
// it.  A person at the console sees the same counting line.
#ifndef NUMERICS_PROGRESS_H
#define NUMERICS_PROGRESS_H

#include <chrono>

// The time of the last flush, kept by the solver for one call.
struct progress {
    std::chrono::steady_clock::time_point last;
};

// progress_start: a record whose last flush lies long ago, so that the
// first line is flushed when it is written.
progress progress_start();

// progress_text: writes text[0..len-1] followed by k in decimal, then
// flushes if the last flush is 20 ms or more ago.
void progress_text(progress& pr, const char* text, int len, int k);

// progress_ratio: writes text[0..len-1], k, "  res_k/res_0 = " and ratio as
// the stream's default format prints it; flushes as progress_text.
void progress_ratio(progress& pr, const char* text, int len, int k, double ratio);

// progress_end: writes a line feed and flushes.
void progress_end();

#endif
