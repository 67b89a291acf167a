// Label views: geometry, painting, selection tracking, dragging port labels and the window.
#include "ide/LabelView.h"

#include "core/FatalLog.h"
#include "core/HoverHelp.h"
#include "core/Vandrel.h"
#include "ide/ProcessorView.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Font.h"
#include "platform/gui/Input.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "platform/sys/ErrorBoundary.h"
#include "tokens/Dictionaries.h"
#include "ui/GdiHelpers.h"
#include "ui/MenuHelpers.h"
#include "ui/PopupMenu.h"

#include <algorithm>

namespace vn {

using namespace labelStyle;

namespace {

// The drag cursors: 32 x 32, black outlines on white, the hot spot (5, 5) at the centre of a
// small cross in the upper-left corner and a hand below it, open (201) or gripping (202).
const plat::Cursor* makeHandCursor(bool gripping)
{
    constexpr int side = 32;
    bool shape[side][side] = {};
    auto fill = [&](int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                shape[y][x] = true;
    };
    const int palmTop = 18;
    fill(6, palmTop, 19, 26);
    fill(7, 27, 18, 27);   // rounded lower corners
    // Four fingers sharing their outlines: stretched upward, or curled down to knuckles.
    const int openTops[4] = {12, 10, 10, 12};
    for (int finger = 0; finger < 4; ++finger)
        fill(6 + 3 * finger, gripping ? palmTop - 3 : openTops[finger], 9 + 3 * finger, palmTop);
    if (gripping)
        fill(4, 19, 6, 23);   // the thumb folded against the palm
    else
        for (int step = 0; step < 5; ++step)
            fill(2 + step, 15 + step, 4 + step, 17 + step);   // the thumb spread out

    plat::Surface image(side, side, 0x000000), mask(side, side, 0);
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < side && y < side && shape[y][x]; };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if (!shape[y][x])
                continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            mask.setPixel(x, y, 1);
            image.setPixel(x, y, edge ? 0x000000 : 0xFFFFFF);
        }
    // The lines between the fingers.
    for (int finger = 1; finger < 4; ++finger)
        for (int y = gripping ? palmTop - 3 : openTops[finger]; y < palmTop; ++y)
            image.setPixel(6 + 3 * finger, y, 0x000000);
    // The cross, with the hot spot at its centre.
    for (int i = 2; i <= 8; ++i) {
        mask.setPixel(i, 5, 1);
        image.setPixel(i, 5, 0x000000);
        mask.setPixel(5, i, 1);
        image.setPixel(5, i, 0x000000);
    }
    return plat::createCursor(image, mask, plat::Point{5, 5});
}

// The labels' font, made once; without it the labels use the device context's current font.
const plat::Font& labelsFont()
{
    static const plat::Font s_font = [] {
        plat::Font made = plat::Font::createPoint(80, "MS Sans Serif");
        if (made.isNull())
            fatalLog("VandraUIStyle::VandraUIStyle : labelsFont creation failed");
        return made;
    }();
    return s_font;
}

} // namespace

const plat::Cursor* loadOpenHandCursor()
{
    static const plat::Cursor* const s_cursor = makeHandCursor(false);
    return s_cursor;
}

const plat::Cursor* loadGripHandCursor()
{
    static const plat::Cursor* const s_cursor = makeHandCursor(true);
    return s_cursor;
}

const plat::Cursor* labelDragCursor(int32_t id)
{
    return id == 201 ? loadOpenHandCursor() : id == 202 ? loadGripHandCursor() : nullptr;
}

void LabelsViewInfo::setSelectedLabel(const Ref<NamedObj>& label)
{
    if (selectedLabel.get() == label.get())
        return;
    selectedLabel = label;
    upToDate = false;
}

