// The lamps: pictures from a picture package fixture of our format (exact and first names,
// centred, cut when the pane is smaller), the background alone when the package is missing or
// broken, when the lamps paint, the alarms' latching, and the auto-reset alarm on the test
// clock: red until 500 ms after the latest set, its reset handed to the user-interface thread,
// and its worker ended at once when it is destroyed while waiting.
#include "components/widgets/lamps/AutoResetAlarm.h"
#include "components/widgets/lamps/Lamps.h"

#include "core/Vandrel.h"
#include "platform/gui/SystemColors.h"
#include "platform/sys/EndingWaits.h"
#include "platform/sys/PathMapping.h"
#include "tests/components/PaletteGolden.h"
#include "tests/components/widgets/gauges/GaugesTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PicPool.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace vn;
using gauges_test::WidgetTest;

const component_test::GoldenRow s_golden[] = {
    {"Panels", "LED", "LED"},
    {"Panels", "EvLED", "Event LED"},
    {"Panels", "Alarm", "Alarm"},
    {"Panels", "ARAlarm", "Auto-Reset Alarm"},
    {"Panels", "MRAlarm", "Manual-Reset Alarm"},
};

TEST(LampsPalette, RowsInPaletteOrderAsOneBlock) { component_test::expectPaletteBlock(s_golden); }

TEST(LampsPalette, PortsInOrderAndEveryLampIsAWidget)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"LED", {"in on:BooleanToken"}},
        {"EvLED", {"in setVal:BooleanToken (event)"}},
        {"Alarm", {"in set:StatelessToken (event)", "in reset:StatelessToken (event)"}},
        {"ARAlarm", {"in set:StatelessToken (event)"}},
        {"MRAlarm", {"in set:StatelessToken (event)"}},
    };
    for (const auto& [type, ports] : cases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << type;
        EXPECT_EQ(component_test::portsOf(*made), ports) << type;
        EXPECT_TRUE(made->isWidget()) << type;
        EXPECT_FALSE(refCast<BaseLED>(made)->isOn()) << type;
        made->disconnectAll();
    }
}

// The fixture package holds "red_led" (blue), "RED_LED" 10 x 8 whose red is 200 + x, green
// "GREEN_LED" 10 x 8, and a second "RED_LED" that is never used.
std::string fixtureFolder() { return std::string(VN_SOURCE_DIR) + "/tests/components/widgets/lamps/fixtures"; }

const plat::Pixel kGreen = plat::rgbPixel(30, 200, 40);
bool isRed(plat::Pixel pixel) { return plat::pixelRed(pixel) >= 200 && plat::pixelRed(pixel) < 210 && plat::pixelBlue(pixel) == 30; }

plat::Pixel faceColour(bool designMode)
{
    return plat::colorToPixel(plat::systemColor(designMode ? plat::SystemColor::ButtonFace : plat::SystemColor::Window));
}

class LampsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        m_wasDesignMode = getVandrel()->isDesignMode();
        getVandrel()->setDesignMode(true);
        usePackageFrom(fixtureFolder());
    }
    void TearDown() override
    {
        forgetSharedLedPicPool();
        getVandrel()->setDesignMode(m_wasDesignMode);
        WidgetTest::TearDown();
    }
    // The lamps read "vandra.ipk" from the current directory, else from beside the program,
    // once: here both are the folder.
    static void usePackageFrom(const std::string& folder)
    {
        const std::string previous = plat::currentDirectory();
        ASSERT_TRUE(plat::setCurrentDirectory(folder));
        setLedPackageProgramFolderForTest(folder);
        forgetSharedLedPicPool();
        BaseLED::picturePool();
        setLedPackageProgramFolderForTest("");
        plat::setCurrentDirectory(previous);
    }
    // Paints the pane magenta, so that a test sees whether the lamp painted since.
    static void scribble(const Ref<BaseLED>& lamp)
    {
        plat::WindowContext context(lamp->getPane());
        context.dc().fillSolidRect({0, 0, 200, 200}, plat::rgb(255, 0, 255));
    }
    bool paintedSinceScribble(const Ref<BaseLED>& lamp) { return at(lamp, 0, 0) != plat::rgbPixel(255, 0, 255); }
    // The middle pixel of a 30 x 20 pane.
    plat::Pixel middle(const Ref<BaseLED>& lamp) { return at(lamp, 15, 10); }
    static void signal(const Ref<Processor>& lamp, const char* input)
    {
        inject(lamp, input, Ref<Token>(makeObj<StatelessToken>().get()));
    }
    static void boolean(const Ref<Processor>& lamp, const char* input, bool value)
    {
        inject(lamp, input, Ref<Token>(makeObj<BoolTk>(value).get()));
    }

    bool m_wasDesignMode = true;
};

