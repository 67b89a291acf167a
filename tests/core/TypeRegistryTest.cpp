// Type records, creation by name, the palette catalogue and named objects.
#include "ObjectTestClasses.h"

#include "core/Exceptions.h"
#include "core/Named.h"
#include "core/TypeRegistry.h"

#include <gtest/gtest.h>

using namespace vntest;

namespace {

TEST(TypeRegistryTest, EveryDeclaredClassIsRegisteredByItsExactName)
{
    EXPECT_TRUE(zdkManagerReady());
    Type* type = findType("TestNode");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, TestNode::LocalType::instance());
    EXPECT_STREQ(type->name(), "TestNode");
    EXPECT_TRUE(type->isConcrete());
    EXPECT_EQ(findType("testnode"), nullptr) << "exact, case-sensitive";
    EXPECT_EQ(findType("NoSuchClass"), nullptr);
    EXPECT_EQ(findType(nullptr), nullptr);
    EXPECT_NE(findType("NamedSeq"), nullptr) << "engine classes register before main";
}

TEST(TypeRegistryTest, CreationByNameMakesALiveEndedInstance)
{
    int before = liveNodes();
    Ref<Obj> made = createObjOfType("TestNode");
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->isUnderConstruction());
    EXPECT_EQ(made->getType(), findType("TestNode"));
    EXPECT_NE(dynamic_cast<TestNode*>(made.get()), nullptr);
    EXPECT_EQ(liveNodes(), before + 1);
    EXPECT_FALSE(createObjOfType("NoSuchClass"));

    Type* abstract = findType("TestAbstract");
    ASSERT_NE(abstract, nullptr);
    EXPECT_FALSE(abstract->isConcrete());
    EXPECT_EQ(abstract->create(), nullptr);
    EXPECT_FALSE(createObjOfType("TestAbstract"));
}

TEST(TypeRegistryTest, InstancesAreKeptOldestFirst)
{
    Type* type = TestOther::LocalType::instance();
    int before = type->instanceCount();
    Ref<TestOther> first = makeObj<TestOther>();
    Ref<TestOther> second = makeObj<TestOther>();
    EXPECT_EQ(type->instanceCount(), before + 2);
    EXPECT_EQ(type->instanceAt(before + 1), static_cast<Obj*>(first.get()));
    EXPECT_EQ(type->instanceAt(before + 2), static_cast<Obj*>(second.get()));
    EXPECT_EQ(type->nextInstance(first.get()), static_cast<Obj*>(second.get()));
    EXPECT_EQ(type->nextInstance(second.get()), nullptr);
    EXPECT_EQ(type->instanceAt(0), nullptr);
    EXPECT_EQ(type->instanceAt(before + 3), nullptr);
    EXPECT_EQ(type->indexOfInstance(second.get()), before + 2);
    Ref<TestNode> stranger = node("x");
    EXPECT_EQ(type->indexOfInstance(stranger.get()), -1);
    Obj* firstObj = first.get();
    first.release();
    EXPECT_EQ(type->indexOfInstance(second.get()), before + 1) << "a deleted instance leaves the ring";
    EXPECT_NE(type->firstInstance(), firstObj);
}

