#include "components/scene3d/ObjectLists.h"

#include "components/scene3d/SceneTokenCarriers.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Universe.h"
#include "tokens/SequenceTokens.h"

namespace vn {

namespace {

void emitNames(OutputPort& output, const Ref<TextSequence>& names) { output.emit(makeObj<TextSeqTk>(names)); }

// Appends the object's name unless the sequence holds it already.
void appendOnce(TextSequence& names, const e3d::objet& object)
{
    const Str name(object.getName() ? object.getName() : "");
    if (!names.includes(name))
        names.append(name);
}

} // namespace

bool MainObjFilter::accepts(e3d::objet* object) { return !object->isInUse(); }

bool BasicObjFilter::accepts(e3d::objet* object)
{
    object->ensureLoaded();
    return object->shape != nullptr || object->locking != 0;
}

// --- TovekObjList ------------------------------------------------------------------------------

TovekObjList::TovekObjList()
{
    declareInput<&TovekObjList::setModel>(model, "UniverseToken");
    declareInput<&TovekObjList::listMain>(main, "StatelessToken");
    declareInput<&TovekObjList::listBasic>(basic, "StatelessToken");
    declareInput<&TovekObjList::listAll>(all, "StatelessToken");
    declareOutput(objNames, "TextSeqToken");
}

void TovekObjList::setModel(Ref<UniverseToken> token)
{
    if (token.get() != lastUni.get())
        lastUni = token;
    listMain();
}

void TovekObjList::listMain() { sendObjectNames(makeObj<MainObjFilter>()); }

void TovekObjList::listBasic() { sendObjectNames(makeObj<BasicObjFilter>()); }

void TovekObjList::listAll() { sendObjectNames(makeObj<AllObjFilter>()); }

void TovekObjList::sendObjectNames(Ref<IObjFilter> filter)
{
    Ref<TextSequence> names = makeObj<TextSequence>();
    if (e3d::Universe* universe = universeOf(lastUni.get()))
        for (e3d::SceneObjectBase* node : e3d::NodesOf<e3d::SceneObjectBase>(*universe->objects)) {
            auto* object = dynamic_cast<e3d::objet*>(node);
            if (!object || object->checkParts())
                continue;
            if (filter->accepts(object))
                names->append(Str(object->getName() ? object->getName() : ""));
        }
    emitNames(*objNames, names);
}

// --- TovekObjList2 -----------------------------------------------------------------------------

TovekObjList2::TovekObjList2()
{
    declareInput<&TovekObjList2::setObject>(obj, "ObjectToken");
    declareInput<&TovekObjList2::listParents>(super, "StatelessToken");
    declareInput<&TovekObjList2::listChildren>(sub, "StatelessToken");
    declareOutput(objNames, "TextSeqToken");
}

void TovekObjList2::setObject(Ref<ObjectToken> token)
{
    if (token.get() != lastObjTk.get())
        lastObjTk = token;
}

void TovekObjList2::listParents()
{
    Ref<TextSequence> names = makeObj<TextSequence>();
    if (e3d::objet* object = objectOf(lastObjTk.get())) {
        object->ensureLoaded();
        for (e3d::SO* placing = object->firstInstance; placing; placing = placing->nextInstance)
            if (e3d::objet* owner = placing->owner; owner && !owner->checkParts())
                appendOnce(*names, *owner);
    }
    emitNames(*objNames, names);
}

void TovekObjList2::listChildren()
{
    Ref<TextSequence> names = makeObj<TextSequence>();
    if (e3d::objet* object = objectOf(lastObjTk.get())) {
        object->ensureLoaded();
        for (e3d::SO* part = object->firstPart(); part; part = object->partAfter(part))
            if (e3d::objet* shown = part->shownObject; shown && !shown->checkParts())
                appendOnce(*names, *shown);
    }
    emitNames(*objNames, names);
}

} // namespace vn
