#include "engine3d/EngineContext.h"

#include "core/RealTimeFactory.h"
#include "engine3d/procedural/FallOffFunctions.h"
#include "engine3d/procedural/ProjectionParmizers.h"
#include "ui/Picture24.h"

#include <cstring>
#include <new>

namespace vn::e3d {

PseudoApp::PseudoApp()
    : m_pictures(new ConcretePictureFactory()), m_timing(newRealTimeFactory()),
      m_fallOff(makeObj<FallOffFunctions>()), m_projections(makeObj<ProjParmizers>())
{
}

PseudoApp::~PseudoApp()
{
    m_fallOff = nullptr;
    m_projections = nullptr;
}

Ref<Language> PseudoApp::getLanguage() { return makeObj<Language>(Str("Pseudo")); }

int PseudoApp::getBasePath(char* buffer)
{
    std::memcpy(buffer, m_basePath.c_str(), std::size_t(m_basePath.length()) + 1);
    return m_basePath.length() + 1;
}

int PseudoApp::getPicturesFolder(char* buffer)
{
    std::strcpy(buffer, "pics");
    return 5;
}

Ref<FallOffFunctions> PseudoApp::fallOffFunctions() { return m_fallOff; }

Ref<ProjParmizers> PseudoApp::projParmizers() { return m_projections; }

void PseudoApp::setBasePath(const Str& path)
{
    std::string text = path.c_str();
    if (!text.empty() && text.back() != '\\')
        text += '\\';
    m_basePath = Str(text.c_str());
}

PseudoApp* theApplication()
{
    // Made on first use and kept until the process ends: universes may outlive static
    // destruction order.
    static PseudoApp* const s_application = new PseudoApp();
    return s_application;
}

void notifyAppModified() { theApplication()->notifyModified(); }

LocaleTextString* findText(const NodeList& messages, const Ref<Language>& language)
{
    for (LocaleTextString* entry : NodesOf<LocaleTextString>(messages))
        if (entry->language.get() == language.get())
            return entry;
    return nullptr;
}

void setText(NodeList& messages, const Ref<Language>& language, const char* text)
{
    LocaleTextString* entry = findText(messages, language);
    if (!entry)
        entry = static_cast<LocaleTextString*>(messages.append(new LocaleTextString(language)));
    if (!entry->text.assign(text))
        throw std::bad_alloc();
}

void removeTexts(NodeList& messages, const Ref<Language>& language)
{
    for (LocaleTextString* entry : NodesOf<LocaleTextString>(messages))
        if (entry->language.get() == language.get())
            delete entry;
}

void writeMessages(const NodeList& messages, std::FILE* file)
{
    if (messages.isEmpty())
        return;
    std::fputs("  Messages:\n", file);
    for (LocaleTextString* entry : NodesOf<LocaleTextString>(messages)) {
        Str languageName;
        entry->language.supplierOrThrow()->getName(languageName);
        char text[200] = {};
        if (entry->text)
            std::strncpy(text, entry->text.c_str(), 199);
        std::fprintf(file, "    %s <%s>\n", languageName.c_str(), text);
    }
    std::fputs("  End\n", file);
}

} // namespace vn::e3d
