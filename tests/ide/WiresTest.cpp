// Wires: the style's metrics, the router's routes and detours, the lanes of a view's outputs,
// hidden layers, and the pixels a drawn wire leaves on a surface and on a page.
#include "IdeTestSupport.h"

#include "ide/Wires.h"
#include "platform/draw/Color.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Surface.h"
#include "platform/gui/Paint.h"
#include "tokens/IdeTokens.h"
#include "ui/Drawing2D.h"

namespace ide_test {
namespace {

class TestWiring : public IWiringStyle {
    VN_ABSTRACT_OBJ(TestWiring)
public:
    int32_t conWidth() override { return width; }
    int32_t arrowsHeight() override { return height; }
    int32_t arrowsSlope() override { return slope; }
    int32_t padsLength() override { return pads; }
    Col24 conCol() override { return Col24(200, 0, 0); }
    Col24 arrowsCol() override { return Col24(0, 0, 200); }
    int32_t width = 0, height = 3, slope = 2, pads = 10;
};

std::vector<std::pair<int, int>> pointsOf(const WireRoute& route)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < route.count; ++i)
        out.emplace_back(route.points[i].x, route.points[i].y);
    return out;
}

std::vector<std::pair<int, int>> pointsOf(PolyLine2D* line)
{
    std::vector<std::pair<int, int>> out;
    for (Point2D* point : line->pts)
        out.emplace_back(point->x(), point->y());
    return out;
}

TEST(WireMetricsTest, DefaultsAndAStyleThatWidensThePads)
{
    const WireMetrics defaults = wireMetricsOf(Ref<Obj>());
    EXPECT_EQ(defaults.arrowLength(), 6);
    EXPECT_EQ(defaults.spacing(), 4);
    EXPECT_EQ(defaults.pads(), 14);
    EXPECT_EQ(defaults.margin(), 13);
    Ref<TestWiring> style = makeObj<TestWiring>();
    style->height = 10;
    style->slope = 5;
    style->width = 3;
    const WireMetrics wide = wireMetricsOf(Ref<Obj>(style.get()));
    EXPECT_EQ(wide.pads(), 108);
    EXPECT_EQ(wide.spacing(), 16);
    // Something that is no wiring style gives the defaults.
    EXPECT_EQ(wireMetricsOf(Ref<Obj>(makeObj<IntTk>(3).get())).pads(), 14);
}

