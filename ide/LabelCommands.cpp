// The three label columns: their construction, context menus and commands.
#include "core/Exceptions.h"
#include "core/FlowTypes.h"
#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/Vandrel.h"
#include "ide/LabelView.h"
#include "ide/ProcessorView.h"
#include "ide/WorkScreenContainer.h"
#include "tokens/BasicTokens.h"
#include "ui/MenuHelpers.h"
#include "ui/PopupMenu.h"

#include <string>

namespace vn {

namespace {

const char* const s_portWindowText = "$TeskClient:NoContextMenu:NoDrag";
const char* const s_titleWindowText = "$TeskClient:NoContextMenu";

bool isStateless(const Port& port)
{
    Ref<TypeRef> stateless = getVandrel()->findTokenType(Str("StatelessToken"));
    return stateless && port.getTokenType().get() == stateless.get();
}

bool hasEditableDefault(const InputPort& input) { return refCast<IProperty>(input.getDefaultToken()).get() != nullptr; }

} // namespace

TitleView::TitleView(plat::WindowHandle parent, ProcessorView& view, const Ref<NamedObjSequence>& labelList,
                     const Ref<ProViewTitle>& title)
    : LabelsView(parent, Ref<IProcessorView>(&view), labelList, false, false, true, true, s_titleWindowText)
{
    proView = &view;
    titleLabel = title;
}

InputLabelsView::InputLabelsView(plat::WindowHandle parent, ProcessorView& view, const Ref<NamedObjSequence>& labelList)
    : LabelsView(parent, Ref<IProcessorView>(&view), labelList, false, true, false, false, s_portWindowText)
{
}

OutputLabelsView::OutputLabelsView(plat::WindowHandle parent, ProcessorView& view, const Ref<NamedObjSequence>& labelList)
    : LabelsView(parent, Ref<IProcessorView>(&view), labelList, true, true, false, false, s_portWindowText)
{
}

// --- title ------------------------------------------------------------------------------------------

void TitleView::fillMenu(PopupMenu& menu)
{
    Ref<ProcessorView> view(proView.get());
    if (!view)
        return;
    if (!view->pd)
        throwUndefined("PlugObjPD");
    Ref<Processor> processor(view->processor.get());
    const plat::MenuHandle handle = menu.handle();
    if (processor && processor->fillContextMenu(&menu))
        appendMenuSeparator(handle);
    if (view->pd->minimized.get())
        appendMenuItem(handle, 1001, Str("Normal View"), true);
    else
        appendMenuItem(handle, 1000, Str("Minimize View"), true);
    if (processor) {
        appendMenuSeparator(handle);
        appendMenuItem(handle, 1002, Str("Show Home"), true);
        appendMenuItem(handle, 1003, Str("Unplug Object"), processor->isConnected());
        if (getVandrel()->getObjectInspector())
            appendMenuItem(handle, 1004, Str("Inspect Object"), true);
    }
    auto* container = dynamic_cast<WorkScreenContainer*>(view->getContainer());
    Ref<LayersManager> layers = container ? container->getLayersMan() : Ref<LayersManager>();
    if (layers && layers->getLayerCount() > 1) {
        if (Ref<Layer> current = layers->getCurLayer()) {
            appendMenuSeparator(handle);
            const std::string text = "Move to Layer \"" + std::string(current->getName().c_str()) + "\"";
            const bool elsewhere = view->getOwner().get() != static_cast<IOwner*>(current.get());
            appendMenuItem(handle, 1007, Str(text.c_str()), elsewhere);
        }
    }
}

void TitleView::onMenuCommand(int32_t commandId)
{
    Ref<ProcessorView> view(proView.get());
    if (!view)
        return;
    Ref<Processor> processor(view->processor.get());
    switch (commandId) {
    case 1000:
        view->minimize();
        return;
    case 1001:
        view->restore();
        return;
    case 1002:
        if (processor)
            getVandrel()->setCurrentComponent(Str(processor->getType()->name()));
        return;
    case 1003:
        if (processor)
            processor->disconnectAll();
        return;
    case 1004:
        if (Ref<IObjectInspector> inspector = getVandrel()->getObjectInspector())
            inspector->setObject(Ref<Obj>(processor.get()));
        return;
    case 1007:
        view->moveToCurrentLayer();
        return;
    default:
        if (processor)
            processor->onContextCommand(Ref<IRefreshable>(static_cast<IRefreshable*>(view.get())), commandId);
    }
}

bool TitleView::getHintAt(Str& text)
{
    Ref<NamedObj> title = labels->at(1);
    if (!title || !title->getTypeName(text))
        return false;
    if (!getVandrel()->isDebugMode())
        return true;
    std::string hint = text.c_str();
    Ref<IProcessorView> view = processorView();
    if (!view)
        throwUndefined("IProcessorView");
    hint += " [ " + std::string(view->getId().c_str()) + " ] ";
    if (Ref<ProcessorView> shown = Ref<ProcessorView>(proView.get())) {
        const IStateMan* stateMan = shown->stateMan();
        hint += stateMan && stateMan->isModified() ? "Modif=1" : "Modif=0";
        if (Ref<IOwner> layer = shown->getOwner())
            hint += " Owner=" + std::string(layer->getName().c_str());
        if (shown->processor)
            hint += " TopoVer=" + std::to_string(shown->processor->changeCount());
    }
    text = Str(hint.c_str());
    return true;
}

// --- inputs -----------------------------------------------------------------------------------------

void InputLabelsView::fillMenu(PopupMenu& menu)
{
    Ref<InputPort> input = refCast<InputPort>(selectedLabel());
    if (!input)
        return;
    const plat::MenuHandle handle = menu.handle();
    if (input->isDataFlow())
        appendMenuItem(handle, 2001, Str("Edit Default"), hasEditableDefault(*input));
    else if (isStateless(*input))
        appendMenuItem(handle, 2002, Str("Tick"), true);
    else
        appendMenuItem(handle, 2003, Str("Inject Value"), hasEditableDefault(*input));
    appendMenuSeparator(handle);
    appendMenuItem(handle, 2000, Str("Unplug Input"), input->isConnected());
}

void InputLabelsView::onMenuCommand(int32_t commandId)
{
    switch (commandId) {
    case 2000:
        if (Ref<InputPort> input = refCast<InputPort>(selectedLabel()))
            input->disconnectAll();
        return;
    case 2001:
        editDefault();
        return;
    case 2002:
        tick();
        return;
    case 2003:
        injectValue();
        return;
    default:
        return;
    }
}

void InputLabelsView::editDefault()
{
    Ref<InputPort> input = refCast<InputPort>(selectedLabel());
    if (Ref<IProperty> property = input ? refCast<IProperty>(input->getDefaultToken()) : Ref<IProperty>())
        openPropertyEditor(property, true);
}

void InputLabelsView::injectValue()
{
    Ref<InputPort> input = refCast<InputPort>(selectedLabel());
    if (!input || input->isDataFlow())
        return;
    if (Ref<IProperty> property = refCast<IProperty>(input->getDefaultToken()))
        openPropertyEditor(property, false);
}

void InputLabelsView::openPropertyEditor(const Ref<IProperty>& property, bool navigation)
{
    const Ref<Port> input = refCast<Port>(selectedLabel());
    const plat::Point anchor = labelAnchor(input.get(), false);
    const int32_t width = getSize().width;
    propEdit = Ref<PropertyEditor>();
    const bool enumerated = dynamic_cast<IEnumProperty*>(property.get()) != nullptr;
    const plat::Point topLeft{anchor.x + width, anchor.y - (enumerated ? 9 : 7)};
    propEdit = vn::openPropertyEditor(window(), Ref<IPropertiesBrowser>(static_cast<IPropertiesBrowser*>(this)), property,
                                      topLeft, navigation);
}

void InputLabelsView::propertyChanged()
{
    Ref<InputPort> input = refCast<InputPort>(selectedLabel());
    if (!input)
        return;
    input->applyDefaultToken();
    if (Ref<ProcessorView> view = refCast<ProcessorView>(processorView()))
        view->setModified();
}

void InputLabelsView::editNeighbour(int step)
{
    const int count = labels->size();
    for (int position = labels->indexOf(selectedLabel().get()) + step; position >= 1 && position <= count; position += step) {
        Ref<InputPort> input = refCast<InputPort>(labels->at(position));
        Ref<IProperty> property = input && input->isDataFlow() ? refCast<IProperty>(input->getDefaultToken()) : Ref<IProperty>();
        if (!property)
            continue;
        info->setSelectedLabel(Ref<NamedObj>(input.get()));
        openPropertyEditor(property, true);
        return;
    }
}

void InputLabelsView::tick()
{
    Ref<InputPort> input = refCast<InputPort>(selectedLabel());
    if (!input || input->isDataFlow() || !isStateless(*input))
        return;
    input->receive(Ref<Token>(makeObj<StatelessToken>().get()));
}

// --- outputs ----------------------------------------------------------------------------------------

void OutputLabelsView::fillMenu(PopupMenu& menu)
{
    if (Ref<OutputPort> output = refCast<OutputPort>(selectedLabel()))
        appendMenuItem(menu.handle(), 3000, Str("Unplug Output"), output->isConnected());
}

void OutputLabelsView::onMenuCommand(int32_t commandId)
{
    if (commandId != 3000)
        return;
    if (Ref<OutputPort> output = refCast<OutputPort>(selectedLabel()))
        output->disconnectAll();
}

} // namespace vn
