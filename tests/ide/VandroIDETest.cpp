#include "ide/VandroIDE.h"
#include "ide/Wires.h"
#include "IdeProcessorsSupport.h"
#include "platform/draw/Color.h"
#include "platform/gui/Paint.h"
#include "tokens/OptionTokens.h"
#include "tokens/StyleTokens.h"

namespace ide_test {

namespace {

class VandroIDETest : public IdeFixture {
protected:
    void TearDown() override
    {
        m_manager->setWiringStyle(Ref<Obj>());
        m_manager->setBackground(Ref<Obj>());
        m_manager->setLabelStyle(Ref<Obj>());
        IdeFixture::TearDown();
    }
    // Lets the idle passes and one refresh tick clear the repaint request.
    void settle()
    {
        m_manager->onIdle();
        m_manager->onIdle();
        m_manager->refreshWorkScreens();
    }
};

} // namespace

TEST_F(VandroIDETest, UnconnectedInputsInstallTheDefaultLooks)
{
    Ref<VandroIDE> ide = makeObj<VandroIDE>();
    ide->feedDefaultTokens();
    EXPECT_TRUE(dynamic_cast<WiringStyleDefaultTk*>(m_manager->getWiringStyle().get()));
    EXPECT_TRUE(dynamic_cast<NullBackground*>(m_manager->getBackground().get()));
    EXPECT_TRUE(dynamic_cast<LabelStyleDefaultTk*>(ide->labelsStyle->getDefaultToken().get()));
    const WireMetrics metrics = wireMetricsOf(m_manager->getWiringStyle());
    EXPECT_EQ(metrics.arrowLength(), 6);
    // The manager keeps the styles after the processor is gone.
    ide = Ref<VandroIDE>();
    EXPECT_TRUE(dynamic_cast<WiringStyleDefaultTk*>(m_manager->getWiringStyle().get()));
}

TEST_F(VandroIDETest, WiringStyleChangesTheWirePenAndAsksForARepaintEachTime)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> ide = newView(screen, "VandroIDE", {300, 300, 380, 340});
    Ref<ProcessorView> source = newView(screen, "IdeSource", {10, 10, 80, 60});
    Ref<ProcessorView> sink = newView(screen, "IdeSink", {200, 100, 280, 150});
    connectPorts(processorOf(source)->findOutput(Str("res")), processorOf(sink)->findInput(Str("b")),
                 source->getContainer(), sink->getContainer());

    Ref<WiringStyleTk> red = makeObj<WiringStyleTk>(1, 3, 2, 10, Col24(255, 0, 0), Col24(0, 0, 255));
    settle();
    EXPECT_FALSE(m_manager->isRepaintRequested());
    deliver(processorOf(ide), "wiringStyle", red);
    EXPECT_EQ(m_manager->getWiringStyle().get(), static_cast<Obj*>(red.get()));
    EXPECT_TRUE(m_manager->isRepaintRequested());
    EXPECT_EQ(wireMetricsOf(m_manager->getWiringStyle()).width, 1);

    EXPECT_FALSE(screenOf(screen)->paint(true));
    const plat::Pixel wire = plat::rgbPixel(255, 0, 0);
    // A pen of width 3 instead of the default single grey pixel.
    EXPECT_EQ(plat::windowPixel(screen, {150, 124}), wire);
    EXPECT_EQ(plat::windowPixel(screen, {150, 123}), wire);
    EXPECT_EQ(plat::windowPixel(screen, {150, 125}), wire);

    // The same style again changes nothing but still asks for a repaint.
    settle();
    EXPECT_FALSE(m_manager->isRepaintRequested());
    deliver(processorOf(ide), "wiringStyle", red);
    EXPECT_TRUE(m_manager->isRepaintRequested());
    EXPECT_EQ(m_manager->getWiringStyle().get(), static_cast<Obj*>(red.get()));

    // A label style asks for nothing.
    settle();
    deliver(processorOf(ide), "labelsStyle", makeObj<LabelStyleDefaultTk>());
    EXPECT_FALSE(m_manager->isRepaintRequested());
}

TEST_F(VandroIDETest, OnlyOneMayExist)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> first = newView(screen, "VandroIDE", {10, 10, 90, 50});
    Ref<ProcessorView> second = newView(page(), "VandroIDE", {10, 10, 90, 50});
    EXPECT_FALSE(processorOf(first)->isDummy());
    EXPECT_TRUE(processorOf(second)->isDummy());
}

} // namespace ide_test
