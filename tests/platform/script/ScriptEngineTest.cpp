// The engine behind the script-engine interfaces, driven as a host drives it.
#include "ScriptHostSupport.h"

#include "platform/com/Activation.h"
#include "platform/com/ClassRegistry.h"
#include "platform/gui/QuitRequest.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptText.h"
#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace plat::script {
namespace {

using testing::LambdaObject;
using testing::RecordingSite;

std::string textOf(const Variant& variant)
{
    Variant converted;
    if (failed(Variant::convert(converted, variant, VT_BSTR, VARIANT_ALPHABOOL)))
        return "<unconvertible>";
    return bstrToUtf8(converted.bstr());
}

class ScriptEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = InterfacePtr<IActiveScript>::adopt(createScriptEngine(u"VBScript"));
        ASSERT_TRUE(engine);
        parser = InterfacePtr<IActiveScriptParse>::query(engine.get());
        ASSERT_TRUE(parser);
        site = makeObject<RecordingSite>();
        form = makeObject<LambdaObject>();
        thing = makeObject<LambdaObject>();
        site->items[u"Form"] = InterfacePtr<IDispatch>(form.get());

        form->add(u"Thing", [this](uint16_t, std::vector<Variant*>&, Variant* result) {
            if (result)
                *result = Variant(static_cast<IDispatch*>(thing.get()));
            return S_OK;
        });
        form->add(u"Say", [this](uint16_t, std::vector<Variant*>& arguments, Variant*) {
            log.push_back(arguments.empty() ? std::string() : textOf(*arguments[0]));
            return S_OK;
        });
        thing->add(u"Value", [this](uint16_t flags, std::vector<Variant*>& arguments, Variant* result) {
            if (flags & DISPATCH_PROPERTYPUT) {
                Variant number;
                if (failed(Variant::convert(number, *arguments.back(), VT_I4)))
                    return DISP_E_TYPEMISMATCH;
                thingValue = number.i4();
                return S_OK;
            }
            if (result)
                *result = Variant(thingValue);
            return S_OK;
        });
        thing->add(u"Add", [this](uint16_t, std::vector<Variant*>& arguments, Variant* result) {
            argumentTypes.clear();
            int32_t sum = 0;
            for (Variant* argument : arguments) {
                argumentTypes.push_back(argument->type());
                Variant number;
                if (failed(Variant::convert(number, *argument, VT_I4)))
                    return DISP_E_TYPEMISMATCH;
                sum += number.i4();
            }
            if (result)
                *result = Variant(sum);
            return S_OK;
        });
        thing->add(u"Double", [](uint16_t, std::vector<Variant*>& arguments, Variant*) {
            // Changes a by-reference argument, as some host members do.
            Variant& target = arguments[0]->dereferenced();
            Variant number;
            Variant::convert(number, target, VT_I4);
            target = Variant(number.i4() * 2);
            return S_OK;
        });

