// Message boxes answered by the responder: the box's type (buttons, icon, system-modal), its
// caption and text as the processor last received them, and each answer routed to its output
// as one new signal after the box has closed.
#include "SystemTestSupport.h"

#include "platform/gui/controls/MessageBox.h"

namespace system_test {
namespace {

using plat::DialogAnswer;
using plat::DialogRequest;
namespace id = plat::dialogId;

struct BoxCase {
    const char* type;
    uint32_t withoutCancel;   // the whole box type with hasCancel false
    uint32_t withCancel;
};

const BoxCase s_boxes[] = {
    {"DisplayMessage", 0x1000, 0x1001},
    {"DisplayInfo", 0x1040, 0x1041},
    {"DisplayWarning", 0x1030, 0x1031},
    {"DisplayError", 0x1010, 0x1011},
    {"DisplayQuestion", 0x1024, 0x1023},
};

TEST(MessageBox, TypeCaptionAndTextOfEachBoxAsLastReceived)
{
    for (const BoxCase& each : s_boxes) {
        ScriptedAnswers answers([](const DialogRequest&) { return DialogAnswer::button(id::cancel); });
        SystemNetwork network;
        Ref<Processor> box = network.add(each.type);
        network.inject(box, "showMsg", text("first"));
        network.inject(box, "title", text("Caption"));
        network.inject(box, "hasCancel", boolean(true));
        EXPECT_EQ(answers.requests.size(), 1u) << each.type << ": a title or hasCancel shows nothing";
        network.inject(box, "showMsg", text("line 1\nline 2"));
        network.inject(box, "hasCancel", boolean(false));
        network.inject(box, "showMsg", text(""));
        ASSERT_EQ(answers.requests.size(), 3u) << each.type;
        const DialogRequest& first = answers.requests[0];
        EXPECT_EQ(first.kind, plat::DialogKind::MessageBox);
        EXPECT_EQ(first.caption, "") << each.type << ": no title yet";
        EXPECT_EQ(first.text, "first");
        EXPECT_EQ(first.flags, each.withoutCancel) << each.type;
        EXPECT_EQ(answers.requests[1].caption, "Caption");
        EXPECT_EQ(answers.requests[1].text, "line 1\nline 2");
        EXPECT_EQ(answers.requests[1].flags, each.withCancel) << each.type;
        EXPECT_EQ(answers.requests[2].flags, each.withoutCancel) << each.type;
        EXPECT_FALSE(answers.requests[0].owner) << "no pane yet: no owner";
    }
}

TEST(MessageBox, EachAnswerFiresItsOutputOnce)
{
    struct Case {
        const char* type;
        bool hasCancel;
        int32_t answer;
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        {"DisplayMessage", false, id::ok, {"ok"}},
        {"DisplayMessage", true, id::ok, {"ok"}},
        {"DisplayMessage", true, id::cancel, {"cancel"}},
        // Without Cancel the box has only OK: any other answer counts as its default button.
        {"DisplayMessage", false, id::cancel, {"ok"}},
        {"DisplayInfo", true, id::cancel, {"cancel"}},
        {"DisplayWarning", true, id::ok, {"ok"}},
        {"DisplayError", false, id::ok, {"ok"}},
        {"DisplayQuestion", false, id::yes, {"yes"}},
        {"DisplayQuestion", false, id::no, {"no"}},
        {"DisplayQuestion", false, id::cancel, {"yes"}},
        {"DisplayQuestion", true, id::cancel, {"cancel"}},
        {"DisplayQuestion", true, id::no, {"no"}},
    };
    for (const Case& each : cases) {
        ScriptedAnswers answers([&](const DialogRequest&) { return DialogAnswer::button(each.answer); });
        SystemNetwork network;
        Ref<Processor> box = network.add(each.type);
        network.watchAll(box);
        network.inject(box, "hasCancel", boolean(each.hasCancel));
        network.inject(box, "showMsg", text("?"));
        EXPECT_EQ(network.log.take(), each.fired) << each.type << " answered " << each.answer;
    }
}

TEST(MessageBox, TheAnswerLeavesAfterTheBoxClosedAsANewSignalEachTime)
{
    std::vector<std::string> order;
    SystemNetwork network;
    ScriptedAnswers answers([&](const DialogRequest&) {
        order.push_back("box answered, " + std::to_string(network.log.seen().size()) + " signals so far");
        return DialogAnswer::button(id::yes);
    });
    Ref<Processor> box = network.add("DisplayQuestion");
    network.watchAll(box);
    network.inject(box, "showMsg", text("one"));
    network.inject(box, "showMsg", text("two"));
    EXPECT_EQ(order, (std::vector<std::string>{"box answered, 0 signals so far", "box answered, 1 signals so far"}));
    ASSERT_EQ(network.log.seen().size(), 2u);
    EXPECT_NE(network.log.seen()[0].token.get(), network.log.seen()[1].token.get());
}

TEST(MessageBox, HeadlessWithoutResponderTheDefaultButtonAnswers)
{
    // No responder: the headless box writes its line and answers its first button.
    SystemNetwork network;
    Ref<Processor> box = network.add("DisplayQuestion");
    network.watchAll(box);
    network.inject(box, "hasCancel", boolean(true));
    ::testing::internal::CaptureStderr();
    network.inject(box, "showMsg", text("Go on?"));
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("[message box]  | Go on?"), std::string::npos) << written;
    EXPECT_EQ(network.log.take(), std::vector<std::string>{"yes"});
}

} // namespace
} // namespace system_test
