// Universe text files read and written, in megabytes per second: one shape of a torus of quads
// (250,000 and 1,000,000 quads), and a universe of objects made of parts hung on each other by
// hooks (2,500 and 10,000 objects). The rate at the two sizes shows whether a step grows faster
// than the file.
#include "engine3d/Hooks.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/UniverseReader.h"
#include "engine3d/UniverseWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace vn::e3d;
using vn::Vect3;

// A torus of side x side quads on as many vertices (a million quads stay within the million
// vertices a shape may hold).
std::unique_ptr<Universe> quadGrid(int side)
{
    auto universe = std::make_unique<Universe>();
    Shape* shape = universe->newShape("TORUS", true);
    std::vector<ShapeVertex*> vertices;
    const float step = 6.2831853f / float(side);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            float ring = 100 + 30 * std::cos(float(j) * step);
            vertices.push_back(shape->addVertex(ring * std::cos(float(i) * step), ring * std::sin(float(i) * step),
                                                30 * std::sin(float(j) * step)));
        }
    auto at = [side](int i, int j) { return std::size_t((j % side) * side + i % side); };
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            ShapeFace* face = shape->addFace();
            for (std::size_t k : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)})
                face->addVertex(vertices[k]);
        }
    objet* object = universe->newObject("SURFACE", false);
    object->setShape(shape);
    return universe;
}

// `count` objects, each of three parts showing one of 100 leaf objects; the second part hangs on
// the first through the leaves' hooks.
std::unique_ptr<Universe> assemblies(int count)
{
    auto universe = std::make_unique<Universe>();
    TovColor* red = universe->newColor("RED", nullptr);
    Shape* cube = universe->newShape("CUBE", true);
    for (int i = 0; i < 8; ++i)
        cube->addVertex(float(i & 1), float((i >> 1) & 1), float(i >> 2));
    std::vector<objet*> leaves;
    for (int i = 0; i < 100; ++i) {
        objet* leaf = universe->newObject(("LEAF" + std::to_string(i)).c_str(), false);
        leaf->setShape(cube);
        leaf->addParentHook(nullptr)->position = Vect4{0, 0, 1, 0};
        leaf->addChildHook(nullptr);
        leaves.push_back(leaf);
    }
    for (int n = 0; n < count; ++n) {
        objet* object = universe->newObject(("ASSEMBLY" + std::to_string(n)).c_str(), false);
        SO* parts[3];
        for (int p = 0; p < 3; ++p) {
            parts[p] = object->createPlacedSO(Vect3{float(p), float(n % 7), 0}, Vect3{0, 0, 0.5f * float(p)},
                                             Vect3{1, 1, 1}, 1, leaves[std::size_t((n + p) % 100)]);
            parts[p]->setColor(red);
        }
        parts[1]->attachTo(parts[0], static_cast<ParentHookReference*>(parts[0]->shownObject->parentHooks.first()),
                           static_cast<ChildHookReference*>(parts[1]->shownObject->childHooks.first()));
    }
    return universe;
}

std::string textOf(Universe& universe)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    writeUniverseText(file, &universe, true, false);
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

using Maker = std::unique_ptr<Universe> (*)(int);

// The universes and their texts, made once per size.
struct Sample {
    std::unique_ptr<Universe> universe;
    std::string text;
};
Sample& sample(Maker make, int size)
{
    static std::map<std::pair<Maker, int>, Sample> s_samples;
    Sample& entry = s_samples[{make, size}];
    if (!entry.universe) {
        entry.universe = make(size);
        entry.text = textOf(*entry.universe);
    }
    return entry;
}

void write(benchmark::State& state, Maker make)
{
    Sample& s = sample(make, int(state.range(0)));
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state)
        writeUniverseText(sink, s.universe.get(), true, false);
    std::fclose(sink);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.text.size()));
    state.counters["file MB"] = double(s.text.size()) / 1e6;
}

void read(benchmark::State& state, Maker make)
{
    Sample& s = sample(make, int(state.range(0)));
    for (auto _ : state) {
        auto universe = std::make_unique<Universe>();
        std::FILE* file = fmemopen(s.text.data(), s.text.size(), "r");
        int lines = 0;
        int16_t diagnostic = 0;
        if (readUniverseText(file, &lines, &diagnostic, universe.get(), nullptr, true) != 0)
            state.SkipWithError("the text did not read");
        std::fclose(file);
        state.PauseTiming();   // the universe's destruction is not the reader's
        universe.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.text.size()));
    state.counters["file MB"] = double(s.text.size()) / 1e6;
}

void BM_WriteQuadGrid(benchmark::State& state) { write(state, quadGrid); }
void BM_ReadQuadGrid(benchmark::State& state) { read(state, quadGrid); }
void BM_WriteAssemblies(benchmark::State& state) { write(state, assemblies); }
void BM_ReadAssemblies(benchmark::State& state) { read(state, assemblies); }

// 500 x 500 and 1,000 x 1,000 quads; 2,500 and 10,000 objects.
BENCHMARK(BM_WriteQuadGrid)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadQuadGrid)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAssemblies)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAssemblies)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
