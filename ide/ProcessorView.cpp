#include "ide/ProcessorView.h"

#include "core/Connection.h"
#include "core/DueViews.h"
#include "core/Exceptions.h"
#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/ProjectData.h"
#include "core/Token.h"
#include "core/Vandrel.h"
#include "ide/LabelView.h"
#include "ide/WorkScreenContainer.h"
#include "platform/gui/Input.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"

#include <algorithm>
#include <string_view>

namespace vn {

namespace {

LabelsViewMaker& makerSlot()
{
    static LabelsViewMaker s_maker;
    return s_maker;
}

bool sameText(const Str& left, const Str& right)
{
    return std::string_view(left.c_str()) == std::string_view(right.c_str());
}

// The control's border goes, its frame with it: the client area then covers the whole control,
// and the processor's window made over it leaves no frame around the view.
// The layers of the view's work screen, without a reference of their own: letting a reference
// to them go walks their client ring when no root holds them, and the ring grows with the views.
LayersManager* layersOf(ProViewContainer* container)
{
    auto* screen = dynamic_cast<WorkScreenContainer*>(container);
    if (!screen)
        throwUndefined("ProViewContainer");
    LayersManager* layers = screen->layersMan.get();
    if (!layers)
        throwUndefined("LayersManager");
    return layers;
}

void removeBorder(plat::WindowHandle control)
{
    if (plat::windowStyle(control) & plat::ws::border)
        plat::modifyStyle(control, plat::ws::border, 0, plat::swp::frameChanged);
}

} // namespace

void setLabelsViewMaker(LabelsViewMaker maker) { makerSlot() = std::move(maker); }
const LabelsViewMaker& labelsViewMaker() { return makerSlot(); }

ProcessorView::ProcessorView(plat::WindowHandle control, IStateMan* stateMan, IScriptSinks* sinks,
                             const Str& presentation, const Str& storedData, const ControlPlace& place)
    : m_control(control), m_place(place), m_stateMan(stateMan), m_sinks(sinks)
{
    pd = refCast<PlugObjPD>(recordFromText(presentation));
    if (!pd)
        pd = makeObj<PlugObjPD>();
    loadSD = refCast<PlugObjSD>(recordFromText(storedData));
    const Str typeName = loadSD ? loadSD->typeName.get() : Str();
    plugProcessor(typeName, true);
    // A type that is not registered gives the placeholder: keep the whole stored record so the
    // next save writes it back instead of losing the processor's type, data and connections.
    if (loadSD && processor && !sameText(Str(processor->getType()->name()), typeName)) {
        keptSD = Ref<PlugObjSD>(loadSD.get());
        report(typeName.length() ? "processor type '" + std::string(typeName.c_str()) +
                                       "' is not registered; a placeholder stands in for it"
                                 : std::string("the stored record names no processor type; a placeholder stands in for it"));
    } else if (!loadSD && storedData.length()) {
        report("the stored record cannot be read; a placeholder stands in for it");
    }
    m_editMode = getVandrel()->isEditedWindow(m_control, pd->nestedEdit.get());
    if (loadSD && !keptSD) {
        if (Obj* data = loadSD->projData.get(); data && processor) {
            processor->setProjectData(Ref<Obj>(data));
            if (ProjectData* projectData = dynamic_cast<ProjectData*>(data))
                projectData->setOwner(Ref<IProcessor>(processor.get()));
        }
        if (loadSD->inAttribs)
            applyStoredInputs(Ref<AttribSeq>(loadSD->inAttribs.get()));
    }
}

ProcessorView::ProcessorView(plat::WindowHandle control, IStateMan* stateMan, IScriptSinks* sinks, bool isNew)
    : m_control(control), m_stateMan(stateMan), m_sinks(sinks)
{
    pd = makeObj<PlugObjPD>();
    Vandrel* manager = getVandrel();
    plugProcessor(manager->getCurrentComponent(), false);
    m_editMode = manager->isEditedWindow(m_control, pd->nestedEdit.get());
    if (isNew) {
        manager->autoConnect(Ref<Processor>(processor.get()));
        if (auto* container = dynamic_cast<WorkScreenContainer*>(manager->findContainerOf(m_control).get()))
            setOwner(container->getLayersMan()->curLayer());
    }
    if (!processor)
        throwUndefined("Processor");
    processor->feedDefaultTokens();
    applyLabelVisibility();
    if (isNew) {
        if (!processor->hasOwnSize()) {
            manager->setDesignMode(true);
            setDims(computeNormalSize());
            for (ILabelsView* labels : {titleLabels.get(), inputLabels.get(), outputLabels.get()})
                if (labels)
                    labels->layout();
            processor->onResize();
        }
        m_seenProcessorChange = processor->changeCount();
        if (m_stateMan) {
            m_stateMan->startTracking();
            m_stateMan->setModified();
        }
    }
}

void ProcessorView::plugProcessor(const Str& typeName, bool loading)
{
    if (!pd)
        throwUndefined("PlugObjPD");
    pd->stateMan = m_stateMan;
    Vandrel* manager = getVandrel();
    processor = manager->createProcessor(typeName, getParentWindow());
    processor->setView(Ref<IProView>(this));
    manager->registerView(Ref<IProcessorView>(this), loading);
    removeBorder(m_control);
    processor->createWindow(m_control, m_sinks);
    processor->afterKeyStroke();
    processor->setObserver(Ref<IRefreshable>(this));
    if (ProjectData* data = dynamic_cast<ProjectData*>(processor->getProjectData().get()))
        data->setOwner(Ref<IProcessor>(processor.get()));
    if (!loading)
        m_linked = true;
}

void ProcessorView::close()
{
    getVandrel()->unregisterView(Ref<IProcessorView>(this));
    if (processor) {
        Ref<Processor> held(processor.get());
        held->unplug();
        held.destroySupplier();
    }
    destroyLabels(true);
}

void ProcessorView::onSize()
{
    for (ILabelsView* labels : {titleLabels.get(), inputLabels.get(), outputLabels.get()})
        if (labels)
            labels->layout();
    if (processor)
        processor->onResize();
}

void ProcessorView::onPaint(plat::DeviceContext* deviceContext)
{
    if (processor)
        processor->onPaint(deviceContext);
}

bool ProcessorView::onSetFocus() { return processor && processor->setFocus(); }

// --- records -------------------------------------------------------------------------------------

ProcessorView* ProcessorView::viewOf(IProcessor* processor)
{
    auto* plugged = dynamic_cast<Processor*>(processor);
    if (!plugged)
        return nullptr;
    auto* view = dynamic_cast<ProcessorView*>(plugged->view.get());
    return view && view->myContainer ? view : nullptr;
}

Str ProcessorView::buildPresentationData() { return recordToText(Ref<Obj>(pd.get())); }

Str ProcessorView::buildStoredData()
{
    if (keptSD)
        return recordToText(Ref<Obj>(keptSD.get()));
    Ref<PlugObjSD> record = makeObj<PlugObjSD>();
    if (processor) {
        record->typeName = Str(processor->getType()->name());
        record->projData = processor->getProjectData();
    }
    Ref<AttribSeq> values = makeObj<AttribSeq>();
    record->inAttribs = values;
    collectInputValues(values);
    Ref<NetList> inputs = makeObj<NetList>();
    record->inNL = inputs;
    collectInputNets(inputs);
    Ref<NetList> outputs = makeObj<NetList>();
    record->outNL = outputs;
    collectOutputNets(outputs);
    return recordToText(Ref<Obj>(record.get()));
}

void ProcessorView::collectInputValues(const Ref<AttribSeq>& seq)
{
    if (!processor)
        return;
    for (InputPort* input : processor->inputs)
        if (Ref<Token> token = input->getDefaultToken())
            seq->elts.append(Ref<IAttribute>(makeObj<Attrib>(input->getName(), Ref<Obj>(token.get())).get()));
}

void ProcessorView::collectInputNets(const Ref<NetList>& list)
{
    if (!processor)
        return;
    for (InputPort* input : processor->inputs)
        for (Connection* connection : input->supplierConnections) {
            Port* source = connection->from.get();
            if (!source)
                continue;
            Ref<ProcessorView> peer(viewOf(source->owner()));
            if (peer)
                list->conDefs.append(Ref<IConDef>(makeObj<ConDef>(Ref<IProcessorView>(peer.get()), Ref<Connection>(connection)).get()));
        }
}

void ProcessorView::collectOutputNets(const Ref<NetList>& list)
{
    if (!processor)
        return;
    for (OutputPort* output : processor->outputs)
        for (Connection* connection : output->clientConnections) {
            Port* destination = connection->to.get();
            if (!destination)
                continue;
            Ref<ProcessorView> peer(viewOf(destination->owner()));
            if (peer)
                list->conDefs.append(Ref<IConDef>(makeObj<ConDef>(Ref<IProcessorView>(peer.get()), Ref<Connection>(connection)).get()));
        }
}

void ProcessorView::applyStoredInputs(const Ref<AttribSeq>& seq)
{
    if (!processor)
        return;
    if (!seq)
        throwUndefined("AttribSeq");
    for (IAttribute* attribute : seq->elts) {
        const Str name = attribute->getName();
        const std::string what = "stored value of input '" + std::string(name.c_str()) + "' not used: ";
        Ref<InputPort> input = processor->findInput(name);
        if (!input) {
            report(what + missingPortText(*processor, name, true));
            continue;
        }
        Ref<Obj> value = attribute->getVal();
        if (const std::string problem = storedValueProblem(*input, value.get()); !problem.empty()) {
            report(what + problem);
            continue;
        }
        input->setDefaultToken(refCast<Token>(value));
    }
}

std::string ProcessorView::connectionText(const ProcessorView* from, const IConDef& entry, const ProcessorView* to)
{
    const Str peerId = entry.getViewId();
    auto label = [&peerId](const ProcessorView* view) {
        return view ? controlLabel(view->m_place, view->idText()) : std::string(peerId.c_str());
    };
    return "connection " + label(from) + "." + entry.getFrom().c_str() + " -> " + label(to) + "." +
           entry.getTo().c_str() + " not made: ";
}

// A connection is stored at both of its ends, and each end reports only what concerns it, so
// that one fault gives one line: a port missing on its own processor, and for ports that do
// not fit, the input's end, or the output's end when the input's view linked before this one
// existed (its entry found no peer then).

void ProcessorView::reconnectInputs(const Ref<NetList>& list)
{
    auto* container = dynamic_cast<WorkScreenContainer*>(myContainer.get());
    if (!processor || !container)
        return;
    if (!list)
        throwUndefined("NetList");
    for (IConDef* entry : list->conDefs) {
        Ref<ProcessorView> peer = refCast<ProcessorView>(container->findView(entry->getViewId()));
        Ref<InputPort> input = processor->findInput(entry->getTo());
        if (!input) {
            report(connectionText(peer.get(), *entry, this) + missingPortText(*processor, entry->getTo(), true));
            continue;
        }
        if (!peer || !peer->processor)
            continue;
        Ref<OutputPort> output = peer->processor->findOutput(entry->getFrom());
        if (!output)
            continue;
        if (const PortMismatch mismatch = portMismatch(*output, *input); mismatch != PortMismatch::none) {
            report(connectionText(peer.get(), *entry, this) + portMismatchText(*output, *input, mismatch));
            continue;
        }
        connectPorts(output, input, peer->getContainer(), container);
    }
}

void ProcessorView::reconnectOutputs(const Ref<NetList>& list)
{
    auto* container = dynamic_cast<WorkScreenContainer*>(myContainer.get());
    if (!processor || !container)
        return;
    if (!list)
        throwUndefined("NetList");
    for (IConDef* entry : list->conDefs) {
        Ref<ProcessorView> peer = refCast<ProcessorView>(container->findView(entry->getViewId()));
        Ref<OutputPort> output = processor->findOutput(entry->getFrom());
        if (!output) {
            report(connectionText(this, *entry, peer.get()) + missingPortText(*processor, entry->getFrom(), false));
            continue;
        }
        if (!peer || !peer->processor)
            continue;
        Ref<InputPort> input = peer->processor->findInput(entry->getTo());
        if (!input)
            continue;
        if (const PortMismatch mismatch = portMismatch(*output, *input); mismatch != PortMismatch::none) {
            if (peer->isLinked())
                report(connectionText(this, *entry, peer.get()) + portMismatchText(*output, *input, mismatch));
            continue;
        }
        connectPorts(output, input, container, peer->getContainer());
    }
}

// --- owner, container -----------------------------------------------------------------------------

void ProcessorView::setOwner(IOwner* newOwner)
{
    if (!pd)
        throwUndefined("PlugObjPD");
    // Another layer may hide or show the control at the next refresh tick.
    if (owner.get() != newOwner)
        dueViews::mark(m_control);
    owner.setSupplier(newOwner);
    pd->setOwnerName(newOwner ? newOwner->getName() : Str());
}

void ProcessorView::setContainer(ProViewContainer* container) { myContainer = container; }

Ref<LayersManager> ProcessorView::layersOfContainer()
{
    auto* container = dynamic_cast<WorkScreenContainer*>(myContainer.get());
    if (!container)
        throwUndefined("ProViewContainer");
    Ref<LayersManager> layers = container->getLayersMan();
    if (!layers)
        throwUndefined("LayersManager");
    return layers;
}

plat::WindowHandle ProcessorView::getParentWindow() { return plat::parentOf(m_control); }

const char* ProcessorView::idText() const { return pd ? pd->id.get().c_str() : ""; }

Str ProcessorView::getId()
{
    if (!pd)
        throwUndefined("PlugObjPD");
    return pd->id.get();
}

// --- IProView -------------------------------------------------------------------------------------

void ProcessorView::setModified()
{
    if (m_stateMan)
        m_stateMan->setModified();
}

void ProcessorView::onMouseEnter()
{
    if (processor)
        processor->onMouseEnter();
}

void ProcessorView::onMouseLeave()
{
    if (processor)
        processor->onMouseLeave();
}

bool ProcessorView::canTakeFocus() { return processor && processor->canTakeFocus(); }

void ProcessorView::setDims(Dims size)
{
    plat::Rect place;
    if (!plat::windowPlacement(m_control, place))
        return;
    plat::moveWindow(m_control, {place.left, place.top, place.left + size.width, place.top + size.height});
}

void ProcessorView::setPosDims(PosDims place)
{
    plat::moveWindow(m_control, {place.x, place.y, place.x + place.cx, place.y + place.cy});
}

void ProcessorView::feedDefaultTokens()
{
    if (processor)
        processor->feedDefaultTokens();
}

Dims ProcessorView::controlSize()
{
    plat::Rect rect;
    plat::windowRect(m_control, rect);
    return Dims{int16_t(rect.width()), int16_t(rect.height())};
}

// --- link stages, idle ------------------------------------------------------------------------------

void ProcessorView::relink(int stage)
{
    if (m_linked)
        return;
    switch (stage) {
    case 1: {
        if (myContainer) {
            LayersManager* layers = layersOf(myContainer.get());
            if (!pd)
                throwUndefined("PlugObjPD");
            Layer* layer = layers->findLayerNamed(pd->ownerName.get());
            if (!layer)
                layer = layers->findOrAddLayer(pd->ownerName.get()).get();
            if (!layer)
                layer = layers->mainLayer();
            setOwner(layer);
        }
        if (Ref<PlugObjSD> record = Ref<PlugObjSD>(loadSD.get())) {
            // A stored text without a list (truncated) replays nothing rather than stopping
            // the whole idle pass.
            if (!keptSD) {
                if (record->outNL)
                    reconnectOutputs(Ref<NetList>(record->outNL.get()));
                if (record->inNL)
                    reconnectInputs(Ref<NetList>(record->inNL.get()));
            }
            loadSD = nullptr;
        }
        break;
    }
    case 2:
        if (!processor)
            throwUndefined("Processor");
        processor->feedDefaultTokens();
        applyLabelVisibility();
        break;
    case 3:
        if (!processor)
            throwUndefined("Processor");
        m_seenProcessorChange = processor->changeCount();
        if (m_stateMan)
            m_stateMan->startTracking();
        m_linked = true;
        break;
    default:
        break;
    }
}

void ProcessorView::onIdle()
{
    Vandrel* manager = getVandrel();
    if (manager->getLayersChangeCount() != m_seenLayersChange) {
        m_seenLayersChange = manager->getLayersChangeCount();
        if (!pd)
            throwUndefined("PlugObjPD");
        pd->setOwnerName(owner ? owner->getName() : Str());
        LayersManager* layers = layersOf(myContainer.get());
        if (owner && static_cast<Obj*>(owner.get()) == static_cast<Obj*>(layers->curLayer()))
            plat::bringWindowToTop(m_control);
    }
    if (processor && myContainer && myContainer->isEditable() && processor->changeCount() != m_seenProcessorChange) {
        m_seenProcessorChange = processor->changeCount();
        setModified();
    }
    if (!owner)
        if (auto* container = dynamic_cast<WorkScreenContainer*>(manager->findContainerOf(m_control).get()))
            setOwner(container->getLayersMan()->mainLayer());
    // Still without a layer: the step comes again at the next pass.
    if (!owner && myContainer)
        myContainer->markIdleDue();
    if (processor)
        processor->onIdle(m_editMode);
}

void ProcessorView::invalidateLabels()
{
    for (ILabelsView* labels : {titleLabels.get(), inputLabels.get(), outputLabels.get()})
        if (labels)
            labels->invalidate();
}

void ProcessorView::updateVisibility()
{
    bool visible = m_editMode;
    if (!m_editMode && processor)
        visible = processor->isWidget();
    if (owner && !owner->isVisible())
        visible = false;
    const bool shown = (plat::windowStyle(m_control) & plat::ws::visible) != 0;
    if (shown != visible)
        plat::showWindow(m_control, visible ? plat::sw::showNoActivate : plat::sw::hide);
    if (IRefreshable* refreshable = dynamic_cast<IRefreshable*>(processor.get()))
        refreshable->refresh();
}

bool ProcessorView::onKeyStroke(int virtualKey, int scan, bool extended, bool up)
{
    if (!up && virtualKey == 27) {
        for (ILabelsView* labels : {titleLabels.get(), inputLabels.get(), outputLabels.get()})
            if (labels) {
                try {
                    labels->closeEditor();
                } catch (const Exception&) {
                }
            }
    }
    return processor ? processor->onKeyStroke(virtualKey, scan, extended, up) : false;
}

void ProcessorView::updateHover(plat::Point cursor, IProcessorView* hovered, bool force)
{
    if (!pd)
        throwUndefined("PlugObjPD");
    const bool editMode = getVandrel()->isEditedWindow(m_control, pd->nestedEdit.get());
    const bool changed = editMode != m_editMode;
    m_editMode = editMode;
    if (changed)
        dueViews::mark(m_control);   // shown or hidden at the next refresh tick
    if (m_editMode && !pd->minimized.get() && processor && processor->isEditableInDesign()) {
        const bool mine = hovered == static_cast<IProcessorView*>(this);
        for (ILabelsView* labels : {titleLabels.get(), inputLabels.get(), outputLabels.get()})
            if (labels)
                labels->show(mine);
    }
    if (m_editMode && getVandrel()->isAutoMagnify())
        updateMagnification(cursor, hovered == static_cast<IProcessorView*>(this));
    if (changed || force)
        applyLabelVisibility();
    if (pd->minimized.get() && !(controlSize() == pd->minimizedSize.get()))
        setDims(pd->minimizedSize.get());
    for (ILabelsView* labels : {titleLabels.get(), inputLabels.get(), outputLabels.get()})
        if (labels)
            labels->update(cursor);
}

// While the cursor is over a label column of this view, a box too small for its labels grows:
// sideways equally on both sides and upward only. Leaving restores the place saved before.
void ProcessorView::updateMagnification(plat::Point cursor, bool mine)
{
    auto* labelsWindow = dynamic_cast<LabelsWindow*>(plat::WindowObject::fromHandle(plat::windowFromPoint(cursor)));
    Ref<ILabelsView> labels = labelsWindow ? labelsWindow->getLabelsView() : Ref<ILabelsView>();
    if (!(mine && !pd->minimized.get() && labels)) {
        if (m_magnified) {
            m_magnified = false;
            setPosDims(m_normalPlace);
        }
        return;
    }
    if (m_magnified)
        return;
    const Dims over = labels->getSize();
    const Dims inputs = inputLabels ? inputLabels->getSize() : Dims{};
    const Dims outputs = outputLabels ? outputLabels->getSize() : Dims{};
    const int needWidth = std::max<int>(over.width, inputs.width + outputs.width);
    const int needHeight = over.height;
    plat::Rect place;
    if (!plat::windowPlacement(m_control, place))
        return;
    const int16_t width = int16_t(place.width());
    const int16_t height = int16_t(place.height());
    if (!(needWidth > width || needHeight > height))
        return;
    const int dx = std::max(0, needWidth - width);
    const int dy = std::max(0, needHeight - height);
    m_normalPlace = PosDims{int16_t(place.left), int16_t(place.top), width, height};
    setPosDims(PosDims{int16_t(place.left - dx / 2), int16_t(place.top - dy), int16_t(std::max<int>(width, needWidth)),
                       int16_t(std::max<int>(height, needHeight))});
    m_magnified = true;
}

// Injected values reach a processor of the matching source kind; others ignore them.

bool ProcessorView::injectSignal()
{
    auto* source = dynamic_cast<ISignalSource*>(processor.get());
    if (source)
        source->fire();
    return source;
}

bool ProcessorView::injectBoolean(bool value)
{
    auto* source = dynamic_cast<IBooleanSource*>(processor.get());
    if (source)
        source->send(value);
    return source;
}

bool ProcessorView::injectInteger(int32_t value)
{
    auto* source = dynamic_cast<IIntegerSource*>(processor.get());
    if (source)
        source->send(value);
    return source;
}

bool ProcessorView::injectReal(float value)
{
    auto* source = dynamic_cast<IRealSource*>(processor.get());
    if (source)
        source->send(value);
    return source;
}

bool ProcessorView::injectText(const Str& value)
{
    auto* source = dynamic_cast<ITextSource*>(processor.get());
    if (source)
        source->send(value);
    return source;
}

void ProcessorView::refresh()
{
    destroyLabels(false);
    updateHover(plat::cursorPosition(), nullptr, true);
}

// --- commands -------------------------------------------------------------------------------------

void ProcessorView::destroyLabels(bool titleToo)
{
    auto drop = [](Link<ILabelsView>& labels) {
        if (labels)
            labels.destroySupplier();
    };
    drop(inputLabels);
    drop(outputLabels);
    if (titleToo)
        drop(titleLabels);
}

void ProcessorView::applyLabelVisibility()
{
    if (!pd)
        throwUndefined("PlugObjPD");
    if (pd->minimized.get())
        destroyLabels(false);
    if (m_editMode) {
        const LabelsViewMaker& maker = labelsViewMaker();
        if (!maker)
            return;
        if (!titleLabels)
            titleLabels = maker(*this, LabelsKind::Title);
        if (!pd->minimized.get()) {
            if (!inputLabels)
                inputLabels = maker(*this, LabelsKind::Inputs);
            if (!outputLabels)
                outputLabels = maker(*this, LabelsKind::Outputs);
        }
    } else {
        destroyLabels(true);
    }
}

Dims ProcessorView::computeNormalSize()
{
    auto sizeOf = [](ILabelsView* labels) { return labels ? labels->getSize() : Dims{}; };
    const Dims title = sizeOf(titleLabels.get());
    const Dims inputs = sizeOf(inputLabels.get());
    const Dims outputs = sizeOf(outputLabels.get());
    const int width = std::max(std::max<int>(title.width, inputs.width + outputs.width) + 6, 60);
    const int height = std::max(title.height + std::max<int>(inputs.height, outputs.height) + 6, 40);
    return Dims{int16_t(width), int16_t(height)};
}

void ProcessorView::minimize()
{
    if (!titleLabels)
        return;
    if (!pd)
        throwUndefined("PlugObjPD");
    pd->setMinimized(true);
    pd->setNormalSize(controlSize());
    pd->setMinimizedSize(titleLabels->getSize());
    updateHover(plat::cursorPosition(), nullptr, false);
    applyLabelVisibility();
}

void ProcessorView::restore()
{
    if (!pd)
        throwUndefined("PlugObjPD");
    pd->setMinimized(false);
    applyLabelVisibility();
    setDims(processor && processor->hasOwnSize() ? pd->normalSize.get() : computeNormalSize());
}

void ProcessorView::moveToCurrentLayer()
{
    auto* container = dynamic_cast<WorkScreenContainer*>(myContainer.get());
    if (!container || !container->getLayersMan())
        return;
    setOwner(container->getLayersMan()->curLayer());
}

} // namespace vn
