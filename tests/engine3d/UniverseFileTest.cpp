// The universe text file as a whole: the empty universe's text, the read-write-read fixed point
// over a fixture that uses every section, what the fixture reads into, and the writer's layout.
#include "engine3d/ColorMap.h"
#include "engine3d/DPicture.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Hooks.h"
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/NoiseGenerator.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/TovColor.h"
#include "engine3d/procedural/FallOffFunctions.h"
#include "engine3d/procedural/ProjectionParmizers.h"
#include "Engine3dTestSupport.h"
#include "UniverseFileSupport.h"
#include "ui/Picture24.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace vn::e3d {
namespace {

using testing::fileText;
using testing::fixturePath;
using testing::readText;
using testing::writeText;

constexpr float kPi = 3.1415927f;

const char* const kEmptyUniverseText =
    "Palette:\n"
    "End\n"
    "\n"
    "WorkLighting:\n"
    "  Ambient: 1\n"
    "  Sources:\n"
    "  End\n"
    "  Saturation: 5\n"
    "End\n"
    "\n"
    "RealisticLighting:\n"
    "  Ambient: 1\n"
    "  Saturation: 5\n"
    "  FogActivity: OFF\n"
    "  SaturatedFogDist: 1000\n"
    "End\n"
    "HooksLinks:\n"
    "\n"
    "End\n";

// Reads the text as the universe reader processor does: the file, then the preparation.
void readPrepared(const std::string& text, Universe& universe)
{
    testing::ReadOutcome outcome = readText(text, universe);
    ASSERT_EQ(outcome.result, 0) << "line " << outcome.line << " diagnostic " << outcome.diagnostic;
    universe.prepareAfterRead();
}

TEST(UniverseFile, EmptyUniverseText)
{
    Universe universe;
    int result = -1;
    EXPECT_EQ(writeText(universe, true, false, &result), kEmptyUniverseText);
    EXPECT_EQ(result, 0);

    // It reads back into an empty universe (the default colour and material only).
    Universe again;
    EXPECT_EQ(readText(kEmptyUniverseText, again).result, 0);
    EXPECT_EQ(again.palette->count(), 1);
    EXPECT_EQ(again.materials->count(), 1);
    EXPECT_EQ(writeText(again), kEmptyUniverseText);
}

TEST(UniverseFile, FixtureReadsWritesAndReadsToAFixedPoint)
{
    for (bool scramble : {false, true}) {
        SCOPED_TRACE(scramble ? "scrambled vertices" : "plain vertices");
        testing::FatalLogCapture log;
        Universe first;
        readPrepared(fileText(fixturePath("every-section.uni")), first);
        std::string written = writeText(first, true, scramble);
        Universe second;
        readPrepared(written, second);
        std::string rewritten = writeText(second, true, scramble);
        EXPECT_EQ(rewritten, written);
        EXPECT_NE(written.find(scramble ? "  CVertices:\n<" : "  Vertices:\n    P1 : "), std::string::npos);
        // The fixture's picture file is not there (one line per read); nothing else is said.
        std::vector<std::string> lines = log.lines();
        const std::string shown = std::filesystem::current_path().string() + "/pics/wood.bmp";
        EXPECT_EQ(lines, (std::vector<std::string>(2, "Universe picture WOOD: the file " + shown + " cannot be read, "
                                                      "it cannot be opened")))
            << "the written text is read to its end";
    }
}

// The first write of the fixture, kept as a reference: every line format of the writer.
// VN_REGENERATE_GOLDEN=1 rewrites it.
TEST(UniverseFile, FixtureWritesTheReferenceText)
{
    Universe universe;
    readPrepared(fileText(fixturePath("every-section.uni")), universe);
    std::string written = writeText(universe);
    std::string path = fixturePath("every-section.expected");
    if (const char* regenerate = std::getenv("VN_REGENERATE_GOLDEN"); regenerate && *regenerate == '1') {
        std::ofstream(path, std::ios::binary) << written;
        GTEST_SKIP() << "rewrote " << path;
    }
    EXPECT_EQ(written, fileText(path));
}

TEST(UniverseFile, FixtureReadsEveryKindOfNode)
{
    Universe u;
    readPrepared(fileText(fixturePath("every-section.uni")), u);

    // Names that begin with keywords are names; names are upper case.
    TovColor* endive = u.findColor("ENDIVE");
    ASSERT_NE(endive, nullptr);
    EXPECT_FLOAT_EQ(endive->green, 0.8f);
    ASSERT_NE(u.findColor("OFFWHITE"), nullptr);
    TovColor* orange = u.findColor("ORANGE");   // 0-255 colours are brought into 0-1
    EXPECT_FLOAT_EQ(orange->red, 1);
    EXPECT_NEAR(orange->green, 128.0f / 255, 1e-6);

    ColorMap* rainbow = u.findColorMap("RAINBOW");
    ASSERT_NE(rainbow, nullptr);
    EXPECT_EQ(rainbow->mainColor, u.findColor("RED"));
    ASSERT_EQ(rainbow->strips.count(), 2);
    auto* firstStrip = static_cast<ColorStrip*>(rainbow->strips.first());
    auto* secondStrip = static_cast<ColorStrip*>(rainbow->strips.last());
    EXPECT_EQ(firstStrip->fromColour, nullptr);   // "MainColor"
    EXPECT_EQ(firstStrip->toColour, endive);
    EXPECT_EQ(secondStrip->toColour, u.defaultColor);   // "*DEFAULTCOL" reads as the built-in colour
    ASSERT_NE(rainbow->image.picture, nullptr);
    Col24 black, white;
    rainbow->image.picture->getPixel(Point16{0, 0}, black);
    rainbow->image.picture->getPixel(Point16{1, 0}, white);
    EXPECT_EQ(black, Col24(0, 0, 0));
    EXPECT_EQ(white, Col24(255, 255, 255));
    EXPECT_FLOAT_EQ(rainbow->image.gamma, 1.5f);

    NoiseGenerator* turbulence = u.findNoiseGenerator("TURB");
    ASSERT_NE(turbulence, nullptr);
    EXPECT_EQ(turbulence->harmonics.count, 4);
    SolidTexture* marble = u.findSolidTexture("MARBLE");
    ASSERT_NE(marble, nullptr);
    EXPECT_EQ(marble->components.count(), 1);
    EXPECT_TRUE(turbulence->isInUse());
    EXPECT_STREQ(u.findPicture("WOOD")->fileName(), "pics\\wood.bmp");

    Material* scalex = u.findMaterial("SCALEX");
    ASSERT_NE(scalex, nullptr);
    EXPECT_NEAR(scalex->roughness, 30.5f * kPi / 180, 1e-6);
    EXPECT_FLOAT_EQ(scalex->transparency, 0.005f);   // above the engine's one threshold
    EXPECT_FLOAT_EQ(scalex->transpaEdgesFactor, 0.75f);
    Str projection;
    scalex->picProjectionType->getName(projection);
    EXPECT_STREQ(projection.c_str(), "Spherical");   // looked up ignoring case
    EXPECT_EQ(scalex->picTilesDims, (TileDims{4, 5}));
    EXPECT_EQ(scalex->workRenderCol, u.findColor("OFFWHITE"));
    ASSERT_EQ(scalex->messages->count(), 2);

    ASSERT_EQ(u.renderingConfigs->count(), 1);
    auto* config = static_cast<RenderingConfig*>(u.renderingConfigs->first());
    EXPECT_STREQ(config->getName(), "RenderCfg1");
    EXPECT_EQ(config->renderingMode, 2);
    EXPECT_EQ(config->sources.count(), 2);

    EXPECT_FLOAT_EQ(u.workLighting.ambient, 0.8f);
    EXPECT_EQ(u.workLighting.sources.count(), 1);
    EXPECT_EQ(u.realLighting.ambientColor, u.defaultColor);
    EXPECT_EQ(u.realLighting.fogActivity, 1);

    // "Lighting: OFF" after the attenuations switches the light off.
    LightSource* one = u.findLightSource("ONE");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->lighting, 0);
    EXPECT_EQ(one->shadowsCasting, 1);
    EXPECT_FLOAT_EQ(one->softRatio, 0.2f);
    LightSource* beam = u.findLightSource("BEAM");
    EXPECT_EQ(beam->spot, 1);
    Str fallOff;
    beam->fallOffFunction.fallOff->getName(fallOff);
    EXPECT_STREQ(fallOff.c_str(), "Gaussian");
    EXPECT_NEAR(beam->fallOffFunction.aperture, kPi / 3, 1e-6);

