// Reads 24-bit bitmap files (".bmp": a 14-byte file header, a 40-byte info header or the older
// 12-byte one, optional colour masks and colour table, then bottom-up rows padded to 4 bytes).
// A failure is appended to the fatal-message log as one line naming the file in the host's form:
// "Cannot read the picture file /home/me/a.bmp: " and the cause, one of
//   "Cannot open bitmap file", "Can't read header", "Not a Windows 3.x or PM 1.x bitmap file",
//   "Invalid PM 1.x DIB Header", "Invalid Win 3.x DIB Header", "Invalid number of planes in DIB",
//   "Not enough memory", "Could not read DIB color mask", "Could not read DIB color table",
//   "Could not read DIB bits"
// followed by ", the file is cut short" when the file ends before what the cause names; a read
// that the program's end stops (RegularFileRead.h) gives "the program is ending" instead. A file
// that does not exist gives no picture and no message; one that is no regular file (a folder, a
// pipe, a device: never waited for) or cannot be opened gives the reason ("not a regular file").
// Sizes are checked before anything is allocated: negative heights (top-down files) and sizes
// whose image cannot be counted give "Not enough memory", and no picture. An uncompressed 24-bit
// file whose colour table or pixels end early still gives a picture of the header's size: the
// rows the file holds (the lowest ones, the file being bottom-up) and black for the rest.
#pragma once

#include "core/Str.h"
#include "ui/Picture24.h"

namespace vn {

// A new picture owned by the caller, or null: only uncompressed 24-bit files give a picture. The
// path is in the platform's form.
Picture24* readBmpPicture(const Str& path, PictureFactory& factory);

// The picture of a file named relative to the engine's base path (Vandrel::resolvePath), read
// with the shared factory; null when the file is missing or no 24-bit bitmap.
Picture24* loadPictureFile(const Str& name);

} // namespace vn
