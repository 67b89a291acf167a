#include "components/widgets/buttons/TestButtons.h"

#include "tokens/BasicTokens.h"

namespace vn {

namespace {

BaseTestButton* testButtonOf(const Ref<OutputPort>& output)
{
    if (!output)
        return nullptr;
    return dynamic_cast<BaseTestButton*>(output->getOwningPro().get());
}

} // namespace

void BaseTestButton::setLastClientPort(const Ref<Port>& port)
{
    if (port.get() == lastClientPort.get())
        return;
    lastClientPort = port;
    showCaption(port ? port->getName() : Str());
}

void TestOutMan::clientConnected(const Ref<OutputPort>& output)
{
    if (BaseTestButton* button = testButtonOf(output))
        button->setLastClientPort(Ref<Port>(output->getFirstClient().get()));
}

void TestOutMan::clientDisconnected(const Ref<OutputPort>& output)
{
    if (BaseTestButton* button = testButtonOf(output))
        button->setLastClientPort(Ref<Port>());
}

TestButton::TestButton() : BaseTestButton(false)
{
    static TestOutMan* const s_manager = new TestOutMan;   // lives until the program ends
    declareOutput(down, "StatelessToken", false);
    down->setObserver(s_manager);
}

void TestButton::onDown() { down->emit(makeObj<StatelessToken>()); }

TestToggle::TestToggle() : BaseTestButton(true)
{
    static TestOutMan* const s_manager = new TestOutMan;
    declareOutput(isPushed, "BooleanToken", false);
    isPushed->setObserver(s_manager);
}

void TestToggle::afterKeyStroke() { isPushed->emit(makeObj<BoolTk>(pd->pushed.get())); }

} // namespace vn
