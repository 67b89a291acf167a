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

// The platform form of a host path (UTF-8), for paths that come from the host (command lines,
// file dialogs) into the engine, whose path logic splits at backslashes: inside a drive's folder
// "X:\dir\name" (the drive with the longest matching folder), elsewhere the host path with
// backslashes after its leading '/' ("/home\user\a.bmp", which maps back to the same file);
// a relative path keeps its names, separated by backslashes. Names are given in the 1252 code page.
std::string platformPathFromHost(std::string_view hostPath);

// Whether the path names the root of a drive or the host's root ("C:", "d:\\", "/", "\\").
bool isRootPath(std::string_view path);

// The current directory as a host path.
std::string currentDirectory();
// Fails, changing nothing, when the path does not map to an existing folder.
bool setCurrentDirectory(std::string_view path);

} // namespace plat
