#include "engine3d/UniverseWriter.h"

#include "engine3d/ColorMap.h"
#include "engine3d/DPicture.h"
#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/NoiseGenerator.h"
#include "engine3d/SceneObjectBase.h"
#include "engine3d/Shape.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/UniverseWriterText.h"
#include "engine3d/procedural/ProjectionParmizers.h"
#include "ui/Picture24.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace vn::e3d {

// ---- numbers -----------------------------------------------------------------------------

NumberText numberText(double value)
{
    NumberText out{};
    if (!std::isfinite(value)) {
        std::string text = gText(value).c_str();
        std::strncpy(out.text, text.c_str(), sizeof out.text - 1);
        return out;
    }
    char* end = std::to_chars(out.text, out.text + sizeof out.text - 4, value, std::chars_format::general, 6).ptr;
    *end = 0;
    // At least three exponent digits ("1e+006").
    if (char* e = std::strchr(out.text, 'e')) {
        char* digits = e + 2;
        std::size_t count = std::strlen(digits);
        if (count < 3) {
            std::memmove(digits + (3 - count), digits, count + 1);
            std::memset(digits, '0', 3 - count);
        }
    }
    return out;
}

NumberText degreesText(float radians) { return numberText(radians * 57.29578f); }

// ---- images ------------------------------------------------------------------------------

void writeTextBitmap(Picture24* picture, std::FILE* file)
{
    Dims size = picture->getDims();
    std::fprintf(file, "      Width: %d\n      Height: %d\n      BitMap:\n", int(size.width), int(size.height));
    std::string row;
    for (int y = size.height - 1; y >= 0; --y) {
        row.clear();
        for (int x = 0; x < size.width; ++x) {
            Col24 pixel;
            picture->getPixel(Point16{int16_t(x), int16_t(y)}, pixel);
            for (uint8_t value : {pixel.red, pixel.green, pixel.blue})
                row += char(33 + int(float(value) * 0.36470589f + 0.5f));
        }
        row += '\n';
        std::fputs(row.c_str(), file);
    }
}

void writeImageBlock(const UniNode& node, std::FILE* file)
{
    if (!node.image.picture)
        return;
    std::fprintf(file, "    Image:\n      GammaFactor: %s\n      Quality: %s\n", numberText(node.image.gamma).c_str(),
                 numberText(10).c_str());
    writeTextBitmap(node.image.picture.get(), file);
    std::fputs("      End\n    End\n", file);
}

// ---- the file ----------------------------------------------------------------------------

int writeUniverseText(std::FILE* file, Universe* universe, bool writeImages, bool scrambleVertices)
{
    UniverseWriting writing(file, *universe, writeImages, scrambleVertices);
    return writing.write();
}

void UniverseWriting::check()
{
    if (!m_out.ok())
        throw Stop{};
}

int UniverseWriting::write()
{
    // Proxies load before anything is written: their files bring colours, shapes and objects
    // that the sections before the objects must already hold.
    for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*m_universe.objects))
        object->ensureLoaded();
    try {
        writePalette();
        writeSection("ColorMaps:\n", *m_universe.colorMaps, &UniverseWriting::writeColorMap);
        writeSection("NoiseGenerators:\n", *m_universe.noiseGenerators, &UniverseWriting::writeNoiseGenerator);
        writeSection("SolidTextures:\n", *m_universe.solidTextures, &UniverseWriting::writeSolidTexture);
        writeSection("Pictures:\n", *m_universe.pictures, &UniverseWriting::writePicture);
        writeSection("Materials:\n", *m_universe.materials, &UniverseWriting::writeMaterial);
        writeSection("RenderingConfigs:\n", *m_universe.renderingConfigs, &UniverseWriting::writeRenderingConfig);
        writeWorkLighting();
        m_out << "\n";
        if (m_universe.realLighting.write(m_out.file()) != 0)
            throw Stop{};
        check();
        for (LightSource* light : NodesOf<LightSource>(*m_universe.lightSources)) {
            m_out << "\n";
            light->write(m_out.file());
            check();
        }
        for (Shape* shape : NodesOf<Shape>(*m_universe.shapes)) {
            m_out << "   ";
            writeShape(*shape);
            check();
        }
        writeObjects();
        writeHooksLinks();
        writeBenchmark();
        std::fflush(m_out.file());
        check();
    } catch (const Stop&) {
        return 40;
    }
    return 0;
}

