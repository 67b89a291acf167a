// Text object files: the exact written form, round trips, the dump's lines and bad input.
#include "ObjectTestClasses.h"

#include "core/ObjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <sstream>

using namespace vntest;

namespace {

std::string saved(const Ref<Obj>& root)
{
    std::ostringstream out;
    saveObj(root, out);
    return out.str();
}

Ref<Obj> loaded(const std::string& text)
{
    std::istringstream in(text);
    return loadObj(in);
}

TEST(ObjectFileTest, PresentationRecordIsWrittenExactly)
{
    Ref<TestPlugObjPD> record = makeObj<TestPlugObjPD>();
    record->id = "0f4c2a90-6b1d-4e73-9a2f-5d8e1c7b3a64";
    record->ownerName = "Main";
    EXPECT_EQ(saved(record), "TestPlugObjPD#1 *\r\n"
                             "{\r\n"
                             "  id<0f4c2a90-6b1d-4e73-9a2f-5d8e1c7b3a64>\r\n"
                             "  minimized<0>\r\n"
                             "  normalSize<0,0>\r\n"
                             "  minimizedSize<0,0>\r\n"
                             "  nestedEdit<0>\r\n"
                             "  ownerName<Main>\r\n"
                             "}\r\n"
                             "\r\n");
    EXPECT_EQ(saved(Ref<Obj>()), "");
}

TEST(ObjectFileTest, GraphIsWrittenInPostOrderWithNumbersPerClass)
{
    Ref<TestNode> root = node("r");
    Ref<TestNode> a = node("a");
    Ref<TestNode> b = node("b");
    root->next = a;
    root->children.append(b);
    root->children.append(a);
    a->next = root;   // a cycle back to the main object
    std::vector<Str> expected = {"TestNode#1", "{", "  label<a>", "  next(TestNode#3)", "}", "",
                                 "TestNode#2", "{", "  label<b>", "}", "",
                                 "TestNode#3 *", "{", "  label<r>", "  next(TestNode#1)", "  children", "  (",
                                 "    TestNode#2", "    TestNode#1", "  )", "}", ""};
    EXPECT_EQ(dumpObjectLines(root), expected);
    EXPECT_TRUE(dumpObjectLines(Ref<Obj>()).empty());
}

TEST(ObjectFileTest, GraphLoadsBackEqual)
{
    int before = liveNodes();
    std::string text;
    {
        Ref<TestNode> root = node("r");
        Ref<TestNode> a = node("a");
        Ref<TestNode> b = node("b");
        root->next = a;
        root->children.append(b);
        root->children.append(a);
        a->next = root;
        b->parent = root;
        text = saved(root);
    }
    ASSERT_EQ(liveNodes(), before);

    Ref<TestNode> root = refCast<TestNode>(loaded(text));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->label.get(), Str("r"));
    ASSERT_TRUE(root->next);
    EXPECT_EQ(root->next->label.get(), Str("a"));
    EXPECT_EQ(root->next->next.get(), root.get());
    ASSERT_EQ(root->children.size(), 2);
    EXPECT_EQ(root->children.at(1)->label.get(), Str("b"));
    EXPECT_EQ(root->children.at(2).get(), root->next.get());
    EXPECT_EQ(root->children.at(1)->parent.get(), root.get());
    EXPECT_EQ(saved(root), text);
    EXPECT_EQ(liveNodes(), before + 3);
    root.release();
    EXPECT_EQ(liveNodes(), before) << "the loaded cycle dies with its last root";
}

// A file holds whatever its network holds: an object with more children of one class than the
// 5,000 numbers the reader once took loads back with every one of them, in order.
TEST(ObjectFileTest, ManyObjectsOfOneClassAllLoadBack)
{
    for (int count : {5001, 20000}) {
        SCOPED_TRACE(count);
        std::string text;
        {
            Ref<TestNode> root = node("r");
            for (int i = 0; i < count; ++i)
                root->children.append(node(std::to_string(i).c_str()));
            text = saved(root);
        }
        EXPECT_NE(text.find("    TestNode#" + std::to_string(count) + "\r\n"), std::string::npos);
        FatalLogCapture log;
        Ref<TestNode> root = refCast<TestNode>(loaded(text));
        ASSERT_TRUE(root);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        ASSERT_EQ(root->children.size(), count);
        int i = 0;
        for (TestNode* child : root->children) {
            if (child->label.get() != Str(std::to_string(i).c_str()))
                FAIL() << "child " << i << " is " << child->label.get().c_str();
            ++i;
        }
        EXPECT_EQ(saved(root), text);
    }
}

