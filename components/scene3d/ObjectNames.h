// Between objects and their names:
//   TovekObjName  each object token at "obj" that carries an object emits its name on "objName"
//   TovekObjSel   keeps the universe token at "model" and the text at "objName"; each of them
//                 emits on "obj" an object token for the object of that name (letter case
//                 ignored), which carries no object when there is none
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/SceneTokens.h"

namespace vn {

class TovekObjName : public StdProcessor {
    VN_OBJ(TovekObjName)
    VN_DATA_INPUT(obj);
    VN_DATA_OUTPUT(objName);

public:
    TovekObjName();
    void setObject(Ref<ObjectToken> token);
};

class TovekObjSel : public StdProcessor {
    VN_OBJ(TovekObjSel)
    VN_DATA_INPUT(model);
    VN_DATA_INPUT(objName);
    VN_DATA_OUTPUT(obj);
    VN_LINK(UniverseToken, curUni);   // the last model token; empty until one arrives

public:
    TovekObjSel();
    void setModel(Ref<UniverseToken> token);
    void setObjName(Ref<TextToken> token);
    // The object token of the kept name in the kept universe, emitted on "obj". It answers its
    // object only while the universe token it was found in lives.
    void select();

private:
    Str m_curObjName;
};

} // namespace vn
