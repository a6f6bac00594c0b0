#include <clocale>
#include <cstdio>

#include <gtest/gtest.h>

// Adopt the locale of the environment, as a GUI toolkit does at start-up, so
// a run with LC_ALL=de_DE.UTF-8 checks that reading and writing ignore it.
int main(int argc, char** argv)
{
    if (std::setlocale(LC_ALL, "") == nullptr)
        std::fprintf(stderr, "warning: the environment's locale is not installed\n");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
