/*
 * Encodes raw pixels as PNG, JPEG or BMP bytes held in a string, which WriteFile can put on disk.
 * PNG and JPEG go through their libraries, while the BMP header and rows are put together by hand
 * with Put16 and Put32. The pixel vectors must hold width × height pixels, 4 bytes each for PNG
 * and 3 for the others, since no encoder checks their size.
 */
#include "common/TestPictures.h"

#include <cstdio>
#include <fstream>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>

namespace {

// libpng calls this for each piece of output; the io pointer is the string handed to
// png_set_write_fn.
void Append(png_structp png, png_bytep data, size_t size)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void Flush(png_structp) {}

// Writes the low byte first, as BMP requires: 0x1234 becomes 34 12.
void Put16(std::string& out, unsigned v)
{
    out += char(v & 0xFF);
    out += char(v >> 8 & 0xFF);
}

void Put32(std::string& out, unsigned v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

namespace TestPictures {

std::string Png(int width, int height, const std::vector<uint8_t>& rgba, bool interlaced, bool sixteenBits)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, where the structs are freed and the error
    // becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png");
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), sixteenBits ? 16 : 8, PNG_COLOR_TYPE_RGBA,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t channels = size_t(width) * 4;
    std::vector<uint8_t> wide(channels * 2);
    const int passes = png_set_interlace_handling(png);
    // Adam7 takes seven passes, and libpng wants every row again in each; without interlacing
    // there is one pass.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = &rgba[size_t(y) * channels];
            if (!sixteenBits) {
                png_write_row(png, row);
                continue;
            }
            // Doubling the byte scales 8 bits to the full 16-bit range: 0x12 becomes 0x1212, and
            // 255 becomes 65535.
            for (size_t i = 0; i < channels; ++i) wide[i * 2] = wide[i * 2 + 1] = row[i]; // v * 257, big-endian
            png_write_row(png, wide.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string Jpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality, int scans)
{
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates this buffer and leaves it to the caller, hence the copy and the free
    // at the end.
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = JDIMENSION(width);
    jpeg.image_height = JDIMENSION(height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    std::vector<jpeg_scan_info> script;
    if (scans > 0) {
        // The DC of all components, then each AC coefficient of each
        // component in a scan of its own, first its high bits, then its
        // lowest bit: a legal progression of up to 1 + 3 × 63 × 2 scans.
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        int k = 1;
        // Each round adds six scans, so the total can pass the number asked for. With scans = 10
        // the script grows 1, 7, 13 and stops at k = 3; the three closing scans make 16.
        for (; k < 64 && int(script.size()) < scans; ++k)
            for (int c = 0; c < 3; ++c) {
                script.push_back({1, {c, 0, 0, 0}, k, k, 0, 1});
                script.push_back({1, {c, 0, 0, 0}, k, k, 1, 0});
            }
        if (k < 64) // the coefficients left, in one scan a component
            for (int c = 0; c < 3; ++c) script.push_back({1, {c, 0, 0, 0}, k, 63, 0, 0});
        // The library keeps this pointer while compressing, so the script is declared outside the
        // block.
        jpeg.scan_info = script.data();
        jpeg.num_scans = int(script.size());
    }
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(jpeg.next_scanline) * width * 3]);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&jpeg);
    free(buffer);
    return out;
}

std::string Bmp(int width, int height, const std::vector<uint8_t>& rgb)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const unsigned stride = (unsigned(width) * 3 + 3) & ~3u;
    std::string out = "BM";
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header.
    Put32(out, 54 + stride * unsigned(height));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, unsigned(width));
    Put32(out, unsigned(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    // A positive height means the bottom row comes first, and each pixel is stored blue, green,
    // red.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            for (int k = 2; k >= 0; --k) out += char(rgb[(size_t(y) * width + x) * 3 + k]);
        out.append(stride - unsigned(width) * 3, '\0');
    }
    return out;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

} // namespace TestPictures
