#include "engine3d/render/visibility/MZBDrawingArea.h"

#include <emmintrin.h>

namespace vn::e3d {

namespace {

// The edge that an accept mask with exactly one bit clear leaves crossing, else -1.
constexpr int kCrossingEdge[16] = {-1, -1, -1, -1, -1, -1, -1, 3, -1, -1, -1, 2, -1, 1, 0, -1};

// All ones in the lanes whose sign bit is set.
inline __m128 signLanes(__m128 v)
{
    return _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(v), 31));
}

// Lane i of v in all four lanes.
template <int i>
inline __m128 spreadLane(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(i, i, i, i));
}

inline __m128 select(__m128 mask, __m128 whenSet, __m128 whenClear)
{
    return _mm_or_ps(_mm_and_ps(mask, whenSet), _mm_andnot_ps(mask, whenClear));
}

// Every face is walked down the tree: the walk itself skips the nodes outside its box.
struct ReachesAll {
    static constexpr bool walksTree = true;   // the walk rejects nodes by the face's depth bounds
    bool operator()(const float*) const { return true; }
};

// One face walked down the tree: the node tests and the four walks.
class FaceWalk {
public:
    FaceWalk(const FaceEquations& e, MZBAFaceSampler& sampler)
        : m_sampler(sampler),
          m_plane(e.plane),
          m_faceA(_mm_load_ps(e.boxA)),
          m_edgeX(_mm_load_ps(e.edgeX)),
          m_edgeY(_mm_load_ps(e.edgeY)),
          m_edgeLimit(_mm_load_ps(e.edgeLimit)),
          m_nearX(signLanes(m_edgeX)),
          m_nearY(signLanes(m_edgeY))
    {
    }

    void walkRoot(MZBNode* root)
    {
        if (_mm_movemask_ps(_mm_cmplt_ps(m_faceA, _mm_load_ps(root->boxA))) == 15) {
            int rejected = 0;
            classify(root, acceptMask(root, rejected));
        } else if (root->kind == MZBNode::Leaf) {
            m_sampler.sampleClipped(*static_cast<MZBLeaf*>(root));
        } else {
            descendBox(asQuad(root));
        }
    }

private:
    // Bit i of the result: the box lies inside edge i (its far corner passes); bit i of
    // `rejected`: the box lies wholly outside edge i (its near corner fails).
    int acceptMask(const MZBNode* node, int& rejected) const
    {
        const __m128 c = _mm_load_ps(node->boxC);
        const __m128 minX = spreadLane<0>(c);
        const __m128 minY = spreadLane<1>(c);
        const __m128 maxX = spreadLane<2>(c);
        const __m128 maxY = spreadLane<3>(c);
        const __m128 nearValue = _mm_add_ps(_mm_mul_ps(m_edgeX, select(m_nearX, maxX, minX)),
                                            _mm_mul_ps(m_edgeY, select(m_nearY, maxY, minY)));
        const __m128 farValue = _mm_add_ps(_mm_mul_ps(m_edgeX, select(m_nearX, minX, maxX)),
                                           _mm_mul_ps(m_edgeY, select(m_nearY, minY, maxY)));
        rejected = _mm_movemask_ps(_mm_cmpgt_ps(nearValue, m_edgeLimit));
        return _mm_movemask_ps(_mm_cmple_ps(farValue, m_edgeLimit));
    }

    bool depthRejects(const QuadMZBNode* node, int q) const { return !(m_plane.leastDepth < node->childDepths[q]); }

    // Bit q: child q passes the depth reject (its greatest depth lies behind the face's least)
    // and the box reject (the face's box meets its box, edges included: a sample on the face's
    // box lies on the face when it lies on its edges, as the kernels' inclusive tests find, so
    // that it gets the same answer whatever the nodes it falls in). Walking child q writes only
    // its own depth slot, so the later children's bits stay right while the walk goes on.
    int reachedChildren(const QuadMZBNode* node) const
    {
        const __m128 nearer = _mm_cmplt_ps(_mm_set1_ps(m_plane.leastDepth), _mm_load_ps(node->childDepths));
        const __m128 overlapX = _mm_and_ps(_mm_cmple_ps(spreadLane<0>(m_faceA), _mm_load_ps(node->childBoxB[0])),
                                           _mm_cmple_ps(spreadLane<2>(m_faceA), _mm_load_ps(node->childBoxB[2])));
        const __m128 overlapY = _mm_and_ps(_mm_cmple_ps(spreadLane<1>(m_faceA), _mm_load_ps(node->childBoxB[1])),
                                           _mm_cmple_ps(spreadLane<3>(m_faceA), _mm_load_ps(node->childBoxB[3])));
        return _mm_movemask_ps(_mm_and_ps(nearer, _mm_and_ps(overlapX, overlapY)));
    }

    bool boxContains(const MZBNode* child) const
    {
        return _mm_movemask_ps(_mm_cmplt_ps(m_faceA, _mm_load_ps(child->boxA))) == 15;
    }

    // A node inside every edge: its samples are tested by depth only, or not at all when they
    // all lie behind the face.
    void insideCase(MZBNode* node)
    {
        if (node->kind != MZBNode::Leaf) {
            descendInside(asQuad(node));
            return;
        }
        auto& leaf = *static_cast<MZBLeaf*>(node);
        if (leaf.leastDepth <= m_plane.depthAt(m_plane.farCode, leaf.boxC))
            m_sampler.sampleInside(leaf);
        else
            m_sampler.sampleCovered(leaf);
    }

