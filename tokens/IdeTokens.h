// Tokens of the work screens and of objects: wiring styles, any object, control values and
// named events.
#pragma once

#include "core/Atom.h"
#include "core/Col24.h"
#include "core/Links.h"
#include "core/Token.h"
#include "core/ValueTypes.h"
#include "platform/sys/Handle.h"
#include "tokens/Property.h"

namespace vn {

class IWiringStyle : public virtual Obj {
public:
    virtual int32_t conWidth() = 0;
    virtual int32_t arrowsHeight() = 0;
    virtual int32_t arrowsSlope() = 0;
    virtual int32_t padsLength() = 0;
    virtual Col24 conCol() = 0;
    virtual Col24 arrowsCol() = 0;
};

class WiringStyleToken : public Token, public IWiringStyle {
    VN_ABSTRACT_OBJ(WiringStyleToken)
};

// An atomic attribute named attr held in the member attr##Val, so the read can be named attr.
#define VN_WIRING_ATOM_(Type, attr, initial)                 \
    struct C__##attr final : ::vn::Atom<Type> {              \
        using ::vn::Atom<Type>::Atom;                        \
        using ::vn::Atom<Type>::operator=;                   \
        const char* name() const override { return #attr; }  \
    };                                                       \
    C__##attr attr##Val { initial }

// The integers are clamped: width 0..3, arrow height 0..10, slope 1..5, pad length 1..50.
class WiringStyleTk : public WiringStyleToken {
    VN_OBJ(WiringStyleTk)
    // The attributes carry the names of the reads they answer (conWidth ...).
    VN_WIRING_ATOM_(int32_t, conWidth, 0);
    VN_WIRING_ATOM_(int32_t, arrowsHeight, 0);
    VN_WIRING_ATOM_(int32_t, arrowsSlope, 1);
    VN_WIRING_ATOM_(int32_t, padsLength, 1);
    VN_WIRING_ATOM_(Col24, conCol, Col24());
    VN_WIRING_ATOM_(Col24, arrowsCol, Col24());
    WiringStyleTk() = default;
    WiringStyleTk(int32_t width, int32_t arrowHeight, int32_t arrowSlope, int32_t padLength, const Col24& wireColor,
                  const Col24& arrowColor);
    int32_t conWidth() override { return conWidthVal.get(); }
    int32_t arrowsHeight() override { return arrowsHeightVal.get(); }
    int32_t arrowsSlope() override { return arrowsSlopeVal.get(); }
    int32_t padsLength() override { return padsLengthVal.get(); }
    Col24 conCol() override { return conColVal.get(); }
    Col24 arrowsCol() override { return arrowsColVal.get(); }
};

class WiringStyleDefaultTk : public WiringStyleTk, public IReadableProperty {
    VN_OBJ(WiringStyleDefaultTk)
    WiringStyleDefaultTk() : WiringStyleTk(0, 3, 2, 10, Col24(128, 128, 128), Col24(128, 128, 128)) {}
    Str getText() const override { return Str("Default Wiring Style (Vandrel IDE)"); }
};

class ObjToken : public Token {
    VN_ABSTRACT_OBJ(ObjToken)
    virtual Ref<Obj> getValue() = 0;
};

class ObjTk : public ObjToken, public IReadableProperty {
    VN_OBJ(ObjTk)
    VN_LINK(Obj, obj);
    ObjTk() = default;
    explicit ObjTk(const Ref<Obj>& object) { obj = object; }
    Ref<Obj> getValue() override { return Ref<Obj>(obj.get()); }
    // The class name of the object carried; "" when none.
    Str getText() const override;
};

// A control value: its class id text and, when valid, its size.
class ActiveXToken : public Token {
    VN_ABSTRACT_OBJ(ActiveXToken)
    virtual Str getClassId() = 0;
    // The size when valid; false, size untouched, otherwise.
    virtual bool getSize(Dims& size) = 0;
};

class ActiveXTk : public ActiveXToken, public IReadableProperty {
    VN_OBJ(ActiveXTk)
    VN_ATOM(Str, classId);
    VN_ATOM(bool, sizeValid, false);
    VN_ATOM(Dims, size, Dims{});
    ActiveXTk() = default;
    explicit ActiveXTk(const Str& id) : classId(id) {}
    ActiveXTk(const Str& id, Dims controlSize) : classId(id), sizeValid(true), size(controlSize) {}
    Str getClassId() override { return classId.get(); }
    bool getSize(Dims& out) override;
    Str getText() const override { return classId.get(); }
};

// No control: "" class id, no valid size.
class NullActiveX : public ActiveXTk {
    VN_OBJ(NullActiveX)
    NullActiveX() = default;
};

class EventObjToken : public Token {
    VN_ABSTRACT_OBJ(EventObjToken)
    // The event's handle; null when none.
    virtual plat::Handle getHandle() = 0;
};

// A named event: opened, or created manual-reset and not signalled, whenever its name is set
// (after loading too); no handle for an empty name. The text is the name.
class EventObjVarTk : public EventObjToken, public IReadableProperty, public IWritableProperty {
    VN_OBJ(EventObjVarTk)
    VN_ATOM(Str, name);
    EventObjVarTk() = default;
    ~EventObjVarTk() override;
    plat::Handle getHandle() override { return m_handle; }
    void afterLoad() override;
    Str getText() const override { return name.get(); }
    // Surrounding double quotes are stripped; the same name as before changes nothing.
    bool setText(const Str& text) override;

private:
    void resolve();
    plat::Handle m_handle{};
};

} // namespace vn
