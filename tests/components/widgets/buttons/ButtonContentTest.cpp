// What the buttons show: captions, captions looked up in a dictionary, pictures, and the test
// buttons' name of the plugged input, with what the test buttons emit.
#include "ButtonsTestSupport.h"

#include "platform/gui/Paint.h"

using namespace buttons_test;

namespace {

// A picture of one colour.
class SolidPicture : public ColorPicToken {
    VN_OBJ(SolidPicture)
    SolidPicture() = default;
    SolidPicture(Dims size, Col24 color) : m_size(size), m_color(color) {}
    Dims getSize() override { return m_size; }
    void getPixel(PicPoint, Col24& out) override { out = m_color; }

private:
    Dims m_size{};
    Col24 m_color{};
};

class ButtonContentTest : public ButtonsFixture {
protected:
    static void send(const Ref<ButtonProcessor>& button, const char* input, const Ref<Token>& token)
    {
        Ref<InputPort> in = button->findInput(Str(input));
        ASSERT_TRUE(in) << input;
        in->receive(token);
    }
    static Ref<Token> text(const char* value) { return Ref<Token>(makeObj<TextTk>(Str(value)).get()); }
    static std::string captionOf(const Ref<ButtonProcessor>& button) { return button->getButtonWind()->caption().c_str(); }
    // The pixel the screen shows at a point of the button's window.
    plat::Pixel pixelAt(const Ref<ButtonProcessor>& button, plat::Point client)
    {
        plat::WindowHandle window = windowOf(button);
        plat::clientToScreen(window, client);
        auto surface = plat::windowSurface(window);
        std::lock_guard lock(surface->mutex);
        return surface->surface.pixel(client.x - surface->origin.x, client.y - surface->origin.y);
    }
};

TEST_F(ButtonContentTest, CaptionGoesToTheWindowAndIsCaseSensitive)
{
    Ref<ButtonProcessor> button = place("Button");
    ASSERT_TRUE(button);
    EXPECT_EQ(captionOf(button), "");
    send(button, "caption", text("Go"));
    EXPECT_EQ(captionOf(button), "Go");
    send(button, "caption", text("GO"));
    EXPECT_EQ(captionOf(button), "GO");
}

TEST_F(ButtonContentTest, DictionaryCaptionLooksTheKeyUpAgainOnlyWhenNeeded)
{
    Ref<ButtonProcessor> button = place("IntlButton");
    ASSERT_TRUE(button);
    Ref<MapDico> english = makeObj<MapDico>();
    english->add(Str("go"), Str("Go"));
    english->add(Str("Go"), Str("Upper"));
    Ref<MapDico> french = makeObj<MapDico>();
    french->add(Str("go"), Str("Aller"));

    // A key before any dictionary only keeps the key (the link-time default dictionary may
    // have set an empty caption already).
    send(button, "captionId", text("go"));
    send(button, "dico", Ref<Token>(english.get()));
    EXPECT_EQ(captionOf(button), "Go");
    send(button, "captionId", text("Go"));   // another key by letter case
    EXPECT_EQ(captionOf(button), "Upper");
    send(button, "captionId", text("missing"));
    EXPECT_EQ(captionOf(button), "[missing]");

    // The same key again changes nothing, even when the dictionary changed in place.
    english->add(Str("missing"), Str("Found"));
    send(button, "captionId", text("missing"));
    EXPECT_EQ(captionOf(button), "[missing]");
    // The same dictionary again is looked up again.
    send(button, "dico", Ref<Token>(english.get()));
    EXPECT_EQ(captionOf(button), "Found");
    send(button, "captionId", text("go"));
    send(button, "dico", Ref<Token>(french.get()));
    EXPECT_EQ(captionOf(button), "Aller");
}

TEST_F(ButtonContentTest, PictureReplacesTheFaceAndFollowsItsSize)
{
    Ref<ButtonProcessor> button = place("PicButton");
    ASSERT_TRUE(button);
    const Col24 red(255, 0, 0), blue(0, 0, 255);
    send(button, "picture", Ref<Token>(makeObj<SolidPicture>(Dims{20, 10}, red).get()));
    button->refresh();
    // 80 x 30 window: the picture is centred in the face inside the 2-pixel edge.
    EXPECT_EQ(pixelAt(button, {40, 15}), plat::rgbPixel(255, 0, 0));
    EXPECT_NE(pixelAt(button, {5, 15}), plat::rgbPixel(255, 0, 0));
    send(button, "picture", Ref<Token>(makeObj<SolidPicture>(Dims{4, 4}, blue).get()));
    button->refresh();
    EXPECT_EQ(pixelAt(button, {40, 15}), plat::rgbPixel(0, 0, 255));
    EXPECT_NE(pixelAt(button, {33, 15}), plat::rgbPixel(0, 0, 255));   // the smaller picture
}

TEST_F(ButtonContentTest, TestButtonShowsThePluggedInputAndSendsOneSignalPerPress)
{
    Ref<ButtonProcessor> button = place("TestButton");
    ASSERT_TRUE(button);
    auto* test = dynamic_cast<BaseTestButton*>(button.get());
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(captionOf(button), "");
    connect(button, "down", recorder, "setVal");
    EXPECT_EQ(captionOf(button), "setVal");
    EXPECT_EQ(test->lastClientPort.get(), static_cast<Port*>(recorder->findInput(Str("setVal")).get()));

    click(button);
    EXPECT_EQ(recorder->take(), (Log{"signal"}));
    mouse(button, plat::Press::Down);
    EXPECT_EQ(recorder->take(), (Log{"signal"}));
    mouse(button, plat::Press::Up);
    EXPECT_TRUE(recorder->take().empty());

    // Not sharable: a second input of the same name replaces the first connection.
    Ref<ButtonRecorder> other = makeObj<ButtonRecorder>();
    connect(button, "down", other, "setVal");
    EXPECT_EQ(captionOf(button), "setVal");
    EXPECT_EQ(test->lastClientPort.get(), static_cast<Port*>(other->findInput(Str("setVal")).get()));
    EXPECT_FALSE(recorder->findInput(Str("setVal"))->isConnected());
    connect(button, "down", other, "downSignal");
    EXPECT_EQ(captionOf(button), "downSignal");
    other->disconnectAll();
    EXPECT_EQ(captionOf(button), "");
    EXPECT_FALSE(test->lastClientPort.get());
}

TEST_F(ButtonContentTest, TestToggleSendsItsStateOncePerPress)
{
    Ref<ButtonProcessor> toggle = place("TestToggle");
    ASSERT_TRUE(toggle);
    connect(toggle, "isPushed", recorder, "state");
    EXPECT_EQ(captionOf(toggle), "state");
    EXPECT_EQ(recorder->take(), (Log{"isPushed 0"}));   // the value given after the window was made
    click(toggle);
    EXPECT_EQ(recorder->take(), (Log{"isPushed 1"}));
    click(toggle);
    EXPECT_EQ(recorder->take(), (Log{"isPushed 0"}));
    toggle->disconnectAll();
    EXPECT_EQ(captionOf(toggle), "");
}

} // namespace