        ASSERT_EQ(engine->SetScriptSite(site.get()), S_OK);
        ASSERT_EQ(parser->InitNew(), S_OK);
        ASSERT_EQ(engine->AddNamedItem(u"Form", SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE), S_OK);
        ASSERT_EQ(engine->SetScriptState(ScriptState::Connected), S_OK);
    }

    void TearDown() override
    {
        setMessageBoxPresenter(nullptr);
        if (engine)
            engine->Close();
    }

    HRESULT parse(std::u16string_view text, ExcepInfo* exception = nullptr, uint32_t startLine = 0)
    {
        std::u16string code(text);
        return parser->ParseScriptText(code.c_str(), u"Form", nullptr, nullptr, 0, startLine, 0, nullptr, exception);
    }

    InterfacePtr<IDispatch> scriptDispatch()
    {
        InterfacePtr<IDispatch> dispatch;
        EXPECT_EQ(engine->GetScriptDispatch(u"Form", dispatch.receive()), S_OK);
        return dispatch;
    }

    DispId idOf(IDispatch* dispatch, const char16_t* name)
    {
        DispId id = DISPID_UNKNOWN;
        const char16_t* names[] = { name };
        dispatch->GetIDsOfNames(Guid {}, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
        return id;
    }

    // Reads a global variable of the script through its dispatch.
    std::string global(const char16_t* name)
    {
        auto dispatch = scriptDispatch();
        DispId id = idOf(dispatch.get(), name);
        Variant result;
        DispParams none;
        EXPECT_EQ(dispatch->Invoke(id, Guid {}, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
        return textOf(result);
    }

    HRESULT callSub(const char16_t* name, std::vector<Variant> argumentsReversed)
    {
        auto dispatch = scriptDispatch();
        DispId id = idOf(dispatch.get(), name);
        if (id == DISPID_UNKNOWN)
            return DISP_E_UNKNOWNNAME;
        DispParams parameters;
        parameters.arguments = argumentsReversed.data();
        parameters.argumentCount = uint32_t(argumentsReversed.size());
        return dispatch->Invoke(id, Guid {}, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    }

    InterfacePtr<IActiveScript> engine;
    InterfacePtr<IActiveScriptParse> parser;
    InterfacePtr<RecordingSite> site;
    InterfacePtr<LambdaObject> form;
    InterfacePtr<LambdaObject> thing;
    std::vector<std::string> log;
    std::vector<VarType> argumentTypes;
    int32_t thingValue = 0;
};

TEST_F(ScriptEngineTest, NamedItemPropertiesAndMethodsThroughTheContextItem)
{
    ASSERT_EQ(parse(u"Thing.Value = 5\r\nThing.Value = Thing.Value + Thing.Add(2, 3)\r\nSay Thing.Value"), S_OK);
    EXPECT_EQ(thingValue, 10);
    EXPECT_EQ(log, std::vector<std::string>({ "10" }));
    EXPECT_TRUE(site->errors.empty());
}

TEST_F(ScriptEngineTest, ArgumentsTravelAsSixteenBitIntegersThirtyTwoBitAndByReference)
{
    ASSERT_EQ(parse(u"v = 7 : Thing.Add 1, 70000, v, 1.5, \"4\""), S_OK);
    EXPECT_EQ(argumentTypes, std::vector<VarType>({ VT_I2, VT_I4, VarType(VT_BYREF | VT_VARIANT), VT_R8, VT_BSTR }));
    // A member may change a variable passed by reference.
    ASSERT_EQ(parse(u"w = 21 : Thing.Double w : Say w"), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "42" }));
    // A parenthesised argument is passed by value.
    ASSERT_EQ(parse(u"w = 21 : Thing.Double (w) : Say w"), S_OK);
    EXPECT_EQ(log.back(), "21");
}

TEST_F(ScriptEngineTest, VisibleItemNameAndGlobalMembers)
{
    auto tools = makeObject<LambdaObject>();
    tools->add(u"Shout", [this](uint16_t, std::vector<Variant*>& arguments, Variant*) {
        log.push_back(textOf(*arguments[0]) + "!");
        return S_OK;
    });
    site->items[u"Tools"] = InterfacePtr<IDispatch>(tools.get());
    ASSERT_EQ(engine->AddNamedItem(u"Tools", SCRIPTITEM_ISVISIBLE | SCRIPTITEM_GLOBALMEMBERS), S_OK);
    ASSERT_EQ(parse(u"Tools.Shout \"a\" : Shout \"b\" : Set t = Tools : t.Shout \"c\" : Say (t Is Tools)"), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "a!", "b!", "c!", "True" }));
}

TEST_F(ScriptEngineTest, NamesAreResolvedThroughTheItemOnEveryRun)
{
    ASSERT_EQ(parse(u"Sub Show()\r\nSay Thing.Value\r\nEnd Sub"), S_OK);
    thingValue = 1;
    ASSERT_EQ(callSub(u"show", {}), S_OK);
    // The item now answers another object for the same name.
    auto other = makeObject<LambdaObject>();
    other->add(u"Value", [](uint16_t, std::vector<Variant*>&, Variant* result) {
        *result = Variant(int32_t(99));
        return S_OK;
    });
    thing = other;
    ASSERT_EQ(callSub(u"SHOW", {}), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "1", "99" }));
}

TEST_F(ScriptEngineTest, SubCalledThroughTheScriptDispatchWithPositionalArguments)
{
    ASSERT_EQ(parse(u"Dim result\r\nSub Btn1_Click(first, second)\r\nresult = first & \"-\" & second\r\nEnd Sub"), S_OK);
    // Arguments are stored last first.
    ASSERT_EQ(callSub(u"btn1_click", { Variant(u"two"), Variant(int16_t(1)) }), S_OK);
    EXPECT_EQ(global(u"result"), "1-two");
    EXPECT_EQ(callSub(u"NoSuchSub", {}), DISP_E_UNKNOWNNAME);
    // A by-reference argument comes back changed.
    ASSERT_EQ(parse(u"Sub Twice(n)\r\nn = n * 2\r\nEnd Sub"), S_OK);
    Variant target(int16_t(8));
    ASSERT_EQ(callSub(u"Twice", { Variant::reference(&target) }), S_OK);
    EXPECT_EQ(textOf(target), "16");
    // A wrong argument count is a reported run-time error.
    EXPECT_EQ(callSub(u"Twice", {}), DISP_E_EXCEPTION);
    ASSERT_EQ(site->errors.size(), 1u);
    EXPECT_EQ(site->errors[0].code, int32_t(0x800A01C2));
}

