#include "engine3d/UniverseReader.h"

#include "core/FatalLog.h"
#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/LightSource.h"
#include "engine3d/Limits.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileRead.h"
#include "ui/Picture24.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vn::e3d {

// The names of one list of the universe, built from the list on first use.
class UniverseReader::NameIndex {
public:
    explicit NameIndex(UniNodeList& indexed) : list(indexed) { rebuild(); }

    void rebuild()
    {
        nodes.clear();
        for (UniNode* node : NodesOf<UniNode>(list))
            if (node->name)
                nodes.emplace(node->getName(), node);
        stale = false;
    }

    UniNodeList& list;
    std::unordered_map<std::string, UniNode*> nodes;
    bool stale = false;
};

UniverseReader::UniverseReader(std::FILE* file, Universe& universe, PictureFactory* pictureFactory,
                               bool createWorkSources)
    : m_file(file), m_tokens(file), m_universe(universe),
      m_pictures(pictureFactory ? pictureFactory : theApplication()->pictureFactory()),
      m_createWorkSources(createWorkSources)
{
}

UniverseReader::~UniverseReader() = default;

void UniverseReader::describeFile(const char* fileName, int32_t linesBefore)
{
    m_fileName = fileName ? plat::hostPathText(fileName) : "";
    m_linesBefore = linesBefore;
    // The folder of the file, as a folder prefix in the engine's form.
    m_proxyFolder.clear();
    const std::string host = fileName ? plat::mapPath(fileName) : std::string();
    const std::size_t slash = host.rfind('/');
    if (slash != std::string::npos) {
        m_proxyFolder = plat::platformPathFromHost(host.substr(0, slash + 1));
        if (m_proxyFolder.empty() || (m_proxyFolder.back() != '\\' && m_proxyFolder.back() != '/'))
            m_proxyFolder += '\\';
    }
}

int UniverseReader::read()
{
    m_tokens.reset();
    m_diagnostic = 0;
    m_failureWords.clear();
    m_cutInside.clear();
    m_failureLogged = false;
    m_proxies.clear();
    int result = kReadDone;
    try {
        readSections();
    } catch (const Stop& stop) {
        result = stop.result;
    }
    if (plat::readEnded(m_file)) {
        // The program's end stopped the read, wherever it stood: the file is at no fault, and
        // the caller says why it has no universe.
        m_diagnostic = 0;
        m_failureWords = plat::kReadEndedReason;
        return kReadFormatError;
    }
    // A refused number, name or line ended the read wherever it stood.
    if (m_tokens.refused()) {
        result = kReadFormatError;
        m_failureWords = m_tokens.refusal() + " refused";
        logFailure();
    } else if (logCut()) {
        m_diagnostic = diag::EndMissing;
        m_failureWords = "the file ends inside " + m_cutInside;
        result = kReadFormatError;
    }
    if (result == kReadDone)
        logUnreadText();
    return result;
}

UniverseReader::Open::~Open()
{
    if (m_reader.m_cutInside.empty() && m_reader.m_tokens.endReached())
        m_reader.m_cutInside = std::move(m_what);
}

bool UniverseReader::logCut()
{
    if (m_cutInside.empty())
        return false;
    fatalLog((logPrefix() + "the file ends inside " + m_cutInside + ", it is cut short: nothing of it is read")
                 .c_str());
    m_failureLogged = true;
    return true;
}

std::string UniverseReader::logPrefix(int32_t line) const
{
    return universeFileLine(m_fileName, line < 0 ? m_linesBefore + lineCount() : line);
}

std::string fileAndLine(const std::string& fileName, int32_t line)
{
    return fileName + ", line " + std::to_string(std::max(line, 1)) + ": ";
}

std::string universeFileLine(const std::string& fileName, int32_t line)
{
    return "Universe file" + std::string(fileName.empty() ? "" : " ") + fileAndLine(fileName, line);
}

void UniverseReader::logUnreadText()
{
    std::string word;
    if (m_tokens.nextWord(word))
        fatalLog((logPrefix() + "reading stopped at \"" + word + "\", the rest of the file is not read").c_str());
}

