// A frame with a caption pane, three coloured tiles that count their clicks and a line that
// shows the last key. Runs in a window when a display exists, else headless (with
// VN_EXIT_AFTER_MS and VN_SCREENSHOT to end it and keep its picture).
#include "platform/draw/DeviceContext.h"
#include "platform/gui/Application.h"
#include "platform/gui/Input.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowObject.h"

#include <array>
#include <memory>
#include <string>

namespace {

using namespace plat;

class TextPane : public WindowObject {
public:
    TextPane(ColorRef background, ColorRef ink, int32_t points) : m_background(background), m_ink(ink)
    {
        m_font = Font::createPoint(points * 10, "Arial");
    }

    void setText(const std::string& text)
    {
        setWindowText(handle(), text);
        invalidateRect(handle(), nullptr);
    }

protected:
    void onPaint() override
    {
        PaintContext paint(handle());
        auto& dc = paint.dc();
        Rect client;
        clientRect(handle(), client);
        dc.fillSolidRect(client, m_background);
        dc.selectFont(m_font);
        dc.setTextColor(m_ink);
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.drawText(windowText(handle()), client, textFormat::center | textFormat::verticalCenter |
                                                      textFormat::singleLine | textFormat::noPrefix);
    }

private:
    ColorRef m_background;
    ColorRef m_ink;
    Font m_font;
};

class Tile : public TextPane {
public:
    Tile(std::string name, ColorRef color) : TextPane(color, rgb(255, 255, 255), 11), m_name(std::move(name)) {}

protected:
    int32_t onCreate(const CreateParams&) override
    {
        setWindowText(handle(), m_name);
        return 0;
    }
    void onLeftButtonDown(uint32_t, Point) override
    {
        ++m_clicks;
        setText(m_name + " x" + std::to_string(m_clicks));
        setFocus(handle());
    }
    void onLeftButtonDoubleClick(uint32_t, Point) override { setText(m_name + ": double click"); }
    void onKeyDown(uint32_t key, uint32_t, uint32_t flags) override
    {
        auto* status = WindowObject::fromHandle(childFromId(parentOf(handle()), 99));
        if (auto* pane = dynamic_cast<TextPane*>(status))
            pane->setText("key " + std::to_string(key) + ", scan code " + std::to_string(flags & 0xFF) + " on " + m_name);
    }

private:
    std::string m_name;
    int32_t m_clicks = 0;
};

class DemoFrame : public WindowObject {
protected:
    void onPaint() override
    {
        PaintContext paint(handle());
        Rect client;
        clientRect(handle(), client);
        paint.dc().fillSolidRect(client, rgb(236, 233, 216));
    }
};

class DemoApplication : public Application {
public:
    bool initInstance() override
    {
        CreateParams frame;
        frame.text = "Vandrel demo";
        frame.style = ws::overlappedWindow | ws::clipChildren;
        frame.rect = windowRectForClient({0, 0, 480, 300}, frame.style, 0).offset(60, 60);
        if (!m_frame.create(frame))
            return false;
        setMainWindow(&m_frame);

        auto child = [&](WindowObject& object, Rect rect, int32_t id, uint32_t extra = 0) {
            CreateParams params;
            params.parent = m_frame.handle();
            params.style = ws::child | ws::visible | ws::clipSiblings | extra;
            params.rect = rect;
            params.id = id;
            return object.create(params);
        };
        child(m_caption, {20, 16, 460, 72}, 1, ws::border);
        m_caption.setText("Windows drawn in-process onto one surface");
        const std::array<std::pair<const char*, ColorRef>, 3> tiles{
            {{"Red", rgb(190, 40, 40)}, {"Green", rgb(40, 150, 60)}, {"Blue", rgb(40, 70, 190)}}};
        for (size_t i = 0; i < tiles.size(); ++i) {
            m_tiles[i] = std::make_unique<Tile>(tiles[i].first, tiles[i].second);
            child(*m_tiles[i], {20 + int32_t(i) * 150, 96, 160 + int32_t(i) * 150, 216}, int32_t(10 + i));
        }
        child(m_status, {20, 236, 460, 280}, 99, ws::border);
        m_status.setText("Click a tile, then press a key");
        showWindow(m_frame.handle(), sw::showNormal);
        updateWindow(m_frame.handle());
        return true;
    }

private:
    DemoFrame m_frame;
    TextPane m_caption{rgb(255, 255, 255), rgb(0, 0, 0), 14};
    std::array<std::unique_ptr<Tile>, 3> m_tiles;
    TextPane m_status{rgb(255, 255, 225), rgb(0, 0, 0), 10};
};

} // namespace

int main(int argc, char** argv)
{
    DemoApplication app;
    return app.runProgram(argc, argv);
}