TEST(ObjectFileTest, EveryAtomicKindRoundTrips)
{
    Ref<TestAllKinds> object = makeObj<TestAllKinds>();
    object->flag = true;
    object->count = -123456;
    object->ratio = 0.25f;
    object->precise = 3.14159265358979;
    object->text = "a>b\nc>";
    object->color = Col24(1, 2, 3);
    object->range = DRange{-1.5, 2.5};
    object->position = Vect3{1, -2, 3.5f};
    object->size = Dims{640, 480};
    object->node = node("n");
    std::string text = saved(object);
    EXPECT_NE(text.find("  flag<1>\r\n  count<-123456>\r\n  ratio<0.25>\r\n  precise<3.14159265359>\r\n"
                        "  text<a>b\r\nc>>\r\n  color<1,2,3>\r\n  range<-1.5,2.5>\r\n  position<1,-2,3.5>\r\n"
                        "  size<640,480>\r\n  node(TestNode#1)\r\n"),
              std::string::npos)
        << text;

    for (const std::string& form : {text, [&] {
             std::string lf;   // the same file with LF line ends
             for (char c : text)
                 if (c != '\r')
                     lf += c;
             return lf;
         }()}) {
        Ref<TestAllKinds> back = refCast<TestAllKinds>(loaded(form));
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->flag.get());
        EXPECT_EQ(back->count.get(), -123456);
        EXPECT_EQ(back->ratio.get(), 0.25f);
        EXPECT_DOUBLE_EQ(back->precise.get(), 3.14159265359);
        EXPECT_EQ(back->text.get(), Str("a>b\nc>"));
        EXPECT_EQ(back->color.get(), Col24(1, 2, 3));
        EXPECT_EQ(back->range.get(), (DRange{-1.5, 2.5}));
        EXPECT_EQ(back->position.get(), (Vect3{1, -2, 3.5f}));
        EXPECT_EQ(back->size.get(), (Dims{640, 480}));
        ASSERT_TRUE(back->node);
        EXPECT_EQ(back->node->label.get(), Str("n"));
        EXPECT_EQ(saved(back), text);
    }
}

TEST(ObjectFileTest, RealAttributesReadBackBitForBit)
{
    const struct { float value; const char* text; } cases[] = {
        {1234567.0f, "1234567"}, {16777215.0f, "16777215"}, {0.1f, "0.1"}, {1e-38f, "1e-038"}, {-0.0f, "-0"},
        {3.4028235e38f, "3.4028235e+038"}, {std::numeric_limits<float>::denorm_min(), "1e-045"},
        {-std::numeric_limits<float>::infinity(), "-1e+999"}};
    for (const auto& c : cases) {
        Ref<TestAllKinds> object = makeObj<TestAllKinds>();
        object->ratio = c.value;
        const std::string text = saved(object);
        EXPECT_NE(text.find("  ratio<" + std::string(c.text) + ">\r\n"), std::string::npos) << text;
        Ref<TestAllKinds> back = refCast<TestAllKinds>(loaded(text));
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(std::bit_cast<uint32_t>(back->ratio.get()), std::bit_cast<uint32_t>(c.value)) << c.text;
        EXPECT_EQ(saved(back), text) << "written again the same";
    }
}

class TestBag : public virtual Obj {
    VN_OBJ(TestBag)
    VN_LINKS(Obj, items);
};

TEST(ObjectFileTest, NonFollowingObjectsWriteOnlyTheirAtoms)
{
    Ref<TestNoFollow> data = makeObj<TestNoFollow>();
    data->owner = node("hidden");
    Ref<TestBag> root = makeObj<TestBag>();
    root->items.append(data);
    root->items.append(node("shown"));
    std::vector<Str> lines = dumpObjectLines(root);
    std::vector<Str> blocks;
    for (const Str& line : lines)
        if (line.length() > 0 && line.at(1) != ' ' && line != "{" && line != "}")
            blocks.push_back(line);
    // The hidden node takes number 1 in the numbering walk but gets no block.
    EXPECT_EQ(blocks, (std::vector<Str>{"TestNoFollow#1", "TestNode#2", "TestBag#1 *"}));
    EXPECT_EQ(std::vector<Str>(lines.begin(), lines.begin() + 5),
              (std::vector<Str>{"TestNoFollow#1", "{", "  value<7>", "}", ""}));
}

