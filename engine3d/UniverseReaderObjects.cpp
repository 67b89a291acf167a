// The shapes, objects and hook links of a universe text file. Lists of shapes and objects end
// quietly (the function answers false) where the format says so; other failures end the read.
#include "engine3d/UniverseReader.h"

#include "core/FatalLog.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Hooks.h"
#include "engine3d/Limits.h"
#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/procedural/VertexScrambler.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

namespace vn::e3d {

namespace {

// Removes a node of the reader's making when its entry fails, unless released.
template <class Remove>
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(Remove remove) : m_remove(remove) {}
    ~RemoveUnlessKept()
    {
        if (!m_kept)
            m_remove();
    }
    void keep() { m_kept = true; }

private:
    Remove m_remove;
    bool m_kept = false;
};

// A number as the log lines write it ("%g").
std::string numberText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// The number at the end of a vertex name ("P7", "Q7", "V07" all give 7); -1 without one.
int64_t trailingNumber(const char* name)
{
    const char* end = name + std::strlen(name);
    const char* digits = end;
    while (digits > name && digits[-1] >= '0' && digits[-1] <= '9')
        --digits;
    if (digits == end)
        return -1;
    int64_t value = 0;
    for (const char* c = digits; c < end; ++c) {
        value = value * 10 + (*c - '0');
        if (value > INT32_MAX)
            return INT32_MAX;
    }
    return value;
}

} // namespace

// ---- shapes ------------------------------------------------------------------------------

void UniverseReader::readShapes()
{
    while (accept(kw::Shape))
        if (!readShape())
            return;
}

bool UniverseReader::readShape()
{
    Shape* shape = m_universe.newShape(nullptr, false);
    if (!shape)
        fail(0, kReadNoMemory);
    // Unless kept, the shape leaves the universe with everything read into it: when its entry
    // fails, and where a missing element ends the list of shapes (return false).
    RemoveUnlessKept guard([this, shape] { removeNode(*m_universe.shapes, shape); });
    Open open(*this, "a shape");
    const char* shapeName = name();
    if (!shapeName)
        fail(diag::NameMissing);
    open.rename(std::string("the shape ") + shapeName);
    if (!nameNode(*m_universe.shapes, shape, shapeName))
        failNameUsed(diag::ShapeNameUsed, "shape", shapeName);
    if (accept(kw::TwoSidedFaces))
        shape->twoSidedFaces = true;

    std::vector<ShapeVertex*> vertices;
    switch (readShapeVertices(*shape, vertices)) {
    case ShapeSection::Read:
        break;
    case ShapeSection::Missing:
        // The shape stays, without vertices, and the list of shapes ends.
        guard.keep();
        return false;
    case ShapeSection::Broken:
        return false;
    }
    std::vector<ShapeFace*> faces;
    if (!accept(kw::Faces) || !readShapeFaces(*shape, vertices, faces) || !readShapeNeighbourhood(faces))
        return false;
    if (!accept(kw::End))
        fail(diag::EndMissing);
    guard.keep();
    return true;
}