    // Scrambled vertices are decoded with the stream seeded by the shape's name.
    auto* tri = static_cast<Shape*>(u.shapes->findByName("TRI", true));
    ASSERT_NE(tri, nullptr);
    ASSERT_EQ(tri->countVertices(), 3);
    EXPECT_EQ(tri->vertexAt(2)->x, 10);
    EXPECT_EQ(tri->vertexAt(3)->y, 10);
    EXPECT_EQ(tri->vertexAt(3)->z, 5);
    auto* box = static_cast<Shape*>(u.shapes->findByName("BBOX1", true));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->twoSidedFaces);
    EXPECT_EQ(box->faceCount(), 6);
    EXPECT_EQ(box->firstFace->neighbourCount, 2);
    EXPECT_EQ(box->firstFace->next->next->next->items[0], box->vertexAt(2));   // "Q2" is vertex 2

    auto* endpoint = static_cast<objet*>(u.findObject("ENDPOINT"));
    ASSERT_NE(endpoint, nullptr);
    EXPECT_EQ(endpoint->shape, tri);
    EXPECT_EQ(endpoint->lightRef.light, beam);
    EXPECT_FLOAT_EQ(endpoint->lightRef.lightIntensity, 2);
    EXPECT_EQ(endpoint->lightRef.lightColor, u.findColor("RED"));
    ASSERT_EQ(endpoint->childHooks.count(), 1);
    auto* childHook = static_cast<ChildHookReference*>(endpoint->childHooks.first());
    EXPECT_EQ(childHook->xMoves, 0);
    EXPECT_EQ(childHook->yMoves, 1);
    EXPECT_FLOAT_EQ(childHook->position.z, 5);
    EXPECT_EQ(static_cast<HotSpot*>(endpoint->hotSpots.first())->id, 3);
    EXPECT_FLOAT_EQ(static_cast<HotSegment*>(endpoint->hotSegments.first())->secondPoint.y, 1);

    auto* boxObject = static_cast<objet*>(u.findObject("BOX"));
    auto* parentHook = static_cast<ParentHookReference*>(boxObject->parentHooks.first());
    EXPECT_FLOAT_EQ(parentHook->attitude.y, 1.5708f);   // hook attitudes as stored

    // Messages keep their two languages, known by name.
    ASSERT_EQ(boxObject->messages->count(), 2);
    auto* english = static_cast<LocaleTextString*>(boxObject->messages->first());
    auto* french = static_cast<LocaleTextString*>(boxObject->messages->last());
    EXPECT_STREQ(english->text.c_str(), "A box");
    EXPECT_STREQ(french->text.c_str(), "Une boite");
    Str englishName;
    english->language->getName(englishName);
    EXPECT_STREQ(englishName.c_str(), "ENGLISH");
    auto* marbleEnglish = static_cast<LocaleTextString*>(scalex->messages->first());
    EXPECT_EQ(marbleEnglish->language.get(), english->language.get());

    auto* assembly = static_cast<objet*>(u.findObject("ASSEMBLY"));
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(assembly->locking, 1);
    EXPECT_EQ(assembly->proxy, 1);
    ASSERT_EQ(assembly->parts.count(), 3);
    auto* first = static_cast<SO*>(assembly->parts.first());
    auto* second = static_cast<SO*>(assembly->parts.after(first));
    auto* third = static_cast<SO*>(assembly->parts.last());
    EXPECT_EQ(first->shownObject, boxObject);
    EXPECT_EQ(first->materialInfo->material, scalex);
    EXPECT_FLOAT_EQ(first->materialInfo->matScale, 2);
    EXPECT_NEAR(first->materialInfo->matAttitude.z, kPi / 2, 1e-6);
    EXPECT_EQ(first->tempo, 1);
    EXPECT_EQ(first->catcher, 1);
    EXPECT_EQ(second->materialInfo->material, u.defaultMaterial);   // "*DEFAULTMAT"
    EXPECT_TRUE(second->materialInfo->absoluteRef);
    EXPECT_EQ(second->lockedCatcher, 1);
    EXPECT_EQ(second->ghostedIfChild, 1);
    EXPECT_EQ(second->color, nullptr);
    EXPECT_NEAR(second->attitude.z, 1.5f * kPi, 1e-5);   // -90 degrees wrapped
    EXPECT_EQ(third->color, u.defaultColor);
    // The hook link hangs the ENDPOINT part on the BOX part.
    ASSERT_FALSE(second->parentAssociation.isEmpty());
    EXPECT_EQ(second->parentAssociation->parentPart, first);
    EXPECT_EQ(second->parentAssociation->parentHook, parentHook);
    EXPECT_EQ(second->parentAssociation->childHook, childHook);
    ASSERT_NE(assembly->image.picture, nullptr);
    EXPECT_EQ(assembly->image.picture->getDims(), (Dims{1, 2}));

    EXPECT_EQ(u.settings.nrOfFrames, 10);
    EXPECT_FLOAT_EQ(u.settings.lastPos.y, 1000);
    EXPECT_FLOAT_EQ(u.settings.lastPos.z, 0);   // a vector cut short
    EXPECT_NEAR(u.settings.lastObjOrt.y, kPi / 2, 1e-6);
}

