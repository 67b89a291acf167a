// Texture pictures: TruePicture is the engine's own 24-bit picture whose rows the renderer
// reads as image textures (at most kMaxPictureSide rows and columns, three bytes a pixel in the
// order blue, green, red); BMPPictureFactory loads a 24-bit bitmap file into one through the
// system's bitmap reader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vn::e3d {

class TruePicture {
public:
    // Sides from 1 to kMaxPictureSide; check isValid (rows that cannot be had leave none).
    TruePicture(int width, int height);
    virtual ~TruePicture();
    TruePicture(const TruePicture&) = delete;
    TruePicture& operator=(const TruePicture&) = delete;

    bool isValid() const { return m_rows != nullptr; }
    uint8_t* row(int y) { return m_rows[y].get(); }
    const uint8_t* row(int y) const { return m_rows[y].get(); }

    int width;
    int height;
    int widthMinus1;
    int heightMinus1;
    float halfWidth;
    float halfHeight;

private:
    std::unique_ptr<std::unique_ptr<uint8_t[]>[]> m_rows;
};

class BMPPictureFactory {
public:
    virtual ~BMPPictureFactory() = default;
    // The picture of a 24-bit BMP file (a path in the platform's form), or null: a file that
    // cannot be opened is not read; a file the bitmap reader refuses, or whose sides exceed
    // kMaxPictureSide, gives no picture. Without failure, sides beyond the limit give one
    // fatal-log line; with it, failure receives the words of any failure instead (the caller
    // says it in a line of its own).
    virtual std::unique_ptr<TruePicture> createPicture(const char* fileName, std::string* failure = nullptr);
};

BMPPictureFactory* bmpPictureFactory();

} // namespace vn::e3d
