#include "IdeProcessorsSupport.h"
#include "ide/BasicLayersMan.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Messages.h"

namespace ide_test {

namespace {

class LayersProcessorsTest : public IdeFixture {
protected:
    void TearDown() override
    {
        m_logs.clear();
        IdeFixture::TearDown();
    }
    EmitLog& watch(const Ref<ProcessorView>& view)
    {
        m_logs.push_back(std::make_unique<EmitLog>());
        m_logs.back()->watch(processorOf(view));
        return *m_logs.back();
    }
    // A document area answering which of its children is active, with one edited page in it.
    plat::WindowHandle documentPage()
    {
        plat::CreateParams area;
        area.style = plat::ws::visible | plat::ws::popup;
        area.rect = {0, 0, 700, 500};
        area.procedure = [this](plat::WindowHandle window, plat::MessageId message, plat::WParam wParam,
                                plat::LParam lParam) -> plat::LResult {
            if (message == plat::wm::mdiGetActive)
                return plat::LResult(plat::handleToParam(m_active));
            return plat::defaultWindowProcedure(window, message, wParam, lParam);
        };
        plat::WindowHandle client = plat::createWindow(area);
        m_windows.push_back(client);
        plat::CreateParams document;
        document.style = plat::ws::visible | plat::ws::child | plat::ws::thickFrame;
        document.rect = {10, 10, 600, 400};
        document.parent = client;
        return plat::createWindow(document);
    }
    void idle() { m_manager->onIdle(); }
    static void clearAll(std::initializer_list<EmitLog*> logs)
    {
        for (EmitLog* log : logs)
            log->clear();
    }

    plat::WindowHandle m_active;
    std::vector<std::unique_ptr<EmitLog>> m_logs;
};

} // namespace

TEST_F(LayersProcessorsTest, LayersControlReportsAndDrivesItsOwnWorkScreen)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> control = newView(screen, "LayersControl");
    Ref<ProcessorView> other = newView(screen, "IdeSink", {100, 100, 180, 140});
    EmitLog& log = watch(control);
    EXPECT_EQ(processorOf(control)->inputs.size(), 3);
    EXPECT_EQ(processorOf(control)->outputs.size(), 2);
    idle();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"allLayers=[Main]", "layersVisibility=[True]"}));

    log.clear();
    idle();
    EXPECT_TRUE(log.entries.empty());

    // An unknown name tells nobody, so nothing is sent again.
    deliver(processorOf(control), "toggleLayer", makeObj<TextTk>(Str("Nowhere")));
    idle();
    EXPECT_TRUE(log.entries.empty());

    deliver(processorOf(control), "setLayerOff", makeObj<TextTk>(Str("Main")));
    EXPECT_TRUE(log.entries.empty());
    idle();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"allLayers=[Main]", "layersVisibility=[False]"}));
    EXPECT_FALSE(screenOf(screen)->getLayersMan()->getMainLayer()->isVisible());

    log.clear();
    deliver(processorOf(control), "toggleLayer", makeObj<TextTk>(Str("Main")));
    idle();
    EXPECT_EQ(log.entries.at(1), "layersVisibility=[True]");
}

TEST_F(LayersProcessorsTest, TwoLayersControlsEachReportTheirOwnScreenAfterAnyChange)
{
    plat::WindowHandle first = page();
    plat::WindowHandle second = page(true, {650, 0, 1250, 400});
    Ref<ProcessorView> firstControl = newView(first, "LayersControl");
    Ref<ProcessorView> secondControl = newView(second, "LayersControl");
    screenOf(second)->getLayersMan()->addLayer(Str("Extra"));
    EmitLog& firstLog = watch(firstControl);
    EmitLog& secondLog = watch(secondControl);
    idle();
    clearAll({&firstLog, &secondLog});
    deliver(processorOf(firstControl), "setLayerOff", makeObj<TextTk>(Str("Main")));
    idle();
    EXPECT_EQ(firstLog.entries, (std::vector<std::string>{"allLayers=[Main]", "layersVisibility=[False]"}));
    EXPECT_EQ(secondLog.entries, (std::vector<std::string>{"allLayers=[Main | Extra]", "layersVisibility=[True | True]"}));
}