TEST_F(ScriptEngineTest, HostCallsIntoTheScriptWhileItRuns)
{
    auto dispatch = scriptDispatch();
    form->add(u"Fire", [&](uint16_t, std::vector<Variant*>&, Variant*) {
        // An event fired synchronously from inside a handler, and a text added meanwhile.
        EXPECT_EQ(callSub(u"Inner", { Variant(u"nested") }), S_OK);
        EXPECT_EQ(parse(u"Say \"parsed while running\""), S_OK);
        return S_OK;
    });
    ASSERT_EQ(parse(u"Sub Inner(text)\r\nSay text\r\nEnd Sub\r\nSub Outer()\r\nSay \"before\"\r\nFire\r\nSay \"after\"\r\nEnd Sub"), S_OK);
    int32_t enteredBefore = site->entered;
    ASSERT_EQ(callSub(u"Outer", {}), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "before", "nested", "parsed while running", "after" }));
    // Enter and leave are told for the outermost entry only.
    EXPECT_EQ(site->entered - enteredBefore, 1);
    EXPECT_EQ(site->entered, site->left);
}

TEST_F(ScriptEngineTest, SubReplacedWhileItRunsFinishesTheOldVersion)
{
    form->add(u"Redefine", [&](uint16_t, std::vector<Variant*>&, Variant*) {
        EXPECT_EQ(parse(u"Sub Handler()\r\nSay \"new\"\r\nEnd Sub"), S_OK);
        return S_OK;
    });
    ASSERT_EQ(parse(u"Sub Handler()\r\nSay \"old start\"\r\nRedefine\r\nDim local : local = \"old end\"\r\nSay local\r\nEnd Sub"), S_OK);
    ASSERT_EQ(callSub(u"Handler", {}), S_OK);
    ASSERT_EQ(callSub(u"Handler", {}), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "old start", "old end", "new" }));
}

TEST_F(ScriptEngineTest, ALaterTextDefinesANameAgainWhereOneTextMayNot)
{
    ASSERT_EQ(parse(u"Dim q\r\nSub Twice()\r\nSay 1\r\nEnd Sub\r\nClass A\r\nFunction Id : Id = 1 : End Function\r\nEnd Class"), S_OK);
    ASSERT_EQ(parse(u"Dim q\r\nSub Twice()\r\nSay 2\r\nEnd Sub\r\nClass A\r\nFunction Id : Id = 2 : End Function\r\nEnd Class"), S_OK);
    ASSERT_EQ(parse(u"Twice : Set x = New A : Say x.Id"), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "2", "2" }));
    EXPECT_TRUE(site->errors.empty());
    // Within one text a procedure may be defined again too: the text runs, with the last one.
    ASSERT_EQ(parse(u"Twice\r\nSub Twice()\r\nSay 3\r\nEnd Sub\r\nSub Twice()\r\nSay 4\r\nEnd Sub"), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "2", "2", "4" }));
    // A variable declared twice in one text: the compile error "Name redefined" at the second
    // name, and nothing runs.
    ExcepInfo exception;
    EXPECT_EQ(parse(u"Say 3\r\nDim w\r\nSub Twice()\r\nEnd Sub\r\n   Dim w", &exception), DISP_E_EXCEPTION);
    ASSERT_EQ(site->errors.size(), 1u);
    EXPECT_EQ(site->errors[0].code, int32_t(0x800A0411));
    EXPECT_EQ(site->errors[0].description, "Name redefined");
    EXPECT_EQ(site->errors[0].line, 4u);
    EXPECT_EQ(site->errors[0].column, 7);
    EXPECT_EQ(log, std::vector<std::string>({ "2", "2", "4" }));
}

