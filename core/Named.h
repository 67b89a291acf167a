// Named objects: INamed (an element with a name), ICombinable (what a dragged label may be
// combined with), NamedObj (a label's model: name, decoration, type name), and the sequences
// built of them: NamedSeq (the choices of an enumerated property) and NamedObjSequence (the
// labels of a view, which it never keeps alive).
#pragma once

#include "core/Links.h"
#include "core/Str.h"
#include "core/Type.h"

namespace vn {

class INamed : public virtual Obj {
public:
    virtual Str getName() const = 0;
};

class ICombinable : public virtual Obj {
public:
    // The defaults let go of the other one and answer false.
    virtual bool canCombine(Ref<ICombinable> other);
    virtual bool combine(Ref<ICombinable> other);
};

class NamedObj : public ICombinable {
public:
    virtual void getName(Str& out) const = 0;
    // The decoration shown with the name, and whether it goes before it; none by default.
    virtual void getDecoration(Str& out, bool& before) const;
    // The name joined with its decoration.
    Str displayName() const;
    // The name of what the object stands for; a plain NamedObj writes "" and answers false.
    virtual bool getTypeName(Str& out) const;
    virtual bool isLinked() const { return false; }
};

class NamedSeq : public virtual Obj {
    VN_OBJ(NamedSeq)
    VN_LINKS(INamed, elts);

    // The first element whose name equals the text exactly; empty when none.
    Ref<INamed> find(const Str& name) const;
};

class NamedObjSequence : public virtual Obj {
    VN_OBJ(NamedObjSequence)
    VN_WEAK_LINKS(NamedObj, elts);

    int size() const { return elts.size(); }
    // 1-based; empty out of range.
    Ref<NamedObj> at(int position) const { return elts.at(position); }
    int indexOf(const Obj* object) const { return elts.indexOf(object); }
};

} // namespace vn