TEST(TypeRegistryTest, RegistrarFillsTheSequenceAndCategories)
{
    TypeCatalogue catalogue;
    Ref<TypeSequence> sequence = makeObj<TypeSequence>();
    size_t categoriesBefore = catalogue.categories().size();
    TypeRegistrar first(&catalogue, sequence, TestNode::LocalType::instance(), "Test Logic", "a node", nullptr, -1, -1);
    TypeRegistrar second(&catalogue, sequence, TestOther::LocalType::instance(), "Test Logic", "other", nullptr, 1, 1);
    TypeRegistrar third(&catalogue, sequence, TestPlugObjPD::LocalType::instance(), "Test Logic ", "blank differs",
                        nullptr, -1, -1);
    TypeRegistrar token(nullptr, sequence, TestAllKinds::LocalType::instance(), "", "Kinds",
                        TestNode::LocalType::instance(), -1, -1);
    EXPECT_EQ(catalogue.categories().size(), categoriesBefore + 2) << "equal texts share, no manager adds none";
    EXPECT_EQ(catalogue.getCategory("Test Logic").get(), catalogue.getCategory("Test Logic").get());

    EXPECT_EQ(sequence->size(), 4);
    Str name;
    sequence->typeNameAt(2, name);
    EXPECT_EQ(name, Str("TestOther"));
    sequence->typeNameAt(5, name);
    EXPECT_EQ(name, Str(""));
    sequence->typeNameAt(0, name);
    EXPECT_EQ(name, Str(""));
    Ref<TypeRef> entry = sequence->find("TestOther");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type(), TestOther::LocalType::instance());
    EXPECT_EQ(entry->category(), Str("Test Logic"));
    EXPECT_EQ(entry->description(), Str("other"));
    EXPECT_EQ(entry->maxInstances(), 1);
    EXPECT_EQ(entry->maxInstancesPerScreen(), 1);
    EXPECT_EQ(sequence->find("TestAllKinds")->propertyType(), TestNode::LocalType::instance());
    EXPECT_FALSE(sequence->find("Missing"));

    EXPECT_THROW(TypeRegistrar(&catalogue, Ref<TypeSequence>(), TestNode::LocalType::instance(), "c", "d", nullptr,
                               -1, -1),
                 ConcreteUndefinedExcep);
    EXPECT_TRUE(catalogue.plugObjTypes());
    EXPECT_TRUE(catalogue.getTokenTypes());
    EXPECT_NE(catalogue.plugObjTypes().get(), catalogue.getTokenTypes().get());
}

class Choice : public INamed {
    VN_OBJ(Choice)
    VN_ATOM(Str, text, "");
    Str getName() const override { return text.get(); }
};

class Label : public NamedObj {
    VN_OBJ(Label)
    Label() = default;
    Label(const char* name, const char* decoration, bool before) : m_name(name), m_decoration(decoration), m_before(before) {}
    void getName(Str& out) const override { out = m_name; }
    void getDecoration(Str& out, bool& before) const override
    {
        out = m_decoration;
        before = m_before;
    }

private:
    Str m_name, m_decoration;
    bool m_before = false;
};

TEST(TypeRegistryTest, NamedSequencesAndLabels)
{
    Ref<NamedSeq> choices = makeObj<NamedSeq>();
    for (const char* text : {"Left", "Right", "left", "Right"}) {
        Ref<Choice> choice = makeObj<Choice>();
        choice->text = text;
        choices->elts.append(choice);
    }
    EXPECT_EQ(choices->find("Right").get(), choices->elts.at(2).get());
    EXPECT_EQ(choices->find("left").get(), choices->elts.at(3).get());
    EXPECT_FALSE(choices->find("LEFT"));
    EXPECT_FALSE(choices->find(""));

    Ref<Label> input = makeObj<Label>("a", "> ", true);
    Ref<Label> output = makeObj<Label>("res", " >", false);
    EXPECT_EQ(input->displayName(), Str("> a"));
    EXPECT_EQ(output->displayName(), Str("res >"));
    Str typeName = "unchanged";
    EXPECT_FALSE(input->getTypeName(typeName));
    EXPECT_EQ(typeName, Str(""));
    EXPECT_FALSE(input->isLinked());
    EXPECT_FALSE(input->canCombine(output));
    EXPECT_FALSE(input->combine(output));

    Ref<NamedObjSequence> labels = makeObj<NamedObjSequence>();
    labels->elts.append(input);
    labels->elts.append(output);
    EXPECT_EQ(labels->size(), 2);
    EXPECT_EQ(labels->indexOf(output.get()), 2);
    EXPECT_EQ(labels->at(1).get(), input.get());
    EXPECT_FALSE(labels->at(3));
    output.release();   // the sequence never keeps its labels
    EXPECT_EQ(labels->size(), 1);
}

} // namespace
