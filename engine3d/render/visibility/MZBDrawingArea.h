// The multi-z-buffer drawing area: faces drawn into the samples of a whole tile, held in its
// depth quadtree. For each face it walks the tree from the root, skipping every node the face
// cannot change (outside one of its edges, outside its box, or holding only samples nearer than
// the face), and gives every leaf it reaches the cheapest kernel of the face's sampler: a node
// wholly inside every edge is walked testing depths only, and a leaf wholly behind the face is
// overwritten without tests. On its way back up the walk brings the nodes' depths up to date.
#pragma once

#include "engine3d/render/visibility/DrawingArea.h"

namespace vn::e3d {

class MZBDwgArea : public DrawingArea {
public:
    // The touched-leaf list (room for kSelectionCapacity leaves) is kept by the owner.
    MZBDwgArea(MZBNode* treeRoot, MZBLeaf** touchedLeaves);

    void sampleFaces(const FaceBatch& batch, SampleRecords& records) override;
    void sampleFacesInterpolated(const FaceBatch& batch, SampleRecords& records,
                                 const SmoothingData& smoothing) override;
    void removeFaces(const FaceBatch& batch) override;
    // Collects the samples that the front faces of the batch could still reach into the buffer
    // and the leaves that gave them; on overflow the overflow flag is set and the rest of the
    // batch is left undrawn.
    void selectInTree(const FaceBatch& batch, SelectionBuffer& buffer);

    // Walks the face of the given equations down the tree with the sampler.
    void drawFace(const FaceEquations& equations, MZBAFaceSampler& sampler);

    MZBNode* root;
    int32_t overflow = 0;
    TouchedLeaves touched;

private:
    void sample(const FaceBatch& batch, SampleRecords& records, const SmoothingData* smoothing);
};

} // namespace vn::e3d
