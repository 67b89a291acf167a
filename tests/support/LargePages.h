// Project sources of large pages, played by the tests of their endings and by the benchmarks of
// their growth alike (teskpack's source language; tools/teskpack/ProjectSource.h).
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

namespace vn::test {

// Where the i-th control of a page lies: on a grid of 16-pixel cells, 40 a row, in the 640 x 480
// window; the rows below its height are placed there all the same, or, `packed`, from its top
// again.
inline std::string gridPlace(int64_t i, bool packed)
{
    const int64_t y = (i / 40) * 16;
    return std::to_string((i % 40) * 16) + " " + std::to_string(packed ? y % 480 : y) + " 14 14";
}

// A page of `count` controls of one processor type, nothing connected, on the grid.
inline std::string gridPage(const std::string& pageName, const char* type, int64_t count, bool start, bool packed)
{
    std::ostringstream out;
    out << "page \"" << pageName << "\"" << (start ? " start" : "") << "\n";
    for (int64_t i = 0; i < count; ++i)
        out << "  plugcompo C" << i << " " << gridPlace(i, packed) << "\n    processor " << type << "\n  end plugcompo\n";
    out << "end page\n";
    return out.str();
}

// A page of `count` widgets on the grid, nothing connected: horizontal sliders, lists of texts and
// integer editors in turn. Its handler OnEnteringPage() runs `entering` (lines of script).
inline std::string widgetPage(const std::string& pageName, int64_t count, bool start, const std::string& entering = "")
{
    static const char* const types[] = {"HSlider", "TextSeqDisplay", "IntegerEdit"};
    std::ostringstream out;
    out << "page \"" << pageName << "\"" << (start ? " start" : "") << "\n";
    if (!entering.empty())
        out << "  handler OnEnteringPage()\n" << entering << "  end handler\n";
    for (int64_t i = 0; i < count; ++i)
        out << "  plugcompo W" << i << " " << gridPlace(i, true) << "\n    processor " << types[i % 3] << "\n  end plugcompo\n";
    out << "end page\n";
    return out.str();
}

// A document whose start page floods itself: a Starter starts a 1 ms SimpleTimer into four
// IntCounters, each the head of a chain of `length` IntAdd on the grid below the first row (one
// tick is 4 * length additions), the end of the first chain shown through an IntegerWatcher in
// an IntegerScriptSink whose SendInteger(Val) handler runs `handler` (lines of script).
inline std::string fourChainsDocument(int64_t length, const std::string& handler = "")
{
    std::ostringstream out;
    out << "document \"Flood\"\nwindow 640 480\npage \"Chains\" start\n"
        << "  plugcompo Go 0 0 14 14\n    processor Starter\n    connect init -> Clock.Start\n  end plugcompo\n"
        << "  plugcompo Clock 16 0 14 14\n    processor SimpleTimer\n    input Period real 0.001\n";
    for (int chain = 1; chain <= 4; ++chain)
        out << "    connect Tic -> C" << chain << ".inc\n";
    out << "  end plugcompo\n";
    for (int chain = 1; chain <= 4; ++chain) {
        out << "  plugcompo C" << chain << " " << 16 * (chain + 1) << " 0 14 14\n    processor IntCounter\n"
            << "    connect val -> A" << chain << "_1.a\n  end plugcompo\n";
        for (int64_t i = 1; i <= length; ++i) {
            out << "  plugcompo A" << chain << "_" << i << " " << gridPlace((chain - 1) * length + i + 40, false)
                << "\n    processor IntAdd\n";
            if (i < length)
                out << "    connect res -> A" << chain << "_" << i + 1 << ".a\n";
            else if (chain == 1)
                out << "    connect res -> Watch.val\n";
            out << "  end plugcompo\n";
        }
    }
    out << "  plugcompo Watch 0 16 14 14\n    processor IntegerWatcher\n    connect newVal -> Shown.val\n  end plugcompo\n"
        << "  plugcompo Shown 16 16 14 14\n    processor IntegerScriptSink\n"
        << "    handler SendInteger(Val)\n" << handler << "    end handler\n  end plugcompo\nend page\n";
    return out.str();
}

// A document whose start page holds one chain of `length` IntAdd, each adding 1 to what the one
// before it gives (the head's a is 0), stored from its head or, `tailFirst`, from its end; the
// end's value shown through an IntegerWatcher in an IntegerScriptSink whose SendInteger(Val)
// handler runs `handler` (lines of script).
inline std::string chainDocument(int64_t length, bool tailFirst, const std::string& handler)
{
    std::ostringstream out;
    out << "document \"Chain\"\nwindow 640 480\npage \"Chain\" start\n";
    for (int64_t n = 1; n <= length; ++n) {
        const int64_t i = tailFirst ? length + 1 - n : n;
        out << "  plugcompo A" << i << " " << gridPlace(n + 40, true) << "\n    processor IntAdd\n    input b integer 1\n";
        if (i < length)
            out << "    connect res -> A" << i + 1 << ".a\n";
        else
            out << "    connect res -> Watch.val\n";
        out << "  end plugcompo\n";
    }
    out << "  plugcompo Watch 0 0 14 14\n    processor IntegerWatcher\n    connect newVal -> Shown.val\n  end plugcompo\n"
        << "  plugcompo Shown 16 0 14 14\n    processor IntegerScriptSink\n"
        << "    handler SendInteger(Val)\n" << handler << "    end handler\n  end plugcompo\nend page\n";
    return out.str();
}

} // namespace vn::test
