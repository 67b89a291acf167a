// The tokenizer of universe text files: it reads the file one whole line at a time (lines up to
// kMaxLineLength characters, however a token or an indent falls) and answers whether the next
// token is of the kind the reader asks for: a keyword of the fixed table (codes 1 to 154,
// compared without regard to case and as whole words, so ENDPOINT is a name and not "END"), a
// text between "<" and ">" (which ends its line), an integer, a real or a name (upper-cased).
// "/*" ... "*/" comments may stand wherever a token may start and span lines.
//
// Numbers beyond the range of their 32-bit types, non-finite reals, names longer than
// kMaxNameLength and lines longer than kMaxLineLength are refused: from then on the tokenizer
// answers as at the end of the file, and the reader fails (and says why, naming its file). Each
// reader owns its tokenizer, so a proxy read while a file is read does not disturb the outer
// read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vn {
class Picture24;
}

namespace vn::e3d {

// The keyword codes, in the order of the table.
namespace kw {
enum : int16_t {
    Palette = 1, Semicolon, End, WorkLighting, RealisticLighting, Ambient, AmbientColor, Saturation, Sources,
    Shape, Vertices, Colon, Faces, Object, BB, SO, OpenParenthesis, CloseParenthesis, OpenBracket, CloseBracket,
    OpenAngle, CloseAngle, Comma, Image, RColor, Color, Dollar, Locked, Spots, Materials,
    DiffuseReflectance, SpecularReflectance, Roughness, SpecuFaceColor, Luminosity, Material, Neighbourhood,
    BothWays, CineCamera, ColorMaps, ColorModel, MainColor, Entries, Arrow, ColorMap, NoiseGenerators,
    NrOfHarmonics, HFreqFact, HDecay, FMRangeRatio, FMFrequency, SolidTextures, GammaFactor, Components,
    Amplitude, Parameterizer, WaveForm, WaveFrequency, WavePhase, Turbulence, TurbulenceRatio,
    TurbulenceFrequencies, Texture, FogActivity, On, Off, FogColor, SaturatedFogDist, OmniLight, SpotLight,
    ShadowsCasting, DecayExponent, Aperture, LightSource, LightIntensity, LightColor, Locking, TypicalPosition,
    Width, Height, BitMap, Quality, TypicalOrientation, MaxDistGlue, AbsoluteRef, Scale, FallOff,
    FallOffExponent, BumpsTexture, Bumpiness, Pictures, FileName, Picture, PicInterpolation, PicReplication,
    PicFlipFlap, PicTurbulence, PicTurbulenceRatio, PicTurbulenceFrequencies, PicScales, PicProjectionType,
    MatScale, MatPosition, MatAttitude, Tempo, ParentHooks, ChildHooks, Hash, HooksLinks, ParentSO, ChildSO,
    ParentHookRef, ChildHookRef, HotSpots, HotSegments, Minus, Proxy, Catcher, XMoves, YMoves, WorkRenderCol,
    Messages, LockedCatcher, RenderingConfigs, RenderingMode, PDAxis, GhostedIfChild, OffsetRatio, TiltAngle,
    PicTilesDims, PicShiftStep, PicShiftTurbulence, PicOrgTurbulence, CVertices, TwoSidedFaces, Transparency,
    CommentOpen, CommentClose, Lighting, Range, Attenuation0, Attenuation1, Attenuation2,
    TranspaEdgesAttenuation, Benchmark, FocalDist, StartPos, StartObsOrt, StartObjOrt, LastPos, LastObsOrt,
    LastObjOrt, NrOfFrames, SoftRatio,
};
} // namespace kw

inline constexpr int kKeywordCount = 154;

// The other token kinds, asked for by negative codes.
namespace tok {
enum : int16_t {
    Text = -1,
    Integer = -2,
    Real = -3,
    LineUsed = -5,   // internal: the current line holds nothing more
    Name = -6,
    EndOfFile = -7,  // internal: no further line
    Reference = -8,  // a name, or a built-in node's name ("*" and a name)
};
} // namespace tok

// The keyword of a code (1 to kKeywordCount), as the table spells it.
const char* keywordText(int16_t code);
// Whether the word is one of the table's keywords, in any letter case.
bool isKeyword(const std::string& word);
// The code of the keyword ending in ":" (and starting with a letter) that the word starts with,
// in any letter case ("transparency:0.5" gives kw::Transparency); 0 when none does.
int16_t keywordStarting(const std::string& word);

struct TokenValue {
    std::string text;
    int32_t integer;
    float real;
    char name[256];
    int16_t code;   // the code of the last match; 0 after a failed one
};

class UniverseTokenizer {
public:
    explicit UniverseTokenizer(std::FILE* file);

    // Empty line, line count 0, no comment open, nothing refused.
    void reset();
    // True when the next token is of the asked kind (the position then moves past it and value()
    // holds it); false leaves the position at the start of that token.
    bool accept(int16_t code);
    const TokenValue& value() const { return m_value; }
    // Lines read since reset, the rows of image blocks included.
    int32_t lineCount() const { return m_lineCount; }
    // A number or a name beyond the limits was met (reading has stopped).
    bool refused() const { return m_refused; }
    // A token was asked for past the file's last line (not after a refusal).
    bool endReached() const { return m_endReached; }
    // The first word of what is left of the file (blanks and comments skipped, lines read as
    // needed; the word ends at a blank): false when nothing but blanks and comments is left.
    // lineCount() then gives the word's line.
    bool nextWord(std::string& word);
    // The word at the reading position on the current line (blanks and comments skipped, no
    // further line read): false when the line holds nothing more, or after a refusal.
    bool wordOnLine(std::string& word);
    // What was refused ("an integer beyond 32 bits"); empty while nothing was.
    const std::string& refusal() const { return m_refusal; }

    // The rows of an image block, read straight from the file from the line after the current
    // one: per row from the top, three characters per pixel (red, green, blue; value = (code -
    // 33) x 255 / 93, clamped to 0..255), then the line end (LF or CR LF). Missing characters give
    // 0. Tokens go on with the line after the last row.
    void readTextBitmap(Picture24* picture);

private:
    // Moves past blanks and comments on the current line: false when the line is used up.
    inline bool skipBlanks();
    bool match(int16_t code);
    bool matchKeyword(int16_t code);
    bool matchName(bool builtInAllowed);
    bool matchInteger();
    bool matchReal();
    bool matchText();
    bool readLine();
    // The word from the reading position up to the next blank.
    void takeWord(std::string& word) const;
    // Keeps the first refusal and makes every later match fail as at the end of the file.
    void refuse(const char* what);
    // Empties the current line.
    void clearLine();

    std::FILE* m_file;
    std::string m_line;   // the current line, its end included; no zero byte
    int m_length = 0;
    int m_position = 0;
    int32_t m_lineCount = 0;
    bool m_inComment = false;
    bool m_refused = false;
    std::string m_refusal;
    bool m_endReached = false;
    TokenValue m_value;
};

} // namespace vn::e3d