UniverseReader::ShapeSection UniverseReader::readShapeVertices(Shape& shape, std::vector<ShapeVertex*>& vertices)
{
    bool beyondSaid = false;
    auto addVertex = [&](const Vect3& position) {
        checkListSize(int64_t(vertices.size()), "vertices");
        if (!beyondSaid && !(std::fabs(position.x) <= kMaxDrawnCoordinate &&
                             std::fabs(position.y) <= kMaxDrawnCoordinate &&
                             std::fabs(position.z) <= kMaxDrawnCoordinate)) {
            // Said once for the shape, at its first such vertex.
            fatalLog((logPrefix() + "the vertex P" + std::to_string(vertices.size() + 1) + " of the shape " +
                      shape.getName() + " lies at " + numberText(position.x) + ", " + numberText(position.y) +
                      ", " + numberText(position.z) + ", beyond " + numberText(kMaxDrawnCoordinate) +
                      ": it is too large to draw")
                         .c_str());
            beyondSaid = true;
        }
        ShapeVertex* vertex = shape.addVertex(position.x, position.y, position.z);
        if (!vertex)
            fail(0, kReadNoMemory);
        vertices.push_back(vertex);
    };
    if (accept(kw::Vertices)) {
        while (!accept(kw::End)) {
            const char* vertexName = name();
            if (!vertexName)
                return ShapeSection::Broken;
            // The n-th entry is named "P" and n.
            char expected[16] = {'P'};
            *std::to_chars(expected + 1, expected + sizeof expected - 1, vertices.size() + 1).ptr = 0;
            if (std::strcmp(vertexName, expected) != 0)
                failSaying(0, std::string("the vertex \"") + vertexName + "\" where \"" + expected +
                                  "\" is due (vertices are named P1, P2, ... in order)");
            Vect3 position;
            if (!accept(kw::Colon))
                failExpecting(diag::SemicolonMissing, "\":\"");
            if (!vector(position))
                fail(diag::BadVector);
            if (!accept(kw::Semicolon))
                fail(diag::SemicolonMissing);
            addVertex(position);
        }
        return ShapeSection::Read;
    }
    if (!accept(kw::CVertices))
        return ShapeSection::Missing;
    VertexScrambler scrambler;
    scrambler.seed(shape.getName());
    std::string entry;
    while (!accept(kw::End)) {
        // A token that is no text ends the entries and is left for "FACES:".
        if (!text(entry))
            break;
        // An entry the writer scrambled (16 characters of its alphabet) gives its vertex back;
        // any other text is not interpreted and gives a vertex at the origin.
        float xyz[3] = {0, 0, 0};
        if (entry.size() != 16 || !scrambler.unscramble(entry.data(), 16, xyz))
            xyz[0] = xyz[1] = xyz[2] = 0;
        else if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
            refuseBeyondLimit("a non-finite vertex refused");
        addVertex(Vect3{xyz[0], xyz[1], xyz[2]});
    }
    return ShapeSection::Read;
}

bool UniverseReader::readShapeFaces(Shape& shape, const std::vector<ShapeVertex*>& vertices,
                                    std::vector<ShapeFace*>& faces)
{
    while (!accept(kw::End)) {
        checkListSize(int64_t(faces.size()), "faces");
        ShapeFace* face = shape.addFace();
        if (!face)
            fail(0, kReadNoMemory);
        faces.push_back(face);
        int64_t items = 0;
        while (!accept(kw::Semicolon)) {
            if (accept(kw::OpenParenthesis)) {
                // A face colour: checked, not kept.
                const char* colorName = reference();
                if (!colorName)
                    fail(diag::NameMissing);
                if (!findColor(colorName))
                    failUnknown(diag::UnknownColor, "colour", colorName);
                if (!accept(kw::CloseParenthesis))
                    return false;
                continue;
            }
            const char* vertexName = name();
            if (!vertexName)
                failExpecting(0, "a vertex name or \";\"");
            int64_t number = trailingNumber(vertexName);
            if (number < 1 || number > int64_t(vertices.size()))
                failSaying(diag::VertexOutOfRange, std::string("a face names the vertex \"") + vertexName +
                                                       "\", which the shape " + shape.getName() + " lacks (it has " +
                                                       std::to_string(vertices.size()) + " vertices)");
            checkListSize(items++, "face vertices");
            if (!face->addVertex(vertices[std::size_t(number - 1)]))
                fail(0, kReadNoMemory);
        }
    }
    return true;
}

bool UniverseReader::readShapeNeighbourhood(const std::vector<ShapeFace*>& faces)
{
    if (!accept(kw::Neighbourhood))
        return true;
    std::vector<int32_t> neighbourCounts(faces.size(), 0);
    while (!accept(kw::End)) {
        int32_t i = 0;
        if (!integer(i) || i < 1 || i > int64_t(faces.size()) || !accept(kw::BothWays))
            return false;
        ShapeFace* face = faces[std::size_t(i - 1)];
        while (!accept(kw::Semicolon)) {
            int32_t j = 0;
            if (!integer(j))
                return false;
            accept(kw::Comma);
            if (j < 1 || j > int64_t(faces.size()))
                continue;
            checkListSize(neighbourCounts[std::size_t(i - 1)]++, "neighbours");
            if (!face->addNeighbour(faces[std::size_t(j - 1)]))
                fail(0, kReadNoMemory);
        }
    }
    return true;
}

