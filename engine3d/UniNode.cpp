#include "engine3d/UniNode.h"

#include "core/FatalLog.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Universe.h"
#include "ui/Picture24.h"

#include <cstring>
#include <new>

namespace vn::e3d {

void NodeImage::clear() { picture.reset(); }

UniNode::UniNode(UniNodeList* ownerList) : owner(ownerList), messages(new (std::nothrow) NodeList())
{
    image.node = this;
}

UniNode::~UniNode()
{
    messages.reset();
    image.clear();
}

void UniNode::replaceBy(UniNode*) { fatalLog("UniNode::replaceBy : you have nothing to do here !"); }

Universe* UniNode::universe() const { return owner ? owner->universe : nullptr; }

int UniNode::rename(UniNodeList* list, const char* text)
{
    if (text && list->findByName(text, true))
        return 20;
    return setName(text) ? 0 : 30;
}

void UniNode::replaceIfDistinct(UniNode* other)
{
    notifyAppModified();
    if (other != this)
        replaceBy(other);
}

int UniNode::removeUnlessUsed(bool keepBuiltIn)
{
    notifyAppModified();
    if (isInUse() || (keepBuiltIn && isBuiltIn()))
        return 10;
    if (Universe* u = universe())
        u->notify();
    delete this;
    return 0;
}

bool UniNodeList::mergeFrom(UniNodeList* source, bool pairByName)
{
    notifyAppModified();
    if (pairByName) {
        for (UniNode* node : NodesOf<UniNode>(*this))
            node->partner = nullptr;
        for (UniNode* node : NodesOf<UniNode>(*source))
            node->partner = nullptr;
    }
    for (UniNode* node : NodesOf<UniNode>(*source)) {
        if (pairByName && node->name) {
            auto* same = static_cast<UniNode*>(findByName(node->getName(), true));
            if (same && !same->partner)
                node->partner = same;
        }
        bool renamed = false;
        if (!adoptUnique(node, &renamed))
            return false;
        notifyAppModified();
        node->owner = this;
    }
    return true;
}

void UniNodeList::resolvePairs()
{
    for (UniNode* node : NodesOf<UniNode>(*this)) {
        if (!node->partner)
            continue;
        notifyAppModified();
        if (node->partner != node)
            node->replaceBy(node->partner);
        node->removeUnlessUsed(true);
    }
}

} // namespace vn::e3d
