// The order in which programs wait for a file lock that another one holds (the registry's write
// lock). One that has to wait marks a queue file with a shared lock on the byte of the moment it
// began to wait (microseconds of the clock); it may take the file lock only while no older mark
// remains, and one that comes while others wait joins them. So programs that write again and
// again take turns in the order they came, instead of the one that just let go taking the lock
// again before any waiting one could. A mark goes with its program (an end, a kill). The queue
// file is not the lock file, whose lock over a network file system would cover the marks.
#pragma once

#include "platform/sys/FileDescriptor.h"

#include <string>
#include <sys/types.h>

namespace plat {

class LockQueue {
public:
    explicit LockQueue(std::string path) : m_path(std::move(path)) {}

    // Whether one that began to wait before this one still waits (before this one joined: any).
    bool someoneAhead();
    // Marks this one's place, once; the mark is taken away when the object goes.
    void join();

private:
    bool open(bool create);

    std::string m_path;
    FileDescriptor m_file;
    off_t m_place = 0; // the byte of the mark; 0 until joined
};

} // namespace plat
