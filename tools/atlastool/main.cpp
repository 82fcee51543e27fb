/*
 * Passes the command line and standard streams to AtlasTool::Run.
 */
#include "tools/atlastool/AtlasTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Vantle::AtlasTool::Run(argc, argv, std::cout, std::cerr);
}
