// The bunch drawing area: while the face tree is walked inside a box that only a few samples can
// see, faces are drawn into the flat list of those samples (at most 150 records) rather than
// into the quadtree. The records are kept in increasing y, so that a face tests only the records
// within its box's rows. Depths,
// sampled faces and transparency hits go straight into the samples' leaves; the scan converter
// brings the leaves' bounds up to date when it pops back to the whole tree.
#pragma once

#include "engine3d/render/visibility/DrawingArea.h"

#include <cstdint>

namespace vn::e3d {

inline constexpr int kBunchCapacity = 150;
static_assert(kSelectionCapacity <= kBunchCapacity, "a bunch takes a whole selection");
// The records' y are searched in blocks of 16: the last y of every block, then the block the
// face's least y falls in. Room for the blocks and the one past the last whole block.
inline constexpr int kBunchYBlocks = kBunchCapacity / 16 + 1;
inline constexpr int kBunchYRoom = 16 * kBunchYBlocks;
inline constexpr int kBunchBlockLastRoom = (kBunchYBlocks + 3) & ~3;

// A sample of a bunch: its point in form A, where it lives and whether the current selection
// took it.
struct alignas(16) BunchSample {
    float point[4];   // x, y, -x, -y
    MZBLeaf* leaf;
    int32_t index;
    int32_t selected;
    float* depth;     // the sample's depth in its leaf
};

class BunchDwgArea : public DrawingArea {
public:
    void sampleFaces(const FaceBatch& batch, SampleRecords& records) override;
    void sampleFacesInterpolated(const FaceBatch& batch, SampleRecords& records,
                                 const SmoothingData& smoothing) override;
    void removeFaces(const FaceBatch& batch) override;
    // Copies the samples that the front faces of the batch could still reach, each once and in
    // this bunch's order (so in increasing y), to the next bunch, which cannot overflow (it never
    // holds more records than this one).
    void selectInBunch(const FaceBatch& batch, BunchDwgArea& next);

    int32_t size() const { return int32_t(cursor - start); }
    // The samples selected in the tree as this bunch's records, in increasing y (so that a face
    // visits only the records of its rows); the selection holds at most kBunchCapacity.
    void takeSelection(const SelectionBuffer& selection);
    // This bunch's box (form B) and its y search blocks from its records; false when it is empty.
    bool computeBox();

    BunchSample* cursor = nullptr;
    BunchSample* start = nullptr;
    BunchSample* end = nullptr;   // the position of the last record
    float* box = nullptr;         // form B of all its points (16 bytes)
    float* ys = nullptr;          // the records' y in order, NaN after them (kBunchYRoom floats)
    float* blockLast = nullptr;   // the last y of each whole block of 16, NaN after them (kBunchBlockLastRoom)
    uint8_t removal = 0;

private:
    void indexYs();
    // The records whose y is below `low` (a number or NaN), which come first in the order.
    int32_t countYsBelow(float low) const;
    void sample(const FaceBatch& batch, SampleRecords& records, const SmoothingData* smoothing);
    // Calls act(record, faceDepth) for every record inside the face (which reaches the bunch)
    // and behind it.
    template <class Act>
    void forCoveredRecords(const FaceEquations& face, Act act);
};

} // namespace vn::e3d
