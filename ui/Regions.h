// Regions: named polygons over a picture, in the picture's own float coordinates, to find
// which part of a picture a point is on and to show the parts. ConcreteRegions is the list a
// regions token carries (the token's value type Regions; the record is registered as
// "Regions", so files name it so); PolyRegion the one region kind (a name and its corners in
// order, closed from the last back to the first); PointConst a fixed point. All are
// persistent objects written to and read from text object files through their attributes.
#pragma once

#include "core/Atom.h"
#include "core/Col24.h"
#include "core/Links.h"
#include "core/Polygon.h"
#include "core/Str.h"
#include "core/Type.h"
#include "platform/draw/DeviceContext.h"
#include "tokens/RegionsTokens.h"

namespace vn {

class IPoint : public virtual Obj {
public:
    virtual FloatPoint getPos() const = 0;
};

class PointConst : public IPoint {
    VN_OBJ(PointConst)
public:
    VN_ATOM(float, posX, 0.0f);
    VN_ATOM(float, posY, 0.0f);

    PointConst() = default;
    PointConst(float x, float y)
    {
        posX = x;
        posY = y;
    }
    FloatPoint getPos() const override { return {posX.get(), posY.get()}; }
};

struct RegionBounds {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

class IRegion : public virtual Obj {
public:
    virtual Str getName() const = 0;
    virtual void setName(const Str& name) = 0;
    virtual bool contains(float x, float y) const = 0;
    virtual RegionBounds getBounds() const = 0;
    virtual void draw(const Col24& color, float scale, plat::DeviceContext& dc) const = 0;
};

class PolyRegion : public IRegion {
    VN_OBJ(PolyRegion)
public:
    VN_ATOM(Str, name, "");
    VN_LINKS(IPoint, points);

    PolyRegion() = default;
    explicit PolyRegion(const Str& regionName) { name = regionName; }

    void addPoint(const Ref<IPoint>& point) { points.append(point); }

    Str getName() const override { return name.get(); }
    void setName(const Str& regionName) override { name = regionName; }
    // Even-odd test over the first Polygon::kMaxPoints corners (further corners are not
    // part of the tested outline); a region without points contains nothing.
    bool contains(float x, float y) const override;
    // Smallest and largest x and y of the points; no points: 1e20, 1e20, -1e20, -1e20.
    RegionBounds getBounds() const override;
    // The outline scaled (each coordinate rounded half up to 16 bits) in a one-pixel pen of the
    // colour, then the name centred on one line in the scaled bounds, unclipped, in the
    // context's text colour and background. Nothing for a region without points.
    void draw(const Col24& color, float scale, plat::DeviceContext& dc) const override;
};

class ConcreteRegions : public Regions {
public:
    // The record of the class, registered under the value type's name "Regions".
    struct LocalType final : ConcreteTypeOf<ConcreteRegions> {
        LocalType() : ConcreteTypeOf<ConcreteRegions>("Regions") {}
        static LocalType* instance()
        {
            static LocalType* const s_record = new LocalType();
            return s_record;
        }
    };
    Type* getType() const override { return LocalType::instance(); }

    VN_LINKS(IRegion, elts);

private:
    static inline Type* const s_localTypeRegistration = LocalType::instance();
};

// v rounded half upwards and saturated to 16 bits (NaN gives 0).
int16_t roundToInt16(float v);

} // namespace vn
