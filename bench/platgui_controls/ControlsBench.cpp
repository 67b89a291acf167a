// The cost of one keystroke in an edit control as its text grows (edit, notify, repaint), in
// many lines and in one, and of filling and searching a sorted list box.
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Window.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace plat;

WindowHandle control(const char* className, uint32_t style, WindowHandle& top)
{
    if (!activeDisplay())
        setDisplay(std::make_unique<HeadlessDisplay>());
    registerControlClasses();
    CreateParams frame;
    frame.style = ws::popup | ws::visible;
    frame.rect = {0, 0, 400, 300};
    top = createWindow(frame);
    CreateParams params;
    params.className = className;
    params.style = ws::child | ws::visible | style;
    params.rect = {0, 0, 400, 300};
    params.parent = top;
    return createWindow(params);
}

// Types a character and takes it back again, each keystroke timed with the repaint it causes;
// then the window goes.
void timeKeystrokes(benchmark::State& state, WindowHandle top, WindowHandle edit)
{
    MessageLoop loop;
    loop.pumpUntilIdle();
    bool insert = true;
    for (auto _ : state) {
        sendMessage(edit, wm::character, insert ? 'x' : '\b');
        insert = !insert;
        loop.pumpUntilIdle();
    }
    destroyWindow(top);
}

void BM_EditKeystroke(benchmark::State& state)
{
    WindowHandle top;
    WindowHandle edit = control("EDIT", ws::verticalScroll | ws::horizontalScroll | es::multiLine | es::autoHorizontalScroll, top);
    std::string text;
    while (int64_t(text.size()) < state.range(0))
        text += "a line of text with\ttabs in it\r\n";
    text.resize(size_t(state.range(0)));
    sendMessage(edit, em::limitText, 0);
    sendMessage(edit, wm::setText, 0, LParam(text.c_str()));
    sendMessage(edit, em::setSelection, WParam(text.size() / 2), LParam(text.size() / 2));
    timeKeystrokes(state, top, edit);
}
BENCHMARK(BM_EditKeystroke)->Arg(1000)->Arg(30000)->Arg(1 << 20);

// One long line typed at its end, scrolled there: the line's far end is what is in sight.
void BM_OneLineEditKeystrokeAtTheEnd(benchmark::State& state)
{
    WindowHandle top;
    WindowHandle edit = control("RICHEDIT", es::autoHorizontalScroll, top);
    std::string text(size_t(state.range(0)), ' ');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char('a' + i % 26);
    sendMessage(edit, em::limitText, 0);
    sendMessage(edit, wm::setText, 0, LParam(text.c_str()));
    setFocus(edit);
    sendMessage(edit, wm::keyDown, vk::end);
    timeKeystrokes(state, top, edit);
}
BENCHMARK(BM_OneLineEditKeystrokeAtTheEnd)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_ListBoxFillSortedAndFind(benchmark::State& state)
{
    WindowHandle top;
    WindowHandle list = control("LISTBOX", ws::verticalScroll | lbs::sort, top);
    int64_t count = state.range(0);
    for (auto _ : state) {
        sendMessage(list, wm::setRedraw, 0);
        sendMessage(list, lb::resetContent);
        for (int64_t i = 0; i < count; ++i)
            sendMessage(list, lb::addString, 0, LParam(("Item " + std::to_string((i * 7919) % count)).c_str()));
        benchmark::DoNotOptimize(sendMessage(list, lb::findStringExact, WParam(-1), LParam("item 1")));
        sendMessage(list, wm::setRedraw, 1);
    }
    state.SetItemsProcessed(state.iterations() * count);
    destroyWindow(top);
}
BENCHMARK(BM_ListBoxFillSortedAndFind)->Arg(1000)->Arg(10000);

} // namespace
