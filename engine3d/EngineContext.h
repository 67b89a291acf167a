// The engine context: everything the 3D engine needs of its host application comes through one
// interface, IMiniAppli: the language of texts, the base folder of picture files, a lock state
// with busy notifications, the picture and real-time factories, the hook called before every
// change of the scene (notifyAppModified), and the registries of fall-off functions and
// texture projections. Here the host is PseudoApp, one static object that theApplication()
// designates for the life of the process.
//
// The same file holds the per-language texts of scene nodes: Language (a named engine object)
// and LocaleTextString (a node of a UniNode's messages list, at most one per Language object).
#pragma once

#include "core/Atom.h"
#include "core/Named.h"
#include "core/Str.h"
#include "engine3d/Node.h"

#include <cstdio>
#include <memory>

namespace vn {
class PictureFactory;
class RealTimeFactory;
}

namespace vn::e3d {

class FallOffFunctions;
class ProjParmizers;

class Language : public NamedObj {
    VN_OBJ(Language)
    VN_ATOM(Str, name);

    Language() = default;
    explicit Language(const Str& languageName) : name(languageName) {}
    void getName(Str& out) const override { out = name.get(); }
};

class IMiniAppli {
public:
    virtual ~IMiniAppli() = default;
    virtual Ref<Language> getLanguage() = 0;
    // Copies the text into the buffer; answers its length + 1.
    virtual int getBasePath(char* buffer) = 0;
    virtual int getPicturesFolder(char* buffer) = 0;
    virtual bool isLocked() = 0;
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;
    virtual PictureFactory* pictureFactory() = 0;
    virtual RealTimeFactory* realTimeFactory() = 0;
    // Called before every change of the scene model.
    virtual void notifyModified() = 0;
    virtual Ref<FallOffFunctions> fallOffFunctions() = 0;
    virtual Ref<ProjParmizers> projParmizers() = 0;
};

class PseudoApp : public IMiniAppli {
public:
    PseudoApp();
    ~PseudoApp() override;

    // A new Language named "Pseudo" on each call.
    Ref<Language> getLanguage() override;
    int getBasePath(char* buffer) override;
    // "pics".
    int getPicturesFolder(char* buffer) override;
    bool isLocked() override { return false; }
    void beginBusy() override {}
    void endBusy() override {}
    PictureFactory* pictureFactory() override { return m_pictures.get(); }
    RealTimeFactory* realTimeFactory() override { return m_timing.get(); }
    void notifyModified() override {}
    Ref<FallOffFunctions> fallOffFunctions() override;
    Ref<ProjParmizers> projParmizers() override;

    // The folder (a backslash appended when missing) under which picture names without a
    // folder are looked up.
    void setBasePath(const Str& path);

private:
    std::unique_ptr<PictureFactory> m_pictures;
    std::unique_ptr<RealTimeFactory> m_timing;
    Ref<FallOffFunctions> m_fallOff;
    Ref<ProjParmizers> m_projections;
    Str m_basePath;
};

// The engine's application: the static PseudoApp.
PseudoApp* theApplication();
// The application's modification hook.
void notifyAppModified();

// One text of a node in one language.
class LocaleTextString : public Node {
public:
    explicit LocaleTextString(const Ref<Language>& textLanguage) : language(textLanguage) {}

    Ref<Language> language;
    OwnedText text;
};

// Operations on a messages list. Entries are matched by Language object, not by name.
LocaleTextString* findText(const NodeList& messages, const Ref<Language>& language);
void setText(NodeList& messages, const Ref<Language>& language, const char* text);
void removeTexts(NodeList& messages, const Ref<Language>& language);
// "  Messages:\n", "    %s <%s>\n" per entry (at most 199 characters of text), "  End\n";
// nothing for an empty list. An entry without a language raises ConcreteUndefinedExcep.
void writeMessages(const NodeList& messages, std::FILE* file);

} // namespace vn::e3d
