/*
 * Passes the arguments and standard streams to TextureTool::Run and returns its exit code.
 */
#include "tools/texturetool/TextureTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Vantle::TextureTool::Run(argc, argv, std::cout, std::cerr);
}
