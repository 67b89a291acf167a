/* The file a person runs for kestrun and vnnet: a small static program that blocks SIGINT,
 * SIGTERM and SIGHUP before anything else, then runs the program itself, the file beside it
 * named as it is with ".real" added, with the same arguments (the program's name among them)
 * and environment. The blocked signals are inherited: one that comes while the system loads the
 * program and its libraries (tens of milliseconds on a busy machine, when the program's own code
 * cannot run yet) waits, and the program takes it from its first instant on
 * (platform/gui/QuitRequest.h). Being static, this file's own code runs as soon as the system
 * has started it: no loader comes before. It also notes where the X server's keyboard is at
 * that instant, for the program (VN_START_KEYBOARD, below), and asks the C library to hold the
 * program's heap in large pages (below). */
#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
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

/* Where the X server's keyboard is at the first instant (the window that has it, in hexadecimal)
 * goes to the program in VN_START_KEYBOARD: the program's own look comes only once the system
 * has loaded it and its libraries (a few hundred milliseconds on a busy machine), and a click
 * into another program meanwhile is the user's choice, not where the program was started from.
 * The server of DISPLAY (a local one: ":N") is asked over its socket with the X protocol's
 * GetInputFocus, with the user's cookie for it when there is one; nothing is set when it cannot
 * be asked within a moment. */
static int readAll(int fd, unsigned char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        struct pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, 500) <= 0)
            return 0;
        const ssize_t count = read(fd, buffer + done, size - done);
        if (count <= 0)
            return 0;
        done += (size_t)count;
    }
    return 1;
}

/* The MIT-MAGIC-COOKIE-1 of display `number` in the authority file, if any. */
static size_t cookieOf(const char* number, unsigned char* cookie, size_t capacity)
{
    char path[PATH_MAX];
    const char* file = getenv("XAUTHORITY");
    const char* home = getenv("HOME");
    if (!file || !*file) {
        if (!home || snprintf(path, sizeof path, "%s/.Xauthority", home) >= (int)sizeof path)
            return 0;
        file = path;
    }
    FILE* in = fopen(file, "rb");
    if (!in)
        return 0;
    size_t found = 0;
    for (;;) {
        unsigned char field[4][256];
        size_t lengths[4];
        unsigned char head[2];
        if (fread(head, 1, 2, in) != 2)
            break;
        int ok = 1;
        for (int i = 0; i < 4 && ok; ++i) {
            unsigned char size[2];
            ok = fread(size, 1, 2, in) == 2;
            lengths[i] = ok ? (size_t)(size[0] << 8 | size[1]) : 0;
            ok = ok && lengths[i] < sizeof field[i] && fread(field[i], 1, lengths[i], in) == lengths[i];
        }
        if (!ok)
            break;
        const int wild = head[0] == 0xFF && head[1] == 0xFF;
        const int sameNumber = lengths[1] == strlen(number) && memcmp(field[1], number, lengths[1]) == 0;
        if ((wild || sameNumber) && lengths[2] == 18 && memcmp(field[2], "MIT-MAGIC-COOKIE-1", 18) == 0 &&
            lengths[3] <= capacity) {
            memcpy(cookie, field[3], lengths[3]);
            found = lengths[3];
            break;
        }
    }
    fclose(in);
    return found;
}

static void noteStartKeyboard(void)
{
    const char* display = getenv("DISPLAY");
    if (display && strncmp(display, "unix:", 5) == 0)
        display += 4;
    if (!display || display[0] != ':')
        return;
    char number[16];
    size_t digits = 0;
    for (const char* c = display + 1; *c >= '0' && *c <= '9' && digits + 1 < sizeof number; ++c)
        number[digits++] = *c;
    number[digits] = '\0';
    if (digits == 0)
        return;
    struct sockaddr_un address;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", number);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    unsigned char cookie[64];
    const size_t cookieSize = cookieOf(number, cookie, sizeof cookie);
    unsigned char setup[12 + 20 + 64];
    memset(setup, 0, sizeof setup);
    setup[0] = 'l';
    setup[2] = 11;
    size_t setupSize = 12;
    if (cookieSize) {
        setup[6] = 18;
        setup[8] = (unsigned char)cookieSize;
        memcpy(setup + 12, "MIT-MAGIC-COOKIE-1", 18);
        memcpy(setup + 12 + 20, cookie, cookieSize);
        setupSize = 12 + 20 + ((cookieSize + 3) & ~(size_t)3);
    }
    unsigned char reply[32];
    const unsigned char request[4] = {43, 0, 1, 0}; /* GetInputFocus */
    if (connect(fd, (struct sockaddr*)&address, sizeof address) == 0 &&
        write(fd, setup, setupSize) == (ssize_t)setupSize && readAll(fd, reply, 8) && reply[0] == 1) {
        /* The rest of the server's description, then the request's reply. */
        size_t rest = (size_t)(reply[6] | reply[7] << 8) * 4;
        unsigned char skip[4096];
        int ok = 1;
        while (ok && rest > 0) {
            const size_t part = rest < sizeof skip ? rest : sizeof skip;
            ok = readAll(fd, skip, part);
            rest -= part;
        }
        if (ok && write(fd, request, sizeof request) == (ssize_t)sizeof request && readAll(fd, reply, 32) &&
            reply[0] == 1) {
            const unsigned long window = (unsigned long)reply[8] | (unsigned long)reply[9] << 8 |
                                         (unsigned long)reply[10] << 16 | (unsigned long)reply[11] << 24;
            char text[32];
            snprintf(text, sizeof text, "%lx", window);
            setenv("VN_START_KEYBOARD", text, 1);
        }
    }
    close(fd);
}

/* The program's heap in large pages, where the system gives them on request: opening a page of
 * tens of thousands of controls touches a hundred megabytes of fresh heap, and taking it from the
 * system 4 KB at a time (one fault each) was a third of the opening's time. The C library reads
 * its settings when the program starts, from GLIBC_TUNABLES: set here only when the environment
 * sets none (a person's own settings stay as they are); programs the program starts inherit it. */
static void askForLargeHeapPages(void)
{
    if (!getenv("GLIBC_TUNABLES"))
        setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
}

/* Before the C library's start-up calls anything else of this program. */
__attribute__((used, section(".preinit_array"))) static void (*const s_holdQuitSignals)(int, char**, char**) =
    holdQuitSignals;

int main(int argc, char** argv)
{
    static const char suffix[] = ".real";
    noteStartKeyboard();
    askForLargeHeapPages();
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
