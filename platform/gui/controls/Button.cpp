#include "platform/gui/controls/Button.h"

#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"

#include <algorithm>

namespace plat {

namespace {

constexpr int32_t boxSide = 13;

bool isRadio(uint32_t type) { return type == bs::radioButton || type == bs::autoRadioButton; }

void edge3d(DeviceContext& dc, const Rect& r, ColorRef topLeft, ColorRef bottomRight)
{
    dc.fillSolidRect({r.left, r.top, r.right, r.top + 1}, topLeft);
    dc.fillSolidRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
    dc.fillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    dc.fillSolidRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

} // namespace

uint32_t Button::type() const { return windowStyle(m_window) & bs::typeMask; }

void Button::setPushed(bool pushed)
{
    if (pushed != m_pushed) {
        m_pushed = pushed;
        invalidate();
    }
}

void Button::click()
{
    uint32_t kind = type();
    if (kind == bs::groupBox)
        return;
    if (kind == bs::autoCheckBox) {
        m_check = m_check ? 0 : 1;
        invalidate();
    } else if (kind == bs::autoRadioButton) {
        // Clear the other radio buttons of the group: the siblings from the group's first
        // (ws::group) up to the next group.
        WindowHandle parent = parentOf(m_window);
        auto siblings = childrenOf(parent); // creation order: new children go below
        auto self = std::find(siblings.begin(), siblings.end(), m_window);
        auto first = self;
        while (first != siblings.begin() && !(windowStyle(*first) & ws::group))
            --first;
        for (auto it = first; it != siblings.end(); ++it) {
            if (it != first && (windowStyle(*it) & ws::group))
                break;
            if (*it != m_window && compareIgnoringCase(windowClassName(*it), "BUTTON") == 0 &&
                isRadio(windowStyle(*it) & bs::typeMask))
                sendMessage(*it, bm::setCheck, 0);
        }
        m_check = 1;
        invalidate();
    }
    notifyParent(m_window, bn::clicked);
}

void Button::paint(DeviceContext& dc, const Rect& client)
{
    uint32_t kind = type();
    dc.fillSolidRect(client, systemColor(SystemColor::ButtonFace));
    dc.selectFont(m_font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(textColor(SystemColor::ButtonText));
    std::string text = windowText(m_window);
    if (kind == bs::pushButton || kind == bs::defaultPushButton) {
        Rect face = client;
        if (kind == bs::defaultPushButton || m_focused) {
            dc.frameRect(face, Brush::solid(systemColor(SystemColor::DarkShadow3D)));
            face = face.inflate(-1, -1);
        }
        if (m_pushed) {
            edge3d(dc, face, systemColor(SystemColor::ButtonShadow), systemColor(SystemColor::ButtonShadow));
        } else {
            edge3d(dc, face, systemColor(SystemColor::ButtonHighlight), systemColor(SystemColor::DarkShadow3D));
            edge3d(dc, face.inflate(-1, -1), systemColor(SystemColor::Light3D), systemColor(SystemColor::ButtonShadow));
        }
        Rect label = m_pushed ? client.offset(1, 1) : client;
        dc.drawText(text, label, textFormat::center | textFormat::verticalCenter | textFormat::singleLine);
        return;
    }
    if (kind == bs::groupBox) {
        int32_t half = m_font.metrics().height / 2;
        Rect frame{client.left, client.top + half, client.right, client.bottom};
        edge3d(dc, frame, systemColor(SystemColor::ButtonShadow), systemColor(SystemColor::ButtonHighlight));
        Size extent = dc.textExtent(text);
        if (!text.empty()) {
            dc.fillSolidRect({8, 0, 8 + extent.cx + 4, extent.cy}, systemColor(SystemColor::ButtonFace));
            dc.textOut(10, 0, text);
        }
        return;
    }
    int32_t top = (client.height() - boxSide) / 2;
    Rect box{0, top, boxSide, top + boxSide};
    dc.fillSolidRect(box, systemColor(m_pushed ? SystemColor::ButtonFace : SystemColor::Window));
    edge3d(dc, box, systemColor(SystemColor::ButtonShadow), systemColor(SystemColor::ButtonHighlight));
    if (m_check) {
        Rect mark = isRadio(kind) ? box.inflate(-4, -4) : box.inflate(-3, -3);
        dc.fillSolidRect(mark, systemColor(SystemColor::WindowText));
    }
    Rect label{boxSide + 4, 0, client.right, client.bottom};
    dc.drawText(text, label, textFormat::verticalCenter | textFormat::singleLine);
}

std::optional<LResult> Button::handleMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::setFocus:
    case wm::killFocus:
        m_focused = message == wm::setFocus;
        if (!m_focused)
            setPushed(false);
        invalidate();
        return 0;
    case wm::keyDown:
        if (wParam == vk::space)
            setPushed(true);
        return 0;
    case wm::keyUp:
        if (wParam == vk::space && m_pushed) {
            setPushed(false);
            click();
        }
        return 0;
    default:
        break;
    }
    if (auto answer = mouseMessage(message, lParam))
        return answer;
    return buttonMessage(message, wParam);
}

// A press inside pushes the button and takes the mouse; the release inside clicks it.
std::optional<LResult> Button::mouseMessage(MessageId message, LParam lParam)
{
    switch (message) {
    case wm::leftButtonDown:
    case wm::leftButtonDoubleClick:
        if (type() == bs::groupBox)
            return 0;
        if (focusWindow() != m_window)
            setFocus(m_window);
        m_tracking = true;
        setCapture(m_window);
        setPushed(true);
        return 0;
    case wm::mouseMove:
        if (m_tracking)
            setPushed(client().contains(pointFromLParam(lParam)));
        return 0;
    case wm::leftButtonUp:
        if (m_tracking) {
            m_tracking = false;
            bool inside = m_pushed;
            setPushed(false);
            if (captureWindow() == m_window)
                releaseCapture();
            if (inside)
                click();
        }
        return 0;
    case wm::captureChanged:
        // Another window took the mouse (a box opened meanwhile): the press ends unclicked.
        if (m_tracking && captureWindow() != m_window) {
            m_tracking = false;
            setPushed(false);
        }
        return 0;
    default:
        return std::nullopt;
    }
}

std::optional<LResult> Button::buttonMessage(MessageId message, WParam wParam)
{
    switch (message) {
    case bm::getCheck:
        return m_check;
    case bm::setCheck:
        if (type() != bs::pushButton && type() != bs::defaultPushButton && type() != bs::groupBox) {
            m_check = int32_t(wParam);
            invalidate();
        }
        return 0;
    case bm::getState:
        return m_check | (m_pushed ? bm::pushedState : 0) | (m_focused ? 0x0008 : 0);
    case bm::setState:
        setPushed(wParam != 0);
        return 0;
    case bm::click:
        click();
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace plat