TEST(WireRouterTest, Routes)
{
    using P = std::vector<std::pair<int, int>>;
    const WireBox farBox{500, 500, 10, 10};
    struct Case {
        const char* what;
        WireBox source, target;
        WirePoint from, to;
        P expected;
    };
    const Case cases[] = {
        {"end right of start: four points", farBox, farBox, {10, 20}, {50, 40}, P{{10, 20}, {11, 20}, {11, 40}, {50, 40}}},
        {"end left on the same row: loop C below", {0, 0, 40, 30}, {100, 0, 60, 50}, {50, 20}, {30, 20},
         // E lies in the source box: the last vertical leg moves onto the box's left edge.
         P{{50, 20}, {51, 20}, {51, 35}, {0, 35}, {0, 20}, {30, 20}}},
        {"end left and higher: half the rise", farBox, farBox, {50, 100}, {30, 20},
         P{{50, 100}, {51, 100}, {51, 60}, {29, 60}, {29, 20}, {30, 20}}},
        {"end left and a little lower: at least C", {600, 600, 8, 8}, farBox, {50, 20}, {30, 22},
         P{{50, 20}, {51, 20}, {51, 24}, {29, 24}, {29, 22}, {30, 22}}},
        {"middle row crossing the target box moves onto its lower edge, then the legs onto its sides", farBox,
         {20, 20, 40, 20}, {50, 20}, {30, 20}, P{{50, 20}, {59, 20}, {59, 40}, {20, 40}, {20, 20}, {30, 20}}},
        {"row clear of the target box stays", farBox, {20, 30, 40, 10}, {50, 20}, {30, 20},
         P{{50, 20}, {51, 20}, {51, 25}, {29, 25}, {29, 20}, {30, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pointsOf(addWireObstacles(c.source, c.target, c.from, c.to)), c.expected);
    }
}

TEST(WireRouterTest, AvoidBoxLeavesShortRoutesAndOuterSegments)
{
    WireRoute route;
    route.count = 3;
    route.points[0] = {0, 5};
    route.points[1] = {10, 5};
    route.points[2] = {10, 50};
    avoidBox(WireBox{0, 0, 100, 100}, true, route);
    EXPECT_EQ(pointsOf(route), (std::vector<std::pair<int, int>>{{0, 5}, {10, 5}, {10, 50}}));
    WireRoute loop = addWireObstacles(WireBox{500, 500, 10, 10}, WireBox{500, 500, 10, 10}, {50, 20}, {30, 20});
    const WireRoute before = loop;
    avoidBox(WireBox{0, 0, 100, 100}, false, loop);   // vertical middle: the segment 2-3 is horizontal
    EXPECT_EQ(loop.points[0].x, before.points[0].x);
    EXPECT_EQ(loop.points[5].x, before.points[5].x);
}

class WiresTest : public IdeFixture {
protected:
    Ref<Connection> join(const Ref<ProcessorView>& from, const char* output, const Ref<ProcessorView>& to, const char* input)
    {
        return connectPorts(processorOf(from)->findOutput(Str(output)), processorOf(to)->findInput(Str(input)),
                            from->getContainer(), to->getContainer());
    }
    Ref<Drawing2D> wires(plat::WindowHandle screen, const Ref<Obj>& style = Ref<Obj>())
    {
        Ref<Drawing2D> drawing = makeObj<Drawing2D>();
        plat::Point origin{0, 0};
        plat::clientToScreen(screen, origin);
        screenOf(screen)->buildAllWires(style, origin, drawing);
        return drawing;
    }
    // Distance from each wire's start to its lane (F).
    static std::vector<int> lanes(const Ref<Drawing2D>& drawing)
    {
        std::vector<int> out;
        for (PolyLine2D* line : drawing->polyLines)
            out.push_back(line->pts.at(2)->x() - line->pts.at(1)->x());
        return out;
    }
};

TEST_F(WiresTest, OneWireFromOutputLabelToInputLabel)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> source = newView(screen, "IdeSource", {10, 10, 80, 60});
    Ref<ProcessorView> sink = newView(screen, "IdeSink", {200, 100, 280, 150});
    join(source, "res", sink, "b");
    Ref<Drawing2D> drawing = wires(screen);
    ASSERT_EQ(drawing->polyLines.size(), 1);
    ASSERT_EQ(drawing->arrows.size(), 1);
    // Source is 60 wide after sizing: output res at (70, 24); input b at (200, 124).
    EXPECT_EQ(pointsOf(drawing->polyLines.first().get()),
              (std::vector<std::pair<int, int>>{{70, 24}, {84, 24}, {85, 24}, {85, 124}, {180, 124}, {194, 124}}));
    EXPECT_EQ(drawing->arrows.first()->x(), 200);
    EXPECT_EQ(drawing->arrows.first()->y(), 124);
}

TEST_F(WiresTest, StartsAtLeastFivePixelsBelowTheTopOfTheView)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> source = newView(screen, "IdeSource", {10, 10, 80, 60});
    Ref<ProcessorView> sink = newView(screen, "IdeSink", {200, 100, 280, 150});
    join(source, "res", sink, "a");
    // Output labels anchored on the view's top row.
    struct TopLabels : FakeLabels {
        using FakeLabels::FakeLabels;
        plat::Point labelAnchor(const Port*, bool) override
        {
            plat::Rect rect;
            plat::windowRect(view->getControlWindow(), rect);
            return {rect.right, rect.top};
        }
    };
    source->outputLabels = Ref<ILabelsView>(makeObj<TopLabels>(*source, LabelsKind::Outputs).get());
    Ref<Drawing2D> drawing = wires(screen);
    ASSERT_EQ(drawing->polyLines.size(), 1);
    EXPECT_EQ(drawing->polyLines.first()->pts.first()->y(), 15);   // top 10 + 5
}

TEST_F(WiresTest, LanesOfThreeOutputsGoingDown)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> source = newView(screen, "IdeTriple", {10, 10, 80, 60});
    Ref<ProcessorView> t1 = newView(screen, "IdeSink", {200, 100, 280, 150});
    Ref<ProcessorView> t2 = newView(screen, "IdeSink", {200, 200, 280, 250});
    Ref<ProcessorView> t3 = newView(screen, "IdeSink", {200, 300, 280, 350});
    join(source, "o1", t1, "a");
    join(source, "o2", t2, "a");
    join(source, "o3", t3, "a");
    EXPECT_EQ(lanes(wires(screen)), (std::vector<int>{14 + 8, 14 + 4, 14}));
}

