#include "components/generic/FileProcessors.h"

#include "components/generic/GenericSupport.h"
#include "core/ObjectFile.h"
#include "core/Vandrel.h"
#include "platform/sys/File.h"
#include "tokens/StoredFile.h"

#include <sstream>

namespace vn {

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
    if (!curDataTk)
        return;
    write(Ref<Token>(curDataTk.get()), token->value());
}

void Writer::write(Ref<Token> token, const Str& fileName)
{
    std::ostringstream text;
    saveObj(Ref<Obj>(token.get()), text);   // CR LF line ends already
    std::unique_ptr<plat::File> file = plat::File::open(fileName.c_str(), "wb");
    if (file)
        file->write(text.str());
}

// --- Reader ------------------------------------------------------------------------------------

Reader::Reader(const Ref<TypeRef>& tokenType)
{
    declareInput<&Reader::onFileName>(fileName, "TextToken");
    declareOutput(val, requireTokenType(tokenType));
}

void Reader::onFileName(Ref<TextToken> token)
{
    Ref<Token> read = this->read(getVandrel()->resolvePath(token->value()));
    if (read)
        val->emit(read);
}

Ref<Token> Reader::read(const Str& path) { return refCast<Token>(loadObjectFile(path)); }

} // namespace vn
