// kestrun PROJECT: plays a Tesk project; the command line is the arguments joined by spaces.
#include "host/CPlayerHostApp.h"

int main(int argc, char** argv)
{
    vn::CPlayerHostApp application;
    return application.runProgram(argc, argv);
}
