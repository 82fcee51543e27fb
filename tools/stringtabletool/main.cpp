/*
 * Hands the command line and standard streams to the string table writer.
 */
#include "tools/stringtabletool/StringTableWriter.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Vantle::StringTableWriter::Run(argc, argv, std::cout, std::cerr);
}
