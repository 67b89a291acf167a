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

void logFileFailure(const Obj& processor, const char* what, const Str& name)
{
    fatalLog((std::string(processor.getType()->name()) + " : " + what + " " + plat::hostPathText(name.c_str())).c_str());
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
    std::unique_ptr<plat::File> file = plat::File::open(fileName.c_str(), "wb");
    if (!file) {
        logFileFailure(*this, "cannot write", fileName);
        return;
    }
    if (!file->write(text.str()) || !file->flush())
        logFileFailure(*this, "cannot write all of", fileName);   // the file holds what reached it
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
    Ref<Obj> object = loadObjectFile(path);
    Ref<Token> token = refCast<Token>(object);
    if (!object)
        logFileFailure(*this, "no object read from", path);   // missing, empty, a folder, unreadable
    else if (!token)
        logFileFailure(*this, "no token in", path);           // the object is dropped
    return token;
}

} // namespace vn
