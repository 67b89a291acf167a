// The window layer loads fontconfig, which keeps a few bytes of its configuration parse
// unreachable for the life of the process; the leak checker of sanitised builds is told not
// to count them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
