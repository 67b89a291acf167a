// The limits that protect the universe reader from what files hold: name lengths, image sides,
// list sizes, nesting of objects and of hook chains, non-finite numbers, and picture file names
// mapped through the platform's paths. Each refusal fails the read (or skips the item) with one
// line in the fatal-message log.
#include "engine3d/DPicture.h"
#include "engine3d/Limits.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/TovColor.h"
#include "engine3d/TruePicture.h"
#include "engine3d/procedural/VertexScrambler.h"
#include "platform/sys/PathMapping.h"
#include "ui/Picture24.h"

#include "Engine3dTestSupport.h"
#include "UniverseFileSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vn::e3d {
namespace {

using testing::FatalLogCapture;
using testing::readFromStream;
using testing::readText;

// A file made on the fly: the head, `count` entries, the tail; nothing is held in memory but the
// entry being handed out.
class GeneratedFile {
public:
    using Entry = std::function<void(int64_t index, std::string& out)>;

    GeneratedFile(std::string head, int64_t count, Entry entry, std::string tail)
        : m_pending(std::move(head)), m_count(count), m_entry(std::move(entry)), m_tail(std::move(tail))
    {
        cookie_io_functions_t functions{};
        functions.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
            return static_cast<GeneratedFile*>(cookie)->read(buffer, size);
        };
        m_file = fopencookie(this, "r", functions);
    }
    ~GeneratedFile() { std::fclose(m_file); }
    std::FILE* file() const { return m_file; }

private:
    ssize_t read(char* buffer, size_t size)
    {
        while (m_offset == m_pending.size()) {
            m_pending.clear();
            m_offset = 0;
            if (m_next < m_count) {
                for (int i = 0; i < 1000 && m_next < m_count; ++i)
                    m_entry(m_next++, m_pending);
            } else if (!m_tailGiven) {
                m_pending = m_tail;
                m_tailGiven = true;
            } else {
                return 0;
            }
        }
        size_t n = std::min(size, m_pending.size() - m_offset);
        std::memcpy(buffer, m_pending.data() + m_offset, n);
        m_offset += n;
        return ssize_t(n);
    }

    std::string m_pending;
    size_t m_offset = 0;
    int64_t m_count;
    int64_t m_next = 0;
    Entry m_entry;
    std::string m_tail;
    bool m_tailGiven = false;
    std::FILE* m_file = nullptr;
};

bool logMentions(const FatalLogCapture& log, const char* text)
{
    for (const std::string& line : log.lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(UniverseLimits, NamesLongerThan199CharactersAreRefused)
{
    FatalLogCapture log;
    std::string longest(kMaxNameLength, 'N');
    Universe fits;
    EXPECT_EQ(readText("Palette:\n " + longest + " 1,1,1 ;\nEnd\n", fits).result, 0);
    EXPECT_NE(fits.findColor(longest.c_str()), nullptr);

    Universe refused;
    testing::ReadOutcome outcome = readText("Palette:\n " + longest + "X 1,1,1 ;\nEnd\n", refused);
    EXPECT_EQ(outcome.result, 60);
    EXPECT_EQ(outcome.line, 2);
    EXPECT_TRUE(logMentions(log, "a name longer than 199 characters refused"));
}

// A line is read whole up to kMaxLineLength characters (its end not counted); a longer one is
// refused with one line that names the file and the line.
TEST(UniverseLimits, LinesLongerThanTheLimitAreRefused)
{
    constexpr int64_t kChunk = 1024;
    static_assert(kMaxLineLength % kChunk == 0);
    auto blanks = [](int64_t, std::string& out) { out.append(std::size_t(kChunk), ' '); };
    {
        GeneratedFile longest("Palette:\n", kMaxLineLength / kChunk, blanks, "\n RED 1,1,1 ;\nEnd\n");
        Universe universe;
        const testing::ReadOutcome outcome = readFromStream(longest.file(), universe);
        EXPECT_EQ(outcome.result, 0) << outcome.words;
        EXPECT_NE(universe.findColor("RED"), nullptr);
    }
    FatalLogCapture log;
    GeneratedFile tooLong("Palette:\n", kMaxLineLength / kChunk, blanks, " RED 1,1,1 ;\nEnd\n");
    Universe universe;
    const testing::ReadOutcome outcome = readFromStream(tooLong.file(), universe, true, "D:\\long.uni");
    EXPECT_EQ(outcome.result, 60);
    EXPECT_EQ(outcome.line, 2);
    EXPECT_EQ(outcome.words, "a line longer than 67108864 characters refused");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Universe file " + plat::driveFolder('D') +
                                                    "/long.uni, line 2: a line longer than 67108864 characters refused"});
}