// ---- objects -----------------------------------------------------------------------------

void UniverseReader::readObjects()
{
    while (accept(kw::Object))
        if (!readObject())
            return;
}

bool UniverseReader::readObject()
{
    Open open(*this, "an object");
    const char* objectName = name();
    if (!objectName)
        failExpecting(0, "an object's name");
    std::string kept = objectName;
    open.rename("the object " + kept);
    objet* object = m_universe.newObject(nullptr, false);
    if (!object)
        fail(0, kReadNoMemory);
    // Unless kept, the object leaves the universe again (it cannot be in use yet): when its entry
    // fails, and where it is dropped (return false ends the list of objects).
    RemoveUnlessKept guard([this, object] {
        forgetName(*m_universe.objects, object);
        object->dispose();
    });
    if (!nameNode(*m_universe.objects, object, kept.c_str()))
        failNameUsed(diag::ObjectNameUsed, "object", kept.c_str());
    accept(kw::Locked);
    if (!accept(kw::Shape)) {
        return false;
    }
    if (!accept(kw::BB)) {
        const char* shapeName = reference();
        if (!shapeName)
            fail(diag::ShapeNameMissing);
        auto* shape = static_cast<Shape*>(findNode(*m_universe.shapes, shapeName));
        if (!shape)
            failUnknown(diag::UnknownShape, "shape", shapeName);
        object->setShape(shape);
    }
    if (accept(kw::Locking))
        object->setLocking(switchValue() == 1);
    int32_t proxyLine = 0;
    if (accept(kw::Proxy)) {
        proxyLine = m_linesBefore + lineCount();
        object->proxy = switchValue() == 1 ? 1 : 0;
    }
    for (int16_t keyword : {kw::TypicalPosition, kw::TypicalOrientation}) {
        if (!accept(keyword))
            continue;
        Vect3 ignored;
        if (!vector(ignored)) {
            // The object is dropped, and reading goes on with what follows.
            return true;
        }
        if (!accept(kw::Semicolon))
            fail(diag::SemicolonMissing);
        notifyAppModified();
    }
    if (object->lightRef.read(*this) != 0) {
        return false;
    }
    // Spots are read over.
    if (accept(kw::Spots))
        entries("spots", [this] {
            Vect3 ignored;
            float size = 0;
            if (!accept(kw::OpenParenthesis) || !vector(ignored) || !accept(kw::CloseParenthesis) || !real(size))
                failExpecting(0, "a spot: \"(\", three numbers, \")\" and its size");
            if (const char* colorName = reference(); colorName && !findColor(colorName))
                failUnknown(diag::UnknownColor, "colour", colorName);
            if (!accept(kw::Semicolon))
                fail(diag::SemicolonMissing);
        });
    if (!accept(kw::SO)) {
        return false;
    }
    int64_t partCount = 0;
    while (!accept(kw::End)) {
        checkListSize(partCount++, "parts");
        if (!readPart(*object))
            return false;
    }
    readHookLists(*object);
    if (accept(kw::Image))
        readImage(*object);
    if (accept(kw::Messages))
        readMessages(*object);
    if (!accept(kw::End))
        fail(diag::EndMissing);
    guard.keep();
    if (object->proxy)
        m_proxies.push_back({object, proxyLine});
    return true;
}