TEST_F(WiresTest, UpAndDownWiresOfOneOutputShareTheFirstLanes)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> source = newView(screen, "IdeTriple", {10, 150, 80, 200});
    Ref<ProcessorView> up = newView(screen, "IdeSink", {200, 10, 280, 60});
    Ref<ProcessorView> down = newView(screen, "IdeSink", {200, 300, 280, 350});
    join(source, "o1", up, "a");
    join(source, "o1", down, "a");
    EXPECT_EQ(lanes(wires(screen)), (std::vector<int>{14, 14}));
    Ref<ProcessorView> down2 = newView(screen, "IdeSink", {300, 300, 380, 350});
    join(source, "o2", down2, "a");
    EXPECT_EQ(lanes(wires(screen)), (std::vector<int>{14, 18, 14}));
}

TEST_F(WiresTest, HiddenLayersDropTheirWires)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> source = newView(screen, "IdeSource", {10, 10, 80, 60});
    Ref<ProcessorView> first = newView(screen, "IdeSink", {200, 100, 280, 150});
    Ref<ProcessorView> second = newView(screen, "IdeSink", {200, 200, 280, 250});
    join(source, "res", first, "a");
    join(source, "res", second, "a");
    Ref<LayersManager> layers = screenOf(screen)->getLayersMan();
    layers->addAndSelectLayer(Str("Hidden"));
    second->moveToCurrentLayer();
    layers->setLayerVisible(Str("Hidden"), false);
    EXPECT_EQ(wires(screen)->polyLines.size(), 1);   // only the wire into the hidden view goes
    source->moveToCurrentLayer();
    EXPECT_EQ(wires(screen)->polyLines.size(), 0);
    EXPECT_EQ(wires(screen)->arrows.size(), 0);
}

TEST_F(WiresTest, PixelsOfAWireAndItsArrowHead)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> source = newView(screen, "IdeSource", {10, 10, 80, 60});
    Ref<ProcessorView> sink = newView(screen, "IdeSink", {200, 100, 280, 150});
    join(source, "res", sink, "b");
    Ref<TestWiring> style = makeObj<TestWiring>();
    Ref<Drawing2D> drawing = wires(screen, Ref<Obj>(style.get()));
    const plat::Pixel background = plat::rgbPixel(10, 20, 30);
    plat::Surface surface(300, 200, background);
    plat::DeviceContext dc(surface);
    drawing->draw(style->conCol(), style->arrowsCol(), 1, style->arrowsSlope(), style->arrowsHeight(), dc);
    const plat::Pixel line = plat::rgbPixel(200, 0, 0);
    const plat::Pixel arrow = plat::rgbPixel(0, 0, 200);
    // Arrow head: tip row ends just before (200, 124); rows 121..127, each 2 shorter outwards.
    EXPECT_EQ(surface.pixel(199, 124), arrow);
    EXPECT_EQ(surface.pixel(200, 124), background);
    EXPECT_EQ(surface.pixel(192, 124), arrow);
    EXPECT_EQ(surface.pixel(192, 121), arrow);
    EXPECT_EQ(surface.pixel(193, 121), arrow);
    EXPECT_EQ(surface.pixel(194, 121), background);
    EXPECT_EQ(surface.pixel(192, 120), background);
    // Wire: right from the label, down the lane, right into the arrow.
    EXPECT_EQ(surface.pixel(75, 24), line);
    EXPECT_EQ(surface.pixel(85, 80), line);
    EXPECT_EQ(surface.pixel(150, 124), line);
    EXPECT_EQ(surface.pixel(150, 123), background);
    EXPECT_EQ(surface.pixel(86, 80), background);
}

TEST_F(WiresTest, DesignPaintDrawsGreyWiresOnThePage)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> source = newView(screen, "IdeSource", {10, 10, 80, 60});
    Ref<ProcessorView> sink = newView(screen, "IdeSink", {200, 100, 280, 150});
    join(source, "res", sink, "b");
    EXPECT_FALSE(screenOf(screen)->paint(true));
    const plat::Pixel grey = plat::rgbPixel(128, 128, 128);
    EXPECT_EQ(plat::windowPixel(screen, {199, 124}), grey);
    EXPECT_EQ(plat::windowPixel(screen, {150, 124}), grey);
    EXPECT_EQ(plat::windowPixel(screen, {85, 80}), grey);
}

} // namespace
} // namespace ide_test
