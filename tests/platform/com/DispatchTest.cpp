#include "platform/com/DispatchTable.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

struct ICounter : IUnknown {
    static constexpr Guid iid = makeGuid(0x6D0F61A2, 0x1C1B, 0x4E55, 0x9A, 0x10, 0x31, 0x7B, 0x5C, 0x2E, 0x44, 0x01);
    using Parent = IUnknown;
    virtual int32_t count() = 0;
};

// A small automation object: Concat(a, b) joins two texts, Total is a read-write property,
// Fail raises an exception, Swap exchanges its two by-reference arguments.
class Sample : public DispatchObject<ICounter> {
public:
    Sample()
    {
        m_dispatchTable.method(u"Concat", 1, [](DispatchCall& call) {
            std::u16string first, second;
            HRESULT status = call.textArgument(0, first);
            if (succeeded(status))
                status = call.textArgument(1, second);
            if (failed(status))
                return status;
            call.setResult(Variant(first + second));
            return S_OK;
        }, 2, 2).parameterNames = { u"first", u"second" };
        m_dispatchTable.property(u"Total", 2,
            [this](DispatchCall& call) {
                call.setResult(Variant(m_total));
                return S_OK;
            },
            [this](DispatchCall& call) {
                Variant value;
                HRESULT status = call.putValueAs(VT_I4, value);
                if (succeeded(status))
                    m_total = value.i4();
                return status;
            });
        m_dispatchTable.property(u"ReadOnly", 3, [](DispatchCall& call) {
            call.setResult(Variant(true));
            return S_OK;
        });
        m_dispatchTable.method(u"Fail", 4, [](DispatchCall& call) {
            return call.raise(E_FAIL, u"Sample", u"it failed");
        });
        m_dispatchTable.method(u"Swap", 5, [](DispatchCall& call) {
            std::swap(call.argumentSlot(0).dereferenced(), call.argumentSlot(1).dereferenced());
            return S_OK;
        }, 2, 2);
        m_dispatchTable.method(u"Optional", 6, [](DispatchCall& call) {
            call.setResult(Variant(call.isMissing(0)));
            return S_OK;
        }, 0, 1);
    }
    int32_t count() override { return m_total; }

private:
    int32_t m_total = 0;
};

} // namespace

