// zeljs: the command-line host of the ZELJS32 engine.
#include "zeljs32.h"

#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "usage: zeljs check FILE\n");
    return 2;
}