TEST_F(LampsTest, ALampShowsItsPictureCentredOnTheBackground)
{
    Ref<BaseLED> led = make<BaseLED>("LED", 30, 20);
    led->redraw();
    EXPECT_EQ(middle(led), kGreen);
    EXPECT_EQ(at(led, 10, 6), kGreen) << "the picture's top-left at ((30 - 10) / 2, (20 - 8) / 2)";
    EXPECT_EQ(at(led, 9, 6), faceColour(true));
    EXPECT_EQ(at(led, 19, 13), kGreen);
    EXPECT_EQ(at(led, 20, 13), faceColour(true));
    boolean(led, "on", true);
    EXPECT_TRUE(isRed(middle(led))) << "the exact name, its first picture";
    EXPECT_EQ(plat::pixelRed(at(led, 10, 10)), 200);
    EXPECT_EQ(plat::pixelRed(at(led, 19, 10)), 209);

    getVandrel()->setDesignMode(false);
    led->redraw();
    EXPECT_EQ(at(led, 0, 0), faceColour(false)) << "the window colour at run time";
}

TEST_F(LampsTest, APaneSmallerThanThePictureShowsItsCentre)
{
    Ref<BaseLED> led = make<BaseLED>("LED", 6, 4);
    boolean(led, "on", true);
    EXPECT_EQ(plat::pixelRed(at(led, 0, 0)), 202) << "drawn at x = (6 - 10) / 2 = -2";
    EXPECT_EQ(plat::pixelRed(at(led, 5, 3)), 207);
}

TEST_F(LampsTest, WithoutThePackageEveryLampShowsOnlyItsBackground)
{
    const std::string empty = vn::testing::scratchFolder() + "/no-package";
    std::filesystem::create_directories(empty);
    usePackageFrom(empty);
    Ref<BaseLED> led = make<BaseLED>("LED", 30, 20);
    Ref<BaseLED> alarm = make<BaseLED>("Alarm", 30, 20);
    for (bool designMode : {true, false}) {
        getVandrel()->setDesignMode(designMode);
        led->redraw();
        signal(alarm, "set");
        EXPECT_EQ(middle(led), faceColour(designMode));
        EXPECT_EQ(middle(alarm), faceColour(designMode));
    }
}

TEST_F(LampsTest, ABrokenPackageKeepsThePicturesReadBeforeTheFault)
{
    std::ifstream in(fixtureFolder() + "/vandra.ipk", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 500u);
    bytes.resize(500);   // inside the pixels of "GREEN_LED"
    const std::string folder = vn::testing::scratchFolder() + "/broken-package";
    std::filesystem::create_directories(folder);
    vn::testing::writeFile(folder + "/vandra.ipk", bytes);
    usePackageFrom(folder);
    Ref<BaseLED> led = make<BaseLED>("LED", 30, 20);
    led->redraw();
    EXPECT_EQ(middle(led), faceColour(true)) << "no green picture";
    boolean(led, "on", true);
    EXPECT_TRUE(isRed(middle(led)));
}

TEST_F(LampsTest, AnLedPaintsOnlyWhenItsValueChanges)
{
    Ref<BaseLED> led = make<BaseLED>("LED", 30, 20);
    scribble(led);
    link();
    EXPECT_FALSE(paintedSinceScribble(led)) << "the default false at the link stage changes nothing";
    EXPECT_FALSE(led->isOn());
    boolean(led, "on", true);
    EXPECT_TRUE(isRed(middle(led)));
    scribble(led);
    boolean(led, "on", true);
    EXPECT_FALSE(paintedSinceScribble(led));
    boolean(led, "on", false);
    EXPECT_EQ(middle(led), kGreen);

    Ref<BaseLED> evLed = make<BaseLED>("EvLED", 30, 20);
    link();
    evLed->redraw();
    EXPECT_EQ(middle(evLed), kGreen);
    boolean(evLed, "setVal", true);
    EXPECT_TRUE(isRed(middle(evLed)));
}

TEST_F(LampsTest, AlarmsLatchAndRepaintOnEverySignal)
{
    Ref<BaseLED> alarm = make<BaseLED>("Alarm", 30, 20);
    signal(alarm, "reset");
    EXPECT_EQ(middle(alarm), kGreen) << "a reset while off repaints it off";
    signal(alarm, "set");
    EXPECT_TRUE(isRed(middle(alarm)));
    scribble(alarm);
    signal(alarm, "set");
    EXPECT_TRUE(isRed(middle(alarm))) << "a set while on repaints it on";
    signal(alarm, "reset");
    EXPECT_EQ(middle(alarm), kGreen);

    Ref<BaseLED> manual = make<BaseLED>("MRAlarm", 30, 20);
    for (int i = 0; i < 3; ++i)
        signal(manual, "set");
    plat::TestClock::advance(5000);
    pump();
    EXPECT_TRUE(isRed(middle(manual)));
    plat::sendMessage(manual->getPane(), plat::wm::leftButtonDown, 0, plat::pointToLParam({3, 3}));
    EXPECT_EQ(middle(manual), kGreen);
    EXPECT_FALSE(manual->isOn());
}

