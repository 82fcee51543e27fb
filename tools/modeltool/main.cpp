/*
 * Passes the command line and standard streams to ModelTool and returns its exit code.
 */
#include "tools/modeltool/ModelTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Vantle::ModelTool::Run(argc, argv, std::cout, std::cerr);
}
