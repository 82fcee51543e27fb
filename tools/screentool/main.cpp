/*
 * Passes the command line and standard streams to the screen tool.
 */
#include "tools/screentool/ScreenTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Vantle::ScreenTool::Run(argc, argv, std::cout, std::cerr);
}