// ---- the auto-reset alarm ----------------------------------------------------------------------

class AutoResetAlarmTest : public LampsTest {
protected:
    // Until the reset's worker waits on the test clock (or has ended).
    static void untilWaiting(std::size_t waiters = 1)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (plat::TestClock::timedWaitCount() < waiters && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        ASSERT_GE(plat::TestClock::timedWaitCount(), waiters);
    }
    // Moves the clock on, then lets the user-interface thread take what the worker handed it.
    void advance(uint64_t milliseconds) { plat::TestClock::advance(milliseconds); }
    // Pumps until the alarm is off, for at most a few seconds of real time.
    bool pumpUntilOff(const Ref<ARAlarm>& alarm)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (alarm->isOn() && std::chrono::steady_clock::now() < limit) {
            pump();
            std::this_thread::yield();
        }
        return !alarm->isOn();
    }
};

TEST_F(AutoResetAlarmTest, RedUntil500MillisecondsAfterASet)
{
    Ref<ARAlarm> alarm = make<ARAlarm>("ARAlarm", 30, 20);
    signal(alarm, "set");
    EXPECT_TRUE(isRed(middle(alarm)));
    untilWaiting();
    advance(499);
    pump();
    EXPECT_TRUE(alarm->isOn());
    advance(1);
    ASSERT_TRUE(pumpUntilOff(alarm));
    EXPECT_EQ(middle(alarm), kGreen) << "painted off on the user-interface thread";
    EXPECT_FALSE(alarm->isResetPending());
}

TEST_F(AutoResetAlarmTest, ALaterSetPostponesTheReset)
{
    Ref<ARAlarm> alarm = make<ARAlarm>("ARAlarm", 30, 20);
    signal(alarm, "set");
    untilWaiting();
    advance(300);
    signal(alarm, "set");   // stops the first worker and starts another
    untilWaiting();
    advance(499);
    pump();
    EXPECT_TRUE(alarm->isOn()) << "799 ms: 499 after the latest set";
    EXPECT_TRUE(isRed(middle(alarm)));
    advance(1);
    EXPECT_TRUE(pumpUntilOff(alarm));
}

TEST_F(AutoResetAlarmTest, AResetPostedBeforeALaterSetRanIsStale)
{
    Ref<ARAlarm> alarm = make<ARAlarm>("ARAlarm", 30, 20);
    signal(alarm, "set");
    untilWaiting();
    advance(500);
    // The worker posts its reset; a set arrives before the user-interface thread takes it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (plat::TestClock::timedWaitCount() > 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    signal(alarm, "set");
    untilWaiting();
    pump();
    EXPECT_TRUE(alarm->isOn());
    advance(500);
    EXPECT_TRUE(pumpUntilOff(alarm));
}

TEST_F(AutoResetAlarmTest, DestroyedWhileItsWorkerWaitsItReturnsAtOnceWithNoReset)
{
    Ref<ARAlarm> alarm = make<ARAlarm>("ARAlarm", 30, 20);
    const plat::WindowHandle pane = alarm->getPane();
    signal(alarm, "set");
    untilWaiting();
    advance(200);
    // The clock stands still: had the worker to wait out its 500 ms, this would never return.
    m_network.reset();
    alarm = Ref<ARAlarm>();
    EXPECT_EQ(plat::TestClock::timedWaitCount(), 0u);
    EXPECT_FALSE(plat::isWindow(pane));
    advance(1000);
    pump();
}

TEST_F(AutoResetAlarmTest, TheProgramsEndEndsItsWaitingWorkerWithNoReset)
{
    Ref<ARAlarm> alarm = make<ARAlarm>("ARAlarm", 30, 20);
    signal(alarm, "set");
    untilWaiting();
    advance(200);
    plat::endWaits();
    // The clock stands still: only the end can have ended the worker's wait.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (plat::TestClock::timedWaitCount() > 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    const std::size_t waiting = plat::TestClock::timedWaitCount();
    advance(1000);
    pump();
    plat::resumeWaitsForTesting();
    EXPECT_EQ(waiting, 0u) << "the worker slept on after the program's end";
    EXPECT_TRUE(alarm->isOn()) << "an ending program resets no alarm: its last picture shows it on";
}

} // namespace
