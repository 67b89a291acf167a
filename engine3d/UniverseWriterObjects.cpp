// The shapes, objects and hook links of a universe text file.
#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/Hooks.h"
#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/UniverseWriterText.h"
#include "engine3d/procedural/VertexScrambler.h"

#include <cstring>
#include <vector>

namespace vn::e3d {

namespace {

// Part attitudes within 0.001 x 45 degrees of a multiple of 45 are written as whole degrees.
NumberText snappedDegrees(float radians) { return numberText(snapNear45(radians * 57.29578f)); }

} // namespace

void UniverseWriting::writeShape(Shape& shape)
{
    m_out << "\nShape: ";
    m_out.name(shape.name.c_str()) << "\n";
    if (shape.twoSidedFaces)
        m_out << "  TwoSidedFaces\n";
    m_out << (m_scrambleVertices ? "  CVertices:\n" : "  Vertices:\n");
    shape.ensureNormals();
    shape.numberVertices();
    if (m_scrambleVertices) {
        seedScrambler(shape.name.c_str());
        char scrambled[80];
        for (ShapeVertex* vertex = shape.firstVertex; vertex; vertex = vertex->next) {
            float xyz[3] = {vertex->x, vertex->y, vertex->z};
            scrambleBytes(xyz, int(sizeof xyz), scrambled);
            m_out << "<" << scrambled << ">\n";
        }
    } else {
        for (ShapeVertex* vertex = shape.firstVertex; vertex; vertex = vertex->next) {
            m_out << "    P";
            m_out.integer(vertex->index + 1) << " : ";
            m_out.triple(vertex->x, vertex->y, vertex->z) << " ;\n";
        }
    }
    m_out << "  End\n  Faces:\n";
    int32_t faceNumber = 0;
    for (ShapeFace* face = shape.firstFace; face; face = face->next) {
        face->number = ++faceNumber;
        m_out << "    ";
        for (int32_t i = 0; i < face->count; ++i) {
            m_out << "P";
            m_out.integer(face->items[i]->index + 1) << " ";
            if ((i + 1) % 12 == 0)
                m_out << "\n      ";
        }
        m_out << ";\n";
    }
    m_out << "  End\n";
    if (shape.checkNeighbourhood()) {
        m_out << "  Neighbourhood:\n";
        for (ShapeFace* face = shape.firstFace; face; face = face->next) {
            if (!face->hasNeighbours())
                continue;
            m_out << "    ";
            m_out.integer(face->number) << " <=> ";
            for (FaceNeighbour* neighbour = face->firstNeighbour; neighbour; neighbour = neighbour->next) {
                if (neighbour != face->firstNeighbour)
                    m_out << ",";
                m_out.integer(neighbour->face ? neighbour->face->number : 0);
            }
            m_out << ";\n";
        }
        m_out << "  End\n";
    }
    m_out << "End\n";
}

void UniverseWriting::writeObjects()
{
    for (objet* object : NodesOf<objet>(*m_universe.objects))
        object->marked = 0;
    // Depth first, each object after the objects its parts show; nesting is bounded, but the
    // walk keeps its own stack.
    struct Frame {
        objet* object;
        SO* next;
    };
    std::vector<Frame> stack;
    for (objet* root : NodesOf<objet>(*m_universe.objects)) {
        if (root->marked)
            continue;
        root->marked = 1;
        root->ensureLoaded();
        stack.push_back({root, root->firstPart()});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (!top.next) {
                writeObject(*top.object);
                check();
                stack.pop_back();
                continue;
            }
            objet* shown = top.next->shownObject;
            top.next = top.object->partAfter(top.next);
            if (shown && !shown->marked) {
                shown->marked = 1;
                shown->ensureLoaded();
                stack.push_back({shown, shown->firstPart()});
            }
        }
    }
}

void UniverseWriting::writeObject(objet& object)
{
    m_out << "\nObject: ";
    m_out.name(object.name.c_str()) << "\n  Shape: ";
    if (object.shape)
        m_out.name(object.shape->name.c_str()) << "\n";
    else
        m_out << "BB\n";
    if (object.locking)
        m_out << "  Locking: ON\n";
    if (object.proxy)
        m_out << "  Proxy: ON\n";
    object.lightRef.write(m_out.file());
    m_out << "  SO:\n";
    for (SO* part : NodesOf<SO>(object.parts)) {
        m_out << "    ";
        writePart(*part);
    }
    m_out << "  End\n";
    auto hookText = [this](const HookReference& hook) {
        m_out << "    #";
        m_out.integer(hook.id) << "\n    (";
        m_out.triple(hook.position.x, hook.position.y, hook.position.z) << ")\n    [";
        // Hook attitudes are written as stored.
        m_out.triple(hook.attitude.x, hook.attitude.y, hook.attitude.z) << "]";
    };
    if (!object.parentHooks.isEmpty()) {
        m_out << "  ParentHooks:\n";
        for (ParentHookReference* hook : NodesOf<ParentHookReference>(object.parentHooks)) {
            hookText(*hook);
            m_out << " ;\n";
        }
        m_out << "  End\n";
    }
    if (!object.childHooks.isEmpty()) {
        m_out << "  ChildHooks:\n";
        for (ChildHookReference* hook : NodesOf<ChildHookReference>(object.childHooks)) {
            hookText(*hook);
            m_out << "\n    XMoves: ";
            m_out.onOff(hook->xMoves) << "\n    YMoves: ";
            m_out.onOff(hook->yMoves) << " ;\n";
        }
        m_out << "  End\n";
    }
    if (!object.hotSpots.isEmpty()) {
        m_out << "  HotSpots:\n";
        for (HotSpot* spot : NodesOf<HotSpot>(object.hotSpots)) {
            m_out << "    #";
            m_out.integer(spot->id) << "\n    (";
            m_out.triple(spot->point.x, spot->point.y, spot->point.z) << ") ;\n";
        }
        m_out << "  End\n";
    }
    if (!object.hotSegments.isEmpty()) {
        m_out << "  HotSegments:\n";
        for (HotSegment* segment : NodesOf<HotSegment>(object.hotSegments)) {
            m_out << "    #";
            m_out.integer(segment->id) << "\n    (";
            m_out.triple(segment->firstPoint.x, segment->firstPoint.y, segment->firstPoint.z) << ") - (";
            m_out.triple(segment->secondPoint.x, segment->secondPoint.y, segment->secondPoint.z) << ") ;\n";
        }
        m_out << "  End\n";
    }
    writeImage(object, true);
    if (object.messages)
        writeMessages(*object.messages, m_out.file());
    m_out << "End\n";
}

