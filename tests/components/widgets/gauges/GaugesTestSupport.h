// Shared by the gauge and icon tests: a headless parent window, components made by type name on
// a host window of a given size, tokens injected at their inputs, and pane pixels read back.
#pragma once

#include "tests/components/ComponentNetwork.h"
#include "tests/ui/UiWindowTestSupport.h"
#include "ui/FrameProcessor.h"

namespace gauges_test {

using namespace vn;

class WidgetTest : public vn::testing::UiWindowTest {
protected:
    void TearDown() override
    {
        m_network.reset();
        vn::testing::UiWindowTest::TearDown();
    }
    // A component of that type whose pane fills a host window of that client size.
    template <class P>
    Ref<P> make(const char* typeName, int32_t width, int32_t height)
    {
        if (!m_network)
            m_network = std::make_unique<component_test::ComponentNetwork>();
        Ref<Processor> made = m_network->add(typeName);
        plat::WindowHandle host = plat::testing::makeWindow(nullptr, plat::ws::child | plat::ws::visible,
                                                            {10, 10, 10 + width, 10 + height}, parent);
        made->createWindow(host, nullptr);
        pump();
        Ref<P> typed = refCast<P>(made);
        EXPECT_TRUE(typed) << typeName;
        return typed;
    }
    void link() { m_network->link(); }
    void connect(const Ref<Processor>& from, const char* output, const Ref<Processor>& to, const char* input)
    {
        m_network->connect(from, output, to, input);
    }
    template <class P>
    Ref<P> keep(Ref<P> processor)
    {
        return m_network->keep(processor);
    }
    static void inject(const Ref<Processor>& to, const char* input, const Ref<Token>& token)
    {
        component_test::ComponentNetwork::inject(to, input, token);
    }
    plat::Pixel at(const Ref<FrameProcessor>& widget, int32_t x, int32_t y)
    {
        return screenPixel(widget->getPane(), {x, y});
    }

    std::unique_ptr<component_test::ComponentNetwork> m_network;
};

} // namespace gauges_test