void UniverseWriting::writePalette()
{
    m_out << "Palette:\n";
    for (TovColor* color : NodesOf<TovColor>(*m_universe.palette)) {
        if (color->isBuiltIn())
            continue;
        m_out << "  ";
        m_out.name(color->name.c_str()) << " ";
        m_out.triple(color->red, color->green, color->blue) << " ;\n";
    }
    m_out << "End\n\n";
    check();
}

template <class T>
void UniverseWriting::writeSection(const char* header, NodeList& list, void (UniverseWriting::*entry)(T&))
{
    if (list.countUserNodes() == 0)
        return;
    m_out << header;
    for (T* node : NodesOf<T>(list)) {
        if (node->isBuiltIn())
            continue;
        (this->*entry)(*node);
        check();
    }
    m_out << "End\n\n";
    check();
}

void UniverseWriting::writeImage(const UniNode& node, bool always)
{
    if (always || m_writeImages)
        writeImageBlock(node, m_out.file());
}

void UniverseWriting::writeColorMap(ColorMap& map)
{
    m_out << "  ";
    m_out.name(map.name.c_str()) << "\n";
    m_out << "    ColorModel: RGB\n";
    if (map.mainColor && map.mainColor != m_universe.defaultColor) {
        m_out << "    MainColor: ";
        m_out.name(map.mainColor->name.c_str()) << "\n";
    }
    m_out << "    Entries:\n";
    map.writeEntries(m_out.file());
    m_out << "    End\n";
    writeImage(map, false);
}

void UniverseWriting::writeNoiseGenerator(NoiseGenerator& generator)
{
    m_out << "  ";
    m_out.name(generator.name.c_str()) << "\n";
    m_out << "    NrOfHarmonics: ";
    m_out.integer(generator.harmonics.count) << "\n";
    m_out << "    HFreqFact: " << numberText(generator.harmonics.frequencyRatio) << "\n";
    m_out << "    HDecay: " << numberText(generator.harmonics.amplitudeRatio) << "\n";
    m_out << "    FMRangeRatio: " << numberText(generator.modulation.ratio) << "\n";
    m_out << "    FMFrequency: " << numberText(generator.modulation.frequency) << "\n";
    writeImage(generator, false);
}

void UniverseWriting::writeSolidTexture(SolidTexture& texture)
{
    m_out << "  ";
    m_out.name(texture.name.c_str()) << "\n";
    m_out << "    GammaFactor: " << numberText(texture.gammaFactor) << "\n";
    m_out << "    Components:\n";
    texture.writeComponents(m_out.file());
    m_out << "    End\n";
    writeImage(texture, false);
}

void UniverseWriting::writePicture(DPicture& picture)
{
    m_out << "  ";
    m_out.name(picture.name.c_str()) << "\n";
    if (picture.fileName() && *picture.fileName())
        m_out << "    FileName: <" << picture.fileName() << ">\n";
    writeImage(picture, false);
}