TEST_F(ScriptEngineTest, BlocksNestedTooDeeplyAreACompileErrorThatNamesTheNesting)
{
    std::u16string text;
    for (int level = 0; level < 1001; ++level)
        text += u"If True Then\r\n";
    text += u"Say 1\r\n";
    for (int level = 0; level < 1001; ++level)
        text += u"End If\r\n";
    EXPECT_EQ(parse(text), DISP_E_EXCEPTION);
    ASSERT_EQ(site->errors.size(), 1u);
    EXPECT_EQ(site->errors[0].code, int32_t(0x800A001C));
    EXPECT_EQ(site->errors[0].description, "Out of stack space: blocks nested more than 1000 deep");
    EXPECT_EQ(site->errors[0].line, 1001u);
    EXPECT_TRUE(log.empty());
}

TEST_F(ScriptEngineTest, RunTimeErrorIsReportedWithLineAndColumn)
{
    ExcepInfo exception;
    HRESULT status = parse(u"x = 1\r\nIf x = 1 Then\r\n    y = x / 0\r\nEnd If", &exception, 10);
    EXPECT_EQ(status, DISP_E_EXCEPTION);
    ASSERT_EQ(site->errors.size(), 1u);
    const auto& error = site->errors[0];
    EXPECT_EQ(error.code, int32_t(0x800A000B));
    EXPECT_EQ(error.description, "Division by zero");
    EXPECT_EQ(error.line, 12u); // zero-based: third line after start line 10
    EXPECT_EQ(error.column, 4);
    EXPECT_EQ(error.lineText, "    y = x / 0");
    EXPECT_EQ(exception.scode, int32_t(0x800A000B));
    EXPECT_EQ(bstrToUtf8(exception.description), "Division by zero");
}

TEST_F(ScriptEngineTest, ObjectRequiredNamesWhatIsNoObject)
{
    struct Row {
        const char16_t* text;
        const char* description;
    };
    const Row rows[] = {
        { u"Zer.InjectSignal", "Object required: 'Zer'" },
        { u"x = 5 : y = x.Foo(1)", "Object required: 'x'" },
        { u"Zer.Caption = 5", "Object required: 'Zer'" },
        { u"Thing.Value.Foo", "Object required: 'Thing.Value'" },
        { u"a = Array(1) : a(0).Foo", "Object required: 'a'" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toUtf8(row.text));
        site->errors.clear();
        EXPECT_EQ(parse(row.text), DISP_E_EXCEPTION);
        ASSERT_EQ(site->errors.size(), 1u);
        EXPECT_EQ(site->errors[0].code, int32_t(0x800A01A8));
        EXPECT_EQ(site->errors[0].description, row.description);
    }
}

TEST_F(ScriptEngineTest, BuiltinCalledAsStatementReportsItsError)
{
    struct Row {
        const char16_t* text;
        int32_t code;
    };
    const Row rows[] = {
        { u"Call Right(\"test\", -1)", int32_t(0x800A0005) },
        { u"Right \"test\", -1", int32_t(0x800A0005) },
        { u"CStr(Null)", int32_t(0x800A005E) },
        { u"Sub Handler()\r\nCStr(Null)\r\nEnd Sub\r\nHandler", int32_t(0x800A005E) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toUtf8(row.text));
        site->errors.clear();
        EXPECT_EQ(parse(row.text), DISP_E_EXCEPTION);
        ASSERT_EQ(site->errors.size(), 1u);
        EXPECT_EQ(site->errors[0].code, row.code);
    }
}

