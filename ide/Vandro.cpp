#include "ide/Vandro.h"

#include "core/Exceptions.h"
#include "core/Vandrel.h"
#include "tokens/IdeTokens.h"

namespace vn {

namespace {

Ref<TextSequence> textSequenceOf(const std::vector<Str>& texts)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const Str& text : texts)
        sequence->append(text);
    return sequence;
}

} // namespace

// ---- TypeSeqTk --------------------------------------------------------------------------------

TypeSeqTk::TypeSeqTk(const Ref<TypeSequence>& types)
{
    textSeq = makeObj<TextSequence>();
    if (!types)
        throw ConcreteUndefinedExcep("TypeSeqTk: no type sequence");
    for (int position = 1; position <= types->size(); ++position) {
        Str name;
        types->typeNameAt(position, name);
        textSeq->append(name);
    }
}

// ---- Vandro -----------------------------------------------------------------------------------

Vandro::Vandro()
{
    declareInput<&Vandro::onSetDebugMode>(setDebugMode, "BooleanToken");
    declareInput<&Vandro::onSetDesignMode>(setDesignMode, "BooleanToken");
    declareInput<&Vandro::onSetDrawBackground>(setDrawBackground, "BooleanToken");
    declareInput<&Vandro::onSetDoubleBuffering>(setDoubleBuffering, "BooleanToken");
    declareInput<&Vandro::onSetAutoMagnify>(setAutoMagnify, "BooleanToken");
    declareInput<&Vandro::onSetCurCategory>(setCurCategory, "TextToken");
    declareInput<&Vandro::onSetCurCompo>(setCurCompo, "TextToken");
    declareInput<&Vandro::onCreateCompo>(createCompo, "StatelessToken");
    declareInput<&Vandro::onSetPath>(setPath, "TextToken");
    declareInput<&Vandro::onDebug>(debug, "StatelessToken");
    declareOutput(designMode, "BooleanToken");
    declareOutput(drawBackground, "BooleanToken");
    declareOutput(tokenTypes, "TextSeqToken");
    declareOutput(plugObjTypes, "TextSeqToken");
    declareOutput(categories, "TextSeqToken");
    declareOutput(curCat, "TextToken");
    declareOutput(curCompo, "TextToken");
    declareOutput(plugCompoCurCat, "TextSeqToken");
    declareOutput(newControl, "ActiveXToken");
    declareOutput(stats, "TextSeqToken");

    Vandrel* manager = getVandrel();
    tokenTypes->emit(makeObj<TypeSeqTk>(manager->getTokenTypes()));
    plugObjTypes->emit(makeObj<TypeSeqTk>(manager->plugObjTypes()));
    categories->emit(makeObj<TextSeqTk>(textSequenceOf(manager->listCategoryNames())));
}

const Str& Vandro::controlClassIdText()
{
    static const Str s_classId("{5B1E7A40-2C6D-4F1A-9E31-7A40C2186B01}");
    return s_classId;
}

void Vandro::onIdle(bool)
{
    Vandrel* manager = getVandrel();
    const int32_t count = manager->getChangeCount();
    if (count == m_lastChangeCount)
        return;
    m_lastChangeCount = count;
    // Each send runs its part of the network before the next value is read.
    designMode->emit(makeObj<BoolTk>(manager->isDesignMode()));
    drawBackground->emit(makeObj<BoolTk>(manager->isDrawBackground()));
    curCat->emit(makeObj<TextTk>(manager->getCurrentCategory()));
    plugCompoCurCat->emit(makeObj<TextSeqTk>(textSequenceOf(manager->listTypeNames())));
    curCompo->emit(makeObj<TextTk>(manager->getCurrentComponent()));
    stats->emit(makeObj<TextSeqTk>(textSequenceOf(manager->dumpStatistics())));
}

void Vandro::onSetDebugMode(Ref<BooleanToken> token) { getVandrel()->setDebugMode(token->value()); }
void Vandro::onSetDesignMode(Ref<BooleanToken> token) { getVandrel()->setDesignMode(token->value()); }
void Vandro::onSetDrawBackground(Ref<BooleanToken> token) { getVandrel()->setDrawBackground(token->value()); }
void Vandro::onSetDoubleBuffering(Ref<BooleanToken> token) { getVandrel()->setDoubleBuffering(token->value()); }
void Vandro::onSetAutoMagnify(Ref<BooleanToken> token) { getVandrel()->setAutoMagnify(token->value()); }
void Vandro::onSetCurCategory(Ref<TextToken> token) { getVandrel()->setCurrentCategory(token->value()); }
void Vandro::onSetCurCompo(Ref<TextToken> token) { getVandrel()->setCurrentComponent(token->value()); }

void Vandro::onCreateCompo()
{
    int width = -1;
    int height = -1;
    getVandrel()->getNewControlSize(width, height);
    if (width != -1 && height != -1)
        newControl->emit(makeObj<ActiveXTk>(controlClassIdText(), Dims{int16_t(width), int16_t(height)}));
    else
        newControl->emit(makeObj<ActiveXTk>(controlClassIdText()));
}

void Vandro::onSetPath(Ref<TextToken> token)
{
    Vandrel* manager = getVandrel();
    manager->setBasePath(token->value());
    manager->refreshContainers();
}

VN_REGISTER_PROCESSOR(Vandro, "Vandrel", "Vandrel Engine");

} // namespace vn