void UniverseWriting::writeMaterial(Material& material)
{
    auto line = [this](const char* keyword, double value) { m_out << keyword << numberText(value) << "\n"; };
    auto reference = [this](const char* keyword, const UniNode* node) {
        m_out << keyword;
        m_out.name(node->name.c_str()) << "\n";
    };
    m_out << "  ";
    m_out.name(material.name.c_str()) << "\n";
    line("    DiffuseReflectance: ", material.diffuseReflectance);
    line("    SpecularReflectance: ", material.specularReflectance);
    m_out << "    Roughness: " << degreesText(material.roughness) << "\n";
    line("    SpecuFaceColor: ", material.specuFaceColor);
    // One transparency threshold for the whole engine, so that a round trip keeps any value.
    if (material.transparency > 0.001f) {
        line("    Transparency: ", material.transparency);
        line("    TranspaEdgesAttenuation: ", 1 - material.transpaEdgesFactor);
    }
    if (material.luminosity != 0)
        line("    Luminosity: ", material.luminosity);
    line("    Scale: ", material.scale);
    if (material.texture)
        reference("    Texture: ", material.texture);
    if (material.colorMap)
        reference("    ColorMap: ", material.colorMap);
    if (material.bumpsTexture) {
        reference("    BumpsTexture: ", material.bumpsTexture);
        line("    Bumpiness: ", material.bumpiness);
    }
    if (material.picture) {
        reference("    Picture: ", material.picture);
        if (material.picProjectionType) {
            Str projection;
            material.picProjectionType->getName(projection);
            m_out << "    PicProjectionType: " << projection.c_str() << "\n";
        }
        m_out << "    PicScales: " << numberText(material.picScales[0]) << "," << numberText(material.picScales[1])
              << "\n";
        m_out << "    PicInterpolation: ";
        m_out.onOff(material.picInterpolation) << "\n";
        m_out << "    PicReplication: ";
        m_out.onOff(material.picReplication) << "\n";
        m_out << "    PicFlipFlap: OFF\n";
        if (material.picReplication) {
            m_out << "    PicTilesDims: " << numberText(material.picTilesDims.width) << ","
                  << numberText(material.picTilesDims.height) << "\n";
            m_out << "    PicShiftStep: 0\n    PicShiftTurbulence: 0\n    PicOrgTurbulence: 0,0\n";
        }
        if (material.picTurbulence) {
            reference("    PicTurbulence: ", material.picTurbulence);
            line("    PicTurbulenceRatio: ", material.picTurbulenceRatio);
            m_out << "    PicTurbulenceFrequencies: ";
            m_out.triple(material.picTurbulenceFrequencies[0], material.picTurbulenceFrequencies[1],
                         material.picTurbulenceFrequencies[2])
                << "\n";
        }
    }
    if (material.workRenderCol)
        reference("    WorkRenderCol: ", material.workRenderCol);
    if (material.offsetRatio != 0)
        line("    OffsetRatio: ", material.offsetRatio);
    if (material.tiltAngle != 0)
        line("    TiltAngle: ", material.tiltAngle);
    writeImage(material, false);
    if (material.messages)
        writeMessages(*material.messages, m_out.file());
}

void UniverseWriting::writeRenderingConfig(RenderingConfig& config)
{
    m_out << "  RenderingMode: ";
    m_out.integer(config.renderingMode) << "\n";
    m_out << "  Ambient: " << numberText(config.ambient) << "\n";
    m_out << "  Sources:\n";
    for (ParallelLightSource* light : NodesOf<ParallelLightSource>(config.sources)) {
        m_out << "    ";
        m_out.triple(light->position[0], light->position[1], light->position[2]) << " ;\n";
    }
    m_out << "  End\n";
    m_out << "  Saturation: " << numberText(config.saturation) << "\n";
    writeImage(config, true);
    if (config.messages)
        writeMessages(*config.messages, m_out.file());
}

void UniverseWriting::writeWorkLighting()
{
    const WorkLighting& lighting = m_universe.workLighting;
    m_out << "WorkLighting:\n";
    m_out << "  Ambient: " << numberText(lighting.ambient) << "\n";
    m_out << "  Sources:\n";
    for (source* light : NodesOf<source>(lighting.sources)) {
        m_out << "    ";
        m_out.triple(light->position.x, light->position.y, light->position.z) << " ;\n";
    }
    m_out << "  End\n";
    m_out << "  Saturation: " << numberText(lighting.saturation) << "\n";
    m_out << "End\n";
    check();
}

void UniverseWriting::writeBenchmark()
{
    const UniverseSettings& settings = m_universe.settings;
    if (settings.nrOfFrames <= 0)
        return;
    m_out << "Benchmark:\n  NrOfFrames:";
    m_out.integer(settings.nrOfFrames) << "\n";
    m_out << "  FocalDist:" << numberText(settings.focalDist) << "\n";
    m_out << "  StartPos: ";
    m_out.triple(settings.startPos.x, settings.startPos.y, settings.startPos.z) << "\n";
    m_out << "  LastPos: ";
    m_out.triple(settings.lastPos.x, settings.lastPos.y, settings.lastPos.z) << "\n";
    const std::pair<const char*, const Vect4*> orientations[] = {
        {"  StartObsOrt: ", &settings.startObsOrt},
        {"  LastObsOrt: ", &settings.lastObsOrt},
        {"  StartObjOrt: ", &settings.startObjOrt},
        {"  LastObjOrt: ", &settings.lastObjOrt},
    };
    for (auto [keyword, angles] : orientations) {
        m_out << keyword;
        m_out.degreeTriple(angles->x, angles->y, angles->z) << "\n";
    }
    m_out << "End\n";
}

} // namespace vn::e3d