TEST_F(LayersProcessorsTest, LayersManWithoutActiveEditScreenIgnoresInputsAndSendsEmptyState)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> manager = newView(screen, "LayersMan");
    Ref<Processor> layersMan = processorOf(manager);
    EXPECT_EQ(layersMan->inputs.size(), 7);
    EXPECT_EQ(layersMan->outputs.size(), 3);
    EmitLog& log = watch(manager);
    idle();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"allLayers=[]", "layersVisibility=[]", "curLayer="}));
    log.clear();
    const int before = m_manager->getLayersChangeCount();
    for (const char* input : {"setLayerOff", "setLayerOn", "toggleLayer", "createLayer", "deleteLayer", "setCurLayer", "renameCurLayer"})
        deliver(layersMan, input, makeObj<TextTk>(Str("Main")));
    EXPECT_EQ(m_manager->getLayersChangeCount(), before);
    EXPECT_EQ(screenOf(screen)->getLayersMan()->getLayerCount(), 1);
    idle();
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(LayersProcessorsTest, LayersManFollowsTheActiveEditScreen)
{
    plat::WindowHandle document = documentPage();
    Ref<ProcessorView> sink = newView(document, "IdeSink");
    Ref<ProcessorView> manager = newView(page(), "LayersMan");
    Ref<Processor> layersMan = processorOf(manager);
    Ref<LayersManager> layers = screenOf(document)->getLayersMan();
    EmitLog& log = watch(manager);
    idle();
    EXPECT_EQ(log.entries.back(), "curLayer=");

    // Activating the document sends its state at the next idle pass.
    m_active = document;
    log.clear();
    idle();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"allLayers=[Main]", "layersVisibility=[True]", "curLayer=Main"}));

    struct Step {
        const char* input;
        const char* text;
        const char* names;
        const char* current;
    };
    const Step steps[] = {
        {"createLayer", "Extra", "[Main | Extra]", "Extra"},
        {"createLayer", "9bad", "[Main | Extra]", "Extra"},    // not an identifier
        {"createLayer", "Extra", "[Main | Extra]", "Extra"},   // taken
        {"createLayer", "", "[Main | Extra]", "Extra"},
        {"setCurLayer", "Main", "[Main | Extra]", "Main"},
        {"renameCurLayer", "Renamed", "[Main | Extra]", "Main"},   // the main layer keeps its name
        {"setCurLayer", "Extra", "[Main | Extra]", "Extra"},
        {"renameCurLayer", "Second", "[Main | Second]", "Second"},
        {"deleteLayer", "Second", "[Main]", "Main"},
    };
    for (const Step& step : steps) {
        deliver(layersMan, step.input, makeObj<TextTk>(Str(step.text)));
        idle();
        EXPECT_STREQ(textSeqToText(layers->getLayerNames()).c_str(), step.names) << step.input << " " << step.text;
        EXPECT_STREQ(layers->getCurLayer()->getName().c_str(), step.current) << step.input << " " << step.text;
        EXPECT_EQ(currentText(layersMan, "curLayer"), step.current) << step.input << " " << step.text;
    }

    // The current layer cannot stay hidden.
    const int before = m_manager->getLayersChangeCount();
    deliver(layersMan, "setLayerOff", makeObj<TextTk>(Str("Main")));
    EXPECT_TRUE(layers->getMainLayer()->isVisible());
    EXPECT_EQ(m_manager->getLayersChangeCount(), before + 2);
    log.clear();
    idle();
    EXPECT_EQ(log.entries.at(1), "layersVisibility=[True]");

    // Hidden by someone else, it is shown again at the next idle pass.
    layers->setLayerVisible(Str("Main"), false);
    idle();
    EXPECT_TRUE(layers->getMainLayer()->isVisible());

    // No active document: empty state once.
    m_active = plat::WindowHandle();
    log.clear();
    idle();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"allLayers=[]", "layersVisibility=[]", "curLayer="}));
    log.clear();
    idle();
    EXPECT_TRUE(log.entries.empty());
}

} // namespace ide_test
