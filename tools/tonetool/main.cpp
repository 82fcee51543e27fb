/*
 * Passes the arguments and standard streams to ToneWriter::Run and returns its exit code.
 */
#include "tools/tonetool/ToneWriter.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Vantle::ToneWriter::Run(argc, argv, std::cout, std::cerr);
}