TEST(UniverseFile, WriterLayout)
{
    Universe u;
    // Built-in palette colours and materials are not written; other nodes named "*" are.
    u.newColor("*SPARE", nullptr);
    u.newMaterial("*SPAREMAT", nullptr);
    LightSource* lamp = u.newNamedLightSource("*LAMP", nullptr);
    lamp->setLighting(0);
    Shape* shape = u.newShape("FAN", false);   // named by number: FAN1
    ShapeFace* face = shape->addFace();
    for (int i = 0; i < 13; ++i)
        face->addVertex(shape->addVertex(float(i), 0, 0));
    // The outer object comes first in the list: the object it shows is written before it.
    objet* outer = u.newObject("OUTER", false);
    objet* inner = u.newObject("INNER", false);
    inner->setShape(shape);
    outer->createPlacedSO(Vect3{}, Vect3{89.99999f * kPi / 180, 30.5f * kPi / 180, 0}, Vect3{1, 1, 1}, 1, inner);
    outer->createPlacedSO(Vect3{}, Vect3{}, Vect3{1, 1, 1}, 1, inner);

    std::string text = writeText(u);
    EXPECT_EQ(text.find("*SPARE"), std::string::npos);
    EXPECT_EQ(text.find("Materials:"), std::string::npos);
    EXPECT_NE(text.find("\nOmniLight: *LAMP\n"), std::string::npos);
    EXPECT_NE(text.find("  Lighting: OFF\n  ShadowsCasting: OFF\nEnd\n"), std::string::npos);
    EXPECT_NE(text.find("   \nShape: FAN1\n  Vertices:\n    P1 : 0,0,0 ;\n"), std::string::npos);
    // A line break after every twelfth vertex name of a face.
    EXPECT_NE(text.find("    P1 P2 P3 P4 P5 P6 P7 P8 P9 P10 P11 P12 \n      P13 ;\n"), std::string::npos);
    std::size_t innerAt = text.find("\nObject: INNER\n  Shape: FAN1\n");
    std::size_t outerAt = text.find("\nObject: OUTER\n  Shape: BB\n");
    ASSERT_NE(innerAt, std::string::npos);
    ASSERT_NE(outerAt, std::string::npos);
    EXPECT_LT(innerAt, outerAt);
    EXPECT_EQ(text.find("Object: INNER", innerAt + 2), std::string::npos);   // written once
    // Part attitudes near a multiple of 45 degrees snap to whole degrees; others stay.
    EXPECT_NE(text.find("    INNER\n    ( 0,0,0 )\n    [ 90,30.5,0 ]\n    < 1,1,1 >\n    1\n    RColor ;\n"),
              std::string::npos);
}

TEST(UniverseFile, WriteFailureAnswers40)
{
    Universe u;
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(writeUniverseText(full, &u, true, false), 40);
    std::fclose(full);
}

TEST(UniverseFile, ImageBlocksFollowTheImageSwitch)
{
    Universe u;
    Material* material = u.newMaterial("GLASS", nullptr);
    material->image.picture.reset(ConcretePictureFactory::shared().createPicture(Dims{2, 2}));
    material->image.gamma = 2;
    material->image.picture->setPixel(Point16{1, 1}, Col24(255, 0, 128));   // the top right pixel
    std::string with = writeText(u, true);
    EXPECT_NE(with.find("    Image:\n      GammaFactor: 2\n      Quality: 10\n      Width: 2\n      Height: 2\n"
                        "      BitMap:\n!!!~!P\n!!!!!!\n      End\n    End\n"),
              std::string::npos)
        << with;
    EXPECT_EQ(writeText(u, false).find("Image:"), std::string::npos);
}

} // namespace
} // namespace vn::e3d
