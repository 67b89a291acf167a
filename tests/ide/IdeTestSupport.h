// Test processors, a state manager and label views standing in for the control's, and a
// fixture that makes pages (parent windows) with plain child windows standing in for controls.
#pragma once

#include "core/Connection.h"
#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "ide/ProcessorView.h"
#include "ide/WorkScreenContainer.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "tokens/BasicTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ide_test {

using namespace vn;

inline std::vector<std::string>& received()
{
    static std::vector<std::string> s_received;
    return s_received;
}

// Two integer outputs: res (data) and evt (event).
class IdeSource : public StdProcessor {
    VN_OBJ(IdeSource)
    VN_DATA_OUTPUT(res);
    VN_EV_OUTPUT(evt);
    IdeSource()
    {
        declareOutput(res, "IntegerToken");
        declareOutput(evt, "IntegerToken");
    }
};

// Two integer data inputs a and b; records what arrives.
class IdeSink : public StdProcessor {
    VN_OBJ(IdeSink)
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);
    IdeSink()
    {
        declareInput<&IdeSink::onA>(a, "IntegerToken");
        declareInput<&IdeSink::onB>(b, "IntegerToken");
    }
    void onA(Ref<IntegerToken> token) { received().push_back("a:" + std::to_string(token->value())); }
    void onB(Ref<IntegerToken> token) { received().push_back("b:" + std::to_string(token->value())); }
};

// An integer data input and an integer data output (for chains and loops).
class IdeRelay : public StdProcessor {
    VN_OBJ(IdeRelay)
    VN_DATA_INPUT(in);
    VN_DATA_OUTPUT(out);
    IdeRelay()
    {
        declareInput<&IdeRelay::onIn>(in, "IntegerToken");
        declareOutput(out, "IntegerToken");
    }
    void onIn(Ref<IntegerToken> token) { received().push_back("in:" + std::to_string(token->value())); }
};

// Three integer data outputs (for wire lanes).
class IdeTriple : public StdProcessor {
    VN_OBJ(IdeTriple)
    VN_DATA_OUTPUT(o1);
    VN_DATA_OUTPUT(o2);
    VN_DATA_OUTPUT(o3);
    IdeTriple()
    {
        declareOutput(o1, "IntegerToken");
        declareOutput(o2, "IntegerToken");
        declareOutput(o3, "IntegerToken");
    }
};

// One auto-connecting integer data input.
class IdeAuto : public StdProcessor {
    VN_OBJ(IdeAuto)
    VN_DATA_INPUT(in);
    IdeAuto()
    {
        declareInput<&IdeAuto::onIn>(in, "IntegerToken");
        in->setAutoConnecting(true);
    }
    void onIn(Ref<IntegerToken> token) { received().push_back("auto:" + std::to_string(token->value())); }
};

// Records what its view hands it.
class IdeProbe : public StdProcessor {
    VN_OBJ(IdeProbe)
    IdeProbe() = default;
    bool isEditableInDesign() override { return true; }
    void onResize() override { received().push_back("resize"); }
    void onPaint(plat::DeviceContext*) override { received().push_back("paint"); }
    bool setFocus() override
    {
        received().push_back("focus");
        return true;
    }
    void onMouseEnter() override { received().push_back("enter"); }
    void onIdle(bool edited) override { received().push_back(edited ? "idle edited" : "idle"); }
    bool pollsAtIdle() override { return true; }
    bool onKeyStroke(int virtualKey, int, bool, bool up) override
    {
        received().push_back("key " + std::to_string(virtualKey) + (up ? " up" : " down"));
        return true;
    }
};

// The control's modification tracking: marks stick only while tracking.
class FakeStateMan : public IStateMan {
public:
    void startTracking() override
    {
        tracking = true;
        modified = false;
    }
    void setModified() override
    {
        ++modifiedCalls;
        if (tracking)
            modified = true;
    }
    bool isModified() const override { return modified; }
    bool tracking = false;
    bool modified = false;
    int modifiedCalls = 0;
};

