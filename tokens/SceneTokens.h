// Tokens of 3D values: a whole scene, one scene object, an attitude (azimuth, elevation, tilt)
// and a panoramic picture.
//   UniverseToken getUniverse()   UniTk (owns its universe) / NullUni
//   ObjectToken   getObject()     ObjectTk (does not own its object) / NullObj
//   AttitudeToken getAttitude()   AttitudeTk (val, "x,y,z") / AttitudeVarTk
//   PanPicToken   getDirCubeRef() PanPicTk (shares a DirCubeRef) / NullPanPic
// The scene and its objects are the 3D engine's (vn::e3d), known here by name only: the tokens
// that carry them, UniTk and ObjectTk, live with the 3D processors (components/scene3d), which
// see the engine. The panoramic tile store is reached through DirCube: what the panoramic
// processors ask of the renderer's store, and the base through which its DirCubeRef deletes it.
#pragma once

#include "core/Atom.h"
#include "core/Token.h"
#include "tokens/Property.h"

namespace vn::e3d {
class Universe;
class objet;
} // namespace vn::e3d

namespace vn {

class Picture24;

// A store of panoramic tiles: six faces of tiles around one observer position, from which the
// view for any observer attitude is drawn. The renderer's store (e3d::DirCube) derives from it.
class DirCube {
public:
    virtual ~DirCube() = default;
    // Pixels per unit at unit depth, as the store's file keeps it.
    virtual float projectionFactor() const = 0;
    // Draws the view for an observer attitude (azimuth, elevation, tilt) into the picture, spread
    // over that many workers; returns when it is drawn.
    virtual void drawView(const float attitude[3], float projectionFactor, int workerCount, Picture24& picture) = 0;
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
    virtual e3d::Universe* getUniverse() = 0;
};

class NullUni : public UniverseToken {
    VN_OBJ(NullUni)
    NullUni() = default;
    e3d::Universe* getUniverse() override { return nullptr; }
};

class ObjectToken : public Token {
    VN_ABSTRACT_OBJ(ObjectToken)
    virtual e3d::objet* getObject() = 0;
};

class NullObj : public ObjectToken {
    VN_OBJ(NullObj)
    NullObj() = default;
    e3d::objet* getObject() override { return nullptr; }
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
