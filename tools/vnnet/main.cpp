// vnnet: runs a dataflow network from a script so that any component can be tried from a
// shell (the script language is described in ScriptRunner.h).
//   vnnet SCRIPT     run the script ("-" reads standard input)
//   vnnet --palette  list every registered processor type: "CATEGORY | TYPE | DESCRIPTION"
#include "tools/vnnet/ScriptRunner.h"

#include "core/Vandrel.h"

#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--palette") == 0) {
        vnnet::ScriptRunner::printPalette(std::cout);
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: vnnet SCRIPT | vnnet --palette\n";
        return 2;
    }
    int status;
    {
        vnnet::ScriptRunner runner(std::cout, std::cerr);
        if (std::strcmp(argv[1], "-") == 0) {
            status = runner.run(std::cin);
        } else {
            std::ifstream script(argv[1], std::ios::binary);
            if (!script) {
                std::cerr << "vnnet: cannot open '" << argv[1] << "'\n";
                return 2;
            }
            status = runner.run(script);
        }
    }
    std::cout.flush();
    vn::Vandrel::destroy();
    return status;
}