void UniverseReader::loadProxies()
{
    for (const ProxyObject& entry : m_proxies) {
        objet& object = *entry.object;
        // A proxy the file gives parts (as the writer writes a loaded one) has its content.
        if (!object.proxy || !object.parts.isEmpty())
            continue;
        std::string why = "the universe was not read from a file, so it has no folder to look in";
        bool tried = false;
        if (!m_proxyFolder.empty()) {
            object.setProxyPath(m_proxyFolder.c_str());
            // The proxies of a proxy's file load with it; others, while loading is not allowed,
            // on first use.
            const bool withItsFile = proxyLoadUnderWay();
            if (!withItsFile && !proxyLoadingAllowed())
                continue;
            object.ensureLoaded(withItsFile, &why);
            tried = true;
        }
        if (!object.parts.isEmpty()) {
            invalidateIndexes();
            continue;
        }
        // Told once: a failure already told (met again) is not.
        if (tried && object.proxyFailure && !object.takeUntoldProxyFailure())
            continue;
        fatalLog((logPrefix(entry.line) + "the proxy object " + object.getName() + " cannot be loaded: " + why)
                     .c_str());
    }
}

bool UniverseReader::readPart(objet& owner)
{
    const char* shownName = name();
    if (!shownName)
        return false;
    auto* shown = static_cast<objet*>(findNode(*m_universe.objects, shownName));
    if (!shown)
        failUnknown(diag::UnknownObject, "object", shownName);
    Vect3 position;
    Vect3 attitude;
    Vect3 axisScales;
    float scale = 1;
    if (!accept(kw::OpenParenthesis) || !vector(position))
        failExpecting(0, "the part's position: \"(\" and three numbers separated by commas");
    if (!accept(kw::CloseParenthesis))
        fail(diag::CloseParenthesisMissing);
    if (!accept(kw::OpenBracket) || !vector(attitude))
        failExpecting(0, "the part's attitude: \"[\" and three numbers separated by commas");
    if (!accept(kw::CloseBracket))
        fail(diag::CloseBracketMissing);
    if (!accept(kw::OpenAngle) || !vector(axisScales) || !accept(kw::CloseAngle) || !real(scale))
        failExpecting(0, "the part's scales: \"<\", three numbers separated by commas, \">\" and a number");
    // A loop or objects nested too deep: refused here, with the reason in the failure's words.
    const std::string refused = std::string("the object ") + shown->getName() + " cannot be a part of " +
                                owner.getName();
    int levels = 0;
    switch (SO::refusalToShow(&owner, shown, &levels)) {
    case SO::ShowRefusal::None:
        break;
    case SO::ShowRefusal::Loop:
        failSaying(0, refused + ": it would contain itself");
    case SO::ShowRefusal::TooDeep:
        failSaying(0, refused + ": objects would nest " + std::to_string(levels) + " levels deep, more than " +
                          std::to_string(kMaxNestingDepth));
    }
    SO* part = owner.createPlacedSO(position, Vect3{radians(attitude.x), radians(attitude.y), radians(attitude.z)},
                                    axisScales, scale, shown);
    if (!part)
        fail(0, kReadNoMemory);
    const std::string thePart = "the part " + std::to_string(owner.parts.count()) + " of " + owner.getName() +
                                " (showing " + shown->getName() + ")";
    if (!(scale >= kSmallestPartScale)) {
        // Kept as the smallest scale a part takes, at which it shows as nothing: said, not
        // refused (the setter clamps, as for every value of the file).
        fatalLog((logPrefix() + thePart + " is scaled by " + numberText(scale) + ", taken as " +
                  numberText(part->scale) + ": the part is too small to be seen")
                     .c_str());
    }
    // An axis scaled by 0 flattens the part (on two axes it draws nothing), a negative one
    // mirrors it: said, as the author may not mean it.
    std::string flat, mirrored;
    const char* const axisNames[3] = {"x", "y", "z"};
    const float axisScale[3] = {axisScales.x, axisScales.y, axisScales.z};
    int flatAxes = 0;
    auto addAxis = [](std::string& words, const char* axis) { words += (words.empty() ? "" : " and ") + std::string(axis); };
    for (int axis = 0; axis < 3; ++axis) {
        if (axisScale[axis] == 0) {
            addAxis(flat, axisNames[axis]);
            ++flatAxes;
        } else if (axisScale[axis] < 0) {
            addAxis(mirrored, axisNames[axis]);
        }
    }
    if (!flat.empty() || !mirrored.empty()) {
        std::string what = flat.empty() ? "" : "flattened along " + flat;
        if (!mirrored.empty())
            what += (what.empty() ? "" : ", ") + std::string("mirrored along ") + mirrored;
        if (flatAxes >= 2)
            what += ": it draws nothing";
        fatalLog((logPrefix() + thePart + " has the axis scales " + numberText(axisScales.x) + "," +
                  numberText(axisScales.y) + "," + numberText(axisScales.z) + ": " + what)
                     .c_str());
    }
    if (accept(kw::Material)) {
        const char* materialName = reference();
        if (!materialName)
            fail(diag::NameMissing);
        auto* material = static_cast<Material*>(findNode(*m_universe.materials, materialName));
        if (!material)
            failUnknown(diag::UnknownMaterial, "material", materialName);
        part->setMaterial(material);
        MaterialInfo* info = part->materialInfo.get();
        if (accept(kw::AbsoluteRef) && info)
            info->setAbsoluteRef(true);
        float matScale = 1;
        Vect3 values;
        if (accept(kw::MatScale)) {
            if (!real(matScale))
                failExpecting(0, "a number");
            if (info)
                info->setMatScale(matScale);
        }
        if (accept(kw::MatPosition)) {
            if (!vector(values))
                failExpecting(0, "three numbers separated by commas");
            if (info)
                info->setMatPosition(values);
        }
        if (accept(kw::MatAttitude)) {
            if (!vector(values))
                failExpecting(0, "three numbers separated by commas");
            if (info)
                info->setMatAttitude(Vect3{radians(values.x), radians(values.y), radians(values.z)});
        }
    }
    if (accept(kw::Tempo))
        part->tempo = 1;
    if (accept(kw::Catcher))
        part->catcher = 1;
    if (accept(kw::LockedCatcher))
        part->lockedCatcher = 1;
    if (accept(kw::GhostedIfChild))
        part->ghostedIfChild = 1;
    if (accept(kw::Color))
        part->setColor(colorAfterKeyword());
    else if (accept(kw::RColor))
        part->setColor(nullptr);
    else
        fail(diag::ColorMissing);
    if (!accept(kw::Semicolon))
        fail(diag::SemicolonMissing);
    return true;
}

