#include "PageTestSupport.h"

#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ControlSite.h"
#include "platform/com/Persist.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/Display.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/Registry.h"
#include "player/TeskPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vn::test {

using namespace plat;

namespace {

// The program's registry: made at the first use, removed at the end of the program.
class ProgramRegistry {
public:
    ProgramRegistry()
    {
        char pattern[] = "/tmp/player-pages-XXXXXX";
        if (::mkdtemp(pattern))
            m_folder = pattern;
        m_file = m_folder + "/registry.vnreg";
    }
    ~ProgramRegistry()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::string& file() const { return m_file; }
    bool registered = false;

private:
    std::string m_folder;
    std::string m_file;
};

} // namespace

PageTestControls::PageTestControls()
{
    static ProgramRegistry s_registry;
    Registry::useProcessFile(s_registry.file());
    std::string error;
    void* library = loadServerLibrary(PAGE_TEST_CONTROLS, &error);
    EXPECT_NE(library, nullptr) << error;
    using RegisterEntry = HRESULT (*)();
    auto registerServer = reinterpret_cast<RegisterEntry>(serverEntry(library, "DllRegisterServer"));
    m_journal = reinterpret_cast<pagetest::JournalEntry>(serverEntry(library, "pageTestJournal"));
    m_liveCount = reinterpret_cast<pagetest::LiveCountEntry>(serverEntry(library, "pageTestLiveControls"));
    m_fireBare = reinterpret_cast<pagetest::FireBareEntry>(serverEntry(library, "pageTestFireBare"));
    m_activationResult
        = reinterpret_cast<pagetest::ActivationResultEntry>(serverEntry(library, "pageTestSetActivationResult"));
    if (!registerServer || !m_journal || !m_liveCount || !m_fireBare || !m_activationResult)
        throw std::runtime_error("the test controls' library lacks an entry");
    if (!s_registry.registered) {
        EXPECT_EQ(registerServer(), S_OK);
        s_registry.registered = true;
    }
    m_journal()->clear();
    m_activationResult(S_OK);
}

std::vector<std::string> PageTestControls::linesOf(int32_t childId) const
{
    std::string prefix = std::to_string(childId) + " ";
    std::vector<std::string> lines;
    for (const std::string& line : journal())
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

std::string PageTestControls::eventClass() { return pagetest::eventControlId.text(); }

std::string PageTestControls::eventClassLowerCase()
{
    std::string text = eventClass();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string PageTestControls::storageClass() { return pagetest::storageControlProgId; }

std::string PageTestControls::refusedClass() { return pagetest::refusedControlProgId; }

Recorder::Recorder(std::vector<std::string>* journal)
    : m_journal(journal)
{
    m_dispatchTable.method(u"Note", 1, [this](DispatchCall& call) {
        Variant value;
        HRESULT status = call.argumentAs(0, VT_BSTR, value);
        std::string text = succeeded(status) ? utf16ToUtf8(value.text()) : "?";
        m_journal->push_back("note " + text);
        if (onNote)
            onNote(text);
        return S_OK;
    });
}

FakePageManager::FakePageManager(std::vector<std::string>* journal)
    : m_journal(journal)
{
    if (!activeDisplay())
        setDisplay(std::make_unique<HeadlessDisplay>());
    CreateParams params;
    params.style = ws::popup | ws::visible | ws::border;
    params.rect = { 50, 40, 450, 340 };
    m_window = createWindow(params);
    EXPECT_TRUE(m_window);
    m_mainItem = makeObject<TeskNullMainDispatchSink>();
    m_documentItem = makeObject<TeskDocumentDispatchSink>(&m_script, this, nullptr);
    m_recorder = makeObject<Recorder>(journal);
    EXPECT_TRUE(m_script.initialise(this, u"VBScript"));
}

FakePageManager::~FakePageManager()
{
    m_script.close();
    destroyWindow(m_window);
}

IDispatch* FakePageManager::currentPageItem() { return current ? current->pageItem() : nullptr; }

std::optional<DispId> FakePageManager::findObject(std::u16string_view name)
{
    if (equalsIgnoringCase(name, u"Recorder"))
        return recorderId;
    for (TeskPage* page : { current, main })
        if (page)
            for (const auto& object : page->objects())
                if (equalsIgnoringCase(object->name(), name))
                    return object->dispatchId();
    return std::nullopt;
}

IDispatch* FakePageManager::objectDispatch(DispId id)
{
    if (id == recorderId) {
        m_recorder->AddRef();
        return m_recorder.get();
    }
    for (TeskPage* page : { current, main })
        if (page)
            for (const auto& object : page->objects())
                if (object->dispatchId() == id)
                    return object->controlDispatch();
    return nullptr;
}

bool FakePageManager::addScriptText(std::u16string_view text)
{
    std::string shown = utf16ToUtf8(text);
    for (size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at))
        shown.replace(at, 2, "|");
    m_journal->push_back("script " + shown);
    return m_script.addScriptText(text);
}

void FakePageManager::updateWindow()
{
    ++windowUpdates;
    plat::updateWindow(m_window);
}

TeskHandler handler(std::string eventName, std::string body, std::string parameters)
{
    return TeskHandler { std::move(eventName), std::move(parameters), std::move(body) };
}

TeskObjectRecord objectRecord(std::string classString, std::string name, Rect rect, std::vector<TeskHandler> handlers,
    std::vector<uint8_t> state)
{
    TeskObjectRecord record;
    record.classString = std::move(classString);
    record.name = std::move(name);
    record.rectangle = rect;
    record.handlers = std::move(handlers);
    record.state = std::move(state);
    return record;
}

std::vector<uint8_t> eventControlState(int32_t value, const std::string& text)
{
    InterfacePtr<IPersistStreamInit> persist;
    EXPECT_EQ(createInstance(pagetest::eventControlId, persist), S_OK);
    if (!persist)
        return {};
    EXPECT_EQ(persist->InitNew(), S_OK);
    auto dispatch = InterfacePtr<IDispatch>::query(persist.get());
    EXPECT_EQ(setDispatchProperty(dispatch.get(), pagetest::valueId, Variant(value)), S_OK);
    EXPECT_EQ(setDispatchProperty(dispatch.get(), pagetest::textId, Variant(utf8ToUtf16(text))), S_OK);
    auto store = std::make_shared<VectorByteStore>();
    InterfacePtr<IStream> stream = createStreamOnStore(store);
    EXPECT_EQ(persist->Save(stream.get(), true), S_OK);
    return store->bytes();
}

} // namespace vn::test
