// The picture pool: pictures by name from a picture package ("IconsPack") file. The package is
// the 48-byte file header, a 32-bit picture count and 12 reserved bytes, then one record per
// picture: a 32-bit name length, the name bytes (a zero byte ends the name early), a signed
// 16-bit width and height, and height rows of width pixels (blue, green, red), row 0 first,
// without padding. All integers are little-endian; the header itself is not checked.
//
// Reading stops quietly at the first failure and keeps what was read. A record whose size
// is negative, or larger than what is left of the file, ends the reading without allocating
// its pixels; a record whose picture cannot be made is skipped.
#pragma once

#include "core/Atom.h"
#include "core/Links.h"
#include "core/Str.h"
#include "core/Type.h"
#include "ui/Picture24.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace vn {

// One named picture of a pool; the entry owns the picture.
class PicRef : public virtual Obj {
    VN_OBJ(PicRef)
public:
    VN_ATOM(Str, name, "");

    PicRef() = default;
    PicRef(const Str& pictureName, Picture24* picture) : m_picture(picture) { name = pictureName; }
    Picture24* picture() const { return m_picture.get(); }

private:
    std::unique_ptr<Picture24> m_picture;
};

// The entries of a pool in file order.
class PicsList : public virtual Obj {
    VN_OBJ(PicsList)
public:
    VN_LINKS(PicRef, elts);
};

class PicPool : public virtual Obj {
public:
    // The picture of that name, still owned by the pool; null when none.
    virtual Picture24* getPicture(const Str& name) = 0;
};

class ConcretePicPool : public PicPool {
    VN_OBJ(ConcretePicPool)
public:
    ConcretePicPool();

    // A pool read from an open binary stream; a failed stream gives an empty pool.
    static Ref<PicPool> create(std::istream& in, PictureFactory& factory);

    // The first entry, in file order, whose name equals the text exactly (case-sensitive).
    Picture24* getPicture(const Str& name) override;
    int size() const;
    Ref<PicsList> list() const { return m_list; }

private:
    void read(std::istream& in, PictureFactory& factory);

    Ref<PicsList> m_list;
};

// One picture record's size and rows: a new picture, or null (the stream is then failed when
// the record could not be read whole, and positioned after it when only the picture could not
// be made).
Picture24* readPicture(std::istream& in, PictureFactory& factory);

// The pool of the lamps' package "vandra.ipk", read on first use and kept for the life of the
// process: the package of the current directory, else the one beside the running program (the
// build places one there). Found nowhere, the pool is empty and one fatal-log line says where it
// was looked for; a package without the pictures "RED_LED" and "GREEN_LED" is said as well.
PicPool& sharedLedPicPool();
// Drops the kept pool, so that the next call reads the package again: for tests that play
// with the current directory. Pictures of the old pool must no longer be in use.
void forgetSharedLedPicPool();
// The folder looked in after the current directory, instead of the program's own (a host
// path; empty: the program's own again). For tests.
void setLedPackageProgramFolderForTest(const std::string& hostFolder);

} // namespace vn