void UniverseReader::readHookLists(objet& object)
{
    // A vector that may be cut short: the components read, the others 0; false when it was.
    auto partialVector = [this](Vect4& field) {
        field = Vect4{};
        float* components[3] = {&field.x, &field.y, &field.z};
        for (int i = 0; i < 3; ++i)
            if ((i > 0 && !accept(kw::Comma)) || !real(*components[i]))
                return false;
        return true;
    };
    auto pointOf = [&](Vect4& point) {
        return accept(kw::OpenParenthesis) && partialVector(point) && accept(kw::CloseParenthesis);
    };
    // After "#": the id, the position and the attitude (as stored, not degrees), then an
    // optional "PDAxis:" that is read over; reading stops quietly at the first missing piece.
    auto hookText = [&](HookReference& hook) {
        if (integer(hook.id) && pointOf(hook.position) && accept(kw::OpenBracket) && partialVector(hook.attitude) &&
            accept(kw::CloseBracket) && accept(kw::PDAxis)) {
            int32_t ignored = 0;
            integer(ignored);
        }
    };
    // Entries up to "End", each starting with "#" (an entry that does not would add elements
    // without end: the read fails instead), each closed by an optional ";".
    auto hashEntries = [this](const char* what, auto readEntry) {
        entries(what, [&] {
            if (!accept(kw::Hash))
                failExpecting(0, (std::string("\"#\" starting an entry of the ") + what).c_str());
            readEntry();
            accept(kw::Semicolon);
        });
    };
    if (accept(kw::ParentHooks))
        hashEntries("parent hooks", [&] {
            ParentHookReference* hook = object.addParentHook(nullptr);
            if (!hook)
                failSaying(0, "too many hooks");
            hookText(*hook);
        });
    if (accept(kw::ChildHooks))
        hashEntries("child hooks", [&] {
            ChildHookReference* hook = object.addChildHook(nullptr);
            if (!hook)
                failSaying(0, "too many hooks");
            hookText(*hook);
            if (accept(kw::XMoves))
                hook->xMoves = switchValue() == 1 ? 1 : 0;
            if (accept(kw::YMoves))
                hook->yMoves = switchValue() == 1 ? 1 : 0;
        });
    if (accept(kw::HotSpots))
        hashEntries("hot spots", [&] {
            HotSpot* spot = object.addHotSpot(nullptr);
            if (!spot)
                failSaying(0, "too many hot spots");
            int32_t id = 0;
            Vect4 point;
            if (!integer(id))
                return;
            spot->setId(id);
            bool whole = accept(kw::OpenParenthesis) && partialVector(point);
            spot->setPoint(Vect3{point.x, point.y, point.z});
            if (whole)
                accept(kw::CloseParenthesis);
        });
    if (accept(kw::HotSegments))
        hashEntries("hot segments", [&] {
            HotSegment* segment = object.addHotSegment(nullptr);
            if (!segment)
                failSaying(0, "too many hot segments");
            int32_t id = 0;
            Vect4 first;
            Vect4 second;
            if (!integer(id))
                return;
            segment->setId(id);
            bool whole = accept(kw::OpenParenthesis) && partialVector(first);
            segment->setFirstPoint(Vect3{first.x, first.y, first.z});
            if (whole && accept(kw::CloseParenthesis) && accept(kw::Minus)) {
                whole = accept(kw::OpenParenthesis) && partialVector(second);
                segment->setSecondPoint(Vect3{second.x, second.y, second.z});
                if (whole)
                    accept(kw::CloseParenthesis);
            }
        });
}

