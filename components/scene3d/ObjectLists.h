// Lists of object names as text sequences. Objects that lie only inside locked objects
// (objet::checkParts) are never named: a locked object is listed as a whole.
//   TovekObjList   keeps the universe token at "model" and emits the names of its objects on
//                  "objNames": the top-level ones at every model token and at "main", the basic
//                  ones at "basic" (with a shape, or locked), all of them at "all"
//   TovekObjList2  keeps the object token at "obj"; "super" emits the objects whose parts place
//                  it (most recently placed first), "sub" the objects its parts place (in part
//                  order), each name once
// Every request emits exactly one sequence, an empty one when there is no universe or object.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/SceneTokens.h"

namespace vn {

class IObjFilter : public virtual Obj {
public:
    virtual bool accepts(e3d::objet* object) = 0;
};

// Objects that no part of any object places.
class MainObjFilter : public IObjFilter {
    VN_ABSTRACT_OBJ(MainObjFilter)
    bool accepts(e3d::objet* object) override;
};

// Objects with a shape, and locked objects without one; a proxy is loaded first.
class BasicObjFilter : public IObjFilter {
    VN_ABSTRACT_OBJ(BasicObjFilter)
    bool accepts(e3d::objet* object) override;
};

class AllObjFilter : public IObjFilter {
    VN_ABSTRACT_OBJ(AllObjFilter)
    bool accepts(e3d::objet*) override { return true; }
};

class TovekObjList : public StdProcessor {
    VN_OBJ(TovekObjList)
    VN_DATA_INPUT(model);
    VN_EV_INPUT(main);
    VN_EV_INPUT(basic);
    VN_EV_INPUT(all);
    VN_EV_OUTPUT(objNames);
    VN_LINK(UniverseToken, lastUni);   // the last model token; empty until one arrives

public:
    TovekObjList();
    // Keeps a new token, then lists the top-level objects (also for the same token again).
    void setModel(Ref<UniverseToken> token);
    void listMain();
    void listBasic();
    void listAll();
    // The names of the universe's objects, in list order, that the filter accepts.
    void sendObjectNames(Ref<IObjFilter> filter);
};

class TovekObjList2 : public StdProcessor {
    VN_OBJ(TovekObjList2)
    VN_DATA_INPUT(obj);
    VN_EV_INPUT(super);
    VN_EV_INPUT(sub);
    VN_EV_OUTPUT(objNames);
    VN_LINK(ObjectToken, lastObjTk);   // the last object token; empty until one arrives

public:
    TovekObjList2();
    // Only kept: the lists are made on request.
    void setObject(Ref<ObjectToken> token);
    void listParents();
    // Parts that place no object yet are passed over.
    void listChildren();
};

} // namespace vn
