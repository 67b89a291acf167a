// Atomic attributes: kinds, names, text forms, and construction on several threads at once.
#include "ObjectTestClasses.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vntest;

namespace {

TEST(AtomTest, EveryKindHasItsTypeNameAndTextForm)
{
    Ref<TestAllKinds> object = makeObj<TestAllKinds>();
    object->ratio = 1e20f;
    object->precise = 1.0;
    object->color = Col24(12, 0, 100);
    object->size = Dims{-3, 7};
    std::vector<std::string> seen;
    forEachAttribute<AtomicAttribute>(object->atomicAttributes(), [&](AtomicAttribute* attribute) {
        seen.push_back(std::string(attribute->name()) + " " + attribute->typeName().c_str() + " " +
                       attribute->toText().c_str());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"flag bool 0", "count Long 0", "ratio REAL 1e+020", "precise double 1",
                                              "text Str ", "color Col24 12,0,100", "range DRange 0,1",
                                              "position Vect3 0,0,0", "size Dims -3,7"}));
}

TEST(AtomTest, ReadingTakesTheDocumentedFallbacks)
{
    Ref<TestAllKinds> object = makeObj<TestAllKinds>();
    struct Case {
        const char* attribute;
        const char* text;
        const char* readBack;
    };
    for (const Case& check : {Case{"flag", "2", "1"}, Case{"flag", "0", "0"}, Case{"flag", "x", "0"},
                              Case{"count", "  -12abc", "-12"}, Case{"count", "4294967297", "1"},
                              Case{"ratio", "1.5d2", "150"}, Case{"precise", "abc", "0"},
                              Case{"color", "300,-4,7.5", "255,0,8"}, Case{"range", "5,2", "2,5"},
                              Case{"position", "1,,3", "1,0,3"}, Case{"size", "640", "640,0"}}) {
        AtomicAttribute* attribute = object->findAtomicAttribute(check.attribute);
        ASSERT_NE(attribute, nullptr) << check.attribute;
        attribute->setFromText(check.text);
        EXPECT_EQ(attribute->toText(), Str(check.readBack)) << check.attribute << " <- " << check.text;
    }
}

TEST(AtomTest, CreatingRefMakesAnEndedRegisteredObject)
{
    int before = liveNodes();
    {
        CreatingRef<TestNode> made;
        ASSERT_TRUE(made);
        EXPECT_FALSE(made->isUnderConstruction());
        EXPECT_EQ(liveNodes(), before + 1);
        EXPECT_GT(TestNode::LocalType::instance()->indexOfInstance(made.get()), 0);
    }
    EXPECT_EQ(liveNodes(), before);
}

TEST(AtomTest, ObjectsBuiltOnSeveralThreadsKeepTheirOwnAttributes)
{
    int before = liveNodes();
    constexpr int perThread = 5000;
    auto work = [](const char* label, int* wrongOwners) {
        Ref<TestNode> head;
        for (int i = 0; i < perThread; ++i) {
            Ref<TestNode> made = node(label);
            if (made->label.owner() != static_cast<Obj*>(made.get()) || made->label.get() != Str(label))
                ++*wrongOwners;
            made->next = head;
            head = made;
        }
        head.release();
    };
    int wrongA = 0;
    int wrongB = 0;
    std::thread a(work, "a", &wrongA);
    std::thread b(work, "b", &wrongB);
    a.join();
    b.join();
    EXPECT_EQ(wrongA, 0);
    EXPECT_EQ(wrongB, 0);
    EXPECT_EQ(liveNodes(), before);
}

} // namespace
