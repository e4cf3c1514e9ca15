/*
 * Plays one complete dialog and checks the exit status, the value at the measuring point and the
 * time line.
 */
#include <gtest/gtest.h>

#include "run_program.h"

TEST(TassinSmoke, CgOnTheSquareEndsWithStatusOne)
{
    run_result r = run_program(TASSIN_EXE, "2\n9\n4\n5 5\n1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("o  Loesung im Messpunkt: u_ip = 1.00827\n"), std::string::npos);
    EXPECT_NE(mask_time(r.out).find("o  Rechenzeit: Ts\n"), std::string::npos);
}
