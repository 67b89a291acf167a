// Shared by the picture processor tests: pictures of the test's own pixels that count their
// reads and can be changed in place, the pixels of any picture token read back, emissions of
// outputs recorded through taps, and value tokens made in one call.
#pragma once

#include "components/ComponentNetwork.h"
#include "core/ColorTables.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/PictureTokens.h"
#include "tokens/RangeSizeTokens.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pictures_test {

using namespace vn;

// A colour picture of given pixels (row 0 first), read through getPixel like any other.
class TestColorPic : public ColorPicToken {
    VN_ABSTRACT_OBJ(TestColorPic)
    TestColorPic(Dims dims, std::vector<Col24> values) : size(dims), pixels(std::move(values)) {}
    Dims getSize() override { return size; }
    void getPixel(PicPoint point, Col24& out) override
    {
        ++reads;
        out = pixels[size_t(point.y) * size_t(size.width) + size_t(point.x)];
    }
    Col24& at(int x, int y) { return pixels[size_t(y) * size_t(size.width) + size_t(x)]; }
    Dims size;
    std::vector<Col24> pixels;
    long reads = 0;
};

class TestMonoPic : public MonoPicToken {
    VN_ABSTRACT_OBJ(TestMonoPic)
    TestMonoPic(Dims dims, std::vector<float> values) : size(dims), levels(std::move(values)) {}
    Dims getSize() override { return size; }
    void getPixel(PicPoint point, float& out) override
    {
        ++reads;
        out = levels[size_t(point.y) * size_t(size.width) + size_t(point.x)];
    }
    Dims size;
    std::vector<float> levels;
    long reads = 0;
};

// Pixel (x, y) = (red 10 x + 1, green 20 y + 2, blue x + y + 3): every pixel tells where it is.
inline Ref<TestColorPic> gradientPicture(int16_t width, int16_t height)
{
    std::vector<Col24> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(Col24(uint8_t(10 * x + 1), uint8_t(20 * y + 2), uint8_t(x + y + 3)));
    return makeObj<TestColorPic>(Dims{width, height}, pixels);
}

inline Ref<TestColorPic> plainPicture(int16_t width, int16_t height, const Col24& color)
{
    return makeObj<TestColorPic>(Dims{width, height}, std::vector<Col24>(size_t(width) * size_t(height), color));
}

inline Ref<TestMonoPic> monoPicture(int16_t width, int16_t height, std::vector<float> levels)
{
    levels.resize(size_t(width) * size_t(height), 0.0f);
    return makeObj<TestMonoPic>(Dims{width, height}, levels);
}

// Every pixel of a picture token, row 0 first, read once.
inline std::vector<Col24> pixelsOf(const Ref<Token>& token)
{
    auto* picture = dynamic_cast<ColorPicToken*>(token.get());
    EXPECT_NE(picture, nullptr);
    std::vector<Col24> out;
    if (!picture)
        return out;
    const Dims size = picture->getSize();
    for (int16_t y = 0; y < size.height; ++y)
        for (int16_t x = 0; x < size.width; ++x) {
            Col24 color;
            picture->getPixel(PicPoint{x, y}, color);
            out.push_back(color);
        }
    return out;
}

inline std::vector<float> levelsOf(const Ref<Token>& token)
{
    auto* picture = dynamic_cast<MonoPicToken*>(token.get());
    EXPECT_NE(picture, nullptr);
    std::vector<float> out;
    if (!picture)
        return out;
    const Dims size = picture->getSize();
    for (int16_t y = 0; y < size.height; ++y)
        for (int16_t x = 0; x < size.width; ++x) {
            float level = 0.0f;
            picture->getPixel(PicPoint{x, y}, level);
            out.push_back(level);
        }
    return out;
}

inline Dims sizeOf(const Ref<Token>& token)
{
    auto* picture = dynamic_cast<PictureToken*>(token.get());
    EXPECT_NE(picture, nullptr);
    return picture ? picture->getSize() : Dims{-1, -1};
}

inline Col24 pixelAt(const Ref<Token>& token, int16_t x, int16_t y)
{
    Col24 color;
    if (auto* picture = dynamic_cast<ColorPicToken*>(token.get()))
        picture->getPixel(PicPoint{x, y}, color);
    return color;
}

inline float levelAt(const Ref<Token>& token, int16_t x, int16_t y)
{
    float level = -100.0f;
    if (auto* picture = dynamic_cast<MonoPicToken*>(token.get()))
        picture->getPixel(PicPoint{x, y}, level);
    return level;
}

inline Ref<Token> real(float value) { return Ref<Token>(makeObj<RealTk>(value).get()); }
inline Ref<Token> color(float red, float green, float blue) { return Ref<Token>(makeObj<ColorTk>(red, green, blue).get()); }
inline Ref<Token> size(int16_t width, int16_t height) { return Ref<Token>(makeObj<SizeTk>(width, height).get()); }
inline Ref<Token> range(double min, double max) { return Ref<Token>(makeObj<RangeTk>(DRange{min, max}).get()); }
template <class T>
Ref<Token> token(const Ref<T>& from)
{
    return Ref<Token>(from.get());
}

// Records every token that the watched outputs emit, per output name "processor.port" or, when
// only one processor is watched, "port"; the taps are taken off again at the end.
class Emissions : public IOutputTap {
public:
    ~Emissions() override
    {
        for (const Ref<OutputPort>& output : m_outputs)
            output->setTap(nullptr);
    }
    // Watches every output of the processor.
    void watch(const Ref<Processor>& processor, const std::string& prefix = "")
    {
        for (OutputPort* output : processor->outputs) {
            output->setTap(this);
            m_outputs.push_back(Ref<OutputPort>(output));
            m_names[output] = prefix + output->getName().c_str();
        }
    }
    void tokenEmitted(OutputPort* output, const Ref<Token>& token) override
    {
        order.push_back(m_names[output]);
        tokens[m_names[output]].push_back(token);
    }
    size_t count(const std::string& name) { return tokens[name].size(); }
    Ref<Token> last(const std::string& name)
    {
        std::vector<Ref<Token>>& seen = tokens[name];
        return seen.empty() ? Ref<Token>() : seen.back();
    }
    void clear()
    {
        order.clear();
        tokens.clear();
    }

    std::vector<std::string> order;
    std::map<std::string, std::vector<Ref<Token>>> tokens;

private:
    std::vector<Ref<OutputPort>> m_outputs;
    std::map<OutputPort*, std::string> m_names;
};

// A network of picture processors made by type name, with one Emissions over all of them.
class PictureNetworkTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        emitted.reset();
        network.reset();
    }
    // A processor of that type whose outputs are recorded under "port" (or "name.port").
    Ref<Processor> add(const char* typeName, const std::string& prefix = "")
    {
        Ref<Processor> made = network->add(typeName);
        emitted->watch(made, prefix);
        return made;
    }
    static void inject(const Ref<Processor>& to, const char* input, const Ref<Token>& value)
    {
        component_test::ComponentNetwork::inject(to, input, value);
    }

    std::unique_ptr<component_test::ComponentNetwork> network = std::make_unique<component_test::ComponentNetwork>();
    std::unique_ptr<Emissions> emitted = std::make_unique<Emissions>();
};

} // namespace pictures_test