ProViewTitle::ProViewTitle(const Ref<Processor>& processor)
{
    pro = processor;
    if (!processor)
        return;
    name = Str(processor->getType()->name());
    if (Ref<TypeRef> entry = getVandrel()->plugObjTypes()->find(name))
        description = entry->description();
    if (processor->isDummy())
        description = Str((std::string(description.c_str()) + " [DUMMY]").c_str());
}

bool ProViewTitle::getTypeName(Str& out) const
{
    out = description;
    return true;
}

// --- LabelsView -------------------------------------------------------------------------------

LabelsView::LabelsView(plat::WindowHandle parent, const Ref<IProcessorView>& view, const Ref<NamedObjSequence>& labelList,
                       bool rightAligned, bool bottomAligned, bool centred, bool passive, const char* windowText)
    : m_vandroUI(getVandrel()->getVandroUI()), m_parentWindow(parent), m_rightAligned(rightAligned),
      m_bottomAligned(bottomAligned), m_centred(centred), m_passive(passive)
{
    info = makeObj<LabelsViewInfo>();
    labels = labelList;
    myView = view;
    m_window = std::make_unique<LabelsWindow>(parent, this, windowText);
    layout();
}

LabelsView::~LabelsView()
{
    // The window goes first, so no message reaches it once the view is gone.
    if (m_window) {
        m_window->detachView();
        m_window->destroy();
        m_window.reset();
    }
}

plat::WindowHandle LabelsView::window() const { return m_window ? m_window->handle() : plat::WindowHandle{}; }

Dims LabelsView::requiredSize()
{
    int32_t width = 0, height = 0;
    {
        plat::WindowContext context(window());
        const plat::Font previous = context.dc().selectFont(labelsFont());
        for (int position = 1; position <= labels->size(); ++position) {
            Ref<NamedObj> label = labels->at(position);
            if (!label)
                continue;
            const plat::Size extent = context.dc().textExtent(label->displayName().c_str());
            width = std::max(width, extent.cx);
            height = std::max(height, (position - 1) * linePitch + extent.cy);
        }
        context.dc().selectFont(previous);
    }
    plat::Rect outer, client;
    plat::windowRect(window(), outer);
    plat::clientRect(window(), client);
    width += 2 * marginX + (outer.width() - client.width());
    height += 2 * marginY + (outer.height() - client.height());
    return Dims{int16_t(width), int16_t(height)};
}

void LabelsView::layout()
{
    const Dims size = requiredSize();
    plat::Rect host;
    plat::windowRect(m_parentWindow, host);
    int32_t frameWidth = 0, frameHeight = 0;
    getNonClientDims(m_parentWindow, frameWidth, frameHeight);
    const int32_t innerWidth = host.width() - frameWidth, innerHeight = host.height() - frameHeight;
    const int32_t x = m_centred ? (innerWidth - size.width) / 2 : m_rightAligned ? innerWidth - size.width : 0;
    const int32_t y = m_bottomAligned ? innerHeight - size.height : 0;
    plat::moveWindow(window(), plat::Rect{x, y, x + size.width, y + size.height}, true);
}

Dims LabelsView::getSize()
{
    plat::Rect rect;
    plat::windowRect(window(), rect);
    return Dims{int16_t(rect.width()), int16_t(rect.height())};
}

void LabelsView::show(bool visible) { plat::showWindow(window(), visible ? plat::sw::show : plat::sw::hide); }

Ref<NamedObj> LabelsView::labelAt(plat::Point point)
{
    plat::Rect rect;
    plat::windowRect(window(), rect);
    if (point.x < marginX || point.x >= rect.width() - marginX || point.y < marginY || point.y >= rect.height() - marginY)
        return {};
    const int count = labels->size();
    if (count == 0)
        return {};
    const int row = std::clamp((point.y - marginY + labelHeight) / linePitch, 1, count);
    return labels->at(row);
}

