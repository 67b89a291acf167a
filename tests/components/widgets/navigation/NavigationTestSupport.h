// A headless page of named sibling windows for the window-sequence model and the focus
// navigators: plain child windows at given rectangles (created in z-order, the first on top),
// engine controls placed through processor views, and the names of windows read back.
#pragma once

#include "components/widgets/navigation/FocusNavigators.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageLoop.h"
#include "tests/ide/IdeTestSupport.h"

#include <gtest/gtest.h>

#include <unordered_map>
#include <string>
#include <vector>

namespace navigation_test {

using namespace vn;

class NavigationFixture : public ide_test::IdeFixture {
protected:
    void SetUp() override
    {
        if (!plat::activeDisplay())
            plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
        IdeFixture::SetUp();
        m_manager->setDesignMode(false);
        screen = page(false, {0, 0, 400, 300});
    }
    void TearDown() override
    {
        plat::setFocus(plat::WindowHandle());
        IdeFixture::TearDown();
    }
    // A visible child of the page, under the windows made before it.
    plat::WindowHandle window(const std::string& name, plat::Rect rect, uint32_t extraStyle = 0)
    {
        plat::CreateParams params;
        params.style = plat::ws::child | plat::ws::visible | extraStyle;
        params.rect = rect;
        params.parent = screen;
        plat::WindowHandle made = plat::createWindow(params);
        names[made] = name;
        return made;
    }
    // A control of the engine carrying a processor of that type.
    Ref<ProcessorView> engineControl(const std::string& name, const char* type, plat::Rect rect)
    {
        Ref<ProcessorView> view = newView(screen, type, rect);
        names[view->getControlWindow()] = name;
        return view;
    }
    std::string nameOf(plat::WindowHandle window) const
    {
        if (!window)
            return "-";
        auto found = names.find(window);
        return found == names.end() ? "?" : found->second;
    }
    // "A B | C" : the rows of a WinRowSeq, windows by name.
    std::string rowsText(const Ref<WinRowSeq>& rows) const
    {
        std::string text;
        for (WinSeq* row : rows->winRows) {
            if (!text.empty())
                text += " | ";
            std::string line;
            for (WinElt* element : row->winRefs)
                line += (line.empty() ? "" : " ") + nameOf(element->hwnd);
            text += line;
        }
        return text;
    }
    std::string sequenceText(const Ref<WinSeq>& sequence) const
    {
        std::string line;
        for (WinElt* element : sequence->winRefs)
            line += (line.empty() ? "" : " ") + nameOf(element->hwnd);
        return line;
    }
    std::string focused() const { return nameOf(plat::focusWindow()); }

    plat::WindowHandle screen;
    std::unordered_map<plat::WindowHandle, std::string> names;
    plat::MessageLoop loop;
};

} // namespace navigation_test