TEST(ObjectFileTest, LongLinesAreCutForTheDump)
{
    struct Case {
        int valueLength;
        std::vector<int> pieces;   // lengths of the elements the attribute line becomes
    };
    // The line is "  label<" + value + ">": nine characters more than the value.
    for (const Case& check : {Case{12000, {9999, 2010}}, Case{9990, {9999, 0}}, Case{9989, {9998}},
                              Case{19989, {9999, 9999, 0}}}) {
        Ref<TestNode> long_ = node(std::string(static_cast<size_t>(check.valueLength), 'x').c_str());
        std::vector<Str> lines = dumpObjectLines(long_);
        ASSERT_GE(lines.size(), check.pieces.size() + 2);
        for (size_t i = 0; i < check.pieces.size(); ++i)
            EXPECT_EQ(lines[2 + i].length(), check.pieces[i]) << check.valueLength << " piece " << i;
        EXPECT_EQ(lines[2 + check.pieces.size()], Str("}"));
        EXPECT_EQ(lines.back(), Str(""));
    }
}

// Written as an empty block, never read back.
class TestWriteOnly : public virtual Obj {
    VN_ABSTRACT_OBJ(TestWriteOnly)
};

TEST(ObjectFileTest, WriteOnlyClassesAreWrittenButNotRead)
{
    Type* type = findType("TestWriteOnly");
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->isConcrete());
    Ref<TestWriteOnly> object = makeObj<TestWriteOnly>();
    EXPECT_EQ(saved(object), "TestWriteOnly#1 *\r\n{\r\n}\r\n\r\n");
    EXPECT_FALSE(loaded(saved(object)));
}

class TestLoaded : public virtual Obj {
    VN_OBJ(TestLoaded)
    VN_ATOM(int32_t, value, 0);
    VN_LINK(TestNode, partner);
    void afterLoad() override
    {
        seenValue = value.get();
        sawPartner = !partner.isEmpty();
        ++afterLoadCalls;
    }
    int seenValue = -1;
    bool sawPartner = false;
    int afterLoadCalls = 0;
};

