// The size converters and the size maker through networks: the size text both ways with its
// malformed forms, and the clamping of every side to 0..10000.
#include "ConversionTestSupport.h"

namespace conversion_test {
namespace {

using SizeTest = ConversionNetworkTest;

TEST_F(SizeTest, TextsToSizesRoundAndClampEachSide)
{
    expectTextConversions("TextToSize", {
                                            {"640 x 480", "640 x 480"},
                                            {"640x480", "640 x 480"},
                                            {"640,480", "640 x 480"},
                                            {"640 480", "640 x 480"},
                                            {"7", "7 x 7"},
                                            {"7 x", "7 x 7"},
                                            {"", "0 x 0"},
                                            {"abc", "0 x 0"},
                                            {" 640 x 480", "0 x 640"},
                                            {"w 3 x 4", "0 x 3"},
                                            {"size 3 x 4", "0 x 0"},
                                            {"2.5 x 2.4", "3 x 2"},
                                            {"-5 x 20000", "0 x 10000"},
                                            {"1e3 x 12-3", "1000 x 12"},
                                            {"3 x 4 x 5", "3 x 4"},
                                            {"1e99 x -1e99", "10000 x 0"},
                                            {"0.49999 x 9999.5", "0 x 10000"},
                                        });
}

TEST_F(SizeTest, SizesToTextsUnclampedAndBack)
{
    Ref<Processor> toText = add("SizeToText");
    Ref<Processor> back = add("TextToSize");
    feed(toText, "a");
    watch(toText, "res", "text");
    ASSERT_TRUE(connectPorts(toText->findOutput(Str("res")), back->findInput(Str("a"))));
    watch(back, "res", "size");
    send("size", size(320, 200));
    send("size", size(320, 200));
    send("size", size(-5, 20000));
    EXPECT_EQ(take(), (std::vector<std::string>{"text 320 x 200", "size 320 x 200", "text 320 x 200",
                                                "size 320 x 200", "text -5 x 20000", "size 0 x 10000"}));
}

TEST_F(SizeTest, MakerSendsTheKeptSidesClampedOnEveryToken)
{
    Ref<Processor> linked = add("SizeMaker");
    watch(linked, "size", "linked");
    link();
    EXPECT_EQ(take(), (std::vector<std::string>{"linked 0 x 0", "linked 0 x 0"}));

    Ref<Processor> maker = add("SizeMaker");
    watch(maker, "size");
    inject(maker, "width", integer(800));
    inject(maker, "height", integer(-1));
    inject(maker, "height", integer(-1));
    inject(maker, "width", integer(20000));
    inject(maker, "height", integer(INT32_MIN));
    inject(maker, "height", integer(INT32_MAX));
    EXPECT_EQ(take(), (std::vector<std::string>{"size 800 x 0", "size 800 x 0", "size 800 x 0", "size 10000 x 0",
                                                "size 10000 x 0", "size 10000 x 10000"}));
}

} // namespace
} // namespace conversion_test