void UniverseWriting::writePart(SO& part)
{
    m_out.name(part.shownObject ? part.shownObject->name.c_str() : nullptr) << "\n    ( ";
    m_out.triple(part.position.x, part.position.y, part.position.z) << " )\n    [ ";
    m_out << snappedDegrees(part.attitude.x) << "," << snappedDegrees(part.attitude.y) << ","
          << snappedDegrees(part.attitude.z) << " ]\n    < ";
    m_out.triple(part.axisScales.x, part.axisScales.y, part.axisScales.z) << " >\n    ";
    m_out.number(part.scale) << "\n";
    if (MaterialInfo* info = part.materialInfo.get(); info && info->material) {
        m_out << "    Material: ";
        m_out.name(info->material->name.c_str()) << "\n";
        if (info->absoluteRef) {
            m_out << "      AbsoluteRef\n";
        } else {
            m_out << "      MatScale: " << numberText(info->matScale) << "\n      MatPosition: ";
            m_out.triple(info->matPosition.x, info->matPosition.y, info->matPosition.z) << "\n      MatAttitude: ";
            m_out.degreeTriple(info->matAttitude.x, info->matAttitude.y, info->matAttitude.z) << "\n";
        }
    }
    if (part.tempo)
        m_out << "    Tempo\n";
    if (part.catcher)
        m_out << "    Catcher\n";
    if (part.lockedCatcher)
        m_out << "    LockedCatcher\n";
    if (part.ghostedIfChild)
        m_out << "    GhostedIfChild\n";
    if (part.color) {
        m_out << "    Color: ";
        m_out.name(part.color->name.c_str()) << " ;\n";
    } else {
        m_out << "    RColor ;\n";
    }
}

int32_t UniverseWriting::positionIn(const NodeList& list, const Node* node)
{
    if (!m_numberedLists[&list]) {
        int32_t position = 0;
        for (Node* member = list.first(); member; member = list.after(member))
            m_positions[member] = ++position;
        m_numberedLists[&list] = true;
    }
    auto found = m_positions.find(node);
    return found == m_positions.end() ? 0 : found->second;
}

void UniverseWriting::writeReference(const char* keyword, const objet* owner, const NodeList* list, const Node* node)
{
    m_out << keyword;
    m_out.name(owner ? owner->name.c_str() : nullptr) << "#";
    m_out.integer(list ? positionIn(*list, node) : 0);
}

void UniverseWriting::writeHooksLinks()
{
    m_out << "HooksLinks:\n\n";
    for (objet* object : NodesOf<objet>(*m_universe.objects)) {
        object->ensureLoaded();
        for (SO* part : NodesOf<SO>(object->parts))
            writeAssociation(*part);
    }
    m_out << "End\n";
}

bool UniverseWriting::writeAssociation(SO& part)
{
    if (part.parentAssociation.isEmpty())
        return false;
    const HooksAssociation& link = *part.parentAssociation;
    const objet* parentOwner = link.parentPart ? link.parentPart->owner : nullptr;
    const objet* childOwner = link.childPart ? link.childPart->owner : nullptr;
    const objet* parentHookOwner = link.parentHook ? link.parentHook->owner : nullptr;
    const objet* childHookOwner = link.childHook ? link.childHook->owner : nullptr;
    writeReference("  ParentSO: ", parentOwner, parentOwner ? &parentOwner->parts : nullptr, link.parentPart);
    m_out << "\n";
    writeReference("  ChildSO: ", childOwner, childOwner ? &childOwner->parts : nullptr, link.childPart);
    m_out << "\n";
    writeReference("  ParentHookRef: ", parentHookOwner, parentHookOwner ? &parentHookOwner->parentHooks : nullptr,
                   link.parentHook);
    m_out << "\n";
    writeReference("  ChildHookRef: ", childHookOwner, childHookOwner ? &childHookOwner->childHooks : nullptr,
                   link.childHook);
    m_out << " ;\n\n";
    return true;
}

} // namespace vn::e3d