TEST_F(ScriptEngineTest, AHostMembersOwnFailureStopsAtTheEngineAsARunTimeError)
{
    form->add(u"Break", [](uint16_t, std::vector<Variant*>&, Variant*) -> HRESULT { throw std::runtime_error("host broke"); });
    ExcepInfo exception;
    EXPECT_EQ(parse(u"Say 1\r\nBreak\r\nSay 2", &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(log, std::vector<std::string>({"1"}));
    ASSERT_EQ(site->errors.size(), 1u);
    EXPECT_EQ(site->errors[0].code, int32_t(0x800A0033));
    EXPECT_EQ(site->errors[0].description, "host broke");
    EXPECT_EQ(bstrToUtf8(exception.description), "host broke");
    EXPECT_EQ(site->entered, site->left);
    // The engine stays usable.
    EXPECT_EQ(parse(u"Say 3"), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({"1", "3"}));
}

TEST_F(ScriptEngineTest, SyntaxErrorsAreReportedNotRun)
{
    // A handler whose owner name is empty is no valid name.
    ExcepInfo exception;
    EXPECT_EQ(parse(u"Say \"never\"\r\nSub _Click()\r\nSay \"x\"\r\nEnd Sub", &exception), DISP_E_EXCEPTION);
    ASSERT_EQ(site->errors.size(), 1u);
    EXPECT_EQ(site->errors[0].code, int32_t(0x800A0408)); // "Invalid character"
    EXPECT_EQ(site->errors[0].line, 1u);
    EXPECT_EQ(site->errors[0].column, 4);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(callSub(u"Click", {}), DISP_E_UNKNOWNNAME);
}

TEST_F(ScriptEngineTest, CodeParsedBeforeStartRunsWhenConnected)
{
    InterfacePtr<IActiveScript> second = InterfacePtr<IActiveScript>::adopt(createScriptEngine(u"vbscript"));
    auto secondParser = InterfacePtr<IActiveScriptParse>::query(second.get());
    ASSERT_EQ(second->SetScriptSite(site.get()), S_OK);
    ASSERT_EQ(secondParser->InitNew(), S_OK);
    ASSERT_EQ(second->AddNamedItem(u"Form", SCRIPTITEM_ISVISIBLE), S_OK);
    ASSERT_EQ(secondParser->ParseScriptText(u"Say \"early\"", u"Form", nullptr, nullptr, 0, 0, 0, nullptr, nullptr), S_OK);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(second->SetScriptState(ScriptState::Connected), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "early" }));
    second->Close();
    EXPECT_EQ(createScriptEngine(u"OtherLanguage"), nullptr);
}

TEST_F(ScriptEngineTest, LoopGuardStopsRunawayScripts)
{
    auto limits = InterfacePtr<IScriptRunLimits>::query(engine.get());
    ASSERT_TRUE(limits);
    ASSERT_EQ(limits->SetRunLimits(10000, 0), S_OK);
    // On Error Resume Next does not swallow the stop.
    EXPECT_EQ(parse(u"On Error Resume Next\r\nDo\r\nLoop"), DISP_E_EXCEPTION);
    ASSERT_EQ(site->errors.size(), 1u);
    EXPECT_EQ(site->errors[0].code, E_ABORT);
    // A loop with an empty body counts too.
    EXPECT_EQ(parse(u"For i = 1 To 2000000000 : Next"), DISP_E_EXCEPTION);
    EXPECT_EQ(site->errors.back().code, E_ABORT);
    // Each outermost run gets the whole budget again.
    EXPECT_EQ(parse(u"For i = 1 To 1000 : n = n + 1 : Next : Say n"), S_OK);
    ASSERT_EQ(limits->SetRunLimits(0, 20), S_OK);
    EXPECT_EQ(parse(u"Sub Spin()\r\nDo : x = x + 1 : Loop\r\nEnd Sub\r\nSpin"), DISP_E_EXCEPTION);
    EXPECT_EQ(site->errors.back().code, E_ABORT);
    // Unbounded recursion ends as "Out of stack space".
    ASSERT_EQ(limits->SetRunLimits(0, 0), S_OK);
    EXPECT_EQ(parse(u"Sub Deep(n)\r\nDeep n + 1\r\nEnd Sub\r\nDeep 1"), DISP_E_EXCEPTION);
    EXPECT_EQ(site->errors.back().code, int32_t(0x800A001C));
}

// The program's end (a quit request, the exit timer's guard) stops the runs under way when it
// is asked; the runs that come after it (the handlers that close the project) run to their end.
TEST_F(ScriptEngineTest, TheProgramsEndStopsTheRunUnderWayNotTheRunsAfterIt)
{
    plat::interruptScripts();
    EXPECT_EQ(parse(u"For i = 1 To 10000 : n = n + 1 : Next : Say n"), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "10000" }));

    std::atomic<bool> spinning { false };
    form->add(u"Spinning", [&](uint16_t, std::vector<Variant*>&, Variant*) {
        spinning = true;
        return S_OK;
    });
    std::atomic<bool> done { false };
    std::thread interrupter([&] {
        // Asked again until the run ends: the first request may come before the loop.
        while (!done) {
            if (spinning)
                plat::interruptScripts();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ::testing::internal::CaptureStderr();
    const HRESULT status = parse(u"On Error Resume Next\r\nSpinning\r\nDo : n = n + 1 : Loop");
    done = true;
    interrupter.join();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "script interrupted at line 3: the program is ending\n");
    EXPECT_EQ(status, DISP_E_EXCEPTION);
    EXPECT_TRUE(site->errors.empty());

    log.clear();
    EXPECT_EQ(parse(u"m = 0 : For i = 1 To 10000 : m = m + 1 : Next : Say m"), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "10000" }));
}

