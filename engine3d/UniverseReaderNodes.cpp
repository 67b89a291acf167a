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

void UniverseReader::readMaterials()
{
    // A material has no closing keyword: the next name starts the next material.
    entries("materials", [this] { readMaterial(); });
}

void UniverseReader::readMaterial()
{
    Material* material = m_universe.newMaterial(nullptr, nullptr);
    nameEntry(*m_universe.materials, material, diag::MaterialNameMissing, "material");
    auto nodeAfter = [this](int16_t keyword, UniNodeList& list, const char* kind) -> UniNode* {
        if (!accept(keyword))
            return nullptr;
        const char* nodeName = name();
        if (!nodeName)
            fail(diag::NameMissing);
        UniNode* node = findNode(list, nodeName);
        if (!node)
            failUnknown(0, kind, nodeName);
        return node;
    };
    // real "," real; false on a defect, which drops the material (and counts as read).
    auto pairAfter = [this](float& first, float& second) { return real(first) && accept(kw::Comma) && real(second); };
    auto dropped = [this, material] { removeNode(*m_universe.materials, material); };

    float value = 0;
    float second = 0;
    if (realAfter(kw::DiffuseReflectance, value))
        material->diffuseReflectance = value;
    if (realAfter(kw::SpecularReflectance, value))
        material->setSpecularReflectance(value);
    if (realAfter(kw::Roughness, value))
        material->setRoughness(radians(value));
    if (realAfter(kw::SpecuFaceColor, value))
        material->specuFaceColor = value;
    if (realAfter(kw::Transparency, value))
        material->setTransparency(value);
    if (realAfter(kw::TranspaEdgesAttenuation, value))
        material->setTranspaEdgesFactor(1 - value);
    if (realAfter(kw::Luminosity, value))
        material->luminosity = value;
    if (realAfter(kw::Scale, value))
        material->setScale(value);
    if (UniNode* texture = nodeAfter(kw::Texture, *m_universe.solidTextures, "solid texture"))
        material->setTexture(static_cast<SolidTexture*>(texture));
    if (UniNode* map = nodeAfter(kw::ColorMap, *m_universe.colorMaps, "colour map"))
        material->setColorMap(static_cast<ColorMap*>(map));
    if (UniNode* bumps = nodeAfter(kw::BumpsTexture, *m_universe.solidTextures, "solid texture"))
        material->setBumpsTexture(static_cast<SolidTexture*>(bumps));
    if (realAfter(kw::Bumpiness, value))
        material->setBumpiness(value);
    if (UniNode* picture = nodeAfter(kw::Picture, *m_universe.pictures, "picture"))
        material->setPicture(static_cast<DPicture*>(picture));
    if (accept(kw::PicProjectionType)) {
        const char* projection = name();
        if (!projection)
            fail(diag::NameMissing);
        material->setProjection(theApplication()->projParmizers().supplierOrThrow()->lookup(projection));
    }
    if (accept(kw::PicScales)) {
        if (!pairAfter(value, second))
            return dropped();
        material->setPicScaleX(value);
        material->setPicScaleY(second);
    }
    if (accept(kw::PicInterpolation))
        material->setPicInterpolation(switchValue() == 1);
    if (accept(kw::PicReplication))
        material->setPicReplication(switchValue() == 1);
    if (accept(kw::PicFlipFlap)) {
        switchValue();
        material->touch();
    }
    if (accept(kw::PicTilesDims)) {
        if (!pairAfter(value, second))
            return dropped();
        material->setPicTilesX(value);
        material->setPicTilesY(second);
    }
    if (realAfter(kw::PicShiftStep, value))
        material->touch();
    if (realAfter(kw::PicShiftTurbulence, value))
        material->touch();
    if (accept(kw::PicOrgTurbulence)) {
        if (!pairAfter(value, second))
            return dropped();
        material->touch();
    }
    if (accept(kw::PicTurbulence)) {
        const char* generatorName = name();
        if (!generatorName)
            fail(diag::NameMissing);
        auto* generator = static_cast<NoiseGenerator*>(findNode(*m_universe.noiseGenerators, generatorName));
        if (!generator)
            return dropped();
        material->setPicTurbulence(generator);
    }
    if (realAfter(kw::PicTurbulenceRatio, value))
        material->setPicTurbulenceRatio(value);
    if (accept(kw::PicTurbulenceFrequencies)) {
        Vect3 frequencies;
        if (!vector(frequencies))
            fail(diag::BadVector);
        material->setPicTurbulenceFrequencyX(frequencies.x);
        material->setPicTurbulenceFrequencyY(frequencies.y);
        material->setPicTurbulenceFrequencyZ(frequencies.z);
    }
    if (accept(kw::WorkRenderCol))
        material->setWorkRenderCol(colorAfterKeyword());
    if (realAfter(kw::OffsetRatio, value))
        material->setOffsetRatio(value);
    if (realAfter(kw::TiltAngle, value))
        material->setTiltAngle(value);
    if (accept(kw::Image))
        readImage(*material);
    if (accept(kw::Messages))
        readMessages(*material);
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
