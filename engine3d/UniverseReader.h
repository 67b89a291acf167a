// The reader of universe text files. A file holds, in this order: the palette, the optional
// sections of colour maps, noise generators, solid textures, pictures, materials and rendering
// configurations, the work and realistic lighting blocks, the light sources, the shapes, the
// objects, the hook links and the benchmark record (UniverseWriter.h writes the same text).
//
// One UniverseReader reads one file into one new universe; it owns its tokenizer, so a proxy
// object that loads its own file while a file is read uses a reader of its own. The reader
// stops at the first failure and reports a result code, a diagnostic code and the line on which
// it stopped, with words saying what it stumbled on and the word standing there (an unknown
// name, a vertex a face names that its shape lacks, a word where a number or a keyword was due);
// what was read stays in the universe, which the caller then discards. Lists of
// shapes and objects end quietly at an element that cannot start or continue them: the reader
// then tests the following sections and, when none matches, answers 0 with the rest unread; it
// then writes one fatal-log line naming the file, the line and the first word left unread, so
// that a typo that cuts the file short does not pass unnoticed.
//
// A file that ends inside a section or an element (a shape, an object, a light source: the file
// was cut short) fails with a format error and the diagnostic 27019 (End missing), whether the
// element would have failed or ended its list quietly there; the reader then writes one
// fatal-log line naming the file, the last line and the section or element left open.
// A read that the program's end stops (once it is ending the stream answers an error,
// RegularFileRead.h) fails without a word: the file is at no fault, whatever was left open or
// unread, and no proxy file is opened.
//
// A proxy object ("Proxy: ON") to which the file gives no parts takes its content from the file
// of its name and ".obj" in the folder of the file being read, once the objects are read (so
// that a later object of the same name as one of its file's objects keeps its name, and a
// proxy written with its loaded part is not loaded twice); one log line says when it cannot. The
// proxies of a proxy's file load while that file is read, so a proxy that cannot be loaded is
// told at its line at any depth (proxy files that name each other in a cycle too).
//
// The reader keeps its own index of the names of every list it fills, so that neither naming a
// new node nor resolving a reference scans a list (a file of many objects reads in linear time).
// The node kinds that read their own body (LightSource::read, LightSourceRef::read) use the
// value helpers below.
#pragma once

#include "core/Reference.h"
#include "engine3d/UniverseTokenizer.h"
#include "engine3d/VectMath.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vn {
class PictureFactory;
}

namespace vn::e3d {

class ColorMap;
class Language;
class Material;
class Shape;
class SolidTexture;
class TovColor;
class UniNode;
class UniNodeList;
class Universe;
class objet;
struct ShapeFace;
struct ShapeVertex;

// Result codes of a read.
inline constexpr int kReadDone = 0;
inline constexpr int kReadNotUniverse = -1;   // no "PALETTE:", or a work lighting without "SOURCES:"
inline constexpr int kReadNameUsed = 20;      // a light source's name is already used
inline constexpr int kReadNoMemory = 30;
inline constexpr int kReadFormatError = 60;

// Diagnostic codes of a format error.
namespace diag {
enum : int16_t {
    UnknownObject = 27004,
    PaletteNameMissing = 27012,
    MaterialNameMissing = 27013,
    BadVector = 27014,
    SemicolonMissing = 27015,
    AmbientMissing = 27016,
    RealMissing = 27017,
    SaturationMissing = 27018,
    EndMissing = 27019,
    VertexOutOfRange = 27020,
    NameMissing = 27021,
    ShapeNameMissing = 27022,
    UnknownShape = 27023,
    CloseParenthesisMissing = 27024,
    CloseBracketMissing = 27025,
    ColorMissing = 27027,
    UnknownColor = 27028,
    UnknownMaterial = 27029,
    ShapeNameUsed = 27030,
    ObjectNameUsed = 27031,
};
} // namespace diag

class UniverseReader {
public:
    UniverseReader(std::FILE* file, Universe& universe, PictureFactory* pictureFactory, bool createWorkSources);
    // The file's name and the lines before the reading position, for the log line of text left
    // unread (without a name the line says only "Universe file").
    void describeFile(const char* fileName, int32_t linesBefore);
    ~UniverseReader();
    UniverseReader(const UniverseReader&) = delete;
    UniverseReader& operator=(const UniverseReader&) = delete;

    // Reads the whole file from its current position: kReadDone or one of the codes above.
    int read();
    int32_t lineCount() const { return m_tokens.lineCount(); }
    int16_t diagnostic() const { return m_diagnostic; }
    // What a failed read stumbled on, in words that quote the file's word ("unknown material
    // \"STONE\"", "a number expected, found \"dim\", which is not a number"); empty after a
    // read that did not fail.
    const std::string& failureWords() const { return m_failureWords; }
    // The read failed and said why in a fatal-log line of its own, naming the file (a file cut
    // short, a refusal beyond the limits).
    bool failureLogged() const { return m_failureLogged; }
    Universe& universe() { return m_universe; }

