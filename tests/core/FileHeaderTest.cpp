#include "core/FileHeader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using vn::FileHeader;
using vn::Str;

namespace {

std::string bytesOf(const FileHeader& header)
{
    std::ostringstream out(std::ios::binary);
    EXPECT_TRUE(header.write(out));
    return out.str();
}

std::string int32Bytes(int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    return bytes;
}

std::string lengthPrefixed(const std::string& text) { return int32Bytes(static_cast<int32_t>(text.size())) + text; }

} // namespace

TEST(FileHeaderTest, IconsPackHeaderBytes)
{
    const std::string bytes = bytesOf(FileHeader("IconsPack", 1));
    const std::string expected = std::string("? ORVIK FILE") + std::string(4, '\0') + "IconsPack" +
                                 std::string(7, '\0') + std::string("\x01\0\0\0", 4) + std::string(12, '\0');
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes, expected);
}

TEST(FileHeaderTest, TypeNameKeepsFifteenCharacters)
{
    const std::string bytes = bytesOf(FileHeader("ABCDEFGHIJKLMNOPQRS", -2));
    EXPECT_EQ(bytes.substr(16, 16), std::string("ABCDEFGHIJKLMNO") + '\0');
    EXPECT_EQ(bytes.substr(32, 4), std::string("\xfe\xff\xff\xff", 4));   // little-endian -2
    EXPECT_EQ(FileHeader(nullptr, 0).typeName(), "");
}

TEST(FileHeaderTest, ReadBackGivesTheFields)
{
    std::istringstream in(bytesOf(FileHeader("DirCube", 12)) + "rest", std::ios::binary);
    FileHeader header;
    ASSERT_TRUE(header.read(in));
    EXPECT_TRUE(header.hasMagic());
    EXPECT_EQ(header.magic(), "? ORVIK FILE");
    EXPECT_EQ(header.typeName(), "DirCube");
    EXPECT_EQ(header.version(), 12);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(header.reserved(i), 0);
    char next[5] = {};
    in.read(next, 4);
    EXPECT_STREQ(next, "rest");
}

TEST(FileHeaderTest, ShortStreamLeavesRecordUnchanged)
{
    std::istringstream in(bytesOf(FileHeader("DirCube", 12)).substr(0, 47), std::ios::binary);
    FileHeader header("Mine", 3);
    EXPECT_FALSE(header.read(in));
    EXPECT_EQ(header.typeName(), "Mine");
    EXPECT_EQ(header.version(), 3);
}

TEST(FileHeaderTest, FieldsWithoutZeroStopAtSixteenBytes)
{
    const std::string raw(48, 'A');
    const FileHeader header = FileHeader::fromBytes(reinterpret_cast<const uint8_t*>(raw.data()));
    EXPECT_EQ(header.magic(), Str(std::string(16, 'A').c_str()));
    EXPECT_FALSE(header.hasMagic());
    EXPECT_EQ(header.version(), 0x41414141);
}

TEST(FileHeaderTest, ReadStrCases)
{
    const struct { const char* name; std::string input; const char* expected; bool failed; std::string after; } cases[] = {
        {"plain", lengthPrefixed("RED_LED") + "x", "RED_LED", false, "x"},
        {"zero inside ends the text", lengthPrefixed(std::string("GREEN\0LED", 9)) + "y", "GREEN", false, "y"},
        {"empty", lengthPrefixed("") + "z", "", false, "z"},
        {"cut short", int32Bytes(10) + "abc", "abc", true, ""},
        {"huge length", int32Bytes(0x7fffffff) + "abc", "abc", true, ""},
        {"negative length", int32Bytes(-5) + "abcdef", "", true, ""},
        {"no length", std::string("\x05\x00", 2), "", true, ""},
        {"long text", lengthPrefixed(std::string(10000, 'q')), nullptr, false, ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input, std::ios::binary);
        const Str text = vn::readStr(in);
        if (c.expected)
            EXPECT_EQ(text, c.expected) << c.name;
        else
            EXPECT_EQ(text.length(), 10000) << c.name;
        EXPECT_EQ(in.fail(), c.failed) << c.name;
        if (!c.failed) {
            std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(rest, c.after) << c.name;
        }
    }
}
