// A work-screen page for widget tests: controls placed as the palette places them (or loaded
// from stored texts) in host windows of one size, loose helper processors wired to them, and a
// teardown that unplugs everything before the page goes.
#pragma once

#include "core/Connection.h"
#include "platform/gui/MessageLoop.h"
#include "tests/ide/IdeTestSupport.h"
#include "tests/ui/TextWidgetTestSupport.h"

#include <memory>
#include <vector>

namespace vn::testing {

// Test helpers live outside any container; connect them as loose processors.
inline bool wire(const Ref<OutputPort>& output, const Ref<InputPort>& input)
{
    return bool(connectPorts(output, input, nullptr, nullptr));
}

class WidgetScreenFixture : public ide_test::IdeFixture {
protected:
    explicit WidgetScreenFixture(plat::Rect hostRect) : m_hostRect(hostRect) { }

    void SetUp() override
    {
        if (!plat::activeDisplay())
            plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
        IdeFixture::SetUp();
        screen = page();
    }
    void TearDown() override
    {
        for (const Ref<Processor>& each : helpers)
            each->disconnectAll();
        for (const Ref<ProcessorView>& view : m_views)
            if (Ref<Processor> processor = refCast<Processor>(view->getProcessor()))
                processor->disconnectAll();
        IdeFixture::TearDown();
        hosts.clear();
    }
    // A control of that class on the page, as the palette places it, or loaded from stored data.
    Ref<ProcessorView> place(const char* typeName, const Str* presentation = nullptr, const Str* stored = nullptr)
    {
        hosts.push_back(std::make_unique<HostWindow>(screen, m_hostRect));
        Ref<ProcessorView> view;
        if (presentation) {
            view = makeObj<ProcessorView>(hosts.back()->handle(), &stateMan, nullptr, *presentation, *stored);
        } else {
            m_manager->setCurrentComponent(Str(typeName));
            view = makeObj<ProcessorView>(hosts.back()->handle(), &stateMan, nullptr, true);
        }
        m_views.push_back(view);
        return view;
    }
    void pump() { loop.pumpUntilIdle(); }
    // The host of the controls placed from now on.
    void setHostRect(const plat::Rect& rect) { m_hostRect = rect; }

    plat::WindowHandle screen;
    ide_test::FakeStateMan stateMan;
    std::vector<std::unique_ptr<HostWindow>> hosts;
    std::vector<Ref<Processor>> helpers;
    plat::MessageLoop loop;

private:
    plat::Rect m_hostRect;
};

} // namespace vn::testing
