// Writing into a device or a pipe named as a file to replace (FileReplacement.h): they hold no
// file to keep, so the bytes go in as they come. Nothing of it outlives the program's end: the
// open does not wait for a pipe's reader (a pipe nobody reads is a failure, "no program reads the
// pipe"), a reader that takes the bytes slowly is waited for only until the program is ending
// (EndingWaits.h, "the program is ending"), and a reader that went is "Broken pipe", never a
// signal that ends the program.
//
// A caller that must not wait (the user-interface thread) gives a `LaterFailure`: what the
// device takes at once goes in at once, and the rest is written by a thread of its own as the
// reader takes it; the call answers at once, and a failure of that rest is told through the
// callback, on that thread. While such a rest waits, another write into the same device or pipe
// is refused ("the last write still waits for the reader"), so that writes never mix. At the
// program's exit the rests still waiting end, their failures told.
//
// The program's own standard output and error, and its other open descriptors, named by a path
// ("/dev/stdout", "/dev/stderr", "/dev/fd/N", "/proc/self/fd/N"), are written where they stand,
// as a shell's ">" into such a path does: a file behind them is neither replaced nor cut, and the
// lines the program printed before and after stay around the bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Called with the reason when the rest of a write handed to the writing thread fails.
using LaterFailure = std::function<void(const std::string& reason)>;

// False, with the reason (errno keeps its number), when the bytes did not all go in (with
// `later`: when they could not be handed on).
bool writeIntoDevice(const std::string& path, std::string_view bytes, std::string& reason,
                     const LaterFailure& later = nullptr);

// The program's own open descriptor that the path names (through links: "/dev/stdout" is 1),
// -1 when it names none.
int ownDescriptorOf(const std::string& path);

// Whether the program's own descriptor is one it was started with (its standard streams, or one
// a shell gave it: "3> file"), still on the same file; false for one of its own making (an
// internal pipe), which no path given to a writer may name.
bool givenAtStart(int descriptor);

// Notes the descriptors open now as the ones the program was started with, once (later calls
// do nothing): run by the first initialiser of this library, and earlier by a program that opens
// descriptors of its own before that (at its very start).
void noteDescriptorsGivenAtStart();

// Why the program's own descriptor may not be written by a path naming it: empty when it was
// given at start, else "the program's own internal descriptor N".
std::string ownDescriptorRefusal(int descriptor);

// Writes the bytes where the program's own descriptor stands (after what the program printed
// through its standard streams), without waiting for a reader as writeIntoDevice does.
bool writeIntoOwnDescriptor(int descriptor, std::string_view bytes, std::string& reason,
                            const LaterFailure& later = nullptr);

} // namespace plat
