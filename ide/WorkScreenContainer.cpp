#include "ide/WorkScreenContainer.h"

#include "core/Connection.h"
#include "core/Exceptions.h"
#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/Processor.h"
#include "core/Vandrel.h"
#include "ide/ProcessorView.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "tokens/IdeTokens.h"
#include "ui/Drawing2D.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vn {

WorkScreenContainer::WorkScreenContainer(plat::WindowHandle parent) : m_parent(parent)
{
    plat::Rect outer;
    plat::Rect client;
    if (plat::windowRect(parent, outer) && plat::clientRect(parent, client))
        m_editable = (outer.width() - client.width()) > 2;
    plat::WindowHandle first = plat::parentOf(parent);
    plat::WindowHandle second = first ? plat::parentOf(first) : plat::WindowHandle();
    plat::WindowHandle third = second ? plat::parentOf(second) : plat::WindowHandle();
    plat::Application* application = plat::Application::current();
    m_topLevel = third && application && third == application->mainWindowHandle();
    plat::modifyStyle(parent, plat::ws::border, 0);
    layersMan = makeObj<LayersManager>();
}

void WorkScreenContainer::setPlayBackground(const Ref<Obj>& background)
{
    playBackground = background;
    getVandrel()->requestRepaint();
}

void WorkScreenContainer::setBoundaryStyle(const Ref<Obj>& style) { boundaryStyle = style; }
void WorkScreenContainer::setBoundaryLook(const Ref<Obj>& look) { boundaryLook = look; }

void WorkScreenContainer::addView(const Ref<IProcessorView>& view, bool loading)
{
    if (m_redrawSuspended) {
        m_redrawSuspended = false;
        plat::sendMessage(m_parent, plat::wm::setRedraw, 1, 0);
    }
    viewList.append(view);
    m_idIndexValid = false;
    if (!view)
        throwUndefined("IProcessorView");
    view->setContainer(this);
    // A view that joined takes its layer at its first idle step.
    m_idleAllDue = true;
    if (Ref<IProcessor> processor = view->getProcessor(); processor && processor->pollsAtIdle())
        m_polled.emplace_back(view.get());
    if (loading)
        m_needsLinking = true;
}

void WorkScreenContainer::removeView(const Ref<IProcessorView>& view)
{
    if (!m_editable && !m_redrawSuspended) {
        m_redrawSuspended = true;
        plat::sendMessage(m_parent, plat::wm::setRedraw, 0, 0);
        m_needsFullRedraw = true;
    }
    if (!view)
        throwUndefined("IProcessorView");
    view->setContainer(nullptr);
    viewList.removeSupplier(view.get());
    std::erase_if(m_polled, [&](const WeakRef<IProcessorView>& each) { return !each || each.get() == view.get(); });
    m_idIndexValid = false;
    if (!viewList.hasElements() && m_redrawSuspended) {
        m_redrawSuspended = false;
        plat::sendMessage(m_parent, plat::wm::setRedraw, 1, 0);
    }
}

std::vector<Ref<IProcessorView>> WorkScreenContainer::views()
{
    std::vector<Ref<IProcessorView>> all;
    for (IProcessorView* view : viewList)
        all.emplace_back(view);
    return all;
}

std::vector<Ref<IProcessorView>> WorkScreenContainer::idleViews()
{
    const int layersChange = getVandrel()->getLayersChangeCount();
    if (m_idleAllDue || layersChange != m_idleLayersChange) {
        m_idleAllDue = false;
        m_idleLayersChange = layersChange;
        return views();
    }
    std::vector<Ref<IProcessorView>> due;
    due.reserve(m_polled.size());
    for (const WeakRef<IProcessorView>& each : m_polled)
        if (IProcessorView* view = each.get())
            due.emplace_back(view);
    return due;
}

int WorkScreenContainer::countInstances(Type* type)
{
    int count = 0;
    for (IProcessorView* view : viewList) {
        Ref<IProcessor> processor = view->getProcessor();
        if (!processor)
            throwUndefined("Processor");
        count += processor->getType() == type;
    }
    return count;
}

Str WorkScreenContainer::describe()
{
    std::string kind = m_topLevel ? (m_editable ? "Edit" : "IDE") : "Nested";
    if (!plat::isWindowVisible(m_parent))
        kind += " (hidden)";
    return Str((kind + " " + std::to_string(viewList.size()) + " views").c_str());
}

void WorkScreenContainer::setLayersClient(ILayersManClient* client)
{
    if (layersMan)
        layersMan->addObserver(client);
}

