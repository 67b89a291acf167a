// The scrambler of vertex sections in universe text files ("CVertices:"). The writer turns the
// 12 bytes of each vertex (x, y, z as 32-bit floats) into 16 printable characters, each six bits
// of the data mixed with six bits of a pseudo-random stream; the stream is seeded from the
// shape's name, so the reader, seeding with the same name, draws the same stream and turns the
// characters back into the bytes. The alphabet is the 64 characters from '?' to '~': none of
// them is '<', '>', a blank or a line end, so a scrambled vertex fits in one text token.
#pragma once

#include <cstdint>

namespace vn::e3d {

class VertexScrambler {
public:
    // The first character of the alphabet.
    static constexpr char kFirstCharacter = '?';

    // The state becomes the seed of the text: a base constant plus the sum of its characters,
    // each taken as a signed 8-bit value (null and "" give the base constant).
    void seed(const char* text);
    // Encodes `length` bytes (a multiple of 3) into 4 x length / 3 characters and a zero byte;
    // four draws per group of three bytes.
    void scramble(const void* bytes, int length, char* out);
    // The inverse of scramble for `length` characters (a multiple of 4) into 3 x length / 4 bytes;
    // false (the stream still advanced) when a character lies outside the alphabet.
    bool unscramble(const char* text, int length, void* bytes);

private:
    // One step of the generator: bits 16 to 30 of the new state.
    uint32_t draw();

    uint32_t m_state = 0;
};

// The calling thread's scrambler, as the file writer uses it: seeded once per shape, then one
// call per vertex.
void seedScrambler(const char* text);
void scrambleBytes(const void* bytes, int length, char* out);

} // namespace vn::e3d
