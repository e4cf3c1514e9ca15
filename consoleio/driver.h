// Pieces the two drivers share: console lines, storage and the report's
// common lines.
#ifndef CONSOLEIO_DRIVER_H
#define CONSOLEIO_DRIVER_H

// say: prints s and a line feed, then flushes.
void say(const char* s);

// solver_label: the report's name of solver code s, "" outside 1..4.
const char* solver_label(int s);

// print_point: the coordinates of the measuring point as the report shows
// them: x_1 alone for d = 1, "(x_1,x_2)" and "(x_1,x_2,x_3)" for d = 2, 3.
void print_point(int d, double x_1, double x_2, double x_3);

// new_grid_vector: a zeroed grid vector of n + 2 doubles.
double* new_grid_vector(long long n);

// new_matrix: n + 1 row pointers, rows 0..n, into one zeroed block of
// (n + 1)*len doubles.
double** new_matrix(long long n, long long len);

// closing_prompt: prints the closing prompt and reads one integer, unused.
void closing_prompt();

#endif
