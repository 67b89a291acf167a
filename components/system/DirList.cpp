#include "components/system/DirList.h"

#include "components/system/PathText.h"
#include "core/Vandrel.h"
#include "platform/sys/DirectorySearch.h"
#include "tokens/SequenceTokens.h"
#include "tokens/Sequences.h"

namespace vn {

DirList::DirList()
{
    declareInput<&DirList::onWildCard>(wildCard, "TextToken");
    declareInput<&DirList::onFullPath>(fullPath, "BooleanToken");
    declareInput<&DirList::onUpdate>(update, "StatelessToken");
    declareOutput(fileNames, "TextSeqToken");
    fullPath->setDefaultToken(makeObj<BoolVarTk>(true));
}

void DirList::onWildCard(Ref<TextToken> token)
{
    const Str pattern = token->value();
    if (pattern == m_curPattern)
        return;
    m_curPattern = pattern;
    refresh();
}

void DirList::onFullPath(Ref<BooleanToken> token)
{
    if (token->value() == m_fullPath)
        return;
    m_fullPath = token->value();
    refresh();
}

void DirList::refresh()
{
    const Str resolved = getVandrel()->resolvePath(m_curPattern);
    Ref<TextSequence> names = makeObj<TextSequence>();
    const bool fits = !m_fullPath || resolved.length() <= dirListMaxPattern;
    const Str prefix = m_fullPath ? pathDirectory(resolved) : Str();
    plat::DirectorySearch search;
    plat::FoundFile entry;
    if (fits && search.start(resolved.c_str(), entry)) {
        do {
            names->append(prefix + Str(entry.name.c_str()));
        } while (search.next(entry));
        search.close();
    }
    fileNames->emit(makeObj<TextSeqTk>(names));
}

} // namespace vn
