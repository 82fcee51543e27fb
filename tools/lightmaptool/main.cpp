/*
 * Runs the lightmap tool on the process's arguments and standard streams.
 */
#include "tools/lightmaptool/LightmapTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Vantle::LightmapTool::Run(argc, argv, std::cout, std::cerr);
}
