/* Preloaded into a program by the tools' tests: raises an interrupt at the rename that puts a new
   file in place, so that a test sees what the program does when a signal comes at that moment.
   VN_RAISE_AT_RENAME=before raises it as the rename is asked for, =after just after it is done. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void raiseAt(const char* moment)
{
    const char* when = getenv("VN_RAISE_AT_RENAME");
    if (when && strcmp(when, moment) == 0)
        raise(SIGINT);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    int (*next)(int, const char*, int, const char*) = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
    raiseAt("before");
    const int result = next(fromFolder, from, toFolder, to);
    if (result == 0)
        raiseAt("after");
    return result;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    int (*next)(int, const char*, int, const char*, unsigned) =
        (int (*)(int, const char*, int, const char*, unsigned))dlsym(RTLD_NEXT, "renameat2");
    raiseAt("before");
    const int result = next(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        raiseAt("after");
    return result;
}

int rename(const char* from, const char* to)
{
    int (*next)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    raiseAt("before");
    const int result = next(from, to);
    if (result == 0)
        raiseAt("after");
    return result;
}
