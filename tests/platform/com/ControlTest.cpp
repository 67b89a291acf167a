// The control base hosted through control containment, on the headless display.
#include "TemporaryRegistry.h"

#include "platform/com/ControlBase.h"
#include "platform/com/ControlSite.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/Paint.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

constexpr Guid testControlClass = makeGuid(0x7C51E2A0, 0x33F1, 0x4B8E, 0xA1, 0x07, 0x5D, 0x2B, 0x90, 0x61, 0x4E, 0x01);
constexpr Guid testControlEvents = makeGuid(0x7C51E2A1, 0x33F1, 0x4B8E, 0xA1, 0x07, 0x5D, 0x2B, 0x90, 0x61, 0x4E, 0x01);
constexpr ColorRef fill = rgb(200, 30, 40);

// A control like the engine's: it replaces its window style, paints itself in one colour,
// exchanges one text property and fires an event from a method.
class TestControl : public ControlBase {
public:
    TestControl()
        : ControlBase(testControlClass, testControlEvents, OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST)
    {
        m_dispatchTable.method(u"Shout", 1, [this](DispatchCall& call) {
            std::u16string text;
            HRESULT status = call.textArgument(0, text);
            if (succeeded(status))
                fireEvent(1, { Variant(std::u16string_view(text)) });
            return status;
        }, 1, 1);
        m_dispatchTable.property(u"Text", 2,
            [this](DispatchCall& call) {
                call.setResult(Variant::fromUtf8(m_text));
                return S_OK;
            },
            [this](DispatchCall& call) {
                Variant value;
                HRESULT status = call.putValueAs(VT_BSTR, value);
                if (succeeded(status)) {
                    m_text = utf16ToUtf8(value.text());
                    setModified(true);
                }
                return status;
            });
        m_dispatchTable.method(u"Grow", 3, [this](DispatchCall&) {
            return setControlSize(80, 45) ? S_OK : E_FAIL;
        });
    }

    int destroyed = 0;
    int sized = 0;
    std::string m_text;

protected:
    void doPropertyExchange(PropertyExchange& exchange) override
    {
        exchange.exchangeVersion(m_propertyVersion, 0x00010000);
        exchangeStockProperties(exchange);
        exchange.exchangeText(m_text, "initial");
    }
    bool preCreateWindow(CreateParams& params) override
    {
        params.style = ws::child | ws::clipSiblings;
        return true;
    }
    void onDestroy() override { ++destroyed; }
    void onSize(int32_t, int32_t) override { ++sized; }
    void onDraw(DeviceContext& dc, const Rect& bounds) override { dc.fillRect(bounds, Brush::solid(fill)); }
};

class Sink : public DispatchObject<> {
public:
    Sink()
    {
        m_dispatchTable.method(u"Heard", 1, [this](DispatchCall& call) {
            heard.push_back(std::u16string(call.argument(0).text()));
            return S_OK;
        });
    }
    std::vector<std::u16string> heard;
};

class ControlContainment : public testing::Test {
protected:
    void SetUp() override
    {
        if (!activeDisplay())
            setDisplay(std::make_unique<HeadlessDisplay>());
        CreateParams params;
        params.style = ws::popup | ws::visible;
        params.rect = { 0, 0, 200, 150 };
        m_parent = createWindow(params);
        ASSERT_TRUE(m_parent);
    }
    void TearDown() override { destroyWindow(m_parent); }

    Pixel pixelAt(int32_t x, int32_t y)
    {
        auto surface = windowSurface(m_parent);
        std::lock_guard lock(surface->mutex);
        return surface->surface.pixel(x, y);
    }

    ControlSite::Placement placement(Rect rect)
    {
        ControlSite::Placement result;
        result.title = "control";
        result.style = ws::visible | ws::border;
        result.rect = rect;
        result.parent = m_parent;
        result.id = 11111;
        return result;
    }

    TemporaryRegistry m_registry;
    WindowHandle m_parent;
    MessageLoop m_loop;
};

} // namespace

TEST_F(ControlContainment, ActivationMakesTheWindowInPlace)
{
    auto control = makeObject<TestControl>();
    InterfacePtr<ControlSite> site;
    ASSERT_EQ(ControlSite::host(control->unknown(), placement({ 10, 10, 60, 40 }), site), S_OK);
    WindowHandle window = site->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(parentOf(window), m_parent);
    EXPECT_EQ(windowId(window), 11111);
    EXPECT_EQ(windowText(window), "control");
    // The control's own style, with the container's bits added.
    EXPECT_EQ(windowStyle(window), ws::child | ws::clipSiblings | ws::visible | ws::border);
    EXPECT_TRUE(isWindowVisible(window));
    Rect placed;
    ASSERT_TRUE(windowPlacement(window, placed));
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.right, 60);
    // InitNew gave the property its default.
    EXPECT_EQ(control->m_text, "initial");

    // The control paints its client area (inside the one-pixel border).
    updateWindow(m_parent);
    m_loop.pumpUntilIdle();
    auto red = [](Pixel p) { return pixelRed(p) == 200 && pixelGreen(p) == 30 && pixelBlue(p) == 40; };
    EXPECT_TRUE(red(pixelAt(11, 11)));
    EXPECT_TRUE(red(pixelAt(58, 38)));
    EXPECT_FALSE(red(pixelAt(5, 5)));

    site->destroy();
    EXPECT_FALSE(isWindow(window));
    EXPECT_EQ(control->destroyed, 1);
}

