// The calculator played as kestrun plays it, its keys clicked one by one: after each key the
// display shows what a desk calculator shows.
#include "PlayedProject.h"

#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "components/widgets/displays/BasicDisplays.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/Clock.h"

#include <map>

namespace examples_test {
namespace {

// Keys typed after a fresh C, and the display after each of them.
struct Sequence {
    const char* keys;
    std::vector<std::string> shown;
};

class Calculator : public PlayedProject {
protected:
    std::string shown() const
    {
        auto* display = processorOf<vn::TextDisplay>(u"Display");
        return display ? std::string(display->curStr.get().c_str()) : std::string("(no display)");
    }
    static const std::u16string& keyName(char key)
    {
        static const std::map<char, std::u16string> names = {
            {'0', u"Zero"}, {'1', u"One"},   {'2', u"Two"},   {'3', u"Three"},   {'4', u"Four"},    {'5', u"Five"},
            {'6', u"Six"},  {'7', u"Seven"}, {'8', u"Eight"}, {'9', u"Nine"},    {'+', u"Plus"},    {'-', u"Minus"},
            {'*', u"Times"}, {'/', u"Divide"}, {'=', u"Equal"}, {'C', u"Cancel"}};
        return names.at(key);
    }
    // Clicks the keys by their captions; the display after each key.
    std::vector<std::string> type(const std::string& keys)
    {
        std::vector<std::string> after;
        for (char key : keys) {
            click(keyName(key), {25, 20});
            after.push_back(shown());
        }
        return after;
    }
    // Clicks the keys one after the other before any of them is handled further than the
    // network (the script's events wait for the idle pass); the display once all are.
    std::string typeAtOnce(const std::string& keys)
    {
        for (char key : keys) {
            vn::TeskObject* object = objectNamed(keyName(key));
            if (!object)
                return "(no key " + std::string(1, key) + ")";
            plat::TestClock::advance(2000);   // never a double click
            plat::clickAt(object->controlWindow(), {25, 20});
        }
        settle();
        return shown();
    }
};

TEST_F(Calculator, EachSequenceShowsWhatADeskCalculatorShows)
{
    ASSERT_TRUE(play(documentPath("calculator")));
    EXPECT_EQ(shown(), "0") << "the Starter pressed C";
    const Sequence sequences[] = {
        // Plain operations; a quotient is truncated toward zero.
        {"12+30=", {"1", "12", "12", "3", "30", "42"}},
        {"7*6=", {"7", "7", "6", "42"}},
        {"100/7=", {"1", "10", "100", "100", "7", "14"}},
        {"9-12=", {"9", "9", "1", "12", "-3"}},
        {"0-7=/2=", {"0", "0", "7", "-7", "-7", "2", "-3"}},
        // Operations chain from left to right; the display keeps a number until the next digit.
        {"2*3+1=", {"2", "2", "3", "6", "1", "7"}},
        {"1+2+3+4=", {"1", "1", "2", "3", "3", "6", "4", "10"}},
        // A second operator replaces the first.
        {"12++3=", {"1", "12", "12", "12", "3", "15"}},
        {"12-*3=", {"1", "12", "12", "12", "3", "36"}},
        // "=" again repeats nothing.
        {"6+4==", {"6", "6", "4", "10", "10"}},
        {"5==", {"5", "5", "5"}},
        // A result goes on with an operator; a digit after "=" starts anew.
        {"42=+8=", {"4", "42", "42", "42", "8", "50"}},
        {"6*7=8+1=", {"6", "6", "7", "42", "8", "8", "1", "9"}},
        // Leading zeros are dropped.
        {"0009=", {"0", "0", "0", "9", "9"}},
        // A digit that would pass the integer range is refused; the entry stays.
        {"12345678901", {"1", "12", "123", "1234", "12345", "123456", "1234567", "12345678", "123456789",
                         "1234567890", "1234567890"}},
        {"2147483647=", {"2", "21", "214", "2147", "21474", "214748", "2147483", "21474836", "214748364",
                         "2147483647", "2147483647"}},
        {"21474836489", {"2", "21", "214", "2147", "21474", "214748", "2147483", "21474836", "214748364",
                         "214748364", "214748364"}},
        // The smallest integer is a result, not an entry.
        {"0-2147483647-1=", {"0", "0", "2", "21", "214", "2147", "21474", "214748", "2147483", "21474836",
                             "214748364", "2147483647", "-2147483647", "1", "-2147483648"}},
        // Division by zero and overflow show an error mark until C.
        {"5/0=", {"5", "5", "0", "Error"}},
        {"5/0=7+1=", {"5", "5", "0", "Error", "Error", "Error", "Error", "Error"}},
        {"5/0+", {"5", "5", "0", "Error"}},
        {"2147483647+1=", {"2", "21", "214", "2147", "21474", "214748", "2147483", "21474836", "214748364",
                           "2147483647", "2147483647", "1", "Error"}},
        {"65536*65536=", {"6", "65", "655", "6553", "65536", "65536", "6", "65", "655", "6553", "65536", "Error"}},
        {"0-2147483647-1=-1=", {"0", "0", "2", "21", "214", "2147", "21474", "214748", "2147483", "21474836",
                                "214748364", "2147483647", "-2147483647", "1", "-2147483648", "-2147483648",
                                "1", "Error"}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.keys);
        EXPECT_EQ(type("C"), std::vector<std::string>{"0"});
        EXPECT_EQ(type(sequence.keys), sequence.shown);
    }
    EXPECT_TRUE(takeBoxes().empty()) << "no script error";
}

// Keys clicked faster than the script's events are handled: each event carries every key typed
// before it, so none is lost.
TEST_F(Calculator, KeysClickedBeforeTheScriptRunsAreAllCounted)
{
    ASSERT_TRUE(play(documentPath("calculator")));
    EXPECT_EQ(typeAtOnce("12+30="), "42");
    EXPECT_EQ(typeAtOnce("*2="), "84");
    EXPECT_EQ(typeAtOnce("C5/0=C7"), "7");
    EXPECT_EQ(typeAtOnce("77"), "777");
}

} // namespace
} // namespace examples_test

#endif
