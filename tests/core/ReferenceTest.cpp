// References and list attributes: their operations, failures and log lines.
#include "ObjectTestClasses.h"

#include "core/Exceptions.h"
#include "platform/sys/FatalLogTarget.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vntest;

namespace {

TEST(ReferenceTest, DereferencingAnEmptyReferenceRaisesUndefinedSupplier)
{
    Ref<TestNode> empty;
    try {
        (void)empty->label;
        FAIL() << "no exception";
    } catch (const ConcreteUndefinedExcep& failure) {
        EXPECT_STREQ(failure.description(), "Undefined Supplier");
        EXPECT_EQ(failure.detail(), Str("Ref<vntest::TestNode>"));
        char buffer[64];
        EXPECT_EQ(failure.message(buffer, sizeof buffer), 19);
        EXPECT_STREQ(buffer, "Undefined Supplier");
        EXPECT_EQ(failure.message(buffer, 6), 6);
        EXPECT_STREQ(buffer, "Undef");
    }
    Ref<TestNode> owner = node("owner");
    EXPECT_THROW((void)*owner->next, ConcreteUndefinedExcep) << "an empty link too";
    EXPECT_THROW((void)owner->children.first()->label, UndefinedExcep);
    EXPECT_THROW(throwUndefined("x"), Exception);
}

TEST(ReferenceTest, FailuresAreLoggedInOrderAndTheFirstLineTruncates)
{
    FatalLogCapture log;
    std::ofstream(log.path()) << "left over from an earlier run\r\n";
    plat::markAsFatalLog(log.path()); // as the earlier run's log carries its mark
    Ref<TestNode> owner = node("owner");
    Ref<TestNode> kept = node("kept");
    Ref<TestOther> other = makeObj<TestOther>();

    Ref<TestNode> reference = kept;
    EXPECT_FALSE(reference.changeSupplier(other.get()));
    EXPECT_EQ(reference.get(), kept.get()) << "keeps its supplier";
    EXPECT_FALSE(reference.changeSupplier(nullptr));

    owner->children.addSupplier(other.get());
    EXPECT_TRUE(owner->children.isEmpty());

    owner->next = kept;
    owner->next.addSupplier(other.get());
    EXPECT_EQ(owner->next.get(), kept.get()) << "link unchanged";

    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Ref<>::changeSupplier fail", "Ref<>::changeSupplier fail",
                                                     "Links<>::addSupplier : imcompatible type",
                                                     "Ref<>::setSupplierDownCast fail"}));
    EXPECT_EQ(log.text().substr(0, 28), "Ref<>::changeSupplier fail\r\n") << "CR LF line ends";
}

TEST(ReferenceTest, ChangeSupplierLeavesTheOldOneWithoutCollection)
{
    int before = liveNodes();
    Ref<TestNode> reference = node("old");
    Ref<TestNode> other = node("new");
    EXPECT_TRUE(reference.changeSupplier(other.get()));
    EXPECT_EQ(reference.get(), other.get());
    EXPECT_EQ(liveNodes(), before + 2) << "the old supplier is not collected";
    Ref<TestNode> old(dynamic_cast<TestNode*>(TestNode::LocalType::instance()->instanceAt(before + 1)));
    old.release();   // an ordinary release collects it
    EXPECT_EQ(liveNodes(), before + 1);
}

TEST(ReferenceTest, SetSupplierAttachAndDestroySupplier)
{
    Ref<TestNode> a = node("a");
    Ref<TestNode> reference;
    reference.setSupplier(a.get());
    reference.setSupplier(a.get());   // same supplier: nothing
    int clients = 0;
    for (DRNode* n = a->clientRing().next(); n != &a->clientRing(); n = n->next())
        ++clients;
    EXPECT_EQ(clients, 2);
    reference.setSupplier(nullptr);
    EXPECT_TRUE(reference.isEmpty());

    Ref<TestNode> attached;
    attached.attachSupplier(a.get());
    EXPECT_EQ(attached.get(), a.get());

    WeakRef<TestNode> weak(a);
    attached.destroySupplier();
    EXPECT_TRUE(a.isEmpty());
    EXPECT_TRUE(attached.isEmpty());
    EXPECT_TRUE(weak.isEmpty());
}

