// Tokens of 3D values: a whole scene, one scene object, an attitude (azimuth, elevation, tilt)
// and a panoramic picture. The scene, its objects and the panoramic tile store belong to the
// 3D layer; here they are only the bases the tokens carry.
//   UniverseToken getUniverse()   UniTk (owns its universe) / NullUni
//   ObjectToken   getObject()     ObjectTk (does not own its object) / NullObj
//   AttitudeToken getAttitude()   AttitudeTk (val, "x,y,z") / AttitudeVarTk
//   PanPicToken   getDirCubeRef() PanPicTk (shares a DirCubeRef) / NullPanPic
#pragma once

#include "core/Atom.h"
#include "core/Token.h"
#include "tokens/Property.h"

namespace vn {

// A 3D scene; deleted through this base by the token that owns it.
class Universe {
public:
    virtual ~Universe() = default;
};

// One object of a scene.
class objet {
public:
    virtual ~objet() = default;
};

// A store of panoramic tiles.
class DirCube {
public:
    virtual ~DirCube() = default;
};

// The engine object through which panoramic tokens share one store; deletes it when collected.
class DirCubeRef : public virtual Obj {
    VN_ABSTRACT_OBJ(DirCubeRef)
    explicit DirCubeRef(DirCube* store) : m_dirCube(store) {}
    ~DirCubeRef() override { delete m_dirCube; }
    DirCube* dirCube() const { return m_dirCube; }

private:
    DirCube* m_dirCube;
};

class UniverseToken : public Token {
    VN_ABSTRACT_OBJ(UniverseToken)
    virtual Universe* getUniverse() = 0;
};

class UniTk : public UniverseToken {
    VN_ABSTRACT_OBJ(UniTk)
    explicit UniTk(Universe* universe) : m_universe(universe) {}
    ~UniTk() override { delete m_universe; }
    Universe* getUniverse() override { return m_universe; }

private:
    Universe* m_universe;
};

class NullUni : public UniverseToken {
    VN_OBJ(NullUni)
    NullUni() = default;
    Universe* getUniverse() override { return nullptr; }
};

class ObjectToken : public Token {
    VN_ABSTRACT_OBJ(ObjectToken)
    virtual objet* getObject() = 0;
};

class ObjectTk : public ObjectToken {
    VN_ABSTRACT_OBJ(ObjectTk)
    explicit ObjectTk(objet* object) : m_object(object) {}
    objet* getObject() override { return m_object; }

private:
    objet* m_object;
};

class NullObj : public ObjectToken {
    VN_OBJ(NullObj)
    NullObj() = default;
    objet* getObject() override { return nullptr; }
};

class AttitudeToken : public Token {
    VN_ABSTRACT_OBJ(AttitudeToken)
    virtual Vect3 getAttitude() = 0;
};

class AttitudeTk : public AttitudeToken, public IReadableProperty {
    VN_OBJ(AttitudeTk)
    VN_ATOM(Vect3, val, Vect3{});
    AttitudeTk() = default;
    explicit AttitudeTk(const Vect3& attitude) : val(attitude) {}
    Vect3 getAttitude() override { return val.get(); }
    // x "," y "," z, each "%g".
    Str getText() const override;
};

class AttitudeVarTk : public AttitudeTk, public IWritableProperty {
    VN_OBJ(AttitudeVarTk)
    AttitudeVarTk() = default;
    explicit AttitudeVarTk(const Vect3& attitude) : AttitudeTk(attitude) {}
    // The first three numbers of the text (textToVect4); always accepted.
    bool setText(const Str& text) override;
};

class PanPicToken : public Token {
    VN_ABSTRACT_OBJ(PanPicToken)
    virtual Ref<DirCubeRef> getDirCubeRef() = 0;
};

class PanPicTk : public PanPicToken {
    VN_ABSTRACT_OBJ(PanPicTk)
    explicit PanPicTk(const Ref<DirCubeRef>& store) : m_dirCubeRef(store) {}
    Ref<DirCubeRef> getDirCubeRef() override { return m_dirCubeRef; }

private:
    Ref<DirCubeRef> m_dirCubeRef;
};

class NullPanPic : public PanPicToken, public IReadableProperty {
    VN_OBJ(NullPanPic)
    NullPanPic() = default;
    Ref<DirCubeRef> getDirCubeRef() override { return Ref<DirCubeRef>(); }
    Str getText() const override { return Str("Null Panoramic Picture"); }
};

} // namespace vn
