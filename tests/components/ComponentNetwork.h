// The network every component family test builds: processors made by registered type name
// through the engine manager, connected by port names, linked and fed, and taken apart at the
// end. Families add their own feeder and watcher processors on top.
#pragma once

#include "core/StdProcessor.h"
#include "core/Vandrel.h"

#include <gtest/gtest.h>

#include <vector>

namespace component_test {

using namespace vn;

class ComponentNetwork {
public:
    ~ComponentNetwork()
    {
        for (const Ref<Processor>& processor : m_all)
            processor->disconnectAll();
    }

    // A processor of that registered type, as the palette makes it.
    Ref<Processor> add(const char* typeName)
    {
        Ref<Processor> made = getVandrel()->createProcessor(Str(typeName), plat::WindowHandle());
        EXPECT_FALSE(made->isDummy()) << typeName;
        EXPECT_STREQ(made->getType()->name(), typeName);
        m_all.push_back(made);
        m_components.push_back(made);
        return made;
    }
    // Keeps a helper processor of the test (a feeder, a watcher) for the network's life.
    template <class P>
    Ref<P> keep(Ref<P> processor)
    {
        m_all.push_back(processor);
        return processor;
    }
    void connect(const Ref<Processor>& from, const char* output, const Ref<Processor>& to, const char* input)
    {
        Ref<OutputPort> out = from->findOutput(Str(output));
        Ref<InputPort> in = to->findInput(Str(input));
        ASSERT_TRUE(out) << output;
        ASSERT_TRUE(in) << input;
        ASSERT_TRUE(connectPorts(out, in)) << output << " -> " << input;
    }
    // Link stage 2 of every component made by add, in the order they were added.
    void link()
    {
        for (const Ref<Processor>& processor : m_components)
            processor->feedDefaultTokens();
    }
    // Ends every processor as unplugging does, all windows first: a processor ticking on a thread
    // of its own (a worker, a timer) stops it there, so no tick runs while the connections go.
    void unplugAll()
    {
        for (const Ref<Processor>& processor : m_all)
            processor->destroyWindow();
        for (const Ref<Processor>& processor : m_all)
            processor->unplug();
    }
    // Delivers a token straight to an input, as an arriving one.
    static void inject(const Ref<Processor>& to, const char* input, const Ref<Token>& token)
    {
        Ref<InputPort> in = to->findInput(Str(input));
        ASSERT_TRUE(in) << input;
        in->receive(token);
    }

private:
    std::vector<Ref<Processor>> m_all;
    std::vector<Ref<Processor>> m_components;
};

} // namespace component_test
