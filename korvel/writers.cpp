/*
 * Writes a gnuplot script as text: settings, then frames whose plot command takes its data inline
 * from the profile that follows it.
 */
#include <sstream>

#include "consoleio.h"
#include "korvel.h"

void write_series_line(std::ostream& out, double t, double value)
{
    out << t << ' ' << value << std::endl;
}

void write_script_header(std::ostream& out)
{
    out << "set key left Right samplen -1 box " << std::endl;
    out << "set clip points" << std::endl;
    out << "set clip one" << std::endl;
    out << "set clip two" << std::endl;
}

void write_frame(std::ostream& out, int sep, int title, int N, int d, int ip_3, const double* u)
{
    // Ends the inline data of the frame before; without the e, gnuplot would read the next command
    // as data.
    if (sep) {
        out << "e" << std::endl;
        out << "pause 1" << std::endl;
    }
    std::ostringstream t;
    // Pads the title to five characters, so 7 becomes four blanks and 7.
    t.width(5);
    t << title;
    if (d == 1)
        out << "plot [0:1] [-2:2] '-' title '" << t.str() << " seconds' w lp pt 7" << std::endl;
    else if (d == 2 || d == 3)
        out << "splot [0:1] [0:1] [-2:2] '-' title '" << t.str() << " seconds' w lp pt 7"
            << std::endl;
    write_profile(N, d, 1.0, ip_3, u, out);
}
