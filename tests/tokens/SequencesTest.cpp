// Text and Boolean sequences and the tokens that carry them.
#include "core/Exceptions.h"
#include "core/ObjectFile.h"
#include "tokens/SequenceTokens.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vn;

namespace {

Ref<TextSequence> texts(std::initializer_list<const char*> items)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const char* item : items)
        sequence->append(item);
    return sequence;
}

TEST(SequencesTest, AppendPrependAndIncludes)
{
    Ref<TextSequence> sequence = texts({"b", "c"});
    sequence->prepend("a");
    ASSERT_EQ(sequence->size(), 3);
    EXPECT_EQ(sequence->textAt(1), "a");
    EXPECT_EQ(sequence->textAt(3), "c");
    EXPECT_EQ(sequence->textAt(4), "");
    EXPECT_EQ(sequence->textAt(0), "");
    EXPECT_TRUE(sequence->includes("b"));
    EXPECT_FALSE(sequence->includes("B"));
    EXPECT_FALSE(makeObj<TextSequence>()->includes(""));

    Ref<BooleanSequence> flags = makeObj<BooleanSequence>();
    EXPECT_FALSE(flags->includes(false));
    flags->append(true);
    flags->prepend(false);
    EXPECT_FALSE(flags->valueAt(1));
    EXPECT_TRUE(flags->valueAt(2));
    EXPECT_FALSE(flags->valueAt(3));   // missing counts as absent
    EXPECT_TRUE(flags->includes(false));
}

TEST(SequencesTest, EqualsAndIncludesAll)
{
    EXPECT_TRUE(texts({})->equals(texts({})));
    EXPECT_TRUE(texts({"a", "b"})->equals(texts({"a", "b"})));
    EXPECT_FALSE(texts({"a", "b"})->equals(texts({"b", "a"})));
    EXPECT_FALSE(texts({"a"})->equals(texts({"a", "a"})));
    EXPECT_TRUE(texts({"a", "b", "c"})->includesAll(texts({"c", "a"})));
    EXPECT_TRUE(texts({})->includesAll(texts({})));
    EXPECT_FALSE(texts({"a"})->includesAll(texts({"a", "z"})));
    EXPECT_THROW(texts({})->equals(Ref<TextSequence>()), ConcreteUndefinedExcep);
    EXPECT_THROW(texts({})->includesAll(Ref<TextSequence>()), ConcreteUndefinedExcep);
    Ref<BooleanSequence> one = makeObj<BooleanSequence>();
    Ref<BooleanSequence> two = makeObj<BooleanSequence>();
    one->append(true);
    EXPECT_FALSE(one->equals(two));
    two->append(true);
    EXPECT_TRUE(one->equals(two));
    EXPECT_THROW(one->equals(Ref<BooleanSequence>()), ConcreteUndefinedExcep);
}

TEST(SequencesTest, CarriersShareTheSequenceAndNullFormsOwnANewOne)
{
    Ref<TextSequence> sequence = texts({"x"});
    Ref<TextSeqTk> token = makeObj<TextSeqTk>(sequence);
    EXPECT_EQ(token->value().get(), sequence.get());
    EXPECT_EQ(token->getSeq().get(), sequence.get());
    EXPECT_FALSE(makeObj<TextSeqTk>()->value());

    Ref<NullTextSeqTk> first = makeObj<NullTextSeqTk>();
    Ref<NullTextSeqTk> second = makeObj<NullTextSeqTk>();
    ASSERT_TRUE(first->value());
    EXPECT_NE(first->value().get(), second->value().get());
    EXPECT_EQ(first->value()->size(), 0);
    EXPECT_EQ(first->getText(), "Empty Seq. of Text");
    ASSERT_TRUE(makeObj<NullBoolSeqTk>()->value());
    EXPECT_EQ(makeObj<NullBoolSeqTk>()->getText(), "Empty Seq. of Boolean");
    // Once a text gave it elements, its property text is the text form.
    ASSERT_TRUE(first->setTextForm("[p | q]"));
    EXPECT_EQ(first->getText(), "[p | q]");
    EXPECT_EQ(first->value()->textAt(2), "q");
    // A carrier keeps no text of its own to read.
    EXPECT_FALSE(token->setTextForm("[a]"));
    EXPECT_EQ(token->value().get(), sequence.get());
}

TEST(SequencesTest, TheTokenKeepsItsSequenceAlive)
{
    Ref<TextSeqTk> token = makeObj<TextSeqTk>(texts({"kept"}));
    EXPECT_EQ(token->value()->textAt(1), "kept");
}

TEST(SequencesTest, RoundTripThroughTextObjectFile)
{
    Ref<TextSeqTk> token = makeObj<TextSeqTk>(texts({"one", "two words", ""}));
    std::ostringstream out;
    saveObj(token, out);
    std::istringstream in(out.str());
    Ref<TextSeqTk> loaded = refCast<TextSeqTk>(loadObj(in));
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->value());
    EXPECT_TRUE(loaded->value()->equals(token->value()));
}

} // namespace
