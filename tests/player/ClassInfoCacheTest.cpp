#include "player/ClassInfoCache.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/TypeLibrary.h"
#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace vn::test {
namespace {

using namespace plat;

constexpr Guid libraryId = makeGuid(0x5E1A0001, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA);
constexpr Guid classId = makeGuid(0x5E1A0002, 0xABCD, 0xEF01, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7, 0x08, 0x19);
constexpr Guid defaultId = makeGuid(0x5E1A0003, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA);
constexpr Guid eventsId = makeGuid(0x5E1A0004, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA);
constexpr Guid otherEventsId = makeGuid(0x5E1A0005, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA);
constexpr Guid itemId = makeGuid(0x5E1A0006, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA);
constexpr Guid bareClassId = makeGuid(0x5E1A0007, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA);

FunctionDescription function(DispId id, std::u16string name, InvokeKind kind, std::vector<ParameterDescription> parameters,
    TypeDescription result = TypeDescription::of(VT_VOID))
{
    FunctionDescription description;
    description.id = id;
    description.name = std::move(name);
    description.invokeKind = kind;
    description.parameters = std::move(parameters);
    description.result = result;
    return description;
}

ParameterDescription parameter(std::u16string name, TypeDescription type)
{
    return ParameterDescription { std::move(name), std::move(type), PARAMFLAG_FIN };
}

// Types: 0 default dispatch, 1 events, 2 another (restricted) source, 3 an item interface,
// 4 an alias of a 16-bit integer, 5 the coclass, 6 a coclass without event interface.
TypeLibraryDefinition sampleLibrary()
{
    TypeDefinition dispatch;
    dispatch.guid = defaultId;
    dispatch.name = u"_DGauge";
    dispatch.functions = {
        function(0x60000000, u"QueryInterface", InvokeKind::Function, {}),
        function(1, u"Level", InvokeKind::PropertyGet, {}, TypeDescription::of(VT_I4)),
        function(1, u"Level", InvokeKind::PropertyPut, { parameter(u"Value", TypeDescription::of(VT_I4)) }),
        function(2, u"Reset", InvokeKind::Function, { parameter(u"Hard", TypeDescription::of(VT_BOOL)) }, TypeDescription::of(VT_BSTR)),
        function(0x6FFFFFFE, u"Invoke", InvokeKind::Function, {}),
    };
    VariableDescription variable;
    variable.id = 7;
    variable.name = u"Caption";
    variable.type = TypeDescription::of(VT_BSTR);
    dispatch.variables = { variable };

    TypeDefinition events;
    events.guid = eventsId;
    events.name = u"_DGaugeEvents";
    events.functions = {
        function(1, u"Click", InvokeKind::Function, {}),
        function(2, u"Change", InvokeKind::Function, { parameter(u"Value", TypeDescription::pointerTo(TypeDescription::of(VT_I4))) }),
        function(3, u"Pick", InvokeKind::Function,
            { parameter(u"Item", TypeDescription::userDefined(3)), parameter(u"Small", TypeDescription::userDefined(4)) }),
    };

    TypeDefinition otherEvents;
    otherEvents.guid = otherEventsId;
    otherEvents.name = u"_DOther";
    otherEvents.functions = { function(9, u"Other", InvokeKind::Function, {}) };

    TypeDefinition item;
    item.guid = itemId;
    item.name = u"GaugeItem";

    TypeDefinition small;
    small.kind = TypeKind::Alias;
    small.name = u"SmallNumber";
    small.alias = TypeDescription::of(VT_I2);

    TypeDefinition coclass;
    coclass.guid = classId;
    coclass.kind = TypeKind::Coclass;
    coclass.name = u"Gauge";
    coclass.implemented = { ImplementedType { 2, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE | IMPLTYPEFLAG_FRESTRICTED },
        ImplementedType { 0, IMPLTYPEFLAG_FDEFAULT }, ImplementedType { 1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE } };

    TypeDefinition bare;
    bare.guid = bareClassId;
    bare.kind = TypeKind::Coclass;
    bare.name = u"Bare";
    bare.implemented = { ImplementedType { 0, IMPLTYPEFLAG_FDEFAULT } };

    TypeLibraryDefinition library;
    library.guid = libraryId;
    library.name = u"GaugeLib";
    library.helpFile = u"Gauge.hlp";
    library.types = { dispatch, events, otherEvents, item, small, coclass, bare };
    return library;
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

class ClassInfoCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/player-classinfo-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_savedRegistry = Registry::process().filePath();
        Registry::useProcessFile(m_folder + "/registry.vnreg");
        registerClass(classId.text(), libraryId.text(), "10.0");
        registerClass(bareClassId.text(), libraryId.text(), "10.0");
    }
    void TearDown() override
    {
        Registry::useProcessFile(m_savedRegistry);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    static void registerClass(const std::string& classString, const std::string& library, const std::string& version)
    {
        ASSERT_EQ(classRegistry::writeText("CLSID\\" + classString + "\\TypeLib", library), S_OK);
        ASSERT_EQ(classRegistry::writeText("CLSID\\" + classString + "\\Version", version), S_OK);
    }

    ClassInfoCache makeCache()
    {
        return ClassInfoCache([this](const Guid& id, uint16_t major, uint16_t minor, LocaleId, ITypeLib** library) {
            m_loads.push_back({ id, major, minor });
            if (m_failLoads)
                return TYPE_E_LIBNOTREGISTERED;
            *library = createTypeLibrary(sampleLibrary()).detach();
            return S_OK;
        });
    }

    struct Load {
        Guid id;
        uint16_t major;
        uint16_t minor;
    };
    std::string m_folder;
    std::string m_savedRegistry;
    std::vector<Load> m_loads;
    bool m_failLoads = false;
};

TEST_F(ClassInfoCacheTest, UpperCaseClassIdReadsTheCoclassOnce)
{
    ClassInfoCache cache = makeCache();
    const ClassInfo& info = cache.lookup(classId.text());
    ASSERT_EQ(m_loads.size(), 1u);
    EXPECT_EQ(m_loads[0].id, libraryId);
    EXPECT_EQ(m_loads[0].major, 10);
    EXPECT_EQ(m_loads[0].minor, 0);

    EXPECT_EQ(info.eventInterface, eventsId);
    EXPECT_EQ(info.className, "Gauge");
    EXPECT_EQ(info.helpFile, "Gauge.hlp");
    ASSERT_EQ(info.events.size(), 3u);
    EXPECT_EQ(info.events[0].name, "Click");
    EXPECT_TRUE(info.events[0].parameters.empty());
    EXPECT_EQ(info.events[1].id, 2);
    ASSERT_EQ(info.events[1].parameters.size(), 1u);
    EXPECT_EQ(info.events[1].parameters[0].name, "Value");
    EXPECT_EQ(info.events[1].parameters[0].type, VT_I4 | VT_BYREF);
    ASSERT_EQ(info.events[2].parameters.size(), 2u);
    EXPECT_EQ(info.events[2].parameters[0].type, VT_DISPATCH);
    EXPECT_EQ(info.events[2].parameters[0].typeName, "GaugeItem");
    EXPECT_EQ(info.events[2].parameters[1].type, VT_I2);
    EXPECT_EQ(info.events[2].parameters[1].typeName, "");

    ASSERT_EQ(info.methods.size(), 1u);
    EXPECT_EQ(info.methods[0].name, "Reset");
    EXPECT_EQ(info.methods[0].resultType, VT_BSTR);
    ASSERT_EQ(info.methods[0].parameters.size(), 1u);
    EXPECT_EQ(info.methods[0].parameters[0].type, VT_BOOL);
    ASSERT_EQ(info.properties.size(), 2u);
    EXPECT_EQ(info.properties[0].name, "Level");
    EXPECT_EQ(info.properties[0].type, VT_I4);
    EXPECT_EQ(info.properties[1].id, 7);
    EXPECT_EQ(info.properties[1].name, "Caption");

    EXPECT_EQ(&cache.lookup(classId.text()), &info);
    EXPECT_EQ(m_loads.size(), 1u);
}

TEST_F(ClassInfoCacheTest, LowerCaseClassIdFindsTheKeysButNoCoclassAndStaysEmpty)
{
    ClassInfoCache cache = makeCache();
    std::string lower = lowerCase(classId.text());
    ASSERT_NE(lower, classId.text());
    const ClassInfo& info = cache.lookup(lower);
    EXPECT_EQ(m_loads.size(), 1u);
    EXPECT_EQ(info.eventInterface, Guid());
    EXPECT_TRUE(info.events.empty());
    EXPECT_TRUE(info.methods.empty());
    EXPECT_EQ(info.className, "");
    EXPECT_TRUE(cache.contains(lower));
    cache.lookup(lower);
    EXPECT_EQ(m_loads.size(), 1u);
}

TEST_F(ClassInfoCacheTest, CoclassWithoutSourceInterfaceHasNoEvents)
{
    ClassInfoCache cache = makeCache();
    const ClassInfo& info = cache.lookup(bareClassId.text());
    EXPECT_EQ(info.className, "Bare");
    EXPECT_EQ(info.eventInterface, Guid());
    EXPECT_TRUE(info.events.empty());
    EXPECT_EQ(info.methods.size(), 1u);
}

TEST_F(ClassInfoCacheTest, FailuresRaiseAndKeepNothing)
{
    ClassInfoCache cache = makeCache();
    registerClass("{5E1A0100-0000-0000-0000-000000000000}", "not a guid", "1.0");
    registerClass("{5E1A0101-0000-0000-0000-000000000000}", libraryId.text() + std::string(20, ' ') + "long", "1.0");
    ASSERT_EQ(classRegistry::writeText("CLSID\\{5E1A0102-0000-0000-0000-000000000000}\\TypeLib", libraryId.text()), S_OK);
    const char* classStrings[] = {
        "Gauge.Control.1",                        // a ProgID: no class key of that name
        "{5E1A0100-0000-0000-0000-000000000000}", // library id text is no guid
        "{5E1A0101-0000-0000-0000-000000000000}", // value longer than 50 bytes
        "{5E1A0102-0000-0000-0000-000000000000}", // no Version key
    };
    for (const char* classString : classStrings) {
        EXPECT_THROW(cache.lookup(classString), CClassInfoException) << classString;
        EXPECT_THROW(cache.lookup(classString), CClassInfoException) << classString;
        EXPECT_FALSE(cache.contains(classString));
    }
    EXPECT_TRUE(m_loads.empty());

    m_failLoads = true;
    EXPECT_THROW(cache.lookup(classId.text()), CClassInfoException);
    EXPECT_FALSE(cache.contains(classId.text()));
    m_failLoads = false;
    EXPECT_EQ(cache.lookup(classId.text()).events.size(), 3u);
    EXPECT_EQ(m_loads.size(), 2u);
}

TEST_F(ClassInfoCacheTest, VersionTextIsDecimalMajorAndMinor)
{
    struct Case {
        const char* version;
        uint16_t major;
        uint16_t minor;
    };
    const Case cases[] = { { "2.1", 2, 1 }, { "10.0", 10, 0 }, { "1.12", 1, 12 }, { "3", 3, 0 } };
    for (const Case& c : cases) {
        registerClass(classId.text(), libraryId.text(), c.version);
        ClassInfoCache cache = makeCache();
        m_loads.clear();
        cache.lookup(classId.text());
        ASSERT_EQ(m_loads.size(), 1u);
        EXPECT_EQ(m_loads[0].major, c.major) << c.version;
        EXPECT_EQ(m_loads[0].minor, c.minor) << c.version;
    }
}

} // namespace
} // namespace vn::test
