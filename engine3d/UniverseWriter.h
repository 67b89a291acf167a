// The writer of universe text files: the exact text that UniverseReader.h reads back. The
// sections follow in a fixed order: "Palette:", the list sections that hold user nodes
// ("ColorMaps:", "NoiseGenerators:", "SolidTextures:", "Pictures:", "Materials:",
// "RenderingConfigs:"), the work and realistic lighting, the light sources, the shapes, the
// objects (each after the objects its parts show), "HooksLinks:" and, when it has frames, the
// benchmark record. Built-in nodes (names beginning with "*") of the palette and the lists are
// not written; references to them are.
//
// Numbers are written as "%g" of the 32-bit value widened to double, with at least three
// exponent digits; angles kept in radians are written in degrees. Every line ends with "\n":
// a caller that wants CR LF line ends opens its stream in text mode.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vn {
class Picture24;
}

namespace vn::e3d {

class LightSourceRef;
class UniNode;
class Universe;

// The "%g" text of a value, held in the record (no allocation).
struct NumberText {
    char text[48];
    const char* c_str() const { return text; }
};
NumberText numberText(double value);
// Radians written as degrees (x 57.29578 in single precision).
NumberText degreesText(float radians);

// The whole universe: 0, or 40 when a write failed (what was written stays). With writeImages
// the image blocks of colour maps, noise generators, solid textures, pictures and materials are
// written (those of rendering configurations and objects always are); with scrambleVertices the
// shapes' vertices are written scrambled ("CVertices:").
int writeUniverseText(std::FILE* file, Universe* universe, bool writeImages, bool scrambleVertices);

// The rows of an image block: "      Width: %d", "      Height: %d", "      BitMap:", then per row
// from the top three characters per pixel (red, green, blue; 33 + value x 0.36470589 + 0.5).
void writeTextBitmap(Picture24* picture, std::FILE* file);
// The "    Image:" block of a node that has an image picture; nothing otherwise.
void writeImageBlock(const UniNode& node, std::FILE* file);

} // namespace vn::e3d
