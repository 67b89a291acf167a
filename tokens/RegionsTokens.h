// Region tokens. Regions (named areas of a picture) belong to the drawing layer, which derives
// its region set from Regions; the tokens only carry and load them.
//   RegionsToken  value(): Ref<Regions>, possibly empty
//   RegionsTk     attribute regions: the very object given
//   RegionsVarTk  the regions of the RegionsToken stored in the text object file named by
//                 fileName; its file form holds only fileName. Its text is the file name.
#pragma once

#include "core/Atom.h"
#include "core/Links.h"
#include "core/Token.h"
#include "tokens/Property.h"

#include <iosfwd>

namespace vn {

class Regions : public virtual Obj {
public:
    ~Regions() override = default;
};

class RegionsToken : public Token {
    VN_ABSTRACT_OBJ(RegionsToken)
    virtual Ref<Regions> value() = 0;
};

class RegionsTk : public RegionsToken {
    VN_OBJ(RegionsTk)
    VN_LINK(Regions, regions);
    RegionsTk() = default;
    explicit RegionsTk(const Ref<Regions>& given) { regions = given; }
    Ref<Regions> value() override { return Ref<Regions>(regions.get()); }
};

class RegionsVarTk : public RegionsToken, public IReadableProperty, public IWritableProperty {
    VN_OBJ(RegionsVarTk)
    VN_ATOM(Str, fileName);
    VN_LINK(Regions, regions);
    RegionsVarTk() = default;
    bool followReferences() const override { return false; }
    // Loads the file (resolved against the base path) while it holds none.
    Ref<Regions> value() override;
    Str getText() const override { return fileName.get(); }
    // Takes the file name and drops the regions held.
    bool setText(const Str& text) override;
};

// The regions of the RegionsToken a text object file holds as its main object; empty when none.
Ref<Regions> readRegionsFile(std::istream& in);

} // namespace vn