    void oneEdgeCase(MZBNode* node, int edge)
    {
        if (node->kind == MZBNode::Leaf)
            m_sampler.sampleOneEdge(*static_cast<MZBLeaf*>(node), edge);
        else
            descendOneEdge(asQuad(node), edge);
    }

    void generalCase(MZBNode* node)
    {
        if (node->kind == MZBNode::Leaf)
            m_sampler.sampleClipped(*static_cast<MZBLeaf*>(node));
        else
            descendGeneral(asQuad(node));
    }

    void classify(MZBNode* node, int accepted)
    {
        if (accepted == 15)
            insideCase(node);
        else if (kCrossingEdge[accepted] >= 0)
            oneEdgeCase(node, kCrossingEdge[accepted]);
        else
            generalCase(node);
    }

    void descendBox(QuadMZBNode* node)
    {
        // Only the reached children are visited, in increasing q: a test per child would be
        // mispredicted as often as not.
        for (int reached = reachedChildren(node); reached && !m_sampler.stopped; reached &= reached - 1) {
            MZBNode* child = node->children[__builtin_ctz(unsigned(reached))];
            int rejected = 0;
            const int accepted = acceptMask(child, rejected);
            if (rejected)
                continue;
            if (boxContains(child))
                classify(child, accepted);
            else if (child->kind == MZBNode::Leaf)
                m_sampler.sampleClipped(*static_cast<MZBLeaf*>(child));
            else
                descendBox(asQuad(child));
        }
        node->refreshFromChildren();
    }

    void descendGeneral(QuadMZBNode* node)
    {
        for (int q = 0; q < 4 && !m_sampler.stopped; ++q) {
            MZBNode* child = node->children[q];
            if (depthRejects(node, q))
                continue;
            int rejected = 0;
            const int accepted = acceptMask(child, rejected);
            if (!rejected)
                classify(child, accepted);
        }
        node->refreshFromChildren();
    }

    void descendOneEdge(QuadMZBNode* node, int edge)
    {
        const int bit = 1 << edge;
        for (int q = 0; q < 4 && !m_sampler.stopped; ++q) {
            MZBNode* child = node->children[q];
            if (depthRejects(node, q))
                continue;
            int rejected = 0;
            const int accepted = acceptMask(child, rejected);
            if (rejected & bit)
                continue;
            if (accepted & bit)
                insideCase(child);
            else
                oneEdgeCase(child, edge);
        }
        node->refreshFromChildren();
    }

    void descendInside(QuadMZBNode* node)
    {
        for (int q = 0; q < 4 && !m_sampler.stopped; ++q) {
            MZBNode* child = node->children[q];
            if (m_plane.depthAt(m_plane.nearCode, child->boxC) < node->childDepths[q])
                insideCase(child);
        }
        node->refreshFromChildren();
    }

    MZBAFaceSampler& m_sampler;
    const DepthPlane& m_plane;
    __m128 m_faceA;
    __m128 m_edgeX;
    __m128 m_edgeY;
    __m128 m_edgeLimit;
    // The near corner of edge i (where its function is least over a box) takes max x when its x
    // coefficient's sign bit is set, max y likewise: lanes of all ones.
    __m128 m_nearX;
    __m128 m_nearY;
};

} // namespace

MZBDwgArea::MZBDwgArea(MZBNode* treeRoot, MZBLeaf** touchedLeaves) : root(treeRoot)
{
    touched.leaves = touchedLeaves;
}

void MZBDwgArea::drawFace(const FaceEquations& equations, MZBAFaceSampler& sampler)
{
    sampler.setUp(equations);
    FaceWalk(equations, sampler).walkRoot(root);
}

void MZBDwgArea::sample(const FaceBatch& batch, SampleRecords& records, const SmoothingData* smoothing)
{
    OpaqueFaceSampler opaque;
    TransparentFaceSampler transparent;
    transparent.arena = records.arena;
    sampleEachFace(batch, records, smoothing, ReachesAll{}, [&](const FaceEquations& face, SampledFace* current, int32_t mode) {
        opaque.face = transparent.face = current;
        drawFace(face, mode == 0 ? static_cast<MZBAFaceSampler&>(opaque) : transparent);
    });
}

void MZBDwgArea::sampleFaces(const FaceBatch& batch, SampleRecords& records) { sample(batch, records, nullptr); }

void MZBDwgArea::sampleFacesInterpolated(const FaceBatch& batch, SampleRecords& records,
                                         const SmoothingData& smoothing)
{
    sample(batch, records, &smoothing);
}

void MZBDwgArea::removeFaces(const FaceBatch& batch)
{
    FaceRemover remover;
    forEachFace(batch, FaceSides::AsBatch, ReachesAll{}, [&](int32_t, const FaceSetUp& face) {
        drawFace(face.equations, remover);
        return true;
    });
}

void MZBDwgArea::selectInTree(const FaceBatch& batch, SelectionBuffer& buffer)
{
    FaceSmpSelector selector;
    selector.buffer = &buffer;
    selector.touched = &touched;
    forEachFace(batch, FaceSides::FrontOnly, ReachesAll{}, [&](int32_t, const FaceSetUp& face) {
        drawFace(face.equations, selector);
        return !selector.stopped;
    });
    if (selector.stopped)
        overflow = 1;
}

} // namespace vn::e3d
