// The two records a plugged processor's control keeps as text properties, so a page can rebuild
// its network when it loads again:
//   PlugObjPD  the view's presentation: identifier, minimized state and sizes, nested edit,
//              the name of its layer ("PlugCompoPersistentData")
//   PlugObjSD  the processor: type name, project data, input default values (AttribSeq of
//              Attrib) and connections seen from its inputs and its outputs (two NetLists of
//              ConDef) ("PlugCompoStoredData")
// Both are text object files of the whole graph reachable from the record.
#pragma once

#include "core/Atom.h"
#include "core/Links.h"
#include "core/Str.h"
#include "core/Type.h"
#include "core/ValueTypes.h"

namespace vn {

class Connection;
class IProcessorView;
class IStateMan;

class PlugObjPD : public virtual Obj {
    VN_OBJ(PlugObjPD)
    VN_ATOM(Str, id);
    VN_ATOM(bool, minimized, false);
    VN_ATOM(Dims, normalSize);
    VN_ATOM(Dims, minimizedSize);
    VN_ATOM(bool, nestedEdit, false);
    VN_ATOM(Str, ownerName);

    // A new identifier (also when the file reader makes one before it sets the stored id).
    PlugObjPD();

    // Each stores a different value and then marks the control modified (when observed).
    void setMinimized(bool value);
    void setOwnerName(const Str& name);
    void setNormalSize(const Dims& size);
    void setMinimizedSize(const Dims& size);

    // The hosting control's state manager; never stored, null until the view plugs.
    IStateMan* stateMan = nullptr;

private:
    void changed();
};

class IConDef : public virtual Obj {
public:
    virtual Str getViewId() const = 0;
    virtual Str getFrom() const = 0;
    virtual Str getTo() const = 0;
};

class ConDef : public IConDef {
    VN_OBJ(ConDef)
    VN_ATOM(Str, viewId);
    VN_ATOM(Str, from);
    VN_ATOM(Str, to);

    ConDef() = default;
    // The peer view's id and the connection's port names; ConcreteUndefinedExcep when the
    // peer, the connection or one of its ends is missing.
    ConDef(const Ref<IProcessorView>& peer, const Ref<Connection>& connection);

    Str getViewId() const override { return viewId.get(); }
    Str getFrom() const override { return from.get(); }
    Str getTo() const override { return to.get(); }
};

class NetList : public virtual Obj {
    VN_OBJ(NetList)
    VN_LINKS(IConDef, conDefs);
    NetList() = default;
};

class IAttribute : public virtual Obj {
public:
    virtual Str getName() const = 0;
    virtual Ref<Obj> getVal() const = 0;
};

class Attrib : public IAttribute {
    VN_OBJ(Attrib)
    VN_ATOM(Str, name);
    VN_LINK(Obj, val);

    Attrib() = default;
    Attrib(const Str& attributeName, const Ref<Obj>& value);

    Str getName() const override { return name.get(); }
    Ref<Obj> getVal() const override { return Ref<Obj>(val.get()); }
};

class AttribSeq : public virtual Obj {
    VN_OBJ(AttribSeq)
    VN_LINKS(IAttribute, elts);
    AttribSeq() = default;
};

class PlugObjSD : public virtual Obj {
    VN_OBJ(PlugObjSD)
    VN_ATOM(Str, typeName);
    VN_LINK(Obj, projData);
    VN_LINK(AttribSeq, inAttribs);
    VN_LINK(NetList, inNL);
    VN_LINK(NetList, outNL);
    PlugObjSD() = default;
};

// The record's graph as a text object file, record as main object; "" for an empty record.
Str recordToText(const Ref<Obj>& record);
// The main object of a text object file (empty when it declares none); never throws.
Ref<Obj> recordFromText(const Str& text);

} // namespace vn
