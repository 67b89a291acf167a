// Replacing a file whole, for every program that writes a file a person keeps (documents,
// registry, writers' files, pictures). Nothing of the old file is touched unless the new one is
// whole: the bytes go to a new file of their own, which takes the old one's place once written
// and on the disk, so the path names at every moment the old file or the new one. The new file
// has no name while it is written (an unnamed file, where the file system has them) and a
// passing one only as it takes the old file's place; nothing is left beside the file after a
// kill that nothing can catch (ReplacementTemporaries.h).
//
// The file replaced is the one the path leads to: through symbolic links, their target (made
// when the last link leads nowhere yet). It keeps its permissions, its owners and its extended
// attributes (access lists among them). A file with several names (hard links) is written into,
// whoever writes it and whatever its group, so that every name shows the new content and the
// names stay one file. A file the user may write but that cannot be replaced
// keeping all that (its folder the user may not write, a sticky folder of another user, a file
// mounted in its place, owners or attributes that cannot be given) is written into instead, as a
// shell's ">" would, room for the bytes taken first: that write is not atomic. A file the user may not
// write is refused, as a write into it would be ("Permission denied"), and so is one nobody may
// write (mode 0444), whoever replaces; so is a folder. Whether the file is still one to replace,
// and its permissions, are taken as the new version takes its place, not when the write began: a
// file made read-only meanwhile is refused, a link put in its place is written through, and a
// file whose permissions changed keeps the new ones. A device or a pipe holds no file to keep: it
// is written into (DeviceWrite.h: never waiting past the program's end), or refused when the
// caller says so ("not a regular file"); so is the program's own output or error named by a path
// ("/dev/stdout"), written where it stands. A content larger than the size limit of the
// program's files (ulimit -f) is refused before anything is begun ("File too large").
#pragma once

#include "platform/sys/DeviceWrite.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct ReplaceOptions {
    // A device or a pipe at the path is written into; false refuses it.
    bool writeIntoDevices = true;
    // What the passing name carries besides the file's ("PROGRAM"); empty: the program's name.
    std::string temporaryTag;
    // Given, a device or pipe that takes the bytes slowly never holds the caller: the rest is
    // written meanwhile, and a failure of it is told here (DeviceWrite.h).
    LaterFailure laterFailure;
};

// Makes `bytes` the whole content of the file at the host path; false, the file left as it
// was, with the system's reason ("No space left on device", "File too large" past the size
// limit) when it cannot (errno keeps its number).
bool replaceFile(const std::string& path, std::string_view bytes, std::string& reason,
                 const ReplaceOptions& options = {});
bool replaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& reason,
                 const ReplaceOptions& options = {});

// The file a replacement of the path replaces: the path with its symbolic links followed, to
// where the last one leads also when nothing is there yet; the path itself when it is no link.
std::string replacedFile(const std::string& path);

// From now on a write past the size limit of the program's files (ulimit -f) fails with "File too
// large" instead of ending the program (replaceFile does this itself).
void failWritesPastTheSizeLimit();

// An interrupt, a termination or a hang-up removes the passing name of the new file, then ends
// the program as the signal does; one the program was started to ignore stays ignored. For
// programs whose work is one replacement and that handle none of these signals otherwise: the
// signals wait while the new file takes the old one's place, and once it is there the work has
// succeeded and such a signal no longer ends the program.
void removeTemporaryOnEndingSignals();

// Test hook, asked at each step of a replacement: it answers the error number the step fails
// with, 0 to let it go on. At writeTemporary `allowed` is the count of bytes written before the
// step fails (all of them unless the hook lowers it).
enum class ReplaceStep { createTemporary, writeTemporary, renameTemporary };
void setReplaceHookForTesting(std::function<int(ReplaceStep step, std::size_t& allowed)> hook);

} // namespace plat