TEST(Dispatch, NamesMapToIdsIgnoringCase)
{
    auto object = makeObject<Sample>();
    EXPECT_EQ(dispatchIdOf(object.get(), u"concat"), 1);
    EXPECT_EQ(dispatchIdOf(object.get(), u"TOTAL"), 2);
    EXPECT_EQ(dispatchIdOf(object.get(), u"Missing"), DISPID_UNKNOWN);

    const char16_t* names[] = { u"Concat", u"SECOND", u"nope" };
    DispId ids[3] = {};
    EXPECT_EQ(object->GetIDsOfNames(Guid {}, names, 2, 0, ids), S_OK);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(object->GetIDsOfNames(Guid {}, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[2], DISPID_UNKNOWN);
}

TEST(Dispatch, ArgumentsArriveReversed)
{
    auto object = makeObject<Sample>();
    // The raw block: last argument first.
    Variant arguments[] = { Variant(u"B"), Variant(u"A") };
    DispParams parameters { arguments, nullptr, 2, 0 };
    Variant result;
    ASSERT_EQ(object->Invoke(1, Guid {}, 0, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.text(), u"AB");
    // The helper reverses for the caller; numbers are coerced to text.
    ASSERT_EQ(invokeDispatch(object.get(), 1, DISPATCH_METHOD, { Variant(int16_t(1)), Variant(2.5) }, &result), S_OK);
    EXPECT_EQ(result.text(), u"12.5");
}

TEST(Dispatch, PropertyPutNeedsTheNamedArgument)
{
    auto object = makeObject<Sample>();
    ASSERT_EQ(invokeDispatch(object.get(), 2, DISPATCH_PROPERTYPUT, { Variant(u"41") }), S_OK);
    EXPECT_EQ(object->count(), 41);
    Variant result;
    ASSERT_EQ(invokeDispatch(object.get(), 2, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.type(), VT_I4);
    EXPECT_EQ(result.i4(), 41);

    Variant value(int32_t(3));
    DispParams unnamed { &value, nullptr, 1, 0 };
    EXPECT_EQ(object->Invoke(2, Guid {}, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr), DISP_E_PARAMNOTOPTIONAL);
    DispId otherName = 7;
    DispParams named { &value, &otherName, 1, 1 };
    EXPECT_EQ(object->Invoke(1, Guid {}, 0, DISPATCH_METHOD, &named, nullptr, nullptr, nullptr), DISP_E_NONAMEDARGS);
    // PROPERTYPUTREF falls back to the put.
    ASSERT_EQ(invokeDispatch(object.get(), 2, DISPATCH_PROPERTYPUTREF, { Variant(int32_t(5)) }), S_OK);
    EXPECT_EQ(object->count(), 5);
}

TEST(Dispatch, Failures)
{
    auto object = makeObject<Sample>();
    EXPECT_EQ(invokeDispatch(object.get(), 99, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invokeDispatch(object.get(), 1, DISPATCH_METHOD, { Variant(u"x") }), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invokeDispatch(object.get(), 1, DISPATCH_PROPERTYGET, {}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invokeDispatch(object.get(), 3, DISPATCH_PROPERTYPUT, { Variant(false) }), CTL_E_SETNOTSUPPORTED);

    ExcepInfo exception;
    EXPECT_EQ(invokeDispatch(object.get(), 4, DISPATCH_METHOD, {}, nullptr, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_FAIL);
    EXPECT_EQ(bstrView(exception.description), u"it failed");
    EXPECT_EQ(bstrView(exception.source), u"Sample");

    // A bad argument reports its position in the reversed block.
    Variant arguments[] = { Variant(u"ok"), Variant::null() };
    DispParams parameters { arguments, nullptr, 2, 0 };
    uint32_t argumentError = 99;
    EXPECT_EQ(object->Invoke(1, Guid {}, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, &argumentError), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argumentError, 1u);
}

TEST(Dispatch, ByReferenceArgumentsAreWrittenBack)
{
    auto object = makeObject<Sample>();
    Variant first(u"one");
    Variant second(int32_t(2));
    ASSERT_EQ(invokeDispatch(object.get(), 5, DISPATCH_METHOD, { Variant::reference(&first), Variant::reference(&second) }), S_OK);
    EXPECT_EQ(first.type(), VT_I4);
    EXPECT_EQ(second.text(), u"one");
}

TEST(Dispatch, MissingOptionalArgument)
{
    auto object = makeObject<Sample>();
    Variant result;
    ASSERT_EQ(invokeDispatch(object.get(), 6, DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.boolValue(), VARIANT_TRUE);
    ASSERT_EQ(invokeDispatch(object.get(), 6, DISPATCH_METHOD, { Variant::missing() }, &result), S_OK);
    EXPECT_EQ(result.boolValue(), VARIANT_TRUE);
    ASSERT_EQ(invokeDispatch(object.get(), 6, DISPATCH_METHOD, { Variant(int32_t(0)) }, &result), S_OK);
    EXPECT_EQ(result.boolValue(), VARIANT_FALSE);
}

TEST(Dispatch, QueryInterfaceAndCounting)
{
    auto object = makeObject<Sample>();
    InterfacePtr<ICounter> counter = InterfacePtr<ICounter>::query(object.get());
    ASSERT_TRUE(counter);
    InterfacePtr<IUnknown> first = InterfacePtr<IUnknown>::query(object.get());
    InterfacePtr<IUnknown> second = InterfacePtr<IUnknown>::query(counter.get());
    EXPECT_EQ(first.get(), second.get()); // one identity
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(makeGuid(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(object->QueryInterface(IDispatch::iid, nullptr), E_POINTER);
    uint32_t count = 0;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    object->AddRef();
    EXPECT_EQ(object->Release(), 4u); // object, counter, first, second
}
