#include "ExampleSupport.h"

#include "components/widgets/displays/BasicDisplays.h"
#include "control/PlugCompoCtrl.h"
#include "control/PlugCompoIds.h"
#include "core/Vandrel.h"
#include "platform/com/Activation.h"
#include "platform/com/Persist.h"
#include "platform/com/Stream.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/Window.h"
#include "player/TeskDocumentLoader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace examples_test {

using namespace plat;

std::vector<std::string> exampleNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(VN_EXAMPLES_SOURCE_DIR)) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory() && std::filesystem::exists(entry.path() / (name + ".tesk")))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string sourcePath(const std::string& name)
{
    return std::string(VN_EXAMPLES_SOURCE_DIR) + "/" + name + "/" + name + ".tesk";
}

std::string documentPath(const std::string& name) { return std::string(VN_EXAMPLES_BINARY_DIR) + "/" + name + ".tsk"; }

bool canCreate(const std::string& classString)
{
    InterfacePtr<IUnknown> object;
    return createInstance(classString, IUnknown::iid, object.receiveVoid()) == S_OK && object;
}

const vn::TeskPageRecord& pageNamed(const vn::TeskDocument& document, const std::string& name)
{
    for (const vn::TeskPageRecord& page : document.pages)
        if (page.name == name)
            return page;
    throw std::runtime_error("no page " + name);
}

vn::TeskDocument openExample(const std::string& name)
{
    vn::TeskDocument document;
    EXPECT_TRUE(vn::TeskDocumentLoader::open(documentPath(name), document, canCreate)) << name;
    return document;
}

void RegisteredEngine::SetUp()
{
    if (!activeDisplay())
        setDisplay(std::make_unique<HeadlessDisplay>());
    ASSERT_EQ(runCommand(std::string(VN_REGSVR) + " -s " + VNCORE_LIBRARY), 0);
}

namespace {

// Records the PlugCompo events of one object by their names.
class EventRecorder : public DispatchObject<> {
public:
    EventRecorder(std::string object, std::shared_ptr<std::vector<HeardEvent>> events)
    {
        const char* names[] = {"InsertControl", "SendSignal", "SendBoolean", "SendInteger", "SendReal", "SendText"};
        for (int id = 1; id <= 6; ++id) {
            std::string event = names[id - 1];
            std::u16string wide(event.begin(), event.end());
            m_dispatchTable.method(wide, id, [object, event, events](DispatchCall& call) {
                HeardEvent& heard = events->emplace_back();
                heard.object = object;
                heard.event = event;
                for (uint32_t i = 0; i < call.count(); ++i)
                    heard.arguments.push_back(call.argument(i));
                return S_OK;
            });
        }
    }
};

vn::CPlugCompoCtrl* plugCompoOf(const InterfacePtr<ControlSite>& site)
{
    return dynamic_cast<vn::CPlugCompoCtrl*>(static_cast<IDispatch*>(site->dispatch().get()));
}

} // namespace

PageBench::PageBench(const vn::TeskPageRecord& page)
    : m_events(std::make_shared<std::vector<HeardEvent>>())
{
    CreateParams params;
    params.style = ws::popup | ws::visible;
    params.rect = {0, 0, 640, 480}; // a project window's size when its source gives none
    m_window = createWindow(params);
    EXPECT_TRUE(m_window);
    vn::getVandrel()->onIdle();
    int32_t id = 100;
    for (const vn::TeskObjectRecord& object : page.objects) {
        ControlSite::Placement placement;
        placement.style = ws::visible;
        placement.rect = object.rectangle;
        placement.parent = m_window;
        placement.id = id++;
        InterfacePtr<ControlSite> site;
        EXPECT_EQ(ControlSite::create(object.classString, placement, site), S_OK) << object.name;
        if (!site)
            continue;
        auto persist = InterfacePtr<IPersistStreamInit>::query(site->control());
        EXPECT_TRUE(persist) << object.name;
        if (persist && !object.state.empty()) {
            auto store = std::make_shared<VectorByteStore>(object.state);
            EXPECT_EQ(persist->Load(createStreamOnStore(store).get()), S_OK) << object.name;
        }
        auto container = InterfacePtr<IConnectionPointContainer>::query(site->control());
        InterfacePtr<IConnectionPoint> point;
        if (container && container->FindConnectionPoint(vn::plugcompo::eventsId, point.receive()) == S_OK) {
            auto recorder = makeObject<EventRecorder>(object.name, m_events);
            uint32_t cookie = 0;
            EXPECT_EQ(point->Advise(recorder.get(), &cookie), S_OK);
            m_advised.emplace_back(point, cookie);
            m_sinks.push_back(InterfacePtr<IDispatch>(recorder.get()));
        }
        m_sites[object.name] = site;
    }
}

