#include "components/scene3d/UniverseFiles.h"

#include "components/scene3d/SceneSupport.h"
#include "components/scene3d/SceneTokenCarriers.h"
#include "core/Vandrel.h"
#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/Universe.h"
#include "engine3d/UniverseReader.h"
#include "engine3d/UniverseWriter.h"
#include "platform/sys/File.h"
#include "platform/sys/PathMapping.h"
#include "ui/GdiHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <strings.h>

namespace vn {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using CFile = std::unique_ptr<std::FILE, FileCloser>;

// Whether the file's first line is something else than "PALETTE:" (any letter case). A line
// that cannot be read (no file, an empty file, more than 79 characters) does not count as
// different. The line may end in CR LF.
bool firstLineDiffers(const std::string& hostPath)
{
    std::ifstream stream(hostPath);
    if (!stream)
        return false;
    char line[80] = {};
    if (!stream.getline(line, sizeof line))
        return false;
    std::string text = line;
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return strcasecmp(text.c_str(), "PALETTE:") != 0;
}

} // namespace

e3d::Universe* readUniverseFile(const Str& fileName)
{
    const std::string hostPath = plat::mapPath(fileName.c_str());
    if (hostPath.empty())
        return nullptr;
    const bool skipPreamble = firstLineDiffers(hostPath);
    CFile file(std::fopen(hostPath.c_str(), "rb"));
    if (!file)
        return nullptr;
    if (skipPreamble)
        for (int c = std::fgetc(file.get()); c != EOF && c != '!'; c = std::fgetc(file.get())) {
        }
    std::unique_ptr<e3d::Universe> universe(newUniverse());
    int lineCount = 0;
    int16_t diagnostic = -1;
    const int result = e3d::readUniverseText(file.get(), &lineCount, &diagnostic, universe.get(),
                                             e3d::theApplication()->pictureFactory(), true);
    return result == 0 ? universe.release() : nullptr;
}

// --- TovekReader -------------------------------------------------------------------------------

TovekReader::TovekReader() : Reader(getVandrel()->findTokenType(Str("UniverseToken")))
{
    declareOutput(curFileName, "TextToken");
}

Ref<Token> TovekReader::read(const Str& fileName)
{
    WaitCursor wait;
    e3d::Universe* universe = readUniverseFile(fileName);
    if (!universe)
        return Ref<Token>();
    Ref<UniTk> token = makeObj<UniTk>(universe);
    char namePart[256];
    e3d::pathFileName(fileName.c_str(), namePart);
    universe->prepareAfterRead();
    markChanged(*universe);
    universe->setFileInfo(Str(namePart), universe->stamp);
    curFileName->emit(makeObj<TextTk>(fileName + Str(" - ")));
    return token;
}

// --- TovekWriter -------------------------------------------------------------------------------

TovekWriter::TovekWriter() : Writer(getVandrel()->findTokenType(Str("UniverseToken"))) {}

void TovekWriter::write(Ref<Token> token, const Str& fileName)
{
    e3d::Universe* universe = universeOf(dynamic_cast<UniverseToken*>(token.get()));
    if (!universe || fileName.isEmpty())
        return;
    WaitCursor wait;
    // Text mode: the file gets CR LF line ends.
    std::unique_ptr<plat::File> file = plat::File::open(fileName.c_str(), "wt");
    if (!file)
        return;
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&text, &size);
    if (!memory)
        return;
    e3d::writeUniverseText(memory, universe, true, false);
    std::fclose(memory);
    file->write(text, size);
    std::free(text);
}

// --- TovekMan ----------------------------------------------------------------------------------

TovekMan::TovekMan() { declareInput<&TovekMan::onSetTexturesPath>(setTexturesPath, "TextToken"); }

void TovekMan::onSetTexturesPath(Ref<TextToken> token) { e3d::theApplication()->setBasePath(token->getText()); }

} // namespace vn