Ref<IProcessorView> WorkScreenContainer::findView(const Str& id)
{
    if (!m_idIndexValid) {
        m_idIndex.clear();
        for (IProcessorView* view : viewList) {
            auto* processorView = dynamic_cast<ProcessorView*>(view);
            std::string key = processorView ? processorView->idText() : view->getId().c_str();
            m_idIndex.try_emplace(std::move(key), WeakRef<IProcessorView>(view));
        }
        m_idIndexValid = true;
    }
    auto found = m_idIndex.find(std::string(id.c_str()));
    return found == m_idIndex.end() ? Ref<IProcessorView>() : Ref<IProcessorView>(found->second.get());
}

Ref<IProcessorView> WorkScreenContainer::findViewOfControl(plat::WindowHandle control)
{
    for (IProcessorView* view : viewList)
        if (view->getControlWindow() == control)
            return Ref<IProcessorView>(view);
    return Ref<IProcessorView>();
}

void WorkScreenContainer::buildAllWires(const Ref<Obj>& wiringStyle, plat::Point origin, const Ref<Drawing2D>& drawing)
{
    for (const Ref<IProcessorView>& view : views())
        if (auto* processorView = dynamic_cast<ProcessorView*>(view.get()))
            processorView->buildWires(wiringStyle, origin, drawing);
}

bool WorkScreenContainer::paint(bool designLook)
{
    if (!designLook)
        return false;
    Vandrel* manager = getVandrel();
    plat::Point origin{0, 0};
    plat::clientToScreen(m_parent, origin);
    Ref<Drawing2D> drawing = makeObj<Drawing2D>();
    Ref<Obj> style = manager->getWiringStyle();
    buildAllWires(style, origin, drawing);
    plat::WindowContext context(m_parent);
    if (!context.isValid())
        return false;
    if (auto* wiring = dynamic_cast<IWiringStyle*>(style.get())) {
        const int32_t width = std::clamp<int32_t>(wiring->conWidth(), 0, 10);
        drawing->draw(wiring->conCol(), wiring->arrowsCol(), 2 * width + 1, wiring->arrowsSlope(),
                      wiring->arrowsHeight(), context.dc());
    } else {
        drawing->draw(Col24(128, 128, 128), Col24(128, 128, 128), 1, 2, 3, context.dc());
    }
    return false;
}

void WorkScreenContainer::updateHover(plat::Point cursor, IProcessorView* hovered, bool force)
{
    for (const Ref<IProcessorView>& view : views())
        if (auto* processorView = dynamic_cast<ProcessorView*>(view.get()))
            processorView->updateHover(cursor, hovered, force);
}

void WorkScreenContainer::updateHover(plat::Point cursor)
{
    IProcessorView* hovered = nullptr;
    for (IProcessorView* view : viewList) {
        plat::Rect rect;
        if (plat::windowRect(view->getControlWindow(), rect) && rect.contains(cursor)) {
            hovered = view;
            break;
        }
    }
    updateHover(cursor, hovered, false);
}

bool WorkScreenContainer::autoConnectInput(const Ref<InputPort>& input)
{
    IProcessor* own = input->owner();
    ProViewContainer* inputContainer = nullptr;
    if (own)
        if (Ref<IProView> inputView = own->getView())
            inputContainer = inputView->getContainer();
    for (const Ref<IProcessorView>& view : views()) {
        Ref<Processor> other = refCast<Processor>(view->getProcessor());
        if (!other || other.get() == own)
            continue;
        ProViewContainer* outputContainer = other->getView() ? other->getView()->getContainer() : nullptr;
        for (OutputPort* output : other->outputs)
            if (canConnectPorts(Ref<OutputPort>(output), input, outputContainer, inputContainer)) {
                connectPorts(Ref<OutputPort>(output), input, outputContainer, inputContainer);
                return true;
            }
    }
    return false;
}

void WorkScreenContainer::autoConnectOutput(const Ref<OutputPort>& output)
{
    IProcessor* own = output->owner();
    ProViewContainer* outputContainer = nullptr;
    if (own)
        if (Ref<IProView> outputView = own->getView())
            outputContainer = outputView->getContainer();
    for (const Ref<IProcessorView>& view : views()) {
        Ref<Processor> other = refCast<Processor>(view->getProcessor());
        if (!other || other.get() == own)
            continue;
        ProViewContainer* inputContainer = other->getView() ? other->getView()->getContainer() : nullptr;
        for (InputPort* input : other->inputs)
            if (input->isAutoConnecting() && !input->isConnected() &&
                canConnectPorts(output, Ref<InputPort>(input), outputContainer, inputContainer))
                connectPorts(output, Ref<InputPort>(input), outputContainer, inputContainer);
    }
}

void installWorkScreens()
{
    getVandrel()->setContainerFactory([](plat::WindowHandle parent) {
        return Ref<ProViewContainer>(makeObj<WorkScreenContainer>(parent).get());
    });
}

} // namespace vn
