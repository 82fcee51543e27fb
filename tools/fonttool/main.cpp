#include "tools/fonttool/FontCharMapWriter.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Vantle::FontCharMapWriter::Run(argc, argv, std::cout, std::cerr);
}
