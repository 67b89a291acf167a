// The built-in scenes of the renderer benchmark in every mode, compared byte for byte with
// reference pictures: wireframe (drawn on the calling thread), solid, realistic and realistic
// with spots (rendered by tile jobs with one worker and with one per processor, both of which
// must give the reference bytes). The references are kept compactly as one hash of the picture
// bytes per scene and mode in tests/engine3d/reference/render-scenes.txt; VN_UPDATE_REFERENCE=1
// writes that file anew from the one-worker pictures, and VN_RENDER_PICTURES=folder keeps the
// pictures as bitmaps to look at.
//
// Shading uses the processor's reciprocal and reciprocal square-root estimates, which differ
// between processor makers by a unit in the last bits. The file therefore also keeps a hash of
// the estimates of the processor that made it; on a processor with other estimates the pictures
// are still rendered and compared between worker counts, but not with the references.
#include "engine3d/render/Rasters.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/Wireframe.h"

#include "engine3d/EngineContext.h"
#include "ui/Picture24.h"

#include "tests/engine3d/PictureBytes.h"
#include "tests/engine3d/RenderScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <xmmintrin.h>

namespace vn::e3d {
namespace {

using namespace scenes;
using testing::bytesOf;
using testing::keep;

// Small enough to keep the test short, large enough that the tile grids differ between worker
// counts and leaves are cut at the tile edges.
constexpr Dims kSize{160, 120};
const std::string kReferenceFile = std::string(VN_SOURCE_DIR) + "/tests/engine3d/reference/render-scenes.txt";

const char* const kSceneKeys[kSceneCount] = {"sphere", "25-spheres", "400-spheres", "turned-profile", "8000-cubes",
                                             "lamps-fog-glass"};
const char* const kModeKeys[4] = {"wireframe", "solid", "realistic", "spots"};

// FNV-1a, 64 bits, as 16 hexadecimal digits.
std::string hashOf(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The processor's reciprocal and reciprocal square-root estimates over a spread of inputs.
std::string estimatesHash()
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 4096; i += 4) {
        alignas(16) float in[4], out[8];
        for (int lane = 0; lane < 4; ++lane)
            in[lane] = 1.0f + float(i + lane) / 4096.0f;
        _mm_store_ps(out, _mm_rcp_ps(_mm_load_ps(in)));
        _mm_store_ps(out + 4, _mm_rsqrt_ps(_mm_load_ps(in)));
        const auto* raw = reinterpret_cast<const uint8_t*>(out);
        bytes.insert(bytes.end(), raw, raw + sizeof out);
    }
    return hashOf(bytes);
}

// "key hash" lines; the key "estimates" holds the hash of the processor's estimates.
std::map<std::string, std::string> readReferences()
{
    std::map<std::string, std::string> references;
    std::ifstream in(kReferenceFile);
    std::string key, hash;
    while (in >> key >> hash)
        references[key] = hash;
    return references;
}

void writeReferences(const std::map<std::string, std::string>& references)
{
    std::ofstream out(kReferenceFile, std::ios::trunc);
    for (const auto& [key, hash] : references)
        out << key << ' ' << hash << '\n';
}

std::unique_ptr<Picture24> newPicture()
{
    std::unique_ptr<Picture24> picture(theApplication()->pictureFactory()->createPicture(kSize));
    picture->fillRect({0, 0, kSize.width, kSize.height}, Col24{7, 7, 7});
    return picture;
}

std::vector<uint8_t> wireframeBytes(RenderScene& scene, const std::string& name)
{
    const ViewState& view = scene.view;
    HImage raster(kSize);
    renderWireframe(*scene.shown, nullptr, view, view.projection(kSize), view.detailLevel,
                    view.objectToViewTransform(), nullptr, 0.5f, raster);
    auto picture = newPicture();
    raster.resolve({0, 0, kSize.width, kSize.height}, 255.99f, {0, 0}, true, *picture);
    keep(*picture, name);
    return bytesOf(*picture);
}

std::vector<uint8_t> tiledBytes(RenderScene& scene, Mode mode, int workers, const std::string& name)
{
    auto setup = makeSetup(scene, mode);
    auto picture = newPicture();
    renderTiles(*setup, renderParamsFor(scene.view, kSize), workers, colourScaleOf(*setup), picture.get());
    keep(*picture, name);
    return bytesOf(*picture);
}

class ReferencePictures : public ::testing::TestWithParam<int> {};

TEST_P(ReferencePictures, EveryModeGivesTheReferenceBytesWithOneOrAllWorkers)
{
    const int kind = GetParam();
    const bool update = std::getenv("VN_UPDATE_REFERENCE") != nullptr;
    std::map<std::string, std::string> references = readReferences();
    const bool sameEstimates = references["estimates"] == estimatesHash();
    const int allWorkers = std::max(2, int(std::thread::hardware_concurrency()));
    auto scene = makeScene(Scene(kind));
    std::map<std::string, std::string> made;
    for (int mode = 0; mode < 4; ++mode) {
        const std::string key = std::string(kSceneKeys[kind]) + "/" + kModeKeys[mode];
        const std::string name = std::string(kSceneKeys[kind]) + "-" + kModeKeys[mode];
        std::vector<uint8_t> bytes;
        if (mode == 0) {
            bytes = wireframeBytes(*scene, name);
        } else {
            bytes = tiledBytes(*scene, Mode(mode), 1, name);
            EXPECT_EQ(hashOf(tiledBytes(*scene, Mode(mode), allWorkers, name + "-all")), hashOf(bytes))
                << key << ": " << allWorkers << " workers against one";
        }
        made[key] = hashOf(bytes);
        if (!update && sameEstimates) {
            EXPECT_EQ(made[key], references[key]) << key << " (VN_RENDER_PICTURES=folder keeps the pictures)";
        }
    }
    if (update) {
        // Re-read, so that the scenes' tests may be run one after the other.
        references = readReferences();
        references["estimates"] = estimatesHash();
        for (const auto& [key, hash] : made)
            references[key] = hash;
        writeReferences(references);
        GTEST_SKIP() << "references written: " << kReferenceFile;
    }
    if (!sameEstimates)
        GTEST_SKIP() << "this processor's reciprocal estimates differ from those the references were made with";
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferencePictures, ::testing::Range(0, int(kSceneCount)));

} // namespace
} // namespace vn::e3d
