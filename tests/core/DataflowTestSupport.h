// Small processors, fake work screens and a fatal-log capture for the dataflow tests.
#pragma once

#include "core/Exceptions.h"
#include "core/FatalLog.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Window.h"
#include "platform/sys/Clock.h"
#include "tests/support/FatalLogCapture.h"
#include "tokens/BasicTokens.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace dataflow_test {

using namespace vn;

// What the handlers saw, in order: "NAME:TEXT".
inline std::vector<std::string>& trace()
{
    static std::vector<std::string> s_trace;
    return s_trace;
}

// Text in (event or data), text out (event): records and passes the very token on.
class TraceRelay : public StdProcessor {
    VN_OBJ(TraceRelay)
    VN_EV_INPUT(in);
    VN_DATA_INPUT(din);
    VN_EV_OUTPUT(out);
    VN_DATA_OUTPUT(last);

    TraceRelay()
    {
        declareInput<&TraceRelay::onIn>(in, "TextToken");
        declareInput<&TraceRelay::onIn>(din, "TextToken");
        declareOutput(out, "TextToken");
        declareOutput(last, "TextToken", false);
    }
    void onIn(Ref<TextToken> token)
    {
        trace().push_back(std::string(m_name.c_str()) + ":" + token->value().c_str());
        out->emit(token);
    }
    void setName(const char* name) { m_name = name; }

private:
    Str m_name;
};

// An integer data input, an integer event input, a signal input and a throwing input.
class IntSink : public StdProcessor {
    VN_OBJ(IntSink)
    VN_DATA_INPUT(value);
    VN_EV_INPUT(event);
    VN_EV_INPUT(signal);
    VN_EV_INPUT(failing);

    IntSink()
    {
        declareInput<&IntSink::onValue>(value, "IntegerToken");
        declareInput<&IntSink::onEvent>(event, "IntegerToken");
        declareInput<&IntSink::onSignal>(signal, "StatelessToken");
        declareInput<&IntSink::onFailing>(failing, "IntegerToken");
    }
    void onValue(Ref<IntegerToken> token) { trace().push_back("value:" + std::to_string(token->value())); }
    void onEvent(Ref<IntegerToken> token) { trace().push_back("event:" + std::to_string(token->value())); }
    void onSignal() { trace().push_back("signal"); }
    void onFailing(Ref<IntegerToken>) { throwUndefined("failing handler"); }
};

class IntSource : public StdProcessor {
    VN_OBJ(IntSource)
    VN_DATA_OUTPUT(data);
    VN_EV_OUTPUT(event);

    IntSource()
    {
        declareOutput(data, "IntegerToken");
        declareOutput(event, "IntegerToken");
    }
};

template <class P>
Ref<P> makeNamed(const char* name)
{
    Ref<P> processor = makeObj<P>();
    processor->setName(name);
    return processor;
}

inline Ref<Token> text(const char* value) { return makeObj<TextTk>(Str(value)); }
inline Ref<Token> integer(int32_t value) { return makeObj<IntTk>(value); }

using vn::testing::FatalLogCapture;

// A view without windows of its own: records what the manager asks of it.
class FakeView : public IProcessorView, public IProView {
    VN_OBJ(FakeView)
    FakeView() = default;

    void setModified() override {}
    ProViewContainer* getContainer() override { return container; }
    void onMouseEnter() override { trace().push_back(std::string(name.c_str()) + ":enter"); }
    void onMouseLeave() override { trace().push_back(std::string(name.c_str()) + ":leave"); }
    void setDims(Dims size) override { trace().push_back(std::string(name.c_str()) + ":size " + std::to_string(size.width) + "x" + std::to_string(size.height)); }

