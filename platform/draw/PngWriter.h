// PNG files of surfaces: screenshots of the headless display and reference pictures of tests.
#pragma once

#include "platform/draw/Surface.h"

#include <string>

namespace plat {

// Writes an 8-bit RGB picture of the surface; false when the surface is empty or the file
// cannot be written (errno keeps the system's reason). A file at the path is replaced only by a
// whole picture, and a device or pipe there is written into, never removed.
bool writePng(const Surface& surface, const std::string& path);

// Reads a PNG file of any colour type into the surface (alpha dropped); false, and the
// surface left empty, when the file is missing, broken or larger than a surface may be.
bool readPng(const std::string& path, Surface& surface);

} // namespace plat
