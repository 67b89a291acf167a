#include "components/scene3d/UniverseFiles.h"

#include "components/scene3d/SceneSupport.h"
#include "components/scene3d/SceneTokenCarriers.h"
#include "core/FatalLog.h"
#include "core/Vandrel.h"
#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/Limits.h"
#include "engine3d/Universe.h"
#include "engine3d/UniverseReader.h"
#include "engine3d/UniverseWriter.h"
#include "platform/sys/File.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileRead.h"
#include "ui/GdiHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <strings.h>

namespace vn {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using CFile = std::unique_ptr<std::FILE, FileCloser>;

// Whether the open file's first line is something else than "PALETTE:" (any letter case); the
// file is back at its start afterwards. A line that cannot be read (an empty file, more than 79
// characters) does not count as different. The line may end in CR LF.
bool firstLineDiffers(std::FILE* file)
{
    char line[81] = {};
    bool differs = false;
    if (std::fgets(line, sizeof line, file)) {
        std::string text = line;
        const bool whole = !text.empty() && text.back() == '\n';
        if (whole)
            text.pop_back();
        if (whole || std::feof(file)) {
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            differs = strcasecmp(text.c_str(), "PALETTE:") != 0;
        }
    }
    std::rewind(file);
    return differs;
}

} // namespace

e3d::Universe* readUniverseFile(const Str& fileName, std::string* failure, std::string* reason)
{
    auto fail = [failure](std::string what) -> e3d::Universe* {
        if (failure)
            *failure = std::move(what);
        return nullptr;
    };
    std::string unread;
    CFile file(plat::openRegularFile(plat::mapPath(fileName.c_str()), e3d::kMaxUniverseFileBytes, unread));
    if (reason)
        *reason = unread;
    if (!file)
        return fail("cannot open");
    const bool skipPreamble = firstLineDiffers(file.get());
    // The preamble's lines count in the line numbers of the reader's log lines.
    int32_t preambleLines = 0;
    if (skipPreamble)
        for (int c = std::fgetc(file.get()); c != EOF && c != '!'; c = std::fgetc(file.get()))
            preambleLines += c == '\n';
    std::unique_ptr<e3d::Universe> universe(newUniverse());
    int lineCount = 0;
    bool logged = false;
    std::string words;
    const int result = e3d::readUniverseText(file.get(), &lineCount, nullptr, universe.get(),
                                             e3d::theApplication()->pictureFactory(), true, fileName.c_str(),
                                             preambleLines, &logged, &words);
    if (result != 0 && plat::readEnded(file.get())) {
        if (reason)
            *reason = plat::kReadEndedReason;
        return fail("cannot read");
    }
    if (result != 0 && !logged)
        fatalLog((e3d::universeFileLine(plat::hostPathText(fileName.c_str()), preambleLines + lineCount) + words)
                     .c_str());
    if (result != 0)
        return fail(std::string());   // said, naming the file and the line
    return universe.release();
}

// --- TovekReader -------------------------------------------------------------------------------

TovekReader::TovekReader() : Reader(getVandrel()->findTokenType(Str("UniverseToken")))
{
    declareOutput(curFileName, "TextToken");
}

Ref<Token> TovekReader::read(const Str& fileName)
{
    WaitCursor wait;
    std::string failure, reason;
    e3d::Universe* universe = readUniverseFile(fileName, &failure, &reason);
    if (!universe) {
        if (!failure.empty())
            logReadFailure(failure.c_str(), fileName, reason);
        return Ref<Token>();
    }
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
    // The whole text first: the file is replaced only by a whole universe.
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&text, &size);
    const bool made = memory && e3d::writeUniverseText(memory, universe, true, false) == 0;
    if (memory)
        std::fclose(memory);
    if (made && text)
        store(fileName, std::string_view(text, size), true);   // text mode: CR LF line ends
    else
        logWriteFailure(fileName, "the universe's text could not be made");
    std::free(text);
}

// --- TovekMan ----------------------------------------------------------------------------------

TovekMan::TovekMan() { declareInput<&TovekMan::onSetTexturesPath>(setTexturesPath, "TextToken"); }

void TovekMan::onSetTexturesPath(Ref<TextToken> token) { e3d::theApplication()->setBasePath(token->getText()); }

} // namespace vn