TEST_F(ControlContainment, ResizeRequestsGoThroughTheSite)
{
    auto control = makeObject<TestControl>();
    InterfacePtr<ControlSite> site;
    ASSERT_EQ(ControlSite::host(control->unknown(), placement({ 10, 10, 60, 40 }), site), S_OK);
    auto dispatch = site->dispatch();
    ASSERT_TRUE(dispatch);
    ASSERT_EQ(invokeDispatch(dispatch.get(), 3, DISPATCH_METHOD, {}), S_OK);
    Rect placed;
    ASSERT_TRUE(windowPlacement(site->window(), placed));
    EXPECT_EQ(placed.width(), 80);
    EXPECT_EQ(placed.height(), 45);
    EXPECT_EQ(placed.left, 10);
    ASSERT_TRUE(site->setRect({ 20, 30, 50, 60 }));
    ASSERT_TRUE(windowPlacement(site->window(), placed));
    EXPECT_EQ(placed.top, 30);
    EXPECT_EQ(placed.width(), 30);
    EXPECT_GE(control->sized, 2);
    auto object = InterfacePtr<IOleObject>::query(control->unknown());
    Size extent;
    ASSERT_EQ(object->GetExtent(&extent), S_OK);
    EXPECT_EQ(extent.cx, pixelsToHimetric(30));
    EXPECT_EQ(pixelsToHimetric(96), 2540);
    site->destroy();
}

TEST_F(ControlContainment, EventsPersistenceAndDriver)
{
    auto control = makeObject<TestControl>();
    InterfacePtr<ControlSite> site;
    ASSERT_EQ(ControlSite::host(control->unknown(), placement({ 0, 0, 40, 30 }), site), S_OK);
    auto dispatch = site->dispatch();

    auto container = InterfacePtr<IConnectionPointContainer>::query(control->unknown());
    InterfacePtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(testControlEvents, point.receive()), S_OK);
    auto sink = makeObject<Sink>();
    uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    ASSERT_EQ(invokeDispatch(dispatch.get(), 1, DISPATCH_METHOD, { Variant(u"hey") }), S_OK);
    auto oleControl = InterfacePtr<IOleControl>::query(control->unknown());
    ASSERT_EQ(oleControl->FreezeEvents(true), S_OK);
    ASSERT_EQ(invokeDispatch(dispatch.get(), 1, DISPATCH_METHOD, { Variant(u"held") }), S_OK);
    ASSERT_EQ(oleControl->FreezeEvents(false), S_OK);
    EXPECT_EQ(sink->heard, (std::vector<std::u16string> { u"hey" }));
    point->Unadvise(cookie);

    ASSERT_EQ(setDispatchProperty(dispatch.get(), 2, Variant(u"stored")), S_OK);
    Variant value;
    ASSERT_EQ(getDispatchProperty(dispatch.get(), 2, value), S_OK);
    EXPECT_EQ(value.text(), u"stored");
    auto persist = InterfacePtr<IPersistStreamInit>::query(control->unknown());
    EXPECT_EQ(persist->IsDirty(), S_OK);
    auto block = std::make_shared<VectorByteStore>();
    ASSERT_EQ(persist->Save(createStreamOnStore(block).get(), true), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    // Version, the extent of the placed control, the stock mask, then the text.
    std::vector<uint8_t> expected = { 0, 0, 1, 0, 40, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 6, 's', 't', 'o', 'r', 'e', 'd' };
    EXPECT_EQ(block->bytes(), expected);
    uint64_t sizeMax = 0;
    ASSERT_EQ(persist->GetSizeMax(&sizeMax), S_OK);
    EXPECT_EQ(sizeMax, expected.size());

    auto other = makeObject<TestControl>();
    auto otherPersist = InterfacePtr<IPersistStream>::query(other->unknown());
    ASSERT_EQ(otherPersist->Load(createStreamOnStore(block).get()), S_OK);
    EXPECT_EQ(other->m_text, "stored");
    site->destroy();
}

TEST_F(ControlContainment, CreationFailures)
{
    InterfacePtr<ControlSite> site;
    EXPECT_EQ(ControlSite::create("Not.A.Registered.Class", placement({ 0, 0, 10, 10 }), site), CO_E_CLASSSTRING);
    EXPECT_FALSE(site);
    EXPECT_EQ(ControlSite::create(Guid::create(), placement({ 0, 0, 10, 10 }), site), REGDB_E_CLASSNOTREG);
    // An object that is no control.
    auto sink = makeObject<Sink>();
    EXPECT_EQ(ControlSite::host(sink->unknown(), placement({ 0, 0, 10, 10 }), site), E_NOINTERFACE);
    // A parent that is no window: the control's window cannot be made.
    auto control = makeObject<TestControl>();
    ControlSite::Placement nowhere = placement({ 0, 0, 10, 10 });
    nowhere.parent = WindowHandle(999999);
    EXPECT_TRUE(failed(ControlSite::host(control->unknown(), nowhere, site)));
    EXPECT_FALSE(control->window());
}

TEST_F(ControlContainment, ParentDestroyedBeforeTheSite)
{
    auto control = makeObject<TestControl>();
    InterfacePtr<ControlSite> site;
    ASSERT_EQ(ControlSite::host(control->unknown(), placement({ 0, 0, 20, 20 }), site), S_OK);
    WindowHandle window = site->window();
    ASSERT_TRUE(destroyWindow(m_parent));
    EXPECT_FALSE(isWindow(window));
    EXPECT_EQ(control->destroyed, 1); // the control heard its window go
    EXPECT_FALSE(site->window());
    site->destroy(); // nothing left to destroy, and no second destroy call
    EXPECT_EQ(control->destroyed, 1);
}