    plat::WindowHandle getParentWindow() override { return parent; }
    plat::WindowHandle getControlWindow() override { return control; }
    void setContainer(ProViewContainer* newContainer) override { container = newContainer; }
    void relink(int stage) override
    {
        trace().push_back(std::string(name.c_str()) + ":relink" + std::to_string(stage));
        if (stage == 2)
            if (Ref<Processor> held = refCast<Processor>(processor))
                held->feedDefaultTokens();
    }
    void onIdle() override
    {
        trace().push_back(std::string(name.c_str()) + ":idle");
        if (throwOnIdle)
            throwUndefined("view idle");
        if (throwOtherOnIdle)
            throw std::out_of_range("a component's own failure");
    }
    void invalidateLabels() override { ++labelRefreshes; }
    void updateVisibility() override { ++visibilityUpdates; }
    bool onKeyStroke(int virtualKey, int scan, bool extended, bool up) override
    {
        trace().push_back(std::string(name.c_str()) + ":key " + std::to_string(virtualKey) + " " +
                          std::to_string(scan) + (extended ? " ext" : "") + (up ? " up" : " down"));
        return false;
    }
    Ref<IProcessor> getProcessor() override { return processor; }
    Str getId() override { return name; }

    plat::WindowHandle parent;
    plat::WindowHandle control;
    ProViewContainer* container = nullptr;
    Ref<IProcessor> processor;
    Str name;
    bool throwOnIdle = false;
    bool throwOtherOnIdle = false;
    int labelRefreshes = 0;
    int visibilityUpdates = 0;
};

class FakeContainer : public ProViewContainer {
    VN_OBJ(FakeContainer)
    VN_LINKS(IProcessorView, viewList);
    FakeContainer() = default;

    plat::WindowHandle getParentWindow() override { return parent; }
    void addView(const Ref<IProcessorView>& view, bool loading) override
    {
        viewList.append(view);
        view->setContainer(this);
        linking = linking || loading;
    }
    void removeView(const Ref<IProcessorView>& view) override { viewList.removeSupplier(view.get()); }
    std::vector<Ref<IProcessorView>> views() override
    {
        std::vector<Ref<IProcessorView>> all;
        for (IProcessorView* view : viewList)
            all.emplace_back(view);
        return all;
    }
    bool isEmpty() override { return viewList.isEmpty(); }
    int countInstances(Type* type) override
    {
        int count = 0;
        for (IProcessorView* view : viewList)
            if (Ref<IProcessor> processor = view->getProcessor())
                count += processor->getType() == type;
        return count;
    }
    bool isEditable() override { return true; }
    bool needsLinking() override { return linking; }
    void clearNeedsLinking() override { linking = false; }
    Str describe() override { return Str("Edit ") + Str(std::to_string(viewList.size()).c_str()) + " views"; }
    void setLayersClient(ILayersManClient* client) override { layersClient = client; }
    bool autoConnectInput(const Ref<InputPort>& input) override
    {
        for (IProcessorView* view : viewList)
            if (Ref<Processor> other = refCast<Processor>(view->getProcessor()))
                if (other.get() != input->owner())
                    for (OutputPort* output : other->outputs)
                        if (connectPorts(Ref<OutputPort>(output), input))
                            return true;
        return false;
    }
    void autoConnectOutput(const Ref<OutputPort>&) override {}
    bool paint(bool designLook) override
    {
        trace().push_back(designLook ? "paint design" : "paint play");
        return paintsItself;
    }
    void updateHover(plat::Point) override { ++hoverUpdates; }
    void refreshBackground() override { ++backgroundRefreshes; }
    bool needsFullRedraw() override { return fullRedraw; }
    void clearNeedsFullRedraw() override { fullRedraw = false; }
    bool redrawSuspended() override { return suspended; }
    void clearRedrawSuspended() override { suspended = false; }

    plat::WindowHandle parent;
    bool linking = false;
    ILayersManClient* layersClient = nullptr;
    bool paintsItself = false;
    int hoverUpdates = 0;
    int backgroundRefreshes = 0;
    bool fullRedraw = false;
    bool suspended = false;
};

} // namespace dataflow_test
