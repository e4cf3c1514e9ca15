/*
 * Runs the console questions in a fixed order in which earlier answers decide what is asked later:
 * the problem type opens the integrator questions, an even method the solver question, and d sets
 * how many indices are read. Nothing is checked here, so once a read fails std::cin stays failed,
 * the remaining questions are still printed and their variables are left alone.
 */
#include <iostream>

#include "consoleio.h"
#include "driver.h"

static void ask(int* v)
{
    std::cout << "?  " << std::flush;
    std::cin >> *v;
}

void input_dialog(int ptype, int* method, int* solver, int* d, int* N, int* ip_1,
                  int* ip_2, int* ip_3, int* m, int* m_incr, int* jp)
{
    *method = ptype != 0 ? 1 : 0;
    say("i");
    say("i  E I N G A B E - D I A L O G :");
    say("i");
    say("i  Raumdimension d");
    ask(d);
    say("i  Ortsdiskretisierung N");
    ask(N);
    // Here method is still the flag set from ptype; the integrator's answer overwrites it below.
    if (*method == 1) {
        say("i  Zeitdiskretisierung m  ");
        ask(m);
        say("i  Runge-Kutta-Formel      explizite Euler-Methode     = 1 ");
        say("i                          implizite Euler-Methode     = 2 ");
        if (ptype == 1)
            say("i                          explizite Mittelpunktsregel = 3 ");
        else if (ptype == 2)
            say("i                          Expl/impl. Euler-Methode    = 3 ");
        say("i                          implizite Mittelpunktsregel = 4 ");
        ask(method);
    } else {
        *m = 1;
    }
    // Even covers 0, the stationary case, as well as the implicit methods 2 and 4, which solve a
    // linear system.
    if (*method % 2 == 0) {
        say("i  Gleichungsloeser        Gauss                       = 1 ");
        say("i                          Gauss fuer Bandmatrizen     = 2 ");
        say("i                          Gradienten-Methode          = 3 ");
        say("i                          CG-Methode                  = 4 ");
        ask(solver);
    }
    if (*d == 1) {
        say("i  Index ip_1 des Mess-Gitterpunktes x_ip: ");
        std::cout << "i             Beachte 1 <= ip_1 <= " << *N << std::endl;
        ask(ip_1);
    } else if (*d == 2) {
        say("i  Indizes ip_1 ip_2 des Mess-Gitterpunktes x_ip: ");
        std::cout << "i                    Beachte 1 <= ip_1, ip_2 <= " << *N << std::endl;
        ask(ip_1);
        // No second prompt: the indices may share one input line, as in "3 4".
        std::cin >> *ip_2;
    } else if (*d == 3) {
        say("i  Indizes ip_1 ip_2 ip_3 des Mess-Gitterpunktes x_ip: ");
        std::cout << "i                         Beachte 1 <= ip_1, ip_2, ip_3 <= " << *N << std::endl;
        ask(ip_1);
        std::cin >> *ip_2 >> *ip_3;
    }
    if (*method != 0) {
        std::cout << "i  Index jp des Messzeitpunktes t_jp: Beachte 0 <= jp <= " << *m << std::endl;
        ask(jp);
        say("i  Zeitinkrement: m_incr");
        ask(m_incr);
    } else {
        *jp = 1;
        *m_incr = 1;
    }
}
