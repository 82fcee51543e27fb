/*
 * Runs the locale data tool on the process's arguments and standard streams.
 */
#include "tools/localetool/LocaleDataWriter.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Vantle::LocaleDataWriter::Run(argc, argv, std::cout, std::cerr);
}