PageBench::~PageBench()
{
    for (auto& [point, cookie] : m_advised)
        point->Unadvise(cookie);
    for (auto& [name, site] : m_sites)
        site->destroy();
    m_sites.clear();
    vn::getVandrel()->onIdle();
    vn::getVandrel()->shutdown();   // the message window and refresh timer the views brought
    destroyWindow(m_window);
}

void PageBench::idle(int passes)
{
    for (int i = 0; i < passes; ++i)
        vn::getVandrel()->onIdle();
}

IDispatch* PageBench::dispatchOf(const std::string& object) const
{
    auto found = m_sites.find(object);
    if (found == m_sites.end()) {
        ADD_FAILURE() << "no object " << object;
        return nullptr;
    }
    return found->second->dispatch().get();
}

void PageBench::injectSignal(const std::string& object)
{
    if (IDispatch* dispatch = dispatchOf(object)) {
        EXPECT_EQ(invokeDispatch(dispatch, vn::plugcompo::injectSignal, DISPATCH_METHOD, {}), S_OK) << object;
    }
}

void PageBench::injectInteger(const std::string& object, int32_t value)
{
    if (IDispatch* dispatch = dispatchOf(object)) {
        EXPECT_EQ(invokeDispatch(dispatch, vn::plugcompo::injectInteger, DISPATCH_METHOD, {Variant(value)}), S_OK) << object;
    }
}

void PageBench::injectText(const std::string& object, const std::u16string& value)
{
    if (IDispatch* dispatch = dispatchOf(object)) {
        EXPECT_EQ(invokeDispatch(dispatch, vn::plugcompo::injectText, DISPATCH_METHOD, {Variant(value.c_str())}), S_OK) << object;
    }
}

std::string PageBench::processorType(const std::string& object) const
{
    auto found = m_sites.find(object);
    if (found == m_sites.end())
        return std::string();
    vn::CPlugCompoCtrl* control = plugCompoOf(found->second);
    if (!control || !control->view() || !control->view()->processor)
        return std::string();
    return control->view()->processor->getType()->name();
}

// The processor of the named object's control as a T; null when it is none.
template <class T>
T* processorAs(const std::map<std::string, plat::InterfacePtr<plat::ControlSite>>& sites, const std::string& object)
{
    auto found = sites.find(object);
    if (found == sites.end())
        return nullptr;
    vn::CPlugCompoCtrl* control = plugCompoOf(found->second);
    if (!control || !control->view())
        return nullptr;
    return dynamic_cast<T*>(control->view()->processor.get());
}

vn::Processor* PageBench::processor(const std::string& object) const
{
    return processorAs<vn::Processor>(m_sites, object);
}

std::optional<int32_t> PageBench::integerShown(const std::string& object) const
{
    if (auto* display = processorAs<vn::IntegerDisplay>(m_sites, object))
        return display->value.get();
    return std::nullopt;
}

std::optional<std::string> PageBench::textShown(const std::string& object) const
{
    if (auto* display = processorAs<vn::TextDisplay>(m_sites, object))
        return std::string(display->curStr.get().c_str());
    return std::nullopt;
}

WindowHandle PageBench::controlWindow(const std::string& object) const
{
    auto found = m_sites.find(object);
    return found == m_sites.end() ? WindowHandle() : found->second->window();
}

std::pair<std::string, std::string> PageBench::viewTexts(const std::string& object) const
{
    auto found = m_sites.find(object);
    if (found == m_sites.end())
        return {};
    vn::CPlugCompoCtrl* control = plugCompoOf(found->second);
    if (!control || !control->view())
        return {};
    return {control->view()->buildPresentationData().c_str(), control->view()->buildStoredData().c_str()};
}

const std::vector<HeardEvent>& PageBench::events() const { return *m_events; }

void PageBench::clearEvents() { m_events->clear(); }

} // namespace examples_test
