// UniNode: the kind of node a universe owns. It adds a Refresher (change stamps passed on to
// the nodes that use it), the list that holds it (whose universe is the node's universe), an
// optional image, a merge partner and its texts per language. UniNodes live in UniNodeLists
// and their memory comes from the scene heap. Users of a node are found by scanning the
// universe's lists (Universe.h), never through back pointers.
//
// The setter pattern of the scene model: call the engine context's modification hook, return
// when the value is unchanged, store it, then notify the node with a fresh stamp
// (setAndNotify below).
#pragma once

#include "engine3d/EngineHeap.h"
#include "engine3d/Node.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace vn {
class Picture24;
}

namespace vn::e3d {

class UniNode;
class UniNodeList;
class Universe;
class UniverseReader;

// The image of a node: a picture made by the engine context's picture factory.
struct NodeImage {
    UniNode* node = nullptr;
    std::unique_ptr<Picture24> picture;
    int32_t stamp = 0;              // the node's stamp when the picture was read
    float gamma = 0;

    void clear();
};

class UniNode : public Node, public Refresher, public SceneHeapObject {
public:
    explicit UniNode(UniNodeList* owner);
    // Frees the texts and the image's picture; the Node part unlinks.
    ~UniNode() override;

    // Redirects every user of this node to `other`; logs "UniNode::replaceBy : you have
    // nothing to do here !" in kinds without users.
    virtual void replaceBy(UniNode* other);
    // The body in the universe text file; -1 in kinds the file handles itself.
    virtual int read(UniverseReader& reader) { return -1; }
    virtual int write(std::FILE* file) { return -1; }
    // The node of the same name in another universe, or a copy made there; null by default.
    virtual UniNode* copyInto(Universe& target) { return nullptr; }

    Universe* universe() const;

    // 20 when a node of the list (this one included) has exactly this name; 30 when it cannot
    // be stored; else 0.
    int rename(UniNodeList* list, const char* text);
    // The modification hook, then replaceBy(other) unless other is this node.
    void replaceIfDistinct(UniNode* other);
    // The modification hook; 10 (kept) while in use, or built-in with keepBuiltIn; else the
    // universe is notified and the node deleted: 0.
    int removeUnlessUsed(bool keepBuiltIn);
    // notifyChain from this node with a fresh stamp, or with the given one.
    void notify() { notifyChain(this, 0); }
    void notifyWith(int32_t stampValue) { notifyChain(this, stampValue); }

    UniNodeList* owner;
    int32_t visitStamp = 0;
    NodeImage image;
    UniNode* partner = nullptr;
    std::unique_ptr<NodeList> messages;   // LocaleTextString nodes; null only when it could not be allocated

protected:
    // Stores the value and notifies the node when it differs; answers whether it changed.
    template <class T>
    bool setAndNotify(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        notify();
        return true;
    }
};

class UniNodeList : public NodeList {
public:
    explicit UniNodeList(Universe* owningUniverse) : universe(owningUniverse) {}

    // Moves every node of source to the tail of this list (renamed when its name is taken
    // here); with pairByName a moved node records the same-named node already here as its
    // partner. False, at once, when a new name cannot be stored.
    bool mergeFrom(UniNodeList* source, bool pairByName);
    // After a merge by name: every node with a partner is replaced by it and removed unless
    // still used (built-in nodes stay).
    void resolvePairs();

    Universe* universe;
};

} // namespace vn::e3d