void UniverseReader::readSections()
{
    if (!accept(kw::Palette))
        failExpecting(0, "\"Palette:\"", kReadNotUniverse);
    {
        Open open(*this, "the palette");
        readPalette();
    }
    struct Section {
        int16_t keyword;
        void (UniverseReader::*read)();
        const char* what;
    };
    const Section optional[] = {
        {kw::ColorMaps, &UniverseReader::readColorMaps, "the colour maps"},
        {kw::NoiseGenerators, &UniverseReader::readNoiseGenerators, "the noise generators"},
        {kw::SolidTextures, &UniverseReader::readSolidTextures, "the solid textures"},
        {kw::Pictures, &UniverseReader::readPictures, "the pictures"},
        {kw::Materials, &UniverseReader::readMaterials, "the materials"},
        {kw::RenderingConfigs, &UniverseReader::readRenderingConfigs, "the rendering configurations"},
        {kw::WorkLighting, &UniverseReader::readWorkLighting, "the work lighting"},
        {kw::RealisticLighting, &UniverseReader::readRealLighting, "the realistic lighting"},
    };
    for (const Section& section : optional)
        if (accept(section.keyword)) {
            Open open(*this, section.what);
            (this->*section.read)();
        }
    readLightSources();
    readShapes();
    readObjects();
    // Proxy files are not opened once the program is ending.
    if (plat::readEnded(m_file))
        throw Stop{kReadFormatError};
    loadProxies();
    if (accept(kw::HooksLinks)) {
        Open open(*this, "the hook links");
        readHooksLinks();
    }
    if (accept(kw::Benchmark)) {
        Open open(*this, "the benchmark");
        readBenchmark();
    }
}

void UniverseReader::checkListSize(int64_t count, const char* what)
{
    if (count < kMaxListItems)
        return;
    refuseBeyondLimit("more than " + std::to_string(kMaxListItems) + " " + what + " refused");
}

void UniverseReader::refuseBeyondLimit(std::string words)
{
    m_failureWords = std::move(words);
    logFailure();
    throw Stop{kReadFormatError};
}

void UniverseReader::logFailure()
{
    fatalLog((logPrefix() + m_failureWords).c_str());
    m_failureLogged = true;
}

// ---- values ------------------------------------------------------------------------------

bool UniverseReader::real(float& out)
{
    if (!m_tokens.accept(tok::Real))
        return false;
    out = m_tokens.value().real;
    return true;
}

bool UniverseReader::integer(int32_t& out)
{
    if (!m_tokens.accept(tok::Integer))
        return false;
    out = m_tokens.value().integer;
    return true;
}

const char* UniverseReader::name() { return m_tokens.accept(tok::Name) ? m_tokens.value().name : nullptr; }

const char* UniverseReader::reference()
{
    return m_tokens.accept(tok::Reference) ? m_tokens.value().name : nullptr;
}

bool UniverseReader::text(std::string& out)
{
    if (!m_tokens.accept(tok::Text))
        return false;
    out = m_tokens.value().text;
    return true;
}

bool UniverseReader::vector(Vect3& out)
{
    return real(out.x) && accept(kw::Comma) && real(out.y) && accept(kw::Comma) && real(out.z);
}

int UniverseReader::switchValue()
{
    if (accept(kw::Off))
        return 0;
    if (accept(kw::On))
        return 1;
    return -1;
}

float UniverseReader::requiredReal(int16_t keyword, int16_t keywordMissing)
{
    float value = 0;
    if (!accept(keyword))
        fail(keywordMissing);
    if (!real(value))
        fail(diag::RealMissing);
    return value;
}

bool UniverseReader::realAfter(int16_t keyword, float& value)
{
    if (!accept(keyword))
        return false;
    if (!real(value))
        fail(diag::RealMissing);
    return true;
}

Vect3 UniverseReader::positionEntry()
{
    Vect3 position;
    if (!vector(position))
        fail(diag::BadVector);
    if (!accept(kw::Semicolon))
        fail(diag::SemicolonMissing);
    return position;
}

float UniverseReader::radians(float degrees) { return degrees * 0.017453294f; }

// ---- names -------------------------------------------------------------------------------

UniverseReader::NameIndex& UniverseReader::indexOf(UniNodeList& list)
{
    for (auto& index : m_indexes)
        if (&index->list == &list) {
            if (index->stale)
                index->rebuild();
            return *index;
        }
    m_indexes.push_back(std::make_unique<NameIndex>(list));
    return *m_indexes.back();
}

void UniverseReader::invalidateIndexes()
{
    for (auto& index : m_indexes)
        index->stale = true;
}

