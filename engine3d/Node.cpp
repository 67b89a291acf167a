#include "engine3d/Node.h"

#include "core/FatalLog.h"
#include "engine3d/EngineText.h"
#include "engine3d/Limits.h"
#include "engine3d/UniNode.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace vn::e3d {

namespace {

std::atomic<int32_t> s_refreshCounter{1};

bool sameIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// The base of a name (without its trailing digits) into out, and its number (-1 when none).
long baseOf(const char* name, char* out)
{
    std::strncpy(out, name, kMaxNameLength);
    out[kMaxNameLength] = 0;
    return stripTrailingNumber(out);
}

// base followed by the decimal number, cut to kMaxNameLength characters.
void composeName(char* out, const char* base, long number)
{
    char composed[kNameBufferSize + 24];
    std::snprintf(composed, sizeof composed, "%s%ld", base, number);
    std::strncpy(out, composed, kMaxNameLength);
    out[kMaxNameLength] = 0;
}

} // namespace

// ---- Node --------------------------------------------------------------------------------

Node::~Node() { unlink(); }

void Node::unlink()
{
    if (!prev)
        return;
    prev->next = next;
    if (next)
        next->prev = prev;
    prev = nullptr;
    next = nullptr;
}

float Node::sortCriterion()
{
    fatalLog("Node::sortCriterion : must be overhided !");
    return 0;
}

bool Node::setName(const char* text)
{
    name.reset();
    if (text && std::strlen(text) > std::size_t(kMaxNameLength))
        return false;
    return name.assign(text);
}

// ---- NodeList ----------------------------------------------------------------------------

NodeList::NodeList()
{
    head.next = &tail;
    tail.prev = &head;
}

NodeList::~NodeList() { clear(); }

void NodeList::linkBetween(Node* node, Node* before, Node* after)
{
    node->prev = before;
    node->next = after;
    before->next = node;
    after->prev = node;
}

Node* NodeList::findByName(const char* text, bool exact) const
{
    if (!text)
        return nullptr;
    for (Node* node = first(); node; node = after(node))
        if (const char* name = node->getName();
            name && (exact ? std::strcmp(name, text) == 0 : sameIgnoringCase(name, text)))
            return node;
    return nullptr;
}

Node* NodeList::findByUpperName(const char* text) const
{
    if (!text)
        return nullptr;
    char upper[kNameBufferSize];
    std::strncpy(upper, text, kMaxNameLength);
    upper[kMaxNameLength] = 0;
    toUpperInPlace(upper);
    return findByName(upper, true);
}

int16_t NodeList::positionOf(const Node* node)
{
    if (!node)
        return 0;
    int16_t position = 0;
    for (const Node* p = node; p && p->prev; p = p->prev)
        ++position;
    return position;
}

Node* NodeList::nodeAt(int16_t position) const
{
    if (position <= 0)
        return nullptr;
    Node* node = first();
    while (node && --position > 0)
        node = after(node);
    return node;
}

int NodeList::count() const
{
    int n = 0;
    for (Node* node = first(); node; node = after(node))
        ++n;
    return n;
}

bool NodeList::hasMoreThan(int n) const
{
    int seen = 0;
    for (Node* node = first(); node; node = after(node))
        if (++seen > n)
            return true;
    return false;
}

bool NodeList::contains(const Node* wanted) const
{
    for (Node* node = first(); node; node = after(node))
        if (node == wanted)
            return true;
    return false;
}

Node* NodeList::nextCircular(const Node* node) const
{
    if (isEmpty())
        return nullptr;
    if (!node)
        return first();
    Node* following = after(node);
    return following ? following : first();
}

int NodeList::countUserNodes() const
{
    int n = 0;
    for (Node* node = first(); node; node = after(node))
        if (!node->isBuiltIn())
            ++n;
    return n;
}

Node* NodeList::prepend(Node* node)
{
    linkBetween(node, &head, head.next);
    node->listFlag = flag;
    return node;
}

Node* NodeList::append(Node* node)
{
    linkBetween(node, tail.prev, &tail);
    node->listFlag = flag;
    return node;
}

