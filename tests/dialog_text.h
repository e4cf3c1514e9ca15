// The console texts of the input dialog, piece by piece, for building the
// expected transcripts of the dialog and of whole runs.
#ifndef TESTS_DIALOG_TEXT_H
#define TESTS_DIALOG_TEXT_H

#include <string>

namespace dialog_text {

// The prompt mark, printed without a line end before every answer.
const std::string ask = "?  ";

// The title and the questions for d and N.
const std::string head =
    "i\n"
    "i  E I N G A B E - D I A L O G :\n"
    "i\n"
    "i  Raumdimension d\n" + ask +
    "i  Ortsdiskretisierung N\n" + ask;

// The time grid and the time-integrator menu; its third option depends on
// the problem type ptype (none for types other than 1 and 2).
inline std::string time_menu(int ptype)
{
    std::string s = "i  Zeitdiskretisierung m  \n" + ask +
                    "i  Runge-Kutta-Formel      explizite Euler-Methode     = 1 \n"
                    "i                          implizite Euler-Methode     = 2 \n";
    if (ptype == 1)
        s += "i                          explizite Mittelpunktsregel = 3 \n";
    if (ptype == 2)
        s += "i                          Expl/impl. Euler-Methode    = 3 \n";
    return s + "i                          implizite Mittelpunktsregel = 4 \n" + ask;
}

const std::string solver_menu =
    "i  Gleichungsloeser        Gauss                       = 1 \n"
    "i                          Gauss fuer Bandmatrizen     = 2 \n"
    "i                          Gradienten-Methode          = 3 \n"
    "i                          CG-Methode                  = 4 \n" + ask;

// The question for the measuring point in dimension d = 1, 2, 3 with the
// bound N.
inline std::string point(int d, int N)
{
    const std::string n = std::to_string(N);
    if (d == 1)
        return "i  Index ip_1 des Mess-Gitterpunktes x_ip: \n"
               "i             Beachte 1 <= ip_1 <= " + n + "\n" + ask;
    if (d == 2)
        return "i  Indizes ip_1 ip_2 des Mess-Gitterpunktes x_ip: \n"
               "i                    Beachte 1 <= ip_1, ip_2 <= " + n + "\n" + ask;
    return "i  Indizes ip_1 ip_2 ip_3 des Mess-Gitterpunktes x_ip: \n"
           "i                         Beachte 1 <= ip_1, ip_2, ip_3 <= " + n + "\n" + ask;
}

// The questions for the measuring time, bound m, and the time increment.
inline std::string time_point(int m)
{
    return "i  Index jp des Messzeitpunktes t_jp: Beachte 0 <= jp <= " + std::to_string(m) + "\n" +
           ask + "i  Zeitinkrement: m_incr\n" + ask;
}

}  // namespace dialog_text

#endif