TEST(UniverseLimits, ImageSidesBeyond4096AreRefused)
{
    FatalLogCapture log;
    auto imageFile = [](int width, int height, const std::string& rows) {
        return "Palette:\nEnd\nObject: A\n Shape: BB\n SO:\n End\n Image:\n  GammaFactor: 1\n  Quality: 10\n  Width: " +
               std::to_string(width) + "\n  Height: " + std::to_string(height) + "\n  BitMap:\n" + rows +
               "  End\n End\nEnd\n";
    };
    Universe widest;
    ASSERT_EQ(readText(imageFile(kMaxPictureSide, 1, std::string(3 * kMaxPictureSide, '~') + "\r\n"), widest).result, 0);
    auto* object = static_cast<objet*>(widest.findObject("A"));
    ASSERT_NE(object->image.picture, nullptr);
    Col24 last;
    object->image.picture->getPixel(Point16{kMaxPictureSide - 1, 0}, last);
    EXPECT_EQ(last, Col24(255, 255, 255));

    for (auto [width, height] : {std::pair{kMaxPictureSide + 1, 1}, std::pair{1, kMaxPictureSide + 1}, std::pair{-1, 1}}) {
        Universe refused;
        EXPECT_EQ(readText(imageFile(width, height, ""), refused).result, 60) << width << " x " << height;
    }
    EXPECT_TRUE(logMentions(log, "an image of 4097 x 1 pixels refused"));
}

TEST(UniverseLimits, CrLfLinesReadAsLfLines)
{
    std::string text = testing::fileText(testing::fixturePath("every-section.uni"));
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    Universe plain;
    Universe carriage;
    ASSERT_EQ(readText(text, plain).result, 0);
    ASSERT_EQ(readText(crlf, carriage).result, 0);
    plain.prepareAfterRead();
    carriage.prepareAfterRead();
    EXPECT_EQ(testing::writeText(carriage), testing::writeText(plain));
}

// Each list of a file holds at most kMaxListItems items: the item after the last one allowed
// fails the read, on its own line. One test per list, so that they can run side by side.
struct ListCase {
    const char* what;   // as the log line names the list
    std::string head;
    int perLine;        // items on one line of the generated file
    GeneratedFile::Entry entry;
    std::string tail;
};

std::vector<ListCase> listCases()
{
    const std::string object = "Palette:\nEnd\nObject: A\n Shape: BB\n SO:\n End\n";
    const std::string shape = "Palette:\nEnd\nShape: S\n Vertices:\n  P1 : 0,0,0 ;\n  P2 : 1,0,0 ;\n End\n Faces:\n";
    auto repeat = [](const char* line) {
        return [line](int64_t, std::string& out) { out += line; };
    };
    return {
        {"vertices", "Palette:\nEnd\nShape: S\n Vertices:\n", 1,
         [](int64_t i, std::string& out) { out += "P" + std::to_string(i + 1) + " : 0,0,0 ;\n"; }, " End\n"},
        {"faces", shape, 1, repeat(";\n"), " End\nEnd\n"},
        {"face vertices", shape, 10, repeat("P1 P2 P1 P2 P1 P2 P1 P2 P1 P2\n"), ";\n End\nEnd\n"},
        {"neighbours", shape + "  P1 P2 ;\n End\n Neighbourhood:\n  1 <=> ", 10, repeat("1,1,1,1,1,1,1,1,1,1,\n"),
         ";\n End\nEnd\n"},
        {"parent hooks", object + " ParentHooks:\n", 1, repeat("#1\n"), " End\nEnd\n"},
        {"child hooks", object + " ChildHooks:\n", 1, repeat("#1\n"), " End\nEnd\n"},
        {"hot spots", object + " HotSpots:\n", 1, repeat("#1\n"), " End\nEnd\n"},
        {"hot segments", object + " HotSegments:\n", 1, repeat("#1\n"), " End\nEnd\n"},
    };
}

class UniverseListLimit : public ::testing::TestWithParam<ListCase> {};

TEST_P(UniverseListLimit, OneItemBeyondAMillionIsRefused)
{
    const ListCase& list = GetParam();
    FatalLogCapture log;
    GeneratedFile file(list.head, kMaxListItems / list.perLine + 1, list.entry, list.tail);
    Universe universe;
    testing::ReadOutcome outcome = readFromStream(file.file(), universe);
    EXPECT_EQ(outcome.result, 60);
    int headLines = int(std::count(list.head.begin(), list.head.end(), '\n'));
    EXPECT_EQ(outcome.line, headLines + kMaxListItems / list.perLine + 1);
    EXPECT_TRUE(logMentions(log, (std::string("more than 1000000 ") + list.what + " refused").c_str()));
}