UniNode* UniverseReader::findNode(UniNodeList& list, const char* name)
{
    if (!name)
        return nullptr;
    NameIndex& index = indexOf(list);
    auto found = index.nodes.find(name);
    return found == index.nodes.end() ? nullptr : found->second;
}

TovColor* UniverseReader::findColor(const char* name)
{
    return static_cast<TovColor*>(findNode(*m_universe.palette, name));
}

void UniverseReader::nameEntry(UniNodeList& list, UniNode* node, int16_t nameMissing, const char* kind)
{
    refuseKeywordForName(nameMissing);
    const char* entryName = name();
    if (!entryName)
        fail(nameMissing);
    if (!nameNode(list, node, entryName))
        failNameUsed(0, kind, entryName);
}

bool UniverseReader::nameNode(UniNodeList& list, UniNode* node, const char* name)
{
    NameIndex& index = indexOf(list);
    if (index.nodes.count(name))
        return false;
    if (!node->setName(name))
        fail(0, kReadNoMemory);
    index.nodes.emplace(name, node);
    return true;
}

void UniverseReader::forgetName(UniNodeList& list, const UniNode* node)
{
    if (node->name)
        indexOf(list).nodes.erase(node->getName());
}

void UniverseReader::removeNode(UniNodeList& list, UniNode* node)
{
    forgetName(list, node);
    node->removeUnlessUsed(false);
}

TovColor* UniverseReader::colorAfterKeyword()
{
    const char* colorName = reference();
    if (!colorName)
        fail(diag::NameMissing);
    TovColor* color = findColor(colorName);
    if (!color)
        failUnknown(diag::UnknownColor, "colour", colorName);
    return color;
}

// ---- palette and lighting ----------------------------------------------------------------

void UniverseReader::readPalette()
{
    entries("palette colours", [this] {
        TovColor* color = m_universe.newColor(nullptr, nullptr);
        nameEntry(*m_universe.palette, color, diag::PaletteNameMissing, "colour");
        color->setColor(positionEntry());
    });
}

void UniverseReader::readWorkLighting()
{
    WorkLighting& lighting = m_universe.workLighting;
    lighting.setAmbient(requiredReal(kw::Ambient, diag::AmbientMissing));
    if (!accept(kw::Sources))
        failExpecting(0, "\"Sources:\"", kReadNotUniverse);
    entries("work sources", [this] {
        Vect3 position = positionEntry();
        // A proxy file's work sources are read over.
        if (m_createWorkSources)
            m_universe.addWorkSource()->position = toVect4(position);
    });
    lighting.setSaturation(requiredReal(kw::Saturation, diag::SaturationMissing));
    float ignored = 0;
    if (realAfter(kw::MaxDistGlue, ignored))
        notifyAppModified();
    if (!accept(kw::End))
        fail(diag::EndMissing);
}

void UniverseReader::readRealLighting()
{
    RealLighting& lighting = m_universe.realLighting;
    lighting.setAmbient(requiredReal(kw::Ambient, diag::AmbientMissing));
    if (accept(kw::AmbientColor))
        lighting.setAmbientColor(colorAfterKeyword());
    lighting.setSaturation(requiredReal(kw::Saturation, diag::SaturationMissing));
    if (accept(kw::FogActivity))
        lighting.setFogActivity(switchValue() == 1 ? 1 : 0);
    if (accept(kw::FogColor))
        lighting.setFogColor(colorAfterKeyword());
    float distance = 0;
    if (realAfter(kw::SaturatedFogDist, distance))
        lighting.setSaturatedFogDist(distance);
    if (!accept(kw::End))
        fail(diag::EndMissing);
}

void UniverseReader::readLightSources()
{
    for (;;) {
        bool spot = false;
        if (accept(kw::SpotLight))
            spot = true;
        else if (!accept(kw::OmniLight))
            return;
        LightSource* light = m_universe.newLightSource(spot);
        Open open(*this, "a light source");
        const char* lightName = name();
        if (!lightName)
            fail(diag::NameMissing);
        open.rename(std::string("the light source ") + lightName);
        if (!nameNode(*m_universe.lightSources, light, lightName))
            failNameUsed(0, "light source", lightName, kReadNameUsed);
        // A body that fails is not reported: what follows is read as the next element.
        light->read(*this);
    }
}

