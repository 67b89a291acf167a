// Values the host injects through a processor view: a processor of the matching source kind
// receives them, a processor of another kind and a view without processor ignore them.
#include "IdeTestSupport.h"

namespace ide_test {
namespace {

// A text source that records what reaches it.
class IdeTextSource : public StdProcessor, public ITextSource {
    VN_OBJ(IdeTextSource)
    IdeTextSource() = default;
    void send(const Str& value) override { received().push_back(std::string("text:") + value.c_str()); }
};

// An integer source that records what reaches it.
class IdeIntegerSource : public StdProcessor, public IIntegerSource {
    VN_OBJ(IdeIntegerSource)
    IdeIntegerSource() = default;
    void send(int32_t value) override { received().push_back("integer:" + std::to_string(value)); }
};

VN_REGISTER_PROCESSOR(IdeTextSource, "IdeInject", "text source");
VN_REGISTER_PROCESSOR(IdeIntegerSource, "IdeInject", "integer source");

using ProcessorViewInjectTest = IdeFixture;

// Every kind of injected value, so a view that hands one kind to the wrong source shows.
void injectAll(ProcessorView& view)
{
    view.injectSignal();
    view.injectBoolean(true);
    view.injectInteger(-7);
    view.injectReal(2.5f);
    view.injectText(Str("hello"));
}

TEST_F(ProcessorViewInjectTest, ASourceReceivesOnlyItsKind)
{
    struct Case {
        const char* type;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"IdeTextSource", {"text:hello"}},
        {"IdeIntegerSource", {"integer:-7"}},
        {"IdeSink", {}},   // a processor of another kind ignores every value
    };
    plat::WindowHandle screen = page();
    for (const Case& item : cases) {
        SCOPED_TRACE(item.type);
        Ref<ProcessorView> view = newView(screen, item.type);
        ASSERT_TRUE(processorOf(view));
        received().clear();
        injectAll(*view);
        EXPECT_EQ(received(), item.expected);
    }
}

TEST_F(ProcessorViewInjectTest, TextReachesATextSourceUnchanged)
{
    Ref<ProcessorView> view = newView(page(), "IdeTextSource");
    received().clear();
    view->injectText(Str(""));
    view->injectText(Str("two words"));
    EXPECT_EQ(received(), (std::vector<std::string>{"text:", "text:two words"}));
}

TEST_F(ProcessorViewInjectTest, AViewWithoutProcessorIgnoresInjectedValues)
{
    Ref<ProcessorView> view = newView(page(), "IdeTextSource");
    plat::WindowHandle window = view->getControlWindow();
    view->close();
    ASSERT_FALSE(processorOf(view));
    received().clear();
    injectAll(*view);
    EXPECT_TRUE(received().empty());
    plat::destroyWindow(window);
}

} // namespace
} // namespace ide_test
