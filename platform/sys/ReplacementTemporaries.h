// The passing names of whole-file replacements (FileReplacement.h), and the removal of those that
// a killed process left.
//
// A new version is written without a name where the file system has unnamed files, and gets one
// only for the moment it is renamed over the file: in the programs' passing folder (DataFolder.h,
// "replacing") when that folder is on the file's mount, so that a kill at that moment leaves
// nothing beside the file; else beside the file. Where the file system has no unnamed files, the
// new version is named beside the file while it is written. A passing name is
// ".NAME.PROGRAM-PID" (".N" after it when that one is taken). Whatever a killed process left is
// removed by the next replacement of any program: beside a file, the passing names of that file;
// in the passing folder, all; in both only names whose process is gone and that no replacement
// holds (each keeps a lock on its new version).
#pragma once

#include <string>

namespace plat {

// The passing name of a new version of the file named `fileName` (no folder), by the program
// `tag`, attempt `attempt` (0 first).
std::string passingName(const std::string& fileName, const std::string& tag, int attempt);

// Removes from the folder (a descriptor) the passing names of the file `fileName` whose process is
// gone and that no replacement holds; with the passing folder alone, every such name there.
void removeLeftPassingNames(int folder, const std::string& fileName);
void removeLeftPassingNames(int passingFolder);

// The programs' passing folder, made when missing; empty when there is none.
std::string passingFolderPath();

} // namespace plat
