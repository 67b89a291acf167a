// Shared by the control tests: a headless parent window that logs what its controls tell it,
// controls made by class name, reading their texts, and typing through the synthetic keyboard.
#pragma once

#include "tests/platform/gui/WindowTestSupport.h"

#include "platform/gui/controls/ControlMessages.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace plat::testing {

class ControlTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        registerControlClasses();
        parent = makeWindow(&log, ws::popup | ws::visible, {50, 50, 450, 350});
    }

    WindowHandle makeControl(const char* className, uint32_t style, Rect rect, std::string text = {}, int32_t id = 7)
    {
        CreateParams params;
        params.className = className;
        params.style = ws::child | ws::visible | style;
        params.rect = rect;
        params.parent = parent;
        params.id = id;
        params.text = std::move(text);
        return createWindow(params);
    }

    // The notification codes the parent received from a control, in order.
    std::vector<int32_t> notifications(WindowHandle control, bool clear = true)
    {
        std::vector<int32_t> codes;
        for (auto& e : log.entries())
            if (e.window == parent && e.message == wm::command && handleFromParam(uintptr_t(e.lParam)) == control)
                codes.push_back(int16_t(highWord(e.wParam)));
        if (clear)
            log.clear();
        return codes;
    }
    size_t count(WindowHandle control, int32_t code)
    {
        auto codes = notifications(control, false);
        return size_t(std::count(codes.begin(), codes.end(), code));
    }

    static std::string textOf(WindowHandle control)
    {
        std::string text(size_t(sendMessage(control, wm::getTextLength)) + 1, '\0');
        sendMessage(control, wm::getText, WParam(text.size()), LParam(text.data()));
        text.resize(text.size() - 1);
        return text;
    }
    static void setText(WindowHandle control, const std::string& text)
    {
        sendMessage(control, wm::setText, 0, LParam(text.c_str()));
    }
    static std::pair<int32_t, int32_t> selection(WindowHandle control)
    {
        uint32_t start = 0, end = 0;
        sendMessage(control, em::getSelection, WParam(&start), LParam(&end));
        return {int32_t(start), int32_t(end)};
    }

    // Presses a key with modifiers held (vk::shift, vk::control, vk::menu) and pumps.
    void chord(std::initializer_list<uint8_t> modifiers, uint8_t key)
    {
        for (auto m : modifiers)
            injectKey(m, Press::Down);
        pressKey(key);
        for (auto m : modifiers)
            injectKey(m, Press::Up);
        pump();
    }
    void press(uint8_t key) { chord({}, key); }

    // Types letters, digits, space and a few marks as the keyboard would.
    void type(std::string_view text)
    {
        for (char c : text) {
            bool shift = false;
            uint8_t key = 0;
            if (c >= 'a' && c <= 'z')
                key = uint8_t(vk::letterA + (c - 'a'));
            else if (c >= 'A' && c <= 'Z')
                key = uint8_t(vk::letterA + (c - 'A')), shift = true;
            else if (c >= '0' && c <= '9')
                key = uint8_t(c);
            else if (c == ' ')
                key = vk::space;
            else if (c == '\r')
                key = vk::returnKey;
            else if (c == '\t')
                key = vk::tab;
            else if (c == '.')
                key = vk::period;
            else if (c == ',')
                key = vk::comma;
            else if (c == '-')
                key = vk::minus;
            ASSERT_NE(key, 0) << "cannot type " << c;
            if (shift)
                injectKey(vk::shift, Press::Down);
            pressKey(key);
            if (shift)
                injectKey(vk::shift, Press::Up);
        }
        pump();
    }

    WindowHandle parent;
};

} // namespace plat::testing