    // ---- value helpers (each true when the token was there and taken)
    bool accept(int16_t keyword) { return m_tokens.accept(keyword); }
    bool real(float& out);
    bool integer(int32_t& out);
    // The upper-cased name, valid until the next token; null when no name stands here.
    const char* name();
    // A name, or a built-in node's name ("*DEFAULTCOL").
    const char* reference();
    bool text(std::string& out);
    // real "," real "," real.
    bool vector(Vect3& out);
    // "OFF" gives 0, "ON" 1; -1 when neither stands here (nothing taken).
    int switchValue();

    // Entries up to "End": readEntry for each, the list's size checked (kMaxListItems).
    template <class Entry>
    void entries(const char* what, Entry readEntry)
    {
        int64_t count = 0;
        while (!accept(kw::End)) {
            checkListSize(count++, what);
            readEntry();
        }
    }

    // Lookups by the exact (upper-case) name in the reader's indexes.
    TovColor* findColor(const char* name);
    UniNode* findNode(UniNodeList& list, const char* name);

private:
    struct Stop {
        int result;
    };
    class NameIndex;
    // Marks a section or an element as open while it is read: when it is left (also by a
    // failure) with the end of the file reached, it is the one the file was cut in (the
    // innermost is kept).
    class Open {
    public:
        Open(UniverseReader& reader, std::string what) : m_reader(reader), m_what(std::move(what)) {}
        ~Open();
        // Once its name is read.
        void rename(std::string what) { m_what = std::move(what); }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;

    private:
        UniverseReader& m_reader;
        std::string m_what;
    };

    // Ends the read with the result (kReadFormatError by default) and the diagnostic (0: none);
    // the failure's words say what the diagnostic expected and what stands at the reading
    // position (UniverseReaderFailures.cpp).
    [[noreturn]] void fail(int16_t diagnostic, int result = kReadFormatError);
    // As fail, with the words of what was expected given here.
    [[noreturn]] void failExpecting(int16_t diagnostic, const char* expected, int result = kReadFormatError);
    // As fail, with words of its own (about a word already read).
    [[noreturn]] void failSaying(int16_t diagnostic, std::string words, int result = kReadFormatError);
    // A name that none of the kind's entries has: "unknown KIND \"NAME\"".
    [[noreturn]] void failUnknown(int16_t diagnostic, const char* kind, const char* name);
    // A name already given to an entry of the kind: "a second KIND named \"NAME\"".
    [[noreturn]] void failNameUsed(int16_t diagnostic, const char* kind, const char* name,
                                   int result = kReadFormatError);
    // "EXPECTED expected, found ..." with the word at the reading position.
    std::string expectedWords(int16_t diagnostic, const char* expected);
    // Fails (the diagnostic) when a keyword, known or misspelt ("Word:"), stands where a name is
    // about to be read, so that a keyword is not taken for the name of a new entry.
    void refuseKeywordForName(int16_t nameMissing);
    // Fails with kReadFormatError and one log line when a list is about to pass kMaxListItems.
    void checkListSize(int64_t count, const char* what);
    // Fails with kReadFormatError and the words, said in one log line that names the file.
    [[noreturn]] void refuseBeyondLimit(std::string words);
    // Writes the failure's words in one log line that names the file and the line.
    void logFailure();
    // The start of the fatal-log lines of this read: "Universe file", its name, the line (the
    // current one unless given).
    std::string logPrefix(int32_t line = -1) const;
    // One log line when more than blanks and comments is left after a read that ended quietly.
    void logUnreadText();
    // One log line when the file ended inside a section or an element; true then.
    bool logCut();
    NameIndex& indexOf(UniNodeList& list);
    // Names a new node of the list after the index; false (node unnamed) when the name is used.
    bool nameNode(UniNodeList& list, UniNode* node, const char* name);
    // The entry's name (missing: the diagnostic) given to the new node of the list (a name
    // already used: failure without diagnostic); kind names the entries in the failure's words.
    void nameEntry(UniNodeList& list, UniNode* node, int16_t nameMissing, const char* kind);
    // KEYWORD real, both required (the keyword's own diagnostic, then 27017).
    float requiredReal(int16_t keyword, int16_t keywordMissing);
    // An optional KEYWORD, then its real (27017).
    bool realAfter(int16_t keyword, float& value);
    // A vector (27014), then ";" (27015).
    Vect3 positionEntry();
    // Takes a node out of its list and index, and deletes it.
    void removeNode(UniNodeList& list, UniNode* node);
    // Takes the node's name out of the list's index.
    void forgetName(UniNodeList& list, const UniNode* node);
    // A proxy's load merged other nodes into the universe: the indexes are rebuilt on next use.
    void invalidateIndexes();