TEST(ReferenceTest, MovingHandsTheSupplierOver)
{
    int before = liveNodes();
    Ref<TestNode> first = node("moved");
    Ref<TestNode> second(std::move(first));
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(second->label.get(), Str("moved"));
    Ref<TestNode> third;
    third = std::move(second);
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(liveNodes(), before + 1);
    WeakRef<TestNode> weak;
    weak = std::move(third);   // the last keeping reference goes: the object with it
    EXPECT_TRUE(third.isEmpty());
    EXPECT_TRUE(weak.isEmpty());
    EXPECT_EQ(liveNodes(), before);
}

TEST(ReferenceTest, SetFromTokenCastsOrEmpties)
{
    Ref<Obj> asObj = node("n");
    Ref<TestNode> typed;
    EXPECT_TRUE(typed.setFromToken(asObj));
    EXPECT_EQ(typed->label.get(), Str("n"));
    Ref<Obj> other = makeObj<TestOther>();
    EXPECT_FALSE(typed.setFromToken(other));
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_TRUE(refCast<TestNode>(asObj));
    EXPECT_FALSE(refCast<TestNode>(other));
}

struct LooseLink : Link<TestNode> {   // built outside any object: behaves as a root
    using Link<TestNode>::Link;
    const char* name() const override { return "loose"; }
};

TEST(ReferenceTest, LinkBuiltFromARefLinksTheSameObject)
{
    Ref<TestNode> a = node("a");
    LooseLink fromRef(a);
    EXPECT_EQ(fromRef.get(), a.get());
    EXPECT_EQ(fromRef.owner(), nullptr);
    LooseLink fromEmpty{Ref<TestNode>()};
    EXPECT_TRUE(fromEmpty.isEmpty());
}

TEST(ReferenceTest, ListOperations)
{
    Ref<TestNode> owner = node("owner");
    Ref<TestNode> a = node("a"), b = node("b"), c = node("c");
    Links<TestNode>& list = owner->children;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.first());
    list.append(a);
    list.append(Ref<TestNode>());   // adds nothing
    list.append(b);
    list.append(a);
    list.addSupplier(c.get());
    EXPECT_EQ(list.size(), 4);
    EXPECT_TRUE(list.hasElements());
    EXPECT_EQ(list.first().get(), a.get());
    EXPECT_EQ(list.last().get(), c.get());
    struct Case {
        int position;
        TestNode* expected;
    };
    for (const Case& check : {Case{0, nullptr}, Case{1, a.get()}, Case{2, b.get()}, Case{4, c.get()}, Case{5, nullptr},
                              Case{-3, nullptr}})
        EXPECT_EQ(list.at(check.position).get(), check.expected) << check.position;
    EXPECT_EQ(list.elementAt(2)->getSupplierObj(), static_cast<Obj*>(b.get()));
    EXPECT_EQ(list.elementAt(9), nullptr);
    EXPECT_EQ(list.indexOf(a.get()), 1);
    EXPECT_EQ(list.indexOf(c.get()), 4);
    EXPECT_EQ(list.indexOf(owner.get()), -1);
    EXPECT_EQ(list.indexOf(nullptr), -1);

    std::vector<Str> labels;
    for (TestNode* element : list)
        labels.push_back(element->label.get());
    EXPECT_EQ(labels, (std::vector<Str>{"a", "b", "a", "c"}));

    list.removeSupplier(a.get());
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.first().get(), b.get());

    Ref<TestOther> other = makeObj<TestOther>();
    other->watched.appendAll(list);
    EXPECT_EQ(other->watched.size(), 2);
    EXPECT_EQ(other->watched.at(2).get(), c.get());

    list.removeAll();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(b->isDestroyed()) << "b still has its own root";
}

TEST(ReferenceTest, AttributesKnowTheirNamesTypesAndOrder)
{
    Ref<TestNode> n = node("n");
    std::vector<std::string> names;
    forEachAttribute<ReferencedAttribute>(n->referencedAttributes(), [&](ReferencedAttribute* attribute) {
        names.push_back(std::string(attribute->name()) + ":" + attribute->typeName().c_str());
    });
    EXPECT_EQ(names, (std::vector<std::string>{"next:vntest::TestNode", "children:vntest::TestNode",
                                               "parent:vntest::TestNode"}));
    EXPECT_EQ(n->findAtomicAttribute("label"), static_cast<AtomicAttribute*>(&n->label));
    EXPECT_EQ(n->findAtomicAttribute("next"), nullptr);
    EXPECT_EQ(n->findReferencedAttribute("children"), static_cast<ReferencedAttribute*>(&n->children));
    EXPECT_EQ(n->label.owner(), static_cast<Obj*>(n.get()));
}

} // namespace