plat::Point LabelsView::labelAnchor(const Port* port, bool rightEdge)
{
    const int position = labels->indexOf(port);
    if (position < 1)
        return {0, 0};
    plat::Rect rect;
    plat::windowRect(window(), rect);
    const int32_t x = rightEdge ? rect.right - 2 : rect.left - 2;
    return {x, rect.top + marginY + position * linePitch - labelHeight / 2 + 1};
}

bool LabelsView::getHintAt(Str& text)
{
    Ref<NamedObj> label = info->getSelectedLabel();
    return label && label->getTypeName(text);
}

void LabelsView::paintLabels(plat::DeviceContext& dc)
{
    plat::Rect client;
    plat::clientRect(window(), client);
    const int32_t x0 = m_rightAligned ? client.right - marginX - client.left : marginX;
    int32_t y = marginY;
    dc.setBackgroundMode(plat::BackgroundMode::Transparent);
    const plat::ColorRef back = plat::systemColor(plat::SystemColor::ButtonFace);
    dc.setBackgroundColor(back);
    const plat::Font previous = dc.selectFont(labelsFont());
    fillRectColor(client, back, dc);
    Ref<NamedObj> dragged = m_vandroUI ? m_vandroUI->getDraggedLabel() : Ref<NamedObj>();
    Ref<NamedObj> selected = info->getSelectedLabel();
    for (int position = 1; position <= labels->size(); ++position) {
        Ref<NamedObj> label = labels->at(position);
        if (!label)
            continue;
        plat::ColorRef color = plat::systemColor(label->isLinked() ? plat::SystemColor::HighlightText : plat::SystemColor::ButtonText);
        if (!m_passive) {
            const bool refused = dragged && !dragged->canCombine(Ref<ICombinable>(label.get()));
            const bool highlighted = (label.get() == selected.get() && !refused) || label.get() == dragged.get();
            if (refused)
                color = plat::systemColor(plat::SystemColor::GrayText);
            if (highlighted) {
                fillRectColor(plat::Rect{0, y, client.right, y + linePitch}, plat::systemColor(plat::SystemColor::Highlight), dc);
                color = plat::systemColor(plat::SystemColor::HighlightText);
            }
        }
        const Str text = label->displayName();
        const int32_t x = m_rightAligned ? x0 - dc.textExtent(text.c_str()).cx : x0;
        dc.setTextColor(color);
        plat::Rect box{x, y, x, y};
        dc.drawText(text.c_str(), box, plat::textFormat::noClip | plat::textFormat::noPrefix);
        y += linePitch;
    }
    dc.selectFont(previous);
}

void LabelsView::update(plat::Point cursor, plat::DeviceContext* deviceContext)
{
    if (canTrack()) {
        plat::Rect rect;
        plat::windowRect(window(), rect);
        info->setSelectedLabel(labelAt(plat::Point{cursor.x - rect.left, cursor.y - rect.top}));
    }
    if (deviceContext) {
        paintLabels(*deviceContext);
        return;
    }
    if (info->upToDate)
        return;
    info->upToDate = true;
    plat::WindowContext context(window());
    paintLabels(context.dc());
}

void LabelsView::onLeftButtonDown()
{
    if (m_passive)
        return;
    update(plat::cursorPosition(), nullptr);
    Ref<NamedObj> selected = info->getSelectedLabel();
    if (!selected)
        return;
    plat::setCapture(window());
    m_vandroUI->setDraggedLabel(selected);
    onMouseMove();
    getVandrel()->updateHoverAtCursor();
}

void LabelsView::onMouseMove()
{
    Ref<NamedObj> dragged = m_vandroUI ? m_vandroUI->getDraggedLabel() : Ref<NamedObj>();
    if (m_passive || !dragged)
        return;
    Ref<NamedObj> target = labelUnderCursor();
    const bool allowed = target && dragged->canCombine(Ref<ICombinable>(target.get()));
    plat::setCursor(labelDragCursor(allowed ? 202 : 201));
}

