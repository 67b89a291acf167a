#include "components/generic/FileProcessors.h"

#include "components/generic/GenericSupport.h"
#include "core/FatalLog.h"
#include "core/ObjectFile.h"
#include "core/Vandrel.h"
#include "platform/sys/File.h"
#include "platform/sys/PathMapping.h"
#include "tokens/StoredFile.h"

#include <sstream>

namespace vn {

namespace {

std::string fileFailureLine(const Obj& processor, const char* what, const Str& name, const std::string& reason = {})
{
    return std::string(processor.getType()->name()) + " : " + what + " " + plat::hostPathText(name.c_str())
        + (reason.empty() ? "" : ": " + reason);
}

} // namespace

void logFileFailure(const Obj& processor, const char* what, const Str& name, const std::string& reason)
{
    fatalLog(fileFailureLine(processor, what, name, reason).c_str());
}

// --- Writer ------------------------------------------------------------------------------------

Writer::Writer(const Ref<TypeRef>& tokenType)
{
    declareInput<&Writer::onVal>(val, requireTokenType(tokenType));
    declareInput<&Writer::onFileName>(fileName, "TextToken");
}

// Only held: the file system is touched by a file name alone.
void Writer::onVal(Ref<Token> token) { keepToken(curDataTk, token); }

void Writer::onFileName(Ref<TextToken> token)
{
    if (!curDataTk || token->value().isEmpty())
        return;
    write(Ref<Token>(curDataTk.get()), token->value());
}

void Writer::write(Ref<Token> token, const Str& fileName)
{
    std::ostringstream text;
    saveObj(Ref<Obj>(token.get()), text);   // CR LF line ends already
    store(fileName, text.str(), false);
}

void Writer::store(const Str& fileName, std::string_view bytes, bool textMode)
{
    std::string reason;
    // A pipe or device that takes the bytes slowly gets the rest meanwhile: its failure is told
    // from the thread that writes it.
    const std::string failureLine = fileFailureLine(*this, "cannot write", fileName);
    const auto later = [failureLine, told = m_loggedFailures](const std::string& laterReason) {
        const std::string line = failureLine + ": " + laterReason;
        if (told->isNew(line))
            fatalLog(line.c_str());
    };
    if (!plat::replaceFileContent(fileName.c_str(), bytes, textMode, reason, later))
        logWriteFailure(fileName, reason);
}

void Writer::logWriteFailure(const Str& fileName, const std::string& reason)
{
    const std::string line = fileFailureLine(*this, "cannot write", fileName, reason);
    if (m_loggedFailures->isNew(line))
        fatalLog(line.c_str());
}

// --- Reader ------------------------------------------------------------------------------------

Reader::Reader(const Ref<TypeRef>& tokenType)
{
    declareInput<&Reader::onFileName>(fileName, "TextToken");
    declareOutput(val, requireTokenType(tokenType));
}

void Reader::onFileName(Ref<TextToken> token)
{
    if (token->value().isEmpty())
        return;
    Ref<Token> read = this->read(getVandrel()->resolvePath(token->value()));
    if (read)
        val->emit(read);
}

Ref<Token> Reader::read(const Str& path)
{
    std::string reason;
    Ref<Obj> object = loadObjectFile(path, &reason);
    Ref<Token> token = refCast<Token>(object);
    if (!object)
        logReadFailure("no object read from", path, reason);
    else if (!token)
        logReadFailure("no token in", path);   // the object is dropped
    return token;
}

void Reader::logReadFailure(const char* what, const Str& name, const std::string& reason)
{
    const std::string line = fileFailureLine(*this, what, name, reason);
    if (m_loggedFailures.isNew(line))
        fatalLog(line.c_str());
}

} // namespace vn
