#pragma once
// Paths in the platform's form ("C:\dir\file.bmp", texts in the 1252 code page) mapped to host
// paths (UTF-8).
//
// - Both '\' and '/' separate names; empty names and "." are dropped, ".." goes up but never
//   above the root (a drive's folder, or the host's "/").
// - A drive letter maps to the host folder named by the environment variable VN_DRIVE_<LETTER>,
//   by default $XDG_DATA_HOME/vandrel/drive-<letter> (~/.local/share/... without it).
//   "D:name" (no separator after the colon) is taken from the drive's root.
// - A path starting with '/' is a host path and keeps its root.
// - A path starting with one '\' is taken from the root of the current directory's drive (C when
//   the current directory is not on a drive).
// - Any other path is relative to the current directory, which starts as the process's working
//   folder.
// - "\\server\share" names are not mapped (no network shares).
// - Names are engine texts: a "{U+XXXX}" form in a name stands for that character of the host
//   name (HostNames.h).
// - Names compare case-insensitively: when a name does not exist as written, an existing entry
//   of the folder that differs only in letter case is taken; names after the first missing one
//   are kept as written.
#include <string>
#include <string_view>

namespace plat {

// The host folder of a drive letter (either case); empty for a character that is not a letter.
std::string driveFolder(char letter);

// The host path, or the empty text when the path cannot be mapped (empty, a network share).
std::string mapPath(std::string_view path);
// As mapPath, without looking at the file system (no case-insensitive lookup).
std::string mapPathLexically(std::string_view path);

// The platform form of a host path, for paths that come from the host (command lines, file
// dialogs, settings) into the engine, whose path logic splits at backslashes. It names the file
// the shell would open: a relative path stays relative, its ".." kept (also those that climb
// above the working folder), unless a ".." leaves a folder the path named; such a path, like an
// absolute one, is taken from the root with ".." as the system takes it (the parent of the
// folder reached so far, through a link too). Inside a drive's folder the form is
// "X:\dir\name" (the drive with the longest matching folder), elsewhere the host path with
// backslashes after its leading '/' ("/home\user\a.bmp", which maps back to the same file).
// Names are engine texts as HostNames.h writes them, so a name the code page lacks maps back
// exactly.
std::string platformPathFromHost(std::string_view hostPath);

// The host path of a platform path as an engine text, for messages the user reads and for page
// scripts: "/home/me/scene/a.bmp" whatever separators the path had, names the code page lacks
// in their "{U+XXXX}" form; the path as it stands when it cannot be mapped.
std::string hostPathText(std::string_view path);

// Whether the path names the root of a drive or the host's root ("C:", "d:\\", "/", "\\").
bool isRootPath(std::string_view path);

// The current directory as a host path.
std::string currentDirectory();
// Fails, changing nothing, when the path does not map to an existing folder.
bool setCurrentDirectory(std::string_view path);

} // namespace plat
