// Helpers of the universe file tests: reading a text into a universe and writing a universe to
// a text, without files on disk.
#pragma once

#include "engine3d/Universe.h"
#include "engine3d/UniverseReader.h"
#include "engine3d/UniverseWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vn::e3d::testing {

struct ReadOutcome {
    int result = 0;
    int line = 0;
    int16_t diagnostic = 0;
    std::string words;   // what a failed read stumbled on
};

inline ReadOutcome readFromStream(std::FILE* file, Universe& universe, bool createWorkSources = true,
                                  const char* fileName = nullptr)
{
    ReadOutcome outcome;
    outcome.result =
        readUniverseText(file, &outcome.line, &outcome.diagnostic, &universe, nullptr, createWorkSources, fileName, 0,
                         nullptr, &outcome.words);
    return outcome;
}

inline ReadOutcome readText(const std::string& text, Universe& universe, bool createWorkSources = true,
                            const char* fileName = nullptr)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    ReadOutcome outcome = readFromStream(file, universe, createWorkSources, fileName);
    std::fclose(file);
    return outcome;
}

inline std::string writeText(Universe& universe, bool images = true, bool scramble = false, int* result = nullptr)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    int written = writeUniverseText(file, &universe, images, scramble);
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    if (result)
        *result = written;
    return text;
}

inline std::string fixturePath(const std::string& name)
{
    return std::string(VN_SOURCE_DIR) + "/tests/engine3d/fixtures/" + name;
}

inline std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace vn::e3d::testing
