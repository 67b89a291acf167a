// The list sections of a universe text file: colour maps, noise generators, solid textures,
// pictures, materials and rendering configurations. Every failure inside them ends the read
// with a format error.
#include "engine3d/UniverseReader.h"

#include "engine3d/ColorMap.h"
#include "engine3d/DPicture.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Lighting.h"
#include "engine3d/Material.h"
#include "engine3d/NoiseGenerator.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/procedural/ProjectionParmizers.h"

#include <cstring>
#include <iterator>
#include <string>

namespace vn::e3d {

void UniverseReader::readColorMaps()
{
    entries("colour maps", [this] {
        ColorMap* map = m_universe.newColorMap(nullptr, nullptr);
        nameEntry(*m_universe.colorMaps, map, diag::NameMissing, "colour map");
        // Every map is RGB: a model name is read over.
        if (accept(kw::ColorModel) && !name())
            fail(diag::NameMissing);
        if (accept(kw::MainColor))
            map->setMainColor(colorAfterKeyword());
        if (accept(kw::Entries))
            entries("colour strips", [this, map] { readColorStrip(*map); });
        if (accept(kw::Image))
            readImage(*map);
    });
}

void UniverseReader::readColorStrip(ColorMap& map)
{
    float low = 0;
    float high = 0;
    if (!accept(kw::OpenBracket))
        failExpecting(0, "\"[\"");
    if (!real(low))
        fail(diag::RealMissing);
    if (!accept(kw::Semicolon))
        fail(diag::SemicolonMissing);
    if (!real(high))
        fail(diag::RealMissing);
    if (!accept(kw::CloseBracket))
        failExpecting(0, "\"]\"");
    // "MainColor" stands for the map's main colour (no colour of the strip).
    auto stripColor = [this]() -> TovColor* {
        const char* colorName = reference();
        if (!colorName)
            fail(diag::NameMissing);
        if (std::strcmp(colorName, "MAINCOLOR") == 0)
            return nullptr;
        TovColor* color = findColor(colorName);
        if (!color)
            failUnknown(diag::UnknownColor, "colour", colorName);
        return color;
    };
    TovColor* from = stripColor();
    if (!accept(kw::Arrow))
        failExpecting(0, "\"=>\"");
    TovColor* to = stripColor();
    map.addStrip(new ColorStrip(&map, low, high, from, to));
}

void UniverseReader::readNoiseGenerators()
{
    entries("noise generators", [this] {
        NoiseGenerator* generator = m_universe.newNoiseGenerator(nullptr, nullptr);
        nameEntry(*m_universe.noiseGenerators, generator, diag::NameMissing, "noise generator");
        if (accept(kw::NrOfHarmonics)) {
            int32_t harmonics = 0;
            if (!integer(harmonics))
                failExpecting(0, "a whole number");
            generator->setNrOfHarmonics(float(harmonics));
        }
        const std::pair<int16_t, void (NoiseGenerator::*)(float)> settings[] = {
            {kw::HFreqFact, &NoiseGenerator::setHFreqFact},
            {kw::HDecay, &NoiseGenerator::setHDecay},
            {kw::FMRangeRatio, &NoiseGenerator::setFMRangeRatio},
            {kw::FMFrequency, &NoiseGenerator::setFMFrequency},
        };
        for (auto [keyword, set] : settings)
            if (float value = 0; realAfter(keyword, value))
                (generator->*set)(value);
        if (accept(kw::Image))
            readImage(*generator);
    });
}

void UniverseReader::readSolidTextures()
{
    entries("solid textures", [this] {
        SolidTexture* texture = m_universe.newSolidTexture(nullptr, nullptr);
        nameEntry(*m_universe.solidTextures, texture, diag::NameMissing, "solid texture");
        if (float gamma = 0; realAfter(kw::GammaFactor, gamma))
            texture->setGammaFactor(gamma);
        if (accept(kw::Components))
            entries("texture components", [this, texture] { readSolidTextureComponent(*texture); });
        if (accept(kw::Image))
            readImage(*texture);
    });
}

void UniverseReader::readSolidTextureComponent(SolidTexture& texture)
{
    const char* kind = name();
    if (!kind)
        fail(diag::NameMissing);
    std::string kindName = kind;
    std::string parameterizer;
    std::string waveform;
    NoiseGenerator* turbulence = nullptr;
    float amplitude = 1;
    float waveFrequency = 1;
    float wavePhase = 0;
    float turbulenceRatio = 1;
    Vect3 turbulenceFrequencies{1, 1, 1};
    auto nameAfter = [this](int16_t keyword, std::string& field) {
        if (!accept(keyword))
            return;
        const char* value = name();
        if (!value)
            fail(diag::NameMissing);
        field = value;
    };
    realAfter(kw::Amplitude, amplitude);
    nameAfter(kw::Parameterizer, parameterizer);
    nameAfter(kw::WaveForm, waveform);
    realAfter(kw::WaveFrequency, waveFrequency);
    realAfter(kw::WavePhase, wavePhase);
    if (accept(kw::Turbulence)) {
        const char* generatorName = name();
        if (!generatorName)
            fail(diag::NameMissing);
        turbulence = static_cast<NoiseGenerator*>(findNode(*m_universe.noiseGenerators, generatorName));
        if (!turbulence)
            failUnknown(0, "noise generator", generatorName);
    }
    realAfter(kw::TurbulenceRatio, turbulenceRatio);
    if (accept(kw::TurbulenceFrequencies) && !vector(turbulenceFrequencies))
        fail(diag::BadVector);
    if (!texture.addComponentByNames(kindName.c_str(), parameterizer.c_str(), waveform.c_str(), turbulence, amplitude,
                                     turbulenceRatio, turbulenceFrequencies, waveFrequency, wavePhase))
        failSaying(0, "the texture component \"" + kindName + "\" cannot be made (its kind, parameterizer \"" +
                          parameterizer + "\" or waveform \"" + waveform + "\" is unknown)");
}

void UniverseReader::readPictures()
{
    entries("pictures", [this] {
        DPicture* picture = m_universe.newPicture(nullptr, nullptr);
        nameEntry(*m_universe.pictures, picture, diag::NameMissing, "picture");
        if (accept(kw::FileName)) {
            std::string fileName;
            if (!text(fileName)) {
                const std::string words = expectedWords(0, "a file name between \"<\" and \">\"");
                removeNode(*m_universe.pictures, picture);
                failSaying(0, words);
            }
            picture->setFileName(fileName.c_str());
        }
        if (accept(kw::Image))
            readImage(*picture);
    });
}

namespace {

// A material's keywords, each optional and taken once, in the only order the reader takes them.
struct MaterialKeyword {
    int16_t code;
    const char* spelling;   // as the writer spells it
};
const MaterialKeyword kMaterialKeywords[] = {
    {kw::DiffuseReflectance, "DiffuseReflectance:"}, {kw::SpecularReflectance, "SpecularReflectance:"},
    {kw::Roughness, "Roughness:"}, {kw::SpecuFaceColor, "SpecuFaceColor:"}, {kw::Transparency, "Transparency:"},
    {kw::TranspaEdgesAttenuation, "TranspaEdgesAttenuation:"}, {kw::Luminosity, "Luminosity:"},
    {kw::Scale, "Scale:"}, {kw::Texture, "Texture:"}, {kw::ColorMap, "ColorMap:"},
    {kw::BumpsTexture, "BumpsTexture:"}, {kw::Bumpiness, "Bumpiness:"}, {kw::Picture, "Picture:"},
    {kw::PicProjectionType, "PicProjectionType:"}, {kw::PicScales, "PicScales:"},
    {kw::PicInterpolation, "PicInterpolation:"}, {kw::PicReplication, "PicReplication:"},
    {kw::PicFlipFlap, "PicFlipFlap:"}, {kw::PicTilesDims, "PicTilesDims:"}, {kw::PicShiftStep, "PicShiftStep:"},
    {kw::PicShiftTurbulence, "PicShiftTurbulence:"}, {kw::PicOrgTurbulence, "PicOrgTurbulence:"},
    {kw::PicTurbulence, "PicTurbulence:"}, {kw::PicTurbulenceRatio, "PicTurbulenceRatio:"},
    {kw::PicTurbulenceFrequencies, "PicTurbulenceFrequencies:"}, {kw::WorkRenderCol, "WorkRenderCol:"},
    {kw::OffsetRatio, "OffsetRatio:"}, {kw::TiltAngle, "TiltAngle:"}, {kw::Image, "Image:"},
    {kw::Messages, "Messages:"},
};
constexpr int kMaterialKeywordCount = int(std::size(kMaterialKeywords));

} // namespace

void UniverseReader::readMaterials()
{
    // A material has no closing keyword: the next name starts the next material.
    m_lastMaterialKeyword = -1;
    entries("materials", [this] { readMaterial(); });
}

void UniverseReader::refuseMaterialKeywordHere()
{
    std::string word;
    if (!m_tokens.wordOnLine(word))
        return;
    const int16_t code = keywordStarting(word);
    int found = 0;
    while (found < kMaterialKeywordCount && kMaterialKeywords[found].code != code)
        ++found;
    if (code == 0 || found == kMaterialKeywordCount)
        return;
    std::string order;
    for (const MaterialKeyword& keyword : kMaterialKeywords)
        order += std::string(order.empty() ? "" : ", ") + keyword.spelling;
    const std::string quoted = std::string("\"") + kMaterialKeywords[found].spelling + "\"";
    const int last = m_lastMaterialKeyword;
    if (last > found)
        failSaying(diag::MaterialNameMissing, quoted + " stands after \"" + kMaterialKeywords[last].spelling +
                                                  "\": a material takes its keywords in this order: " + order);
    if (last == found)
        failSaying(diag::MaterialNameMissing,
                   quoted + " a second time in one material: a material takes each keyword once, in this order: " + order);
    failSaying(diag::MaterialNameMissing,
               quoted + " where a material's name is due: a material takes its keywords after its name, in this order: " +
                   order);
}

void UniverseReader::readMaterial()
{
    // A keyword of the previous material out of its order would be taken for the next name.
    refuseMaterialKeywordHere();
    Material* material = m_universe.newMaterial(nullptr, nullptr);
    nameEntry(*m_universe.materials, material, diag::MaterialNameMissing, "material");
    m_lastMaterialKeyword = -1;
    for (int index = 0; index < kMaterialKeywordCount; ++index) {
        if (!accept(kMaterialKeywords[index].code))
            continue;
        m_lastMaterialKeyword = index;
        if (!readMaterialValue(kMaterialKeywords[index].code, *material)) {
            // A defect that drops the material (and counts as read).
            removeNode(*m_universe.materials, material);
            return;
        }
    }
}

bool UniverseReader::readMaterialValue(int16_t keyword, Material& material)
{
    auto number = [this] {
        float value = 0;
        if (!real(value))
            fail(diag::RealMissing);
        return value;
    };
    auto node = [this](UniNodeList& list, const char* kind) -> UniNode* {
        const char* nodeName = name();
        if (!nodeName)
            fail(diag::NameMissing);
        UniNode* found = findNode(list, nodeName);
        if (!found)
            failUnknown(0, kind, nodeName);
        return found;
    };
    // real "," real; false on a defect.
    float first = 0;
    float second = 0;
    auto pair = [&] { return real(first) && accept(kw::Comma) && real(second); };
    switch (keyword) {
    case kw::DiffuseReflectance: material.diffuseReflectance = number(); break;
    case kw::SpecularReflectance: material.setSpecularReflectance(number()); break;
    case kw::Roughness: material.setRoughness(radians(number())); break;
    case kw::SpecuFaceColor: material.specuFaceColor = number(); break;
    case kw::Transparency: material.setTransparency(number()); break;
    case kw::TranspaEdgesAttenuation: material.setTranspaEdgesFactor(1 - number()); break;
    case kw::Luminosity: material.luminosity = number(); break;
    case kw::Scale: material.setScale(number()); break;
    case kw::Texture:
        material.setTexture(static_cast<SolidTexture*>(node(*m_universe.solidTextures, "solid texture")));
        break;
    case kw::ColorMap: material.setColorMap(static_cast<ColorMap*>(node(*m_universe.colorMaps, "colour map"))); break;
    case kw::BumpsTexture:
        material.setBumpsTexture(static_cast<SolidTexture*>(node(*m_universe.solidTextures, "solid texture")));
        break;
    case kw::Bumpiness: material.setBumpiness(number()); break;
    case kw::Picture: material.setPicture(static_cast<DPicture*>(node(*m_universe.pictures, "picture"))); break;
    case kw::PicProjectionType: {
        const char* projection = name();
        if (!projection)
            fail(diag::NameMissing);
        material.setProjection(theApplication()->projParmizers().supplierOrThrow()->lookup(projection));
        break;
    }
    case kw::PicScales:
        if (!pair())
            return false;
        material.setPicScaleX(first);
        material.setPicScaleY(second);
        break;
    case kw::PicInterpolation: material.setPicInterpolation(switchValue() == 1); break;
    case kw::PicReplication: material.setPicReplication(switchValue() == 1); break;
    case kw::PicFlipFlap:
        switchValue();
        material.touch();
        break;
    case kw::PicTilesDims:
        if (!pair())
            return false;
        material.setPicTilesX(first);
        material.setPicTilesY(second);
        break;
    case kw::PicShiftStep:
    case kw::PicShiftTurbulence:
        number();
        material.touch();
        break;
    case kw::PicOrgTurbulence:
        if (!pair())
            return false;
        material.touch();
        break;
    case kw::PicTurbulence: {
        const char* generatorName = name();
        if (!generatorName)
            fail(diag::NameMissing);
        auto* generator = static_cast<NoiseGenerator*>(findNode(*m_universe.noiseGenerators, generatorName));
        if (!generator)
            return false;
        material.setPicTurbulence(generator);
        break;
    }
    case kw::PicTurbulenceRatio: material.setPicTurbulenceRatio(number()); break;
    case kw::PicTurbulenceFrequencies: {
        Vect3 frequencies;
        if (!vector(frequencies))
            fail(diag::BadVector);
        material.setPicTurbulenceFrequencyX(frequencies.x);
        material.setPicTurbulenceFrequencyY(frequencies.y);
        material.setPicTurbulenceFrequencyZ(frequencies.z);
        break;
    }
    case kw::WorkRenderCol: material.setWorkRenderCol(colorAfterKeyword()); break;
    case kw::OffsetRatio: material.setOffsetRatio(number()); break;
    case kw::TiltAngle: material.setTiltAngle(number()); break;
    case kw::Image: readImage(material); break;
    case kw::Messages: readMessages(material); break;
    default: break;
    }
    return true;
}

void UniverseReader::readRenderingConfigs()
{
    entries("rendering configurations", [this] {
        // Configurations carry no name in the file: each is read as "RenderCfg" and numbered.
        RenderingConfig* config = m_universe.newRenderingConfig(nullptr);
        std::string configName = "RenderCfg" + std::to_string(++m_configCount);
        if (!nameNode(*m_universe.renderingConfigs, config, configName.c_str()))
            failNameUsed(0, "rendering configuration", configName.c_str());
        if (accept(kw::RenderingMode)) {
            int32_t mode = 0;
            if (!integer(mode)) {
                const std::string words = expectedWords(0, "a whole number");
                removeNode(*m_universe.renderingConfigs, config);
                failSaying(0, words);
            }
            config->setRenderingMode(mode);
        }
        config->ambient = requiredReal(kw::Ambient, diag::AmbientMissing);
        if (!accept(kw::Sources)) {
            const std::string words = expectedWords(0, "\"Sources:\"");
            removeNode(*m_universe.renderingConfigs, config);
            failSaying(0, words);
        }
        entries("configuration sources", [this, config] {
            Vect3 position = positionEntry();
            auto* light = new ParallelLightSource();
            light->position[0] = position.x;
            light->position[1] = position.y;
            light->position[2] = position.z;
            config->sources.append(light);
        });
        config->saturation = requiredReal(kw::Saturation, diag::SaturationMissing);
        if (accept(kw::Image))
            readImage(*config);
        if (accept(kw::Messages))
            readMessages(*config);
    });
}

} // namespace vn::e3d
