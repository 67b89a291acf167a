#include "components/system/ProjectComponents.h"

#include "core/Vandrel.h"
#include "ide/WorkScreenContainer.h"
#include "platform/gui/Application.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "tokens/RangeSizeTokens.h"

namespace vn {

plat::WindowHandle findMainWindow()
{
    plat::WindowHandle active = plat::activeWindow();
    if (!active)
        return {};
    // A box or dialog open over the main window is active in its place: the main window is the
    // program's own, else the window that owns the active one, at any depth.
    if (const plat::Application* application = plat::Application::current())
        if (plat::WindowHandle main = application->mainWindowHandle(); main && plat::isWindow(main))
            return main;
    for (plat::WindowHandle owner = plat::ownerOf(active); owner; owner = plat::ownerOf(active))
        active = owner;
    return active;
}

// ---- Session ----------------------------------------------------------------------------------

Session::Session() { declareInput<&Session::onExit>(exit, "StatelessToken"); }

void Session::onExit()
{
    if (plat::WindowHandle window = findMainWindow())
        plat::postMessage(window, plat::wm::close, 0, 0);
}

// ---- MainWindow -------------------------------------------------------------------------------

MainWindow::MainWindow()
{
    declareInput<&MainWindow::onTitle>(title, "TextToken");
    declareInput<&MainWindow::onSizable>(sizable, "BooleanToken");
}

void MainWindow::onTitle(Ref<TextToken> token)
{
    // Sent as the platform's call sends it, so a window that handles its text itself sees it.
    if (plat::WindowHandle window = findMainWindow())
        plat::sendWindowText(window, token->value().c_str());
}

void MainWindow::onSizable(Ref<BooleanToken> token)
{
    plat::WindowHandle window = findMainWindow();
    if (!window)
        return;
    const uint32_t frameBits = plat::ws::thickFrame | plat::ws::maximizeBox;
    const uint32_t remove = token->value() ? 0 : frameBits;
    const uint32_t add = token->value() ? frameBits : 0;
    // As the class library changes a style: nothing at all when the bits are already so, else
    // the new style and a frame recomputed and shown without moving, sizing or activating.
    const uint32_t old = plat::windowStyle(window);
    const uint32_t style = (old & ~remove) | add;
    if (style == old)
        return;
    plat::setWindowStyle(window, style);
    plat::setWindowPosition(window, plat::WindowHandle(), plat::Rect{},
                            plat::swp::noSize | plat::swp::noMove | plat::swp::noZOrder | plat::swp::noActivate |
                                plat::swp::frameChanged | plat::swp::showWindow);
}

// ---- ProjectConfig ----------------------------------------------------------------------------

ProjectConfig::ProjectConfig()
{
    declareInput<&ProjectConfig::onDefaultPath>(defaultPath, "TextToken");
    declareInput<&ProjectConfig::onMainDico>(mainDico, "DicoToken");
}

void ProjectConfig::onDefaultPath(Ref<TextToken> token) { getVandrel()->setBasePath(token->value()); }

void ProjectConfig::onMainDico(Ref<DicoToken> token) { getVandrel()->setDictionary(Ref<Obj>(token.get())); }

void ProjectConfig::beforeDestroy()
{
    Vandrel* manager = getVandrel();
    manager->setBasePath(Str());
    manager->setDictionary(Ref<Obj>());
    StdProcessor::beforeDestroy();
}

// ---- Container --------------------------------------------------------------------------------

Container::Container()
{
    declareInput<&Container::onBackground>(background, "BackgroundToken");
    declareInput<&Container::onBoundaryStyle>(boundaryStyle, "BorderStyleToken");
    declareInput<&Container::onBoundaryLook>(boundaryLook, "WidgetLookToken");
    declareOutput(paneSize, "SizeToken");
    boundaryStyle->setDefaultToken(makeObj<BorderStyleVarTk>(Str("None")));
}

Ref<WorkScreenContainer> Container::findViewContainer() const
{
    return refCast<WorkScreenContainer>(getVandrel()->findContainerOfParent(getParentWindow()));
}

void Container::onBackground(Ref<BackgroundToken> token)
{
    if (Ref<WorkScreenContainer> screen = findViewContainer())
        screen->setPlayBackground(Ref<Obj>(token.get()));
}

void Container::onBoundaryStyle(Ref<BorderStyleToken> token)
{
    if (Ref<WorkScreenContainer> screen = findViewContainer())
        screen->setBoundaryStyle(Ref<Obj>(token->getBorderStyle().get()));
}

void Container::onBoundaryLook(Ref<WidgetLookToken> token)
{
    if (Ref<WorkScreenContainer> screen = findViewContainer())
        screen->setBoundaryLook(Ref<Obj>(token->value().get()));
}

void Container::destroyWindow()
{
    if (Ref<WorkScreenContainer> screen = findViewContainer()) {
        screen->setPlayBackground(Ref<Obj>());
        screen->setBoundaryStyle(Ref<Obj>());
        screen->setBoundaryLook(Ref<Obj>());
    }
    StdProcessor::destroyWindow();
}

void Container::onIdle(bool)
{
    // Before the processor's window exists there is nothing to measure.
    plat::Rect client;
    if (plat::WindowHandle parent = getParentWindow(); parent && plat::clientRect(parent, client)) {
        // Held as 16-bit values, in the comparison and the size sent alike.
        const Dims size{static_cast<int16_t>(client.right - client.left), static_cast<int16_t>(client.bottom - client.top)};
        if (size != m_lastPaneSize) {
            m_lastPaneSize = size;
            paneSize->emit(makeObj<SizeTk>(size));
        }
    }
    const int32_t layersChange = getVandrel()->getLayersChangeCount();
    if (!m_initialised) {
        m_initialised = true;
        m_lastLayersChange = layersChange;
        return;
    }
    if (layersChange != m_lastLayersChange) {
        m_lastLayersChange = layersChange;
        getView()->setModified();
    }
}

Ref<Obj> Container::getProjectData()
{
    Ref<WorkScreenContainer> screen = findViewContainer();
    if (!screen)
        return Ref<Obj>();
    return screen->getLayersMan()->getPd();
}

void Container::setProjectData(const Ref<Obj>& data)
{
    if (Ref<WorkScreenContainer> screen = findViewContainer())
        screen->getLayersMan()->setPd(data);
}

} // namespace vn