INSTANTIATE_TEST_SUITE_P(EveryList, UniverseListLimit, ::testing::ValuesIn(listCases()),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Objects showing objects nest at most kMaxNestingDepth levels deep.
TEST(UniverseLimits, ObjectsNestedDeeperThan64AreRefused)
{
    auto chain = [](int levels) {
        std::string text = "Palette:\nEnd\nObject: O0\n Shape: BB\n SO:\n End\nEnd\n";
        for (int i = 1; i <= levels; ++i)
            text += "Object: O" + std::to_string(i) + "\n Shape: BB\n SO:\n  O" + std::to_string(i - 1) +
                    " ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n End\nEnd\n";
        return text;
    };
    FatalLogCapture log;
    Universe deepest;
    EXPECT_EQ(readText(chain(kMaxNestingDepth), deepest).result, 0);
    EXPECT_EQ(static_cast<objet*>(deepest.findObject("O64"))->parts.count(), 1);
    // A chain of 70: the failure says how deep, and nothing else says it again.
    Universe tooDeep;
    const testing::ReadOutcome outcome = readText(chain(70), tooDeep);
    EXPECT_EQ(outcome.result, 60);
    EXPECT_EQ(outcome.words, "the object O64 cannot be a part of O65: objects would nest 65 levels deep, more than 64");
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Hook chains longer than kMaxNestingDepth: the links beyond are skipped, the read goes on.
TEST(UniverseLimits, HookChainsDeeperThan64AreSkipped)
{
    const int parts = kMaxNestingDepth + 3;
    std::string text = "Palette:\nEnd\nObject: LINK\n Shape: BB\n SO:\n End\n ParentHooks:\n  #1 (0,0,1) [0,0,0] ;\n End\n"
                       " ChildHooks:\n  #1 (0,0,0) [0,0,0] ;\n End\nEnd\nObject: CHAIN\n Shape: BB\n SO:\n";
    for (int i = 0; i < parts; ++i)
        text += "  LINK ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n";
    text += " End\nEnd\nHooksLinks:\n";
    for (int i = 1; i < parts; ++i)
        text += " ParentSO: CHAIN#" + std::to_string(i) + "\n ChildSO: CHAIN#" + std::to_string(i + 1) +
                "\n ParentHookRef: LINK#1\n ChildHookRef: LINK#1 ;\n";
    text += "End\nObject: AFTER\n";
    FatalLogCapture log;
    Universe universe;
    EXPECT_EQ(readText(text, universe).result, 0);
    EXPECT_TRUE(logMentions(log, "hook chain too deep"));
    // Parts 2 to 64 hang in one chain of 64; the link of part 65 is refused, and parts 66 and 67
    // hang on part 65 again.
    auto* chainObject = static_cast<objet*>(universe.findObject("CHAIN"));
    int position = 0;
    for (SO* part : NodesOf<SO>(chainObject->parts)) {
        ++position;
        bool free = position == 1 || position == kMaxNestingDepth + 1;
        EXPECT_EQ(part->parentAssociation.isEmpty(), free) << "part " << position;
    }
}

TEST(UniverseLimits, NonFiniteNumbersAreRefused)
{
    float nan = std::numeric_limits<float>::quiet_NaN();
    const float vertex[3] = {0, nan, 0};
    VertexScrambler scrambler;
    scrambler.seed("S");
    char scrambled[80];
    scrambler.scramble(vertex, 12, scrambled);
    const std::pair<const char*, std::string> files[] = {
        {"real beyond float", "Palette:\n RED 1e39,0,0 ;\nEnd\n"},
        {"integer beyond 32 bits", "Palette:\nEnd\nNoiseGenerators:\n N\n  NrOfHarmonics: 4294967297\nEnd\n"},
        {"scrambled NaN", std::string("Palette:\nEnd\nShape: S\n CVertices:\n<") + scrambled + ">\n End\n Faces:\n End\nEnd\n"},
    };
    for (const auto& [what, text] : files) {
        FatalLogCapture log;
        Universe universe;
        EXPECT_EQ(readText(text, universe).result, 60) << what;
        EXPECT_EQ(log.lines().size(), 1u) << what;
    }
}

// Picture file names go through the platform's paths: drive letters, either separator and
// names that differ only in case.
TEST(UniverseLimits, PictureFileNamesAreMappedPlatformPaths)
{
    std::string drive = testing::scratchFolder() + "/drive-q";
    std::filesystem::create_directories(drive + "/Textures");
    testing::writeBmp24(drive + "/Textures/wood.bmp", 2, 2, [](int, int) { return std::array<uint8_t, 3>{10, 20, 30}; });
    setenv("VN_DRIVE_Q", drive.c_str(), 1);
    Universe universe;
    ASSERT_EQ(readText("Palette:\nEnd\nPictures:\n  WOOD\n    FileName: <q:\\TEXTURES/Wood.BMP>\nEnd\n", universe).result,
              0);
    DPicture* picture = universe.findPicture("WOOD");
    ASSERT_NE(picture, nullptr);
    TruePicture* pixels = picture->pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 2);
    unsetenv("VN_DRIVE_Q");
}

} // namespace
} // namespace vn::e3d
