// The example projects: each generated document equals its source and opens through the
// player's loader with every control creatable; their PlugCompo states, loaded into real
// PlugCompo controls, rebuild networks that compute what the examples' scripts ask of them.
#include "ExampleSupport.h"

#include "tools/teskpack/ProjectSource.h"
#include "tests/support/FatalLogCapture.h"

#include "platform/com/Archive.h"
#include "platform/com/Stream.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/Window.h"

namespace examples_test {
namespace {

using vn::teskpack::ProjectSource;

std::vector<std::string> namesOf(const std::vector<HeardEvent>& events, const std::string& object)
{
    std::vector<std::string> names;
    for (const HeardEvent& event : events)
        if (event.object == object)
            names.push_back(event.event);
    return names;
}

using Examples = RegisteredEngine;

TEST_F(Examples, EveryExampleIsGeneratedAndOpensWithNoMissingControl)
{
    std::vector<std::string> names = exampleNames();
    ASSERT_GE(names.size(), 2u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        vn::TeskDocument source = ProjectSource::parseFile(sourcePath(name));
        vn::TeskDocument document = openExample(name);
        EXPECT_EQ(document.objectCount(), source.objectCount()) << "no object was dropped";
        EXPECT_GT(document.objectCount(), 0u);
        EXPECT_EQ(document.name, source.name);
        EXPECT_EQ(document.windowWidth, source.windowWidth);
        EXPECT_EQ(document.mainPage, source.mainPage);
        EXPECT_EQ(document.pages, source.pages) << "the document is made from the current source";
        EXPECT_EQ(document.handlers, source.handlers);
        EXPECT_TRUE(document.startPage());
    }
}

// The processor type named by the stored record inside a PlugCompo state.
std::string storedType(const std::vector<uint8_t>& state)
{
    std::string bytes(state.begin(), state.end());
    const std::string mark = "  typeName<";
    size_t start = bytes.find(mark);
    if (start == std::string::npos)
        return std::string();
    start += mark.size();
    return bytes.substr(start, bytes.find('>', start) - start);
}

TEST_F(Examples, EveryPlugCompoStateRebuildsItsProcessor)
{
    vn::testing::FatalLogCapture fatalLog;   // and asks for nothing a page cannot make
    for (const std::string& name : exampleNames()) {
        vn::TeskDocument document = openExample(name);
        for (const vn::TeskPageRecord& page : document.pages) {
            SCOPED_TRACE(name + " / " + page.name);
            PageBench bench(page);
            bench.idle();
            EXPECT_EQ(fatalLog.text(), "");
            EXPECT_EQ(bench.controlCount(), page.objects.size());
            for (const vn::TeskObjectRecord& object : page.objects) {
                std::string type = storedType(object.state);
                EXPECT_FALSE(type.empty()) << object.name;
                EXPECT_EQ(bench.processorType(object.name), type) << object.name << ": a registered type, loaded";
            }
        }
    }
}

// Texts read back from a PlugCompo state: presentation and stored record.
std::pair<std::string, std::string> stateTexts(const std::vector<uint8_t>& state)
{
    auto store = std::make_shared<plat::VectorByteStore>(state);
    plat::Archive archive(plat::createStreamOnStore(store).get(), plat::Archive::Mode::load);
    archive.skip(16); // version, extent, stock mask
    std::string presentation = archive.readText();
    return {presentation, archive.readText()};
}

// A loaded and linked view stores again exactly the texts the generator wrote, when every
// value input of the processor is given in the source.
TEST_F(Examples, LinkedViewsStoreTheGeneratedTextsAgain)
{
    vn::TeskDocument document = ProjectSource::parse(R"(document "Same"
page "P" start
  plugcompo Count 10 10 60 30
    processor IntCounter
    input inc signal -
    input dec signal -
    input reset signal -
    input step integer 4
    connect val -> Sum.a
  end plugcompo
  plugcompo Sum 10 50 60 30
    processor IntAdd
    input a integer 0
    input b integer -7
    connect res -> Twice.a
  end plugcompo
  plugcompo Twice 80 50 60 30
    processor IntMul
    input a integer 0
    input b integer 2
    layer Back
  end plugcompo
  plugcompo Source 10 90 60 30
    processor TextScriptSrc
    connect val -> Words.append
  end plugcompo
  plugcompo Words 80 90 60 30
    processor TextSeqMaker
    input prepend text "mixed Case"
    input append text ""
    input clear signal -
  end plugcompo
end page
)", "same.tesk");
    const vn::TeskPageRecord& page = document.pages.at(0);
    PageBench bench(page);
    bench.idle();
    for (const vn::TeskObjectRecord& object : page.objects) {
        SCOPED_TRACE(object.name);
        std::pair<std::string, std::string> generated = stateTexts(object.state);
        std::pair<std::string, std::string> stored = bench.viewTexts(object.name);
        EXPECT_EQ(stored.first, generated.first);
        EXPECT_EQ(stored.second, generated.second);
    }
}

std::vector<HeardEvent> eventsOf(const std::vector<HeardEvent>& events, const std::string& object)
{
    std::vector<HeardEvent> found;
    for (const HeardEvent& event : events)
        if (event.object == object)
            found.push_back(event);
    return found;
}

// Each tour page: the Starter's signal reaches the script through Ready once the page is
// linked; the values that Ready's handler injects make the network send its result back.
TEST_F(Examples, TourPagesComputeWhatTheirScriptsInject)
{
    vn::TeskDocument document = openExample("tour");
    {
        PageBench words(pageNamed(document, "Words"));
        words.idle();
        EXPECT_EQ(namesOf(words.events(), "Ready"), std::vector<std::string>{"SendSignal"});
        for (const char16_t* word : {u"one", u"two", u"three"})
            words.injectText("Words", word);
        EXPECT_EQ(words.integerShown("Count"), 3);
        EXPECT_EQ(words.textShown("Picked"), "two");
        EXPECT_TRUE(eventsOf(words.events(), "Word").empty()) << "the sequence alone sends nothing";
        words.injectInteger("Pick", 2);
        words.idle();
        std::vector<HeardEvent> sent = eventsOf(words.events(), "Word");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].event, "SendText");
        EXPECT_EQ(sent[0].arguments.at(0).text(), u"two");
        // The computed count comes back through an event maker when the script asks for it
        // (once the box of word 2 is closed), and not before.
        EXPECT_TRUE(eventsOf(words.events(), "Counted").empty());
        words.injectSignal("AskCount");
        words.idle();
        std::vector<HeardEvent> counted = eventsOf(words.events(), "Counted");
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted[0].event, "SendInteger");
        EXPECT_EQ(counted[0].arguments.at(0).i4(), 3);
        // The captions say what happens; the page stays until Onward is clicked.
        for (const char* caption : {"Caption1", "Caption2", "Caption3", "Caption4"})
            EXPECT_NE(words.textShown(caption).value_or(""), "") << caption;
        EXPECT_TRUE(namesOf(words.events(), "Leave").empty());
        plat::clickAt(words.controlWindow("Onward"), {60, 15});
        plat::MessageLoop().pumpUntilIdle();
        words.idle(1);
        EXPECT_EQ(namesOf(words.events(), "Leave"), std::vector<std::string>{"SendSignal"});
    }
    {
        PageBench dictionary(pageNamed(document, "Dictionary"));
        dictionary.idle();
        EXPECT_EQ(namesOf(dictionary.events(), "Ready"), std::vector<std::string>{"SendSignal"});
        for (const char16_t* key : {u"one", u"two", u"three"})
            dictionary.injectText("Keys", key);
        for (const char16_t* definition : {u"un", u"deux", u"trois"})
            dictionary.injectText("Definitions", definition);
        dictionary.injectText("Ask", u"two");
        dictionary.injectText("Ask", u"three");
        dictionary.idle();
        std::vector<HeardEvent> sent = eventsOf(dictionary.events(), "Answer");
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].arguments.at(0).text(), u"deux");
        EXPECT_EQ(sent[1].arguments.at(0).text(), u"trois");
    }
    {
        PageBench threshold(pageNamed(document, "Threshold"));
        threshold.idle();
        EXPECT_EQ(namesOf(threshold.events(), "Ready"), std::vector<std::string>{"SendSignal"});
        for (int i = 1; i <= 5; ++i)
            threshold.injectSignal("Up");
        threshold.idle();
        EXPECT_EQ(threshold.integerShown("Shown"), 35);
        EXPECT_TRUE(namesOf(threshold.events(), "Reached").empty()) << "35 is below 40";
        for (int i = 6; i <= 10; ++i)
            threshold.injectSignal("Up");
        threshold.idle();
        EXPECT_EQ(threshold.integerShown("Shown"), 70);
        EXPECT_EQ(namesOf(threshold.events(), "Reached"), std::vector<std::string>{"SendSignal"}) << "one rise";
    }
}

} // namespace
} // namespace examples_test
