/*
 * Passes the command line and standard streams to ParticleTool and returns its exit code.
 */
#include "tools/particletool/ParticleTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Vantle::ParticleTool::Run(argc, argv, std::cout, std::cerr);
}
