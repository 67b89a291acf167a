/* The file a person runs for kestrun and vnnet: a small static program that blocks SIGINT,
 * SIGTERM and SIGHUP before anything else, then runs the program itself, the file beside it
 * named as it is with ".real" added, with the same arguments (the program's name among them)
 * and environment. The blocked signals are inherited: one that comes while the system loads the
 * program and its libraries (tens of milliseconds on a busy machine, when the program's own code
 * cannot run yet) waits, and the program takes it from its first instant on
 * (platform/gui/QuitRequest.h). Being static, this file's own code runs as soon as the system
 * has started it: no loader comes before. */
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static const int s_quitSignals[] = {SIGINT, SIGTERM, SIGHUP};

static void holdQuitSignals(int argc, char** argv, char** environment)
{
    (void)argc, (void)argv, (void)environment;
    sigset_t held;
    sigemptyset(&held);
    for (size_t i = 0; i < sizeof s_quitSignals / sizeof *s_quitSignals; ++i)
        sigaddset(&held, s_quitSignals[i]);
    sigprocmask(SIG_BLOCK, &held, NULL);
    /* One the program was started to ignore (nohup, a shell's background job) stays ignored: the
     * ignoring passes on to the program, which keeps it. */
}

/* Before the C library's start-up calls anything else of this program. */
__attribute__((used, section(".preinit_array"))) static void (*const s_holdQuitSignals)(int, char**, char**) =
    holdQuitSignals;

int main(int argc, char** argv)
{
    static const char suffix[] = ".real";
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - sizeof suffix);
    if (length > 0) {
        memcpy(path + length, suffix, sizeof suffix);
        execv(path, argv);
    }
    const int error = errno;
    const char* name = argc > 0 && argv[0] ? argv[0] : "program";
    const char* slash = strrchr(name, '/');
    fprintf(stderr, "%s: cannot run %s: %s\n", slash ? slash + 1 : name, length > 0 ? path : "/proc/self/exe",
            strerror(error));
    return 127;
}