void NodeList::insertAfter(Node* node, Node* afterNode)
{
    if (!afterNode) {
        prepend(node);
        return;
    }
    linkBetween(node, afterNode, afterNode->next);
}

void NodeList::moveAfter(Node* node, Node* afterNode)
{
    if (node == afterNode)
        return;
    node->unlink();
    insertAfter(node, afterNode);
}

void NodeList::insertByRank(Node* node)
{
    if (isEmpty()) {
        prepend(node);
        return;
    }
    int8_t rank = int8_t(node->marked);
    Node* position = head.next;
    while (position != &tail && int8_t(position->marked) > rank)
        position = position->next;
    if (position->prev == &head)
        prepend(node);
    else
        linkBetween(node, position->prev, position);
}

void NodeList::clear()
{
    Node* node = head.next;
    while (node != &tail) {
        Node* following = node->next;
        node->prev = nullptr;   // deleted without unlinking one by one
        node->next = nullptr;
        delete node;
        node = following;
    }
    head.next = &tail;
    tail.prev = &head;
}

void NodeList::markAll()
{
    for (Node* node = first(); node; node = after(node))
        node->markUsed();
}

int NodeList::writeAll(std::FILE* file, bool all)
{
    for (Node* node = first(); node; node = after(node)) {
        if (!all && !node->marked)
            continue;
        std::fputs("\n", file);
        auto* uniNode = dynamic_cast<UniNode*>(node);
        if (int result = uniNode ? uniNode->write(file) : -1)
            return result;
    }
    return 0;
}

bool NodeList::hasName(const char* text) const { return findByName(text, true) != nullptr; }

// The base of Box7 is Box and its number 7; Box2 and Box7 in the list make Box8 the next
// numbered name of Box and of Box3.
char* NodeList::nextNumberedName(const char* name, char* out) const
{
    char base[kNameBufferSize];
    baseOf(name, base);
    std::size_t baseLength = std::strlen(base);
    long highest = 0;
    for (Node* node = first(); node; node = after(node)) {
        const char* other = node->getName();
        if (!other || std::strncmp(other, base, baseLength) != 0)
            continue;
        char otherBase[kNameBufferSize];
        long number = baseOf(other, otherBase);
        if (std::strcmp(otherBase, base) == 0 && number > highest)
            highest = number;
    }
    composeName(out, base, highest + 1);
    return out;
}

void NodeList::nextFreeNumberedName(const char* name, char* out) const
{
    char base[kNameBufferSize];
    long number = baseOf(name, base);
    if (number < 0)
        number = 0;
    do
        composeName(out, base, ++number);
    while (hasName(out));
}

bool NodeList::freeVariantName(const char* name, char* out) const
{
    if (!hasName(name)) {
        std::snprintf(out, kNameBufferSize, "%s", name);
        return false;
    }
    char base[kNameBufferSize];
    baseOf(name, base);
    std::snprintf(out, kNameBufferSize, "%s", base);
    for (long k = 1; hasName(out); ++k)
        composeName(out, base, k);
    return true;
}

bool NodeList::adoptUnique(Node* node, bool* nameChanged)
{
    *nameChanged = false;
    if (node->name && hasName(node->getName())) {
        char fresh[kNameBufferSize];
        freeVariantName(node->getName(), fresh);
        OwnedText copy(fresh);
        if (!copy)
            return false;
        node->name = std::move(copy);
        *nameChanged = true;
    }
    node->unlink();
    append(node);
    return true;
}

// ---- Refresher ---------------------------------------------------------------------------

int32_t newStamp() { return s_refreshCounter.fetch_add(1); }

int32_t peekStamp() { return s_refreshCounter.load(); }

void notifyChain(Refresher* first, int32_t stamp)
{
    for (Refresher* r = first; r; r = r->next) {
        if (stamp == 0)
            stamp = newStamp();
        if (stamp == r->stamp)
            return;
        r->stamp = stamp;
        r->refresh(stamp);
    }
}

} // namespace vn::e3d
