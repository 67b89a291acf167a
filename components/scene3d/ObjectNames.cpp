#include "components/scene3d/ObjectNames.h"

#include "components/scene3d/SceneTokenCarriers.h"
#include "engine3d/SceneObject.h"
#include "engine3d/Universe.h"

namespace vn {

TovekObjName::TovekObjName()
{
    declareInput<&TovekObjName::setObject>(obj, "ObjectToken");
    declareOutput(objName, "TextToken");
}

void TovekObjName::setObject(Ref<ObjectToken> token)
{
    if (e3d::objet* object = token->getObject())
        objName->emit(makeObj<TextTk>(Str(object->getName() ? object->getName() : "")));
}

TovekObjSel::TovekObjSel()
{
    declareInput<&TovekObjSel::setModel>(model, "UniverseToken");
    declareInput<&TovekObjSel::setObjName>(objName, "TextToken");
    declareOutput(obj, "ObjectToken");
}

void TovekObjSel::setModel(Ref<UniverseToken> token)
{
    if (token.get() != curUni.get())
        curUni = token;
    select();
}

void TovekObjSel::setObjName(Ref<TextToken> token)
{
    m_curObjName = token->getText();
    select();
}

void TovekObjSel::select()
{
    e3d::objet* found = nullptr;
    if (e3d::Universe* universe = universeOf(curUni.get()))
        found = dynamic_cast<e3d::objet*>(universe->findObject(m_curObjName.c_str()));
    Ref<UniverseToken> owner(curUni.get());
    obj->emit(makeObj<ObjectTk>(found, owner));
}

} // namespace vn