void LabelsView::onLeftButtonUp()
{
    Ref<NamedObj> dragged = m_vandroUI ? m_vandroUI->getDraggedLabel() : Ref<NamedObj>();
    if (m_passive || !dragged)
        return;
    // The drag ends before the capture goes, so that its loss is no end of its own.
    m_vandroUI->clearDraggedLabel();
    plat::releaseCapture();
    Ref<NamedObj> target = labelUnderCursor();
    dragged->combine(Ref<ICombinable>(target.get()));
    plat::setCursor(plat::standardCursor(plat::CursorShape::Arrow));
    getVandrel()->updateHoverAtCursor();
}

void LabelsView::onMouseLost()
{
    Ref<NamedObj> dragged = m_vandroUI ? m_vandroUI->getDraggedLabel() : Ref<NamedObj>();
    if (m_passive || !dragged)
        return;
    m_vandroUI->clearDraggedLabel();
    plat::setCursor(plat::standardCursor(plat::CursorShape::Arrow));
    getVandrel()->updateHoverAtCursor();
}

void LabelsView::onRightButtonDown()
{
    update(plat::cursorPosition(), nullptr);
    PopupMenu menu;
    if (!plat::isMenu(menu.handle()))
        return;
    fillMenu(menu);
    trackPopupMenu(menu.handle(), window());
}

Ref<NamedObj> labelUnderCursor()
{
    const plat::Point cursor = plat::cursorPosition();
    const plat::WindowHandle under = plat::windowFromPoint(cursor);
    auto* labelsWindow = dynamic_cast<LabelsWindow*>(plat::WindowObject::fromHandle(under));
    if (!labelsWindow)
        return {};
    plat::Rect rect;
    plat::windowRect(under, rect);
    return labelsWindow->labelAt(plat::Point{cursor.x - rect.left, cursor.y - rect.top});
}

bool findHoverHint(plat::WindowHandle control, plat::Point screen, Str& text, plat::WindowHandle& window)
{
    const plat::WindowHandle under = plat::windowFromPoint(screen);
    if (auto* labelsWindow = dynamic_cast<LabelsWindow*>(plat::WindowObject::fromHandle(under))) {
        window = under;
        Ref<LabelsView> view = refCast<LabelsView>(labelsWindow->getLabelsView());
        return view && view->getHintAt(text);
    }
    Vandrel* manager = getVandrel();
    if (!control || manager->isEditedWindow(control, false))
        return false;
    Ref<IProcessorView> view = manager->findViewOfWindow(control);
    Ref<IProcessor> processor = view ? view->getProcessor() : Ref<IProcessor>();
    if (!processor)
        return false;
    window = control;
    const bool found = processor->getHintText(text);
    // Translated only where the dictionary has an entry: a dictionary answers every other text
    // with its default image or the text in brackets, which is no translation of it.
    if (found)
        if (Ref<IDictionary> dictionary = refCast<IDictionary>(manager->getDictionary())) {
            Str translated;
            if (dictionary->hasKey(text) && dictionary->translate(text, translated))
                text = translated;
        }
    return found;
}

void installHoverHints() { getVandrel()->hoverHelp().setHintFinder(&findHoverHint); }

// --- LabelsWindow -------------------------------------------------------------------------------

LabelsWindow::LabelsWindow(plat::WindowHandle parent, LabelsView* view, const char* text) : m_view(view)
{
    plat::CreateParams params;
    params.parent = parent;
    create(params);
    vn::bringWindowToTop(handle());
    plat::setWindowText(handle(), text);
}

LabelsWindow::~LabelsWindow() { *m_alive = false; }

bool LabelsWindow::preCreateWindow(plat::CreateParams& params)
{
    params.style = plat::ws::child | plat::ws::visible | plat::ws::clipSiblings | plat::ws::clipChildren | plat::ws::border;
    params.exStyle = plat::wsx::dialogModalFrame | plat::wsx::topmost;
    params.rect = plat::Rect{0, 0, 20, 20};
    return true;
}

