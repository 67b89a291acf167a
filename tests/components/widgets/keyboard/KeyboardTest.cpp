// The keyboard processors fed by synthetic key messages through the engine's keyboard hook:
// emission order of the modifier states and the keys, the no-key value, every processor seeing
// every stroke, held keys and a message the hook sees twice, the watchers with and without the
// modifier rule, and the key display's text forms.
#include "components/widgets/keyboard/Keyboard.h"

#include "core/ValueText.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/sys/Clock.h"
#include "tests/components/PaletteGolden.h"
#include "tests/components/widgets/WidgetScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vn;
using Log = std::vector<std::string>;
namespace vk = plat::vk;
using plat::Press;

const component_test::GoldenRow s_golden[] = {
    {"Keyboard", "Keyboard", "Keyboard"},
    {"Keyboard", "KeyStroke", "Simple Key Stroke Watcher"},
    {"Keyboard", "KeyStrokeAdv", "Full Fledged Key Stroke Watcher"},
    {"Keyboard", "KbdKeyDisplay", "Keyboard Key Display"},
};

TEST(KeyboardPalette, RowsInPaletteOrderAsOneBlock) { component_test::expectPaletteBlock(s_golden); }

TEST(KeyboardPalette, PortsInOrderAndWhoIsAWidget)
{
    const Log watcher = {"in key:KbdKeyToken", "out down:StatelessToken (event)", "out up:StatelessToken (event)"};
    struct Case {
        const char* type;
        Log ports;
        bool widget;
    };
    const Case cases[] = {
        {"Keyboard",
         {"out keyDown:KbdKeyToken (event)", "out keyUp:KbdKeyToken (event)", "out pushedKey:KbdKeyToken", "out shiftOn:BooleanToken",
          "out ctrlOn:BooleanToken", "out altOn:BooleanToken"},
         false},
        {"KeyStroke", watcher, false},
        {"KeyStrokeAdv",
         {"in key:KbdKeyToken", "in shift:BooleanToken", "in ctrl:BooleanToken", "in alt:BooleanToken",
          "out down:StatelessToken (event)", "out up:StatelessToken (event)"},
         false},
        {"KbdKeyDisplay",
         {"in hintId:TextToken", "in look:WidgetLookToken", "in style:EditStyleToken", "in val:KbdKeyToken"},
         true},
    };
    for (const Case& each : cases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(each.type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << each.type;
        EXPECT_EQ(component_test::portsOf(*made), each.ports) << each.type;
        EXPECT_EQ(made->isWidget(), each.widget) << each.type;
        if (Ref<InputPort> key = made->findInput(Str("key"))) {
            EXPECT_EQ(refCast<IKbdKey>(key->getDefaultToken())->getKCode(), -1) << each.type;
        }
        made->disconnectAll();
    }
}

// Writes what reaches it in arrival order: "shift 1", "down A (30)", "pushed ?", "*down" ...;
// keeps the key tokens that arrived.
class KeyRecorder : public StdProcessor {
    VN_OBJ(KeyRecorder)
    VN_EV_INPUT(keyDown);
    VN_EV_INPUT(keyUp);
    VN_DATA_INPUT(pushedKey);
    VN_DATA_INPUT(shiftOn);
    VN_DATA_INPUT(ctrlOn);
    VN_DATA_INPUT(altOn);
    VN_EV_INPUT(down);
    VN_EV_INPUT(up);

    KeyRecorder()
    {
        declareInput<&KeyRecorder::onKeyDown>(keyDown, "KbdKeyToken");
        declareInput<&KeyRecorder::onKeyUp>(keyUp, "KbdKeyToken");
        declareInput<&KeyRecorder::onPushed>(pushedKey, "KbdKeyToken");
        declareInput<&KeyRecorder::onShift>(shiftOn, "BooleanToken");
        declareInput<&KeyRecorder::onCtrl>(ctrlOn, "BooleanToken");
        declareInput<&KeyRecorder::onAlt>(altOn, "BooleanToken");
        declareInput<&KeyRecorder::onDown>(down, "StatelessToken");
        declareInput<&KeyRecorder::onUp>(up, "StatelessToken");
    }
    void key(const char* what, const Ref<KbdKeyToken>& token)
    {
        log.push_back(std::string(what) + " " +
                      kbdKeyToText(token->getKCode(), token->getSCode(), token->isExtended()).c_str());
        keys.push_back(Ref<Token>(token.get()));
    }
    void onKeyDown(Ref<KbdKeyToken> token) { key("down", token); }
    void onKeyUp(Ref<KbdKeyToken> token) { key("up", token); }
    void onPushed(Ref<KbdKeyToken> token) { key("pushed", token); }
    void onShift(Ref<BooleanToken> token) { log.push_back(std::string("shift ") + (token->value() ? "1" : "0")); }
    void onCtrl(Ref<BooleanToken> token) { log.push_back(std::string("ctrl ") + (token->value() ? "1" : "0")); }
    void onAlt(Ref<BooleanToken> token) { log.push_back(std::string("alt ") + (token->value() ? "1" : "0")); }
    void onDown() { log.push_back("*down"); }
    void onUp() { log.push_back("*up"); }
    Log take()
    {
        Log taken;
        taken.swap(log);
        keys.clear();
        return taken;
    }
    Log log;
    std::vector<Ref<Token>> keys;
};

class KeyboardTest : public vn::testing::WidgetScreenFixture {
protected:
    KeyboardTest() : WidgetScreenFixture(plat::Rect{10, 10, 130, 40}) {}
    void SetUp() override
    {
        WidgetScreenFixture::SetUp();
        // The hook's filter compares with the stroke queued last, perhaps by another test on
        // another clock: a stroke of no real key makes it forget that one.
        m_manager->keyStroke(0, 0xFF, true, true);
        m_manager->onIdle();
        plat::setFocus(screen);
        pump();
    }
    void TearDown() override
    {
        for (uint8_t key : {vk::shift, vk::control, vk::menu, vk::letterA, uint8_t('S')})
            if (plat::asyncKeyState(key) < 0)
                plat::injectKey(key, Press::Up);
        pump();
        WidgetScreenFixture::TearDown();
    }
    Ref<Processor> placed(const char* type) { return refCast<Processor>(place(type)->getProcessor()); }
    Ref<KeyRecorder> recorder()
    {
        Ref<KeyRecorder> made = makeObj<KeyRecorder>();
        helpers.push_back(made);
        return made;
    }
    static void wireAll(const Ref<Processor>& from, const Ref<KeyRecorder>& to, const std::vector<const char*>& ports)
    {
        for (const char* port : ports)
            ASSERT_TRUE(vn::testing::wire(from->findOutput(Str(port)), to->findInput(Str(port)))) << port;
    }
    // One key message through the hook, handled at the next idle pass.
    void key(uint8_t virtualKey, Press press, plat::ScanCode scan = {})
    {
        plat::injectKey(virtualKey, press, scan);
        pump();
    }
    void tap(uint8_t virtualKey)
    {
        key(virtualKey, Press::Down);
        key(virtualKey, Press::Up);
    }
    static Ref<Token> watched(int32_t keyCode, int32_t scanCode = -1)
    {
        return Ref<Token>(makeObj<KbdKeyVarTk>(keyCode, scanCode, false).get());
    }
    static Ref<Token> boolean(bool value) { return Ref<Token>(makeObj<BoolTk>(value).get()); }
    static void send(const Ref<Processor>& to, const char* input, const Ref<Token>& token)
    {
        Ref<InputPort> in = to->findInput(Str(input));
        ASSERT_TRUE(in) << input;
        in->receive(token);
    }
};

const std::vector<const char*> s_keyboardPorts = {"keyDown", "keyUp", "pushedKey", "shiftOn", "ctrlOn", "altOn"};

TEST_F(KeyboardTest, ModifierStatesComeFirstThenTheKeyThenThePushedKey)
{
    Ref<Processor> keyboard = placed("Keyboard");
    Ref<KeyRecorder> seen = recorder();
    wireAll(keyboard, seen, s_keyboardPorts);
    EXPECT_EQ(seen->take(), (Log{"pushed ?", "shift 0", "ctrl 0", "alt 0"})) << "the data outputs' first tokens";

    key(vk::letterA, Press::Down, {30, false});
    ASSERT_EQ(seen->keys.size(), 2u);
    EXPECT_EQ(seen->keys[0].get(), seen->keys[1].get()) << "one token on keyDown and pushedKey";
    EXPECT_EQ(seen->take(), (Log{"shift 0", "ctrl 0", "alt 0", "down A (30)", "pushed A (30)"}));
    key(vk::letterA, Press::Up, {30, false});
    EXPECT_EQ(seen->take(), (Log{"shift 0", "ctrl 0", "alt 0", "up A (30)", "pushed ?"}));

    // A modifier's own stroke reports its new state; the right-hand keys are extended.
    key(vk::shift, Press::Down);
    EXPECT_EQ(seen->take(), (Log{"shift 1", "ctrl 0", "alt 0", "down #16 (42)", "pushed #16 (42)"}));
    key(vk::shift, Press::Up);
    EXPECT_EQ(seen->take(), (Log{"shift 0", "ctrl 0", "alt 0", "up #16 (42)", "pushed ?"}));
    key(vk::control, Press::Down, {29, true});
    EXPECT_EQ(seen->take(), (Log{"shift 0", "ctrl 1", "alt 0", "down #17 Ext (29)", "pushed #17 Ext (29)"}));
    key(vk::control, Press::Up, {29, true});
    key(vk::menu, Press::Down, {56, true});
    seen->take();
    key(vk::letterA, Press::Down, {30, false});
    EXPECT_EQ(seen->take(), (Log{"shift 0", "ctrl 0", "alt 1", "down A (30)", "pushed A (30)"}));
}

TEST_F(KeyboardTest, EveryKeyboardAndEveryWatcherSeesEveryStroke)
{
    Ref<Processor> first = placed("Keyboard");
    Ref<Processor> second = placed("Keyboard");
    Ref<Processor> watchA = placed("KeyStroke");
    Ref<Processor> alsoA = placed("KeyStroke");
    Ref<KeyRecorder> one = recorder(), two = recorder(), three = recorder(), four = recorder();
    wireAll(first, one, {"keyDown", "keyUp"});
    wireAll(second, two, {"keyDown", "keyUp"});
    wireAll(watchA, three, {"down", "up"});
    wireAll(alsoA, four, {"down", "up"});
    send(watchA, "key", watched('A'));
    send(alsoA, "key", watched('A', 99));   // another scan code: only the key code counts
    tap(vk::letterA);
    tap('B');
    EXPECT_EQ(one->take(), (Log{"down A (30)", "up A (30)", "down B (48)", "up B (48)"}));
    EXPECT_EQ(two->take(), (Log{"down A (30)", "up A (30)", "down B (48)", "up B (48)"}));
    EXPECT_EQ(three->take(), (Log{"*down", "*up"}));
    EXPECT_EQ(four->take(), (Log{"*down", "*up"}));
}

TEST_F(KeyboardTest, AKeyboardMadeWhileShiftIsHeldStartsWithShiftOn)
{
    key(vk::shift, Press::Down);
    Ref<Processor> keyboard = placed("Keyboard");
    Ref<KeyRecorder> seen = recorder();
    wireAll(keyboard, seen, {"shiftOn"});
    EXPECT_EQ(seen->take(), (Log{"shift 1"}));
}

TEST_F(KeyboardTest, HeldKeysRepeatWhileAMessageSeenTwiceCountsOnce)
{
    plat::TestClock::enable(plat::clockNanoseconds() / 1'000'000 + 1);
    Ref<Processor> keyboard = placed("Keyboard");
    Ref<Processor> watcher = placed("KeyStroke");
    Ref<KeyRecorder> seen = recorder(), fired = recorder();
    wireAll(keyboard, seen, {"keyDown", "keyUp"});
    wireAll(watcher, fired, {"down", "up"});
    send(watcher, "key", watched('A'));

    // The platform repeats a held key many milliseconds apart: every repeat is a stroke.
    for (int repeat = 0; repeat < 3; ++repeat) {
        key(vk::letterA, Press::Down);
        plat::TestClock::advance(30);
    }
    key(vk::letterA, Press::Up);
    EXPECT_EQ(seen->take(), (Log{"down A (30)", "down A (30)", "down A (30)", "up A (30)"}));
    EXPECT_EQ(fired->take(), (Log{"*down", "*down", "*down", "*up"}));

    // A message looked at before it is taken passes the hook twice, with no time between.
    plat::injectKey('B', Press::Down);
    plat::Message message;
    ASSERT_TRUE(plat::peekMessage(message, plat::PeekMode::Keep));
    pump();
    EXPECT_EQ(seen->take(), (Log{"down B (48)"}));
    plat::TestClock::advance(30);
    key('B', Press::Up);
    seen->take();
    plat::TestClock::disable();
}

TEST_F(KeyboardTest, AWatcherOfNoKeyNeverFires)
{
    Ref<Processor> watcher = placed("KeyStroke");
    Ref<KeyRecorder> fired = recorder();
    wireAll(watcher, fired, {"down", "up"});
    watcher->feedDefaultTokens();
    tap(vk::letterA);
    tap(vk::shift);
    EXPECT_EQ(fired->take(), Log{});
}

TEST_F(KeyboardTest, FullFledgedWatcherWantsTheModifiersExactlyAsItsInputsSay)
{
    Ref<Processor> watcher = placed("KeyStrokeAdv");
    Ref<KeyRecorder> fired = recorder();
    wireAll(watcher, fired, {"down", "up"});
    send(watcher, "key", watched('S'));
    send(watcher, "ctrl", boolean(true));

    key(vk::control, Press::Down);
    tap('S');
    EXPECT_EQ(fired->take(), (Log{"*down", "*up"})) << "Control+S";
    key(vk::shift, Press::Down);
    tap('S');
    EXPECT_EQ(fired->take(), Log{}) << "Control+Shift+S";
    key(vk::shift, Press::Up);
    key('S', Press::Down);
    key(vk::control, Press::Up);
    key('S', Press::Up);
    EXPECT_EQ(fired->take(), (Log{"*down"})) << "Control let go before S: no up";
    tap('S');
    EXPECT_EQ(fired->take(), Log{}) << "S alone";
}

// The rule holds where the listed example differs: a false input means "not held", so a
// watcher of Shift with shift false fires up on the release, when Shift is no longer down.
TEST_F(KeyboardTest, AWatcherOfShiftSeesShiftAsItIsWhenTheStrokeIsProcessed)
{
    Ref<Processor> wantsShift = placed("KeyStrokeAdv");
    Ref<Processor> refusesShift = placed("KeyStrokeAdv");
    Ref<KeyRecorder> held = recorder(), notHeld = recorder();
    wireAll(wantsShift, held, {"down", "up"});
    wireAll(refusesShift, notHeld, {"down", "up"});
    send(wantsShift, "key", watched(16));
    send(wantsShift, "shift", boolean(true));
    send(refusesShift, "key", watched(16));
    send(refusesShift, "shift", boolean(false));
    tap(vk::shift);
    EXPECT_EQ(held->take(), (Log{"*down"})) << "Shift is down on its press, up on its release";
    EXPECT_EQ(notHeld->take(), (Log{"*up"}));
}

TEST_F(KeyboardTest, KeyDisplayShowsThePushedKeyAndNoKeyAsAQuestionMark)
{
    Ref<Processor> keyboard = placed("Keyboard");
    Ref<ProcessorView> view = place("KbdKeyDisplay");
    Ref<KbdKeyDisplay> display = refCast<KbdKeyDisplay>(view->getProcessor());
    ASSERT_TRUE(display && display->getEditor());
    display->feedDefaultTokens();
    EXPECT_STREQ(display->getEditor()->getText().c_str(), "?") << "unconnected: the default key";
    ASSERT_TRUE(vn::testing::wire(keyboard->findOutput(Str("pushedKey")), display->findInput(Str("val"))));
    EXPECT_STREQ(display->getEditor()->getText().c_str(), "?") << "before the first stroke";
    key(vk::letterA, Press::Down, {30, false});
    EXPECT_STREQ(display->getEditor()->getText().c_str(), "A (30)");
    key(vk::letterA, Press::Up, {30, false});
    EXPECT_STREQ(display->getEditor()->getText().c_str(), "?");

    struct Case {
        int32_t keyCode, scanCode;
        bool extended;
        const char* text;
    };
    const Case cases[] = {
        {65, 30, false, "A (30)"}, {112, 59, false, "#112 (59)"}, {17, 29, true, "#17 Ext (29)"},
        {65, -1, false, "A"},      {-1, 30, true, "?"},           {53, -1, true, "5 Ext"},
        {97, 2, false, "#97 (2)"},
    };
    for (const Case& each : cases) {
        send(display, "val", Ref<Token>(makeObj<KbdKeyTk>(each.keyCode, each.scanCode, each.extended).get()));
        EXPECT_STREQ(display->getEditor()->getText().c_str(), each.text);
    }
}

} // namespace