// Label columns: inputs down the left edge and outputs down the right edge of the control,
// one row of 10 pixels per port below a 14-pixel title.
class FakeLabels : public ILabelsView {
    VN_ABSTRACT_OBJ(FakeLabels)
public:
    FakeLabels(ProcessorView& owner, LabelsKind labelsKind) : view(&owner), kind(labelsKind) {}
    Dims getSize() override
    {
        Ref<Processor> processor = refCast<Processor>(view->getProcessor());
        const int rows = !processor ? 0 : kind == LabelsKind::Inputs ? processor->inputs.size() : processor->outputs.size();
        switch (kind) {
        case LabelsKind::Title:
            return Dims{50, 14};
        case LabelsKind::Inputs:
            return Dims{int16_t(rows ? 30 : 0), int16_t(10 * rows)};
        case LabelsKind::Outputs:
            return Dims{int16_t(rows ? 40 : 0), int16_t(10 * rows)};
        }
        return Dims{};
    }
    void update(plat::Point) override { ++updates; }
    void show(bool visible) override { shown = visible; }
    void closeEditor() override { ++editorsClosed; }
    plat::Point labelAnchor(const Port* port, bool rightEdge) override
    {
        Ref<Processor> processor = refCast<Processor>(view->getProcessor());
        plat::Rect rect;
        plat::windowRect(view->getControlWindow(), rect);
        int index = 0;
        if (rightEdge) {
            for (OutputPort* output : processor->outputs) {
                if (output == port)
                    return {rect.right, rect.top + 14 + 10 * index};
                ++index;
            }
        } else {
            for (InputPort* input : processor->inputs) {
                if (input == port)
                    return {rect.left, rect.top + 14 + 10 * index};
                ++index;
            }
        }
        return {0, 0};
    }
    ProcessorView* view;
    LabelsKind kind;
    int updates = 0;
    int editorsClosed = 0;
    bool shown = true;
};

inline Ref<Processor> processorOf(const Ref<ProcessorView>& view) { return refCast<Processor>(view->getProcessor()); }

class IdeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_manager = getVandrel();
        m_manager->onIdle();
        installWorkScreens();
        received().clear();
        setLabelsViewMaker([](ProcessorView& view, LabelsKind kind) {
            return Ref<ILabelsView>(makeObj<FakeLabels>(view, kind).get());
        });
        m_manager->setDesignMode(true);
    }
    void TearDown() override
    {
        for (const Ref<ProcessorView>& view : m_views)
            if (!view->getControlWindow() || plat::isWindow(view->getControlWindow()))
                view->close();
        m_views.clear();
        m_manager->setContainerFactory(nullptr);
        m_manager->setDesignMode(false);
        m_manager->shutdown();
        setLabelsViewMaker(nullptr);
        for (plat::WindowHandle window : m_windows)
            plat::destroyWindow(window);
    }
    // A visible page; thick-framed pages are edited work screens.
    plat::WindowHandle page(bool edited = true, plat::Rect rect = {0, 0, 600, 400})
    {
        plat::CreateParams params;
        params.style = plat::ws::visible | plat::ws::popup | (edited ? plat::ws::thickFrame : plat::ws::border);
        params.rect = rect;
        plat::WindowHandle made = plat::createWindow(params);
        m_windows.push_back(made);
        return made;
    }
    plat::WindowHandle control(plat::WindowHandle parent, plat::Rect rect = {10, 10, 90, 50})
    {
        plat::CreateParams params;
        params.style = plat::ws::visible | plat::ws::child | plat::ws::border;
        params.rect = rect;
        params.parent = parent;
        return plat::createWindow(params);
    }
    Ref<ProcessorView> newView(plat::WindowHandle parent, const char* type, plat::Rect rect = {10, 10, 90, 50},
                               FakeStateMan* stateMan = nullptr)
    {
        m_manager->setCurrentComponent(Str(type));
        Ref<ProcessorView> view = makeObj<ProcessorView>(control(parent, rect), stateMan ? stateMan : &m_stateMan, nullptr, true);
        m_views.push_back(view);
        return view;
    }
    Ref<ProcessorView> loadView(plat::WindowHandle parent, const Str& presentation, const Str& stored,
                                FakeStateMan* stateMan = nullptr, plat::Rect rect = {10, 10, 90, 50})
    {
        Ref<ProcessorView> view =
            makeObj<ProcessorView>(control(parent, rect), stateMan ? stateMan : &m_stateMan, nullptr, presentation, stored);
        m_views.push_back(view);
        return view;
    }
    void closeAll()
    {
        for (const Ref<ProcessorView>& view : m_views) {
            plat::WindowHandle window = view->getControlWindow();
            view->close();
            plat::destroyWindow(window);
        }
        m_views.clear();
    }
    WorkScreenContainer* screenOf(plat::WindowHandle parent)
    {
        return dynamic_cast<WorkScreenContainer*>(m_manager->findContainerOfParent(parent).get());
    }

    Vandrel* m_manager = nullptr;
    FakeStateMan m_stateMan;
    std::vector<Ref<ProcessorView>> m_views;
    std::vector<plat::WindowHandle> m_windows;
};

} // namespace ide_test