TEST(ObjectFileTest, AfterLoadRunsOnceAttributesAndReferencesAreSet)
{
    Ref<TestLoaded> back = refCast<TestLoaded>(
        loaded("TestNode#3\r\n{\r\n}\r\n\r\nTestLoaded#1 *\r\n{\r\n  value<42>\r\n  partner(TestNode#3)\r\n}\r\n"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seenValue, 42);
    EXPECT_TRUE(back->sawPartner);
    EXPECT_EQ(back->afterLoadCalls, 1);
}

struct BadInput {
    const char* name;
    std::string text;
    const char* mainLabel;             // null: no main object
    std::vector<std::string> logged;   // the fatal-message log's lines
};

void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

class ObjectFileBadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(ObjectFileBadInputTest, NeverCrashesAndUsesWhatItCan)
{
    const BadInput& input = GetParam();
    FatalLogCapture log;
    int before = liveNodes();
    {
        Ref<Obj> main = loaded(input.text);
        if (input.mainLabel) {
            Ref<TestNode> typed = refCast<TestNode>(main);
            ASSERT_TRUE(typed);
            EXPECT_EQ(typed->label.get(), Str(input.mainLabel));
        } else {
            EXPECT_FALSE(main);
        }
    }
    EXPECT_EQ(log.lines(), input.logged);
    EXPECT_EQ(liveNodes(), before) << "nothing outlives the main object";
}

const std::string block = "{\r\n  label<m>\r\n}\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectFileBadInputTest,
    ::testing::Values(
        BadInput{"Empty", "", nullptr, {}},
        BadInput{"Garbage", std::string("\x01\x02\xff{}<>#*\0(#)", 14), nullptr, {}},
        BadInput{"HeaderOnly", "TestNode#1 *\r\n", nullptr, {}},
        BadInput{"NoOpeningBrace", "TestNode#1 *\r\n  label<m>\r\n}\r\n", nullptr, {}},
        BadInput{"TruncatedInValue", "TestNode#1 *\r\n{\r\n  label<abc", "", {}},
        BadInput{"TruncatedInList", "TestNode#1 *\r\n{\r\n  label<m>\r\n  children\r\n  (\r\n    TestNode#1", "m",
                 {}},
        BadInput{"LineFeedsOnly", "TestNode#1 *\n{\n  label<m>\n}\n", "m", {}},
        BadInput{"NoMainObject", "TestNode#1\r\n" + block, nullptr, {}},
        BadInput{"UnknownClass", "Nope#1 *\r\n" + block, nullptr, {"loadObj : unknown class Nope"}},
        BadInput{"UnknownClassReferenced",
                 "Nope#1\r\n{\r\n}\r\nTestNode#1 *\r\n{\r\n  label<m>\r\n  next(Nope#1)\r\n}\r\n", "m",
                 {"loadObj : unknown class Nope"}},
        BadInput{"DanglingReference", "TestNode#1 *\r\n{\r\n  label<m>\r\n  next(TestNode#7)\r\n}\r\n", "m", {}},
        BadInput{"DanglingListElement",
                 "TestNode#1 *\r\n{\r\n  label<m>\r\n  children\r\n  (\r\n    TestNode#4\r\n  )\r\n}\r\n", "m", {}},
        BadInput{"HugeInstanceNumber", "TestNode#99999999999999999999 *\r\n" + block, nullptr,
                 {"loadObj : invalid instance number TestNode#99999999999999999999"}},
        BadInput{"NegativeInstanceNumber", "TestNode#-1 *\r\n" + block, nullptr,
                 {"loadObj : invalid instance number TestNode#-1"}},
        BadInput{"NumberPastFiveThousand", "TestNode#5000 *\r\n" + block, "m", {}},
        BadInput{"LargestNumber", "TestNode#2147483647 *\r\n" + block, "m", {}},
        BadInput{"LeadingZeros", "TestNode#0000000000007 *\r\n" + block, "m", {}},
        BadInput{"FirstNumberPastTheLargest", "TestNode#2147483648 *\r\n" + block, nullptr,
                 {"loadObj : invalid instance number TestNode#2147483648"}},
        BadInput{"EmptyNumber", "TestNode# *\r\n" + block, nullptr, {"loadObj : invalid instance number TestNode#"}},
        BadInput{"HugeReferenceNumber",
                 "TestNode#1 *\r\n{\r\n  label<m>\r\n  next(TestNode#-99999999999999)\r\n}\r\n", "m", {}},
        BadInput{"DuplicateNumber", "TestNode#1 *\r\n" + block + "TestNode#1\r\n" + block, "m",
                 {"loadObj : invalid instance number TestNode#1"}},
        BadInput{"SecondMainObject",
                 "TestNode#1 *\r\n" + block + "TestNode#2 *\r\n{\r\n  label<second>\r\n}\r\n", "m",
                 {"loadObj : second main object TestNode#2"}},
        BadInput{"AbstractMainObject", "TestAbstract#1 *\r\n{\r\n}\r\n", nullptr, {}},
        BadInput{"ReferenceOfTheWrongClass",
                 "TestOther#1\r\n{\r\n}\r\nTestNode#1 *\r\n{\r\n  label<m>\r\n  next(TestOther#1)\r\n}\r\n", "m",
                 {"Ref<>::setSupplierDownCast fail"}},
        BadInput{"ListElementOfTheWrongClass",
                 "TestOther#1\r\n{\r\n}\r\nTestNode#1 *\r\n{\r\n  label<m>\r\n  children\r\n  (\r\n    TestOther#1\r\n"
                 "  )\r\n}\r\n",
                 "m", {"Links<>::addSupplier : imcompatible type"}},
        BadInput{"UnknownAttributesAndBrokenLines",
                 "TestNode#1 *\r\n{\r\n  bogus<1>\r\n  label<m>\r\n  next(TestNode#1\r\n  ???\r\n  children\r\n}\r\n",
                 "m", {}}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

} // namespace