TEST_F(ScriptEngineTest, AnInterruptFromAnotherThreadStopsTheRunningScriptOnly)
{
    auto limits = InterfacePtr<IScriptRunLimits>::query(engine.get());
    ASSERT_TRUE(limits);
    // Asked while nothing runs, the interrupt stops nothing.
    ASSERT_EQ(limits->InterruptScript(), S_OK);
    EXPECT_EQ(parse(u"For i = 1 To 10000 : n = n + 1 : Next : Say n"), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "10000" }));

    struct Case {
        const char16_t* text;
        std::string line;
    };
    const Case cases[] = {
        { u"On Error Resume Next\r\nSpinning\r\nDo : n = n + 1 : Loop", "script interrupted at line 3\n" },
        { u"Sub Spin()\r\nOn Error Resume Next\r\nSpinning\r\nWhile True : Wend\r\nEnd Sub\r\nSpin", "script interrupted at line 4\n" },
        // A script the host calls while the first runs is interrupted with it; one line tells.
        { u"Sub Inner()\r\nSpinning\r\nDo : Loop\r\nEnd Sub\r\nCallInner\r\nDo : Loop", "script interrupted at line 3\n" },
    };
    std::atomic<bool> spinning { false };
    std::atomic<bool> done { false };
    InterfacePtr<IDispatch> script = scriptDispatch();
    form->add(u"Spinning", [&](uint16_t, std::vector<Variant*>&, Variant*) {
        spinning = true;
        return S_OK;
    });
    form->add(u"CallInner", [&](uint16_t, std::vector<Variant*>&, Variant*) {
        DispParams none;
        script->Invoke(idOf(script.get(), u"Inner"), Guid {}, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
        return S_OK;
    });
    for (const Case& test : cases) {
        SCOPED_TRACE(toUtf8(test.text));
        spinning = false;
        done = false;
        site->errors.clear();
        // The interrupt may come before the run has begun: it is asked again until the run ends.
        std::thread interrupter([&] {
            while (!done) {
                if (spinning)
                    limits->InterruptScript();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        ::testing::internal::CaptureStderr();
        HRESULT status = parse(test.text);
        done = true;
        interrupter.join();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), test.line);
        EXPECT_EQ(status, DISP_E_EXCEPTION);
        EXPECT_TRUE(site->errors.empty()) << "the site hears of no error";
        EXPECT_EQ(site->entered, site->left);
    }
    // The engine goes on; a long run nobody interrupts ends as it ends.
    log.clear();
    EXPECT_EQ(parse(u"For i = 1 To 2000000 : n = n + 1 : Next : Say \"done\""), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "done" }));
}