// ---- hook links --------------------------------------------------------------------------

void UniverseReader::readHooksLinks()
{
    // The members of each list, numbered once, so that a link costs no walk of a list.
    std::unordered_map<const NodeList*, std::vector<Node*>> numbered;
    auto member = [&numbered](const NodeList& list, int32_t position) -> Node* {
        auto& members = numbered[&list];
        if (members.empty())
            for (Node* node = list.first(); node; node = list.after(node))
                members.push_back(node);
        return position >= 1 && position <= int64_t(members.size()) ? members[std::size_t(position - 1)] : nullptr;
    };
    enum class Of { Parts, ParentHooks, ChildHooks };
    // OBJECT "#" n: the n-th element of one of the object's lists; null when anything is missing
    // or unknown (what was there is taken all the same).
    auto element = [&](int16_t keyword, Of of, bool* complete) -> Node* {
        if (!*complete || !accept(keyword)) {
            *complete = false;
            return nullptr;
        }
        const char* objectName = name();
        auto* object = objectName ? static_cast<objet*>(findNode(*m_universe.objects, objectName)) : nullptr;
        int32_t position = 0;
        if (!objectName || !accept(kw::Hash) || !integer(position)) {
            *complete = false;
            return nullptr;
        }
        if (!object)
            return nullptr;
        if (of == Of::Parts) {
            object->ensureLoaded();
            return member(object->parts, position);
        }
        return member(of == Of::ParentHooks ? object->parentHooks : object->childHooks, position);
    };
    int64_t count = 0;
    while (!accept(kw::End)) {
        checkListSize(count++, "hook links");
        bool complete = true;
        Node* parent = element(kw::ParentSO, Of::Parts, &complete);
        Node* child = element(kw::ChildSO, Of::Parts, &complete);
        Node* parentHook = element(kw::ParentHookRef, Of::ParentHooks, &complete);
        Node* childHook = element(kw::ChildHookRef, Of::ChildHooks, &complete);
        if (parent && child && parentHook && childHook)
            static_cast<SO*>(child)->attachTo(static_cast<SO*>(parent), static_cast<ParentHookReference*>(parentHook),
                                              static_cast<ChildHookReference*>(childHook));
        // A link without ";" ends the block (its "End" is left unread).
        if (!accept(kw::Semicolon))
            return;
    }
}

} // namespace vn::e3d