Ref<NamedObj> LabelsWindow::labelAt(plat::Point point)
{
    Ref<LabelsView> view(m_view.get());
    return view ? view->labelAt(point) : Ref<NamedObj>();
}

// Runs a handler with the view kept alive; the handler may destroy the view (and this window
// with it), so nothing of this object is touched afterwards unless it is still alive.
template <class Handler>
void LabelsWindow::dispatch(Handler&& handler)
{
    Ref<LabelsView> view(m_view.get());
    if (!view)
        return;
    std::shared_ptr<bool> alive = m_alive;
    plat::swallowFailure([&] { handler(*view); });
    (void)alive;
}

void LabelsWindow::onPaint()
{
    plat::PaintContext paint(handle());
    dispatch([&](LabelsView& view) { view.update(plat::cursorPosition(), &paint.dc()); });
}

void LabelsWindow::onLeftButtonDown(uint32_t, plat::Point)
{
    std::shared_ptr<bool> alive = m_alive;
    dispatch([](LabelsView& view) { view.onLeftButtonDown(); });
    if (*alive)
        defaultHandling();
}

void LabelsWindow::onLeftButtonUp(uint32_t, plat::Point)
{
    std::shared_ptr<bool> alive = m_alive;
    dispatch([](LabelsView& view) { view.onLeftButtonUp(); });
    if (*alive)
        defaultHandling();
}

void LabelsWindow::onRightButtonDown(uint32_t, plat::Point)
{
    std::shared_ptr<bool> alive = m_alive;
    dispatch([](LabelsView& view) { view.onRightButtonDown(); });
    if (*alive)
        defaultHandling();
}

void LabelsWindow::onMouseMove(uint32_t, plat::Point)
{
    std::shared_ptr<bool> alive = m_alive;
    dispatch([](LabelsView& view) { view.onMouseMove(); });
    if (*alive)
        defaultHandling();
}

void LabelsWindow::onCaptureChanged(plat::WindowHandle capturing)
{
    // The drag's release will not come here when another window took the mouse (a box).
    if (capturing != handle())
        dispatch([](LabelsView& view) { view.onMouseLost(); });
    defaultHandling();
}

bool LabelsWindow::onCommand(plat::WParam wParam, plat::LParam)
{
    dispatch([&](LabelsView& view) { view.onMenuCommand(int32_t(wParam & 0xFFFF)); });
    return true;
}

// --- the maker ------------------------------------------------------------------------------------

void installLabelViews()
{
    setLabelsViewMaker([](ProcessorView& view, LabelsKind kind) -> Ref<ILabelsView> {
        Ref<Processor> processor = refCast<Processor>(view.getProcessor());
        if (!processor)
            return {};
        Ref<NamedObjSequence> list = makeObj<NamedObjSequence>();
        Ref<ILabelsView> made;
        switch (kind) {
        case LabelsKind::Title: {
            Ref<ProViewTitle> title = makeObj<ProViewTitle>(processor);
            list->elts.append(title);
            Ref<TitleView> titleView = makeObj<TitleView>(view.getControlWindow(), view, list, title);
            made = titleView;
            break;
        }
        case LabelsKind::Inputs:
            if (processor->inputs.size() == 0)
                return {};
            for (InputPort* input : processor->inputs)
                list->elts.append(Ref<NamedObj>(input));
            made = makeObj<InputLabelsView>(view.getControlWindow(), view, list);
            break;
        case LabelsKind::Outputs:
            if (processor->outputs.size() == 0)
                return {};
            for (OutputPort* output : processor->outputs)
                list->elts.append(Ref<NamedObj>(output));
            made = makeObj<OutputLabelsView>(view.getControlWindow(), view, list);
            break;
        }
        if (made && processor->isEditableInDesign())
            made->show(false);
        return made;
    });
}

} // namespace vn