void UniverseReader::readBenchmark()
{
    UniverseSettings& settings = m_universe.settings;
    // A vector that may be cut short: (0, 0, 0), then the components given.
    auto partialVector = [this](Vect4& field, bool degrees) {
        field = Vect4{};
        float* components[3] = {&field.x, &field.y, &field.z};
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !accept(kw::Comma))
                break;
            float value = 0;
            if (!real(value))
                break;
            *components[i] = degrees ? radians(value) : value;
        }
    };
    for (;;) {
        float value = 0;
        int32_t frames = 0;
        if (accept(kw::End))
            return;
        if (accept(kw::FocalDist)) {
            if (real(value))
                settings.focalDist = value;
        } else if (accept(kw::StartPos)) {
            partialVector(settings.startPos, false);
        } else if (accept(kw::LastPos)) {
            partialVector(settings.lastPos, false);
        } else if (accept(kw::StartObsOrt)) {
            partialVector(settings.startObsOrt, true);
        } else if (accept(kw::StartObjOrt)) {
            partialVector(settings.startObjOrt, true);
        } else if (accept(kw::LastObsOrt)) {
            partialVector(settings.lastObsOrt, true);
        } else if (accept(kw::LastObjOrt)) {
            partialVector(settings.lastObjOrt, true);
        } else if (accept(kw::NrOfFrames)) {
            if (integer(frames))
                settings.nrOfFrames = frames;
        } else {
            return;
        }
    }
}

// ---- images and messages -----------------------------------------------------------------

void UniverseReader::readImage(UniNode& node)
{
    float gamma = 0;
    float quality = 0;
    int32_t width = 0;
    int32_t height = 0;
    if (!(accept(kw::GammaFactor) && real(gamma) && accept(kw::Quality) && real(quality) && accept(kw::Width) &&
          integer(width) && accept(kw::Height) && integer(height) && accept(kw::BitMap)))
        return;
    if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        refuseBeyondLimit("an image of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels refused");
    }
    Picture24* picture = m_pictures->createPicture(Dims{int16_t(width), int16_t(height)});
    if (!picture)
        fail(0, kReadNoMemory);
    notifyAppModified();
    node.image.clear();
    node.image.picture.reset(picture);
    node.image.stamp = node.stamp;
    node.image.gamma = gamma;
    m_tokens.readTextBitmap(picture);
    if (accept(kw::End))
        accept(kw::End);
}

Ref<Language> UniverseReader::language(const char* languageName)
{
    // Languages are known by name: every text of one language in the file shares one object.
    auto found = m_languages.find(languageName);
    if (found != m_languages.end())
        return found->second;
    Ref<Language> made = makeObj<Language>(Str(languageName));
    m_languages.emplace(languageName, made);
    return made;
}

void UniverseReader::readMessages(UniNode& node)
{
    if (!node.messages)
        return;
    // The entries of this block by language, so that a second text of a language replaces the
    // first without a scan of the list.
    std::unordered_map<const Language*, LocaleTextString*> texts;
    for (LocaleTextString* entry : NodesOf<LocaleTextString>(*node.messages))
        texts.emplace(entry->language.get(), entry);
    int64_t count = 0;
    while (!accept(kw::End)) {
        checkListSize(count++, "messages");
        // An entry without its language or its text ends the block.
        const char* languageName = name();
        if (!languageName)
            return;
        Ref<Language> entryLanguage = language(languageName);
        std::string message;
        if (!text(message))
            return;
        LocaleTextString*& entry = texts[entryLanguage.get()];
        if (!entry)
            entry = static_cast<LocaleTextString*>(node.messages->append(new LocaleTextString(entryLanguage)));
        if (!entry->text.assign(message.c_str()))
            fail(0, kReadNoMemory);
    }
}

// ---- the entry point ---------------------------------------------------------------------

int readUniverseText(std::FILE* file, int* lineCount, int16_t* diagnostic, Universe* universe,
                     PictureFactory* pictureFactory, bool createWorkSources, const char* fileName,
                     int32_t linesBefore, bool* failureLogged, std::string* failureWords)
{
    UniverseReader reader(file, *universe, pictureFactory, createWorkSources);
    reader.describeFile(fileName, linesBefore);
    int result = reader.read();
    if (lineCount)
        *lineCount = reader.lineCount();
    if (diagnostic)
        *diagnostic = reader.diagnostic();
    if (failureWords)
        *failureWords = result != kReadDone ? reader.failureWords() : std::string();
    if (failureLogged)
        *failureLogged = result != kReadDone && reader.failureLogged();
    return result;
}

} // namespace vn::e3d