// A Class_Terminate stopped from outside is told as a handler is, once: for the entry whose
// last statement let its object go, and for the engine's close that lets the globals go
// (the program's end stopped it then). What the close runs after it is stopped too, untold.
TEST_F(ScriptEngineTest, AClassTerminateStoppedFromOutsideIsToldOnce)
{
    auto limits = InterfacePtr<IScriptRunLimits>::query(engine.get());
    ASSERT_TRUE(limits);
    std::atomic<bool> spinning { false };
    form->add(u"Spinning", [&](uint16_t, std::vector<Variant*>&, Variant*) {
        spinning = true;
        return S_OK;
    });
    const std::u16string stuck = u"Class Stuck\r\nPrivate Sub Class_Terminate()\r\nSpinning\r\nDo : Loop\r\nEnd Sub\r\n"
                                 u"End Class\r\n";
    struct Case {
        const char* name;
        std::u16string text;
        bool close;
        std::string line;
    };
    const Case cases[] = {
        { "let go in a run", stuck + u"Set s = New Stuck\r\nSet s = Nothing", false, "script interrupted at line 4\n" },
        { "at the close", stuck + u"Set g = New Stuck\r\nSet h = New Stuck", true,
          "script interrupted at line 4: the program is ending\n" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        spinning = false;
        std::atomic<bool> done { false };
        // Asked again until the run ends: the first request may come before the loop.
        std::thread interrupter([&] {
            while (!done) {
                if (spinning) {
                    if (test.close)
                        plat::interruptScripts();
                    else
                        limits->InterruptScript();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        ::testing::internal::CaptureStderr();
        parse(test.text);
        if (test.close)
            engine->Close();
        done = true;
        interrupter.join();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), test.line);
        EXPECT_TRUE(site->errors.empty()) << "the site hears of no error";
    }
}

TEST_F(ScriptEngineTest, MessageBoxesGoToThePresenterWithTheSiteWindow)
{
    WindowHandle owner;
    std::string shown;
    setMessageBoxPresenter([&](WindowHandle window, std::u16string_view text, int32_t buttons, std::u16string_view title) {
        owner = window;
        shown = toUtf8(text) + "|" + std::to_string(buttons) + "|" + toUtf8(title);
        return 6; // vbYes
    });
    ASSERT_EQ(parse(u"If MsgBox(\"Sure?\", vbYesNo, \"Ask\") = vbYes Then Say \"yes\""), S_OK);
    EXPECT_EQ(owner, WindowHandle(42));
    EXPECT_EQ(shown, "Sure?|4|Ask");
    EXPECT_EQ(log, std::vector<std::string>({ "yes" }));
    setInputBoxPresenter([&](WindowHandle window, std::u16string_view prompt, std::u16string_view, std::u16string_view given) {
        owner = window;
        return std::optional<std::u16string>(std::u16string(prompt) + u"=" + std::u16string(given));
    });
    ASSERT_EQ(parse(u"Say InputBox(\"Name\", \"T\", \"Bo\")"), S_OK);
    EXPECT_EQ(log.back(), "Name=Bo");
    setInputBoxPresenter(nullptr);
    ASSERT_EQ(parse(u"Say \"[\" & InputBox(\"Name\") & \"]\""), S_OK);
    EXPECT_EQ(log.back(), "[]");
}

TEST_F(ScriptEngineTest, CloseWhileAScriptRunsIsSafe)
{
    form->add(u"Stop", [&](uint16_t, std::vector<Variant*>&, Variant*) {
        engine->Close();
        return S_OK;
    });
    // The running text finishes on the interpreter it started with; the items are gone.
    EXPECT_EQ(parse(u"Say \"a\" : Stop : x = 1 + 1"), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "a" }));
    EXPECT_EQ(parse(u"Say \"c\""), E_UNEXPECTED);
}

TEST_F(ScriptEngineTest, ScriptClassInstancesServeTheHostAndTerminateWhenTheEngineCloses)
{
    InterfacePtr<IDispatch> kept;
    form->add(u"Keep", [&](uint16_t, std::vector<Variant*>& arguments, Variant*) {
        kept = InterfacePtr<IDispatch>(arguments[0]->dereferenced().dispatch());
        return S_OK;
    });
    ASSERT_EQ(parse(u"Class Greeter\n"
                    u"  Public Name\n"
                    u"  Function Hello(x) : Hello = Name & \" greets \" & x : End Function\n"
                    u"  Sub Class_Terminate : Say \"bye \" & Name : x = 1 / 0 : End Sub\n"
                    u"End Class\n"
                    u"Set kept = New Greeter : kept.Name = \"kept\" : Keep kept : Set kept = Nothing\n"
                    u"Set held = New Greeter : held.Name = \"held\""),
        S_OK);
    ASSERT_TRUE(kept);
    // The host calls the script's object by name, as it calls its own objects.
    DispId id = idOf(kept.get(), u"Hello");
    Variant argument(u"host");
    DispParams parameters;
    parameters.arguments = &argument;
    parameters.argumentCount = 1;
    Variant result;
    ASSERT_EQ(kept->Invoke(id, Guid {}, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(textOf(result), "kept greets host");
    EXPECT_EQ(idOf(kept.get(), u"Missing"), DISPID_UNKNOWN);
    DispId nameId = idOf(kept.get(), u"Name");
    // Closing terminates what the script still holds; its error goes to the site. What the host
    // holds answers an error from then on, and is let go without running script.
    site->errors.clear();
    engine->Close();
    EXPECT_EQ(log, std::vector<std::string>({ "bye held" }));
    ASSERT_EQ(site->errors.size(), 1u);
    EXPECT_EQ(site->errors[0].code, errorHresult(DivisionByZero));
    ExcepInfo exception;
    EXPECT_EQ(kept->Invoke(id, Guid {}, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &parameters, &result, &exception, nullptr),
        DISP_E_EXCEPTION);
    DispParams none;
    EXPECT_EQ(kept->Invoke(nameId, Guid {}, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, &exception, nullptr),
        DISP_E_EXCEPTION);
    kept.reset();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ScriptEngineTest, AGetRefFunctionServesAHostObjectAsItsHandler)
{
    InterfacePtr<IDispatch> handler;
    thing->add(u"OnChange", [&](uint16_t flags, std::vector<Variant*>& arguments, Variant*) {
        if (!(flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)))
            return DISP_E_MEMBERNOTFOUND;
        handler = InterfacePtr<IDispatch>(arguments.back()->dereferenced().dispatch());
        return S_OK;
    });
    ASSERT_EQ(parse(u"Sub Changed(a, b)\r\n"
                    u"  Say a & \"+\" & b\r\n"
                    u"  If b = 0 Then Err.Raise 6\r\n"
                    u"End Sub\r\n"
                    u"Set Thing.OnChange = GetRef(\"changed\")"),
        S_OK);
    ASSERT_TRUE(handler);
    // Later, from outside any script, the host fires its handler: member 0 with its arguments
    // (last first), as it calls any handler object.
    auto fire = [&](int32_t number, ExcepInfo* exception) {
        Variant arguments[] = { Variant(number), Variant(u"x") };
        DispParams parameters;
        parameters.arguments = arguments;
        parameters.argumentCount = 2;
        return handler->Invoke(DISPID_VALUE, Guid {}, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, exception,
            nullptr);
    };
    int32_t entered = site->entered;
    EXPECT_EQ(fire(2, nullptr), S_OK);
    EXPECT_EQ(log, std::vector<std::string>({ "x+2" }));
    EXPECT_EQ(site->entered, entered + 1);
    EXPECT_EQ(site->left, site->entered);
    EXPECT_TRUE(site->errors.empty());
    // An error in the handler reaches the site as any script error does, and the host's call fails.
    ExcepInfo exception;
    EXPECT_EQ(fire(0, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, errorHresult(Overflow));
    ASSERT_EQ(site->errors.size(), 1u);
    EXPECT_EQ(site->errors[0].code, errorHresult(Overflow));
    EXPECT_EQ(site->left, site->entered);
    // Once the engine has closed, the handler the host still holds runs nothing.
    engine->Close();
    EXPECT_EQ(fire(3, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ScriptEngineTest, AHandlerMayCloseTheEngineItRunsIn)
{
    InterfacePtr<IDispatch> handler;
    form->add(u"Keep", [&](uint16_t, std::vector<Variant*>& arguments, Variant*) {
        handler = InterfacePtr<IDispatch>(arguments[0]->dereferenced().dispatch());
        return S_OK;
    });
    form->add(u"Finish", [&](uint16_t, std::vector<Variant*>&, Variant*) {
        engine->Close();
        return S_OK;
    });
    ASSERT_EQ(parse(u"Function Handle(a)\r\nFinish\r\nHandle = a & a\r\nEnd Function\r\nKeep GetRef(\"Handle\")"), S_OK);
    ASSERT_TRUE(handler);
    Variant argument(u"ab");
    DispParams parameters;
    parameters.arguments = &argument;
    parameters.argumentCount = 1;
    Variant result;
    // The procedure runs to its end on the interpreter it started on.
    EXPECT_EQ(handler->Invoke(DISPID_VALUE, Guid {}, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(textOf(result), "abab");
}

TEST(ScriptEngineRegistration, CreatedByTheLanguageNameThroughTheClassRegistry)
{
    auto folder = std::filesystem::temp_directory_path() / ("platscript-registry-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Registry::useProcessFile((folder / "registry.vnreg").string());
    ASSERT_EQ(registerScriptEngine(), S_OK);
    Guid classId;
    ASSERT_EQ(classIdFromProgId("VBScript", classId), S_OK);
    EXPECT_EQ(classId, CLSID_ScriptEngine);
    InterfacePtr<IActiveScript> engine;
    ASSERT_EQ(createInstance(classId, engine), S_OK);
    auto parser = InterfacePtr<IActiveScriptParse>::query(engine.get());
    EXPECT_TRUE(parser);
    EXPECT_EQ(parser->InitNew(), S_OK);
    engine->Close();
    engine.reset();
    parser.reset();
    EXPECT_EQ(unregisterScriptEngine(), S_OK);
    EXPECT_NE(classIdFromProgId("VBScript", classId), S_OK);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace plat::script
