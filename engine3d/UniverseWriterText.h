// What the universe writer's files share: small writes of literals, names and numbers onto one
// stream. Internal to UniverseWriter*.cpp and LightSourceText.cpp.
#pragma once

#include "engine3d/UniverseWriter.h"

#include <cstdio>

namespace vn::e3d {

class UniverseTextOut {
public:
    explicit UniverseTextOut(std::FILE* file) : m_file(file) {}

    std::FILE* file() const { return m_file; }
    // Whether every write so far succeeded.
    bool ok() const { return !std::ferror(m_file); }

    UniverseTextOut& operator<<(const char* text)
    {
        std::fputs(text, m_file);
        return *this;
    }
    UniverseTextOut& operator<<(const NumberText& number) { return *this << number.text; }
    // A name as stored ("" for none).
    UniverseTextOut& name(const char* text) { return *this << (text ? text : ""); }
    UniverseTextOut& integer(long value)
    {
        std::fprintf(m_file, "%ld", value);
        return *this;
    }
    UniverseTextOut& number(double value) { return *this << numberText(value); }
    // "%g,%g,%g".
    UniverseTextOut& triple(float x, float y, float z)
    {
        return *this << numberText(x) << "," << numberText(y) << "," << numberText(z);
    }
    UniverseTextOut& degreeTriple(float x, float y, float z)
    {
        return *this << degreesText(x) << "," << degreesText(y) << "," << degreesText(z);
    }
    UniverseTextOut& onOff(bool on) { return *this << (on ? "ON" : "OFF"); }

private:
    std::FILE* m_file;
};

} // namespace vn::e3d

#include <unordered_map>

namespace vn::e3d {

class NodeList;
class Node;
class Shape;
class SO;
class objet;

// One write of a universe (UniverseWriter.cpp: the sections and the nodes of the list sections;
// UniverseWriterObjects.cpp: shapes, objects and hook links).
class UniverseWriting {
public:
    UniverseWriting(std::FILE* file, Universe& universe, bool writeImages, bool scrambleVertices)
        : m_out(file), m_universe(universe), m_writeImages(writeImages), m_scrambleVertices(scrambleVertices)
    {
    }

    // 0, or 40 at the first failed write.
    int write();

private:
    void writePalette();
    // A list section when the list holds user nodes: the header, each entry, "End".
    template <class T>
    void writeSection(const char* header, NodeList& list, void (UniverseWriting::*entry)(T&));
    void writeColorMap(class ColorMap& map);
    void writeNoiseGenerator(class NoiseGenerator& generator);
    void writeSolidTexture(class SolidTexture& texture);
    void writePicture(class DPicture& picture);
    void writeMaterial(class Material& material);
    void writeRenderingConfig(class RenderingConfig& config);
    void writeImage(const UniNode& node, bool always);
    void writeWorkLighting();
    void writeBenchmark();
    // Stops the write (code 40) when a write failed.
    void check();

    void writeShape(Shape& shape);
    // Every object once, each after the objects its parts show.
    void writeObjects();
    void writeObject(objet& object);
    void writePart(SO& part);
    void writeHooksLinks();
    // The hook link of a part that hangs on a parent part; false for a free part.
    bool writeAssociation(SO& part);
    // KEYWORD, the owner's name, "#" and the node's position in the list.
    void writeReference(const char* keyword, const objet* owner, const NodeList* list, const Node* node);
    // The 1-based position of a node in its list; each list is numbered once.
    int32_t positionIn(const NodeList& list, const Node* node);

    struct Stop {};

    UniverseTextOut m_out;
    Universe& m_universe;
    bool m_writeImages;
    bool m_scrambleVertices;
    std::unordered_map<const Node*, int32_t> m_positions;
    std::unordered_map<const NodeList*, bool> m_numberedLists;
};

} // namespace vn::e3d
