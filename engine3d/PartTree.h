// The part reference tree of an object: a binary tree over its parts, each inner node cut by a
// plane through the centre of its group's box, so that the renderer can walk the parts front to
// back and skip whole groups outside the view. Leaves name one part; inner nodes hold the group
// box and the plane. The object builds it on first demand, under the universe lock (render
// workers ask for it), and drops it on every refresh.
//
// The plane of a group is the first of eleven fixed directions through the group centre that
// splits the group's part centres most evenly. Groups deeper than kMaxPartTreePlaneDepth are
// split in list order instead, so that parts sharing one centre cannot make the tree as deep as
// their number: the build and the destruction are iterative, the renderer's walk recursive.
#pragma once

#include "engine3d/Limits.h"
#include "engine3d/Node.h"
#include "engine3d/VectMath.h"

#include <cstdint>
#include <memory>

namespace vn::e3d {

class SO;

// One included part and its centre in the owner's coordinates.
class SORef : public Node {
public:
    SORef(SO* referenced, const Vect4& centre) : part(referenced), centre(centre) {}

    SO* part;
    Vect4 centre;
};

class SORefBinNode {
public:
    explicit SORefBinNode(uint8_t isInner) : inner(isInner) {}
    virtual ~SORefBinNode();
    SORefBinNode(const SORefBinNode&) = delete;
    SORefBinNode& operator=(const SORefBinNode&) = delete;

    uint8_t inner;   // 0 leaf, 1 inner node
};

class SORefBinLeaf : public SORefBinNode {
public:
    explicit SORefBinLeaf(SO* referenced) : SORefBinNode(0), part(referenced) {}

    SO* part;   // null for the leaf of an empty group
};

class SORefBinParent : public SORefBinNode {
public:
    SORefBinParent() : SORefBinNode(1) {}
    // Deletes both subtrees without recursion.
    ~SORefBinParent() override;

    uint8_t testFlag = 0;   // at the root and in groups of three or more
    BoundingBox box;
    std::unique_ptr<SORefBinNode> positiveChild;   // centres p with n.p + d > 0
    std::unique_ptr<SORefBinNode> otherChild;
    float plane[4] = {0, 0, 0, 0};           // n, d
};

// The tree over the references (the list is emptied).
std::unique_ptr<SORefBinNode> buildPartRefTree(NodeList& references);

} // namespace vn::e3d
