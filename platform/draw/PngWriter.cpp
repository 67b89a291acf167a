#include "platform/draw/PngWriter.h"

#include "platform/sys/FileReplacement.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace plat {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp; these callbacks keep it from printing to stderr and
// from aborting.
void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// No exception may cross libpng: a failure to grow the bytes is its error.
void appendBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        bytes->append(reinterpret_cast<const char*>(data), size);
    } catch (...) {
        appended = false;
    }
    if (!appended)
        png_error(png, "out of memory");
}

void noFlush(png_structp) {}

// The whole PNG file of the surface, made in memory.
bool encode(const Surface& surface, std::string& bytes)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(size_t(surface.width()) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(surface.width()), png_uint_32(surface.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < surface.height(); ++y) {
        const Pixel* pixels = surface.row(y);
        for (int32_t x = 0; x < surface.width(); ++x) {
            row[size_t(x) * 3] = pixelRed(pixels[x]);
            row[size_t(x) * 3 + 1] = pixelGreen(pixels[x]);
            row[size_t(x) * 3 + 2] = pixelBlue(pixels[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool readRows(std::FILE* file, Surface& surface)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Everything with a destructor is made before setjmp: a longjmp must not skip one.
    std::vector<png_byte> bytes;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, png_uint_32(Surface::maxSide), png_uint_32(Surface::maxSide));
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 3) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    surface.resize(int32_t(width), int32_t(height));
    if (surface.isEmpty()) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Interlaced files need every pass over the same rows: read the whole picture at once.
    bytes.resize(size_t(width) * 3 * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = bytes.data() + size_t(y) * width * 3;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    for (png_uint_32 y = 0; y < height; ++y) {
        Pixel* out = surface.row(int32_t(y));
        const png_byte* in = rows[y];
        for (png_uint_32 x = 0; x < width; ++x)
            out[x] = rgbPixel(in[x * 3], in[x * 3 + 1], in[x * 3 + 2]);
    }
    return true;
}

} // namespace

// The picture is made whole in memory first; it then replaces the file at the path whole
// (platform/sys/FileReplacement.h), or goes into the device or pipe there.
bool writePng(const Surface& surface, const std::string& path)
{
    if (surface.isEmpty())
        return false;
    std::string bytes;
    bool made = false;
    try {
        made = encode(surface, bytes);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    if (!made) {
        errno = 0;
        return false;
    }
    std::string reason;
    return replaceFile(path, bytes, reason);
}

bool readPng(const std::string& path, Surface& surface)
{
    FilePointer file(std::fopen(path.c_str(), "rb"));
    bool read = file && readRows(file.get(), surface);
    if (!read)
        surface.resize(0, 0);
    return read;
}

} // namespace plat