    // Sections (UniverseReader.cpp).
    void readSections();
    void readPalette();
    void readWorkLighting();
    void readRealLighting();
    void readLightSources();
    void readBenchmark();
    // The optional blocks of several entries.
    void readImage(UniNode& node);
    void readMessages(UniNode& node);
    Ref<Language> language(const char* name);
    // A colour reference after its keyword: 27021 without a name, 27028 when unknown.
    TovColor* colorAfterKeyword();
    // Degrees into radians, as the file writes angles.
    static float radians(float degrees);

    // List sections (UniverseReaderNodes.cpp).
    void readColorMaps();
    void readNoiseGenerators();
    void readSolidTextures();
    void readColorStrip(ColorMap& map);
    void readSolidTextureComponent(SolidTexture& texture);
    void readPictures();
    void readMaterials();
    void readMaterial();
    // The value after one of a material's keywords; false on a defect that drops the material.
    bool readMaterialValue(int16_t keyword, Material& material);
    // Fails, naming the keyword and the order, when one of a material's keywords stands where
    // the next material's name is due (out of its order, or a second time).
    void refuseMaterialKeywordHere();
    void readRenderingConfigs();

    // Shapes, objects and hook links (UniverseReaderObjects.cpp).
    void readShapes();
    // One shape in steps: its name, its vertices, its faces and their neighbourhood. False (the
    // list of shapes ends) where an element is missing; the shape stays only when it has no
    // vertex section at all.
    bool readShape();
    enum class ShapeSection { Read, Missing, Broken };
    ShapeSection readShapeVertices(Shape& shape, std::vector<ShapeVertex*>& vertices);
    bool readShapeFaces(Shape& shape, const std::vector<ShapeVertex*>& vertices, std::vector<ShapeFace*>& faces);
    bool readShapeNeighbourhood(const std::vector<ShapeFace*>& faces);
    void readObjects();
    bool readObject();
    // One part of the object's "SO:" list; false (the object is dropped) without a name.
    bool readPart(objet& owner);
    void readHookLists(objet& object);
    // Loads the file's proxy objects that it gives no parts from the file's folder (their name
    // and ".obj"); one log line for each that cannot be loaded.
    void loadProxies();
    void readHooksLinks();

    std::FILE* m_file;
    UniverseTokenizer m_tokens;
    Universe& m_universe;
    PictureFactory* m_pictures;
    bool m_createWorkSources;
    std::string m_fileName;
    int32_t m_linesBefore = 0;
    int16_t m_diagnostic = 0;
    std::string m_failureWords;
    std::string m_cutInside;   // the section or element open where the file ended
    bool m_failureLogged = false;
    std::vector<std::unique_ptr<NameIndex>> m_indexes;
    std::unordered_map<std::string, Ref<Language>> m_languages;
    int32_t m_configCount = 0;
    int m_lastMaterialKeyword = -1;   // the last keyword the current material took (its index)
    // The file's folder (empty when the universe is not read from a named file), where its proxy
    // objects' files lie; the proxy objects read, with the line of each one's "Proxy:".
    std::string m_proxyFolder;
    struct ProxyObject {
        objet* object;
        int32_t line;
    };
    std::vector<ProxyObject> m_proxies;
};

// The start of every log line about a universe file: "Universe file F, line N: " (without a
// name "Universe file, line N: "; a line before the first counts as the first).
std::string universeFileLine(const std::string& fileName, int32_t line);
// "F, line N: ", as it follows "Universe file " there.
std::string fileAndLine(const std::string& fileName, int32_t line);

// Reads a universe text file from its current position into the (new, empty) universe: 0 when
// read, else 60 (format error, diagnostic set when known), -1, 20 or 30; lineCount and diagnostic
// are always set, and failureWords (when given) to the reader's words on a failure. The picture factory makes the pictures of image blocks (the engine context's
// when null); createWorkSources decides whether the work lighting's sources are created or only
// read over (proxy files). fileName and linesBefore (the lines of the file before its current
// position) serve the log lines of text left unread and of a file cut short; failureLogged (when
// given) tells whether a failed read wrote its own log line.
int readUniverseText(std::FILE* file, int* lineCount, int16_t* diagnostic, Universe* universe,
                     PictureFactory* pictureFactory, bool createWorkSources, const char* fileName = nullptr,
                     int32_t linesBefore = 0, bool* failureLogged = nullptr, std::string* failureWords = nullptr);

} // namespace vn::e3d
