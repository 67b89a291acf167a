// UIProcessor: the base of the processors that show one child window of their own (an edit,
// a self-drawn button, a slider ...) directly inside the window of their control. It keeps the
// widget's look and frame style, places the child window in what the frame's border leaves
// free, draws that border on the host window at refresh passes after something changed, and
// offers an optional hint input whose text the hover help shows.
//
// A subclass creates its child window in createWidget (called once by createWindow), moves it
// in placeWidget (every onResize), passes its look and style inputs to setLook and
// setFrameStyle, clears upToDate when its own drawing is stale, and deletes its child window
// in its destructor. What its inputs give the child window goes through showOnWidget, so that
// a value that arrives before the window exists is shown once createWidget made it.
#pragma once

#include "core/Processor.h"
#include "core/Str.h"
#include "platform/draw/Geometry.h"
#include "tokens/BasicTokens.h"
#include "tokens/StyleTokens.h"
#include "ui/PendingShows.h"
#include "ui/UIObj.h"

#include <memory>

namespace vn {

class RichTextEditor;

class UIProcessor : public Processor, public IRefreshable, public UIObj {
    VN_ABSTRACT_OBJ(UIProcessor)
    VN_LINK(IWidgetLook, look);
    VN_LINK(IFramedWidgetStyle, frameStyle);
    VN_DATA_INPUT(hintId);

public:
    ~UIProcessor() override;

    void createWindow(plat::WindowHandle host, IScriptSinks* sinks) override;
    bool isWidget() override { return true; }
    bool getHintText(Str& out) override;
    void onResize() override;
    void onPaint(plat::DeviceContext* deviceContext) override;

    // Draws the border when something changed since the last pass.
    void refresh() override;
    // What makes a refresh draw marks the window (UIObj::stale), the subclasses' own too.
    bool marksWhenStale() override { return true; }

    // Both clear upToDate; the frame style also re-places the widget inside its border.
    void setLook(const Ref<IWidgetLook>& newLook);
    void setFrameStyle(const Ref<IFramedWidgetStyle>& newStyle);

    plat::WindowHandle getHostWindow() const { return hostWindow; }
    IScriptSinks* getScriptSinks() const { return scriptSinks; }
    const Str& getHint() const { return hintText; }

protected:
    explicit UIProcessor(bool withHint);

    // The child window, in the host's client coordinates.
    virtual void createWidget(plat::WindowHandle host, const plat::Rect& inner) = 0;
    virtual void placeWidget(const plat::Rect& inner) = 0;

    // The host's client rectangle less the frame style's border.
    plat::Rect innerRect() const;

    // Runs `show` on the child window at once when createWidget made it, else right after
    // createWidget: the latest value of each kind, in the order they came.
    template <class Show>
    void showOnWidget(const void* kind, Show&& show)
    {
        m_pending.show(m_widgetMade, kind, std::forward<Show>(show));
    }
    bool hasWidget() const { return m_widgetMade; }
    // A subclass that destroys its child window before the end says so: what comes afterwards
    // is kept as before the window was made.
    void widgetGone() { m_widgetMade = false; }
    // The edit style of a text widget: its border frames the editor (which moves inside it),
    // and the editor takes its font, colours and tab stops.
    void showEditStyle(const Ref<EditStyleToken>& token, std::unique_ptr<RichTextEditor>& editor);

    void onHint(Ref<TextToken> token);

    plat::WindowHandle hostWindow;
    IScriptSinks* scriptSinks = nullptr;
    Str hintText;

private:
    PendingShows m_pending;
    bool m_widgetMade = false;
};

} // namespace vn
