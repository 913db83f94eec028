/*
 * Decodes a PNG held in memory into an RGB picture with libpng. Read owns the libpng structures
 * and runs Decode, where the calls that may fail are made; an error goes through Failed and jumps
 * back to the setjmp there. One Reading serves both callbacks, carrying the position in the bytes
 * and the reason for stopping, which Read finally turns into words.
 */
#include "library/PngPicture.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace {

constexpr png_alloc_size_t kMaxChunk = 4 << 20;
// Names of four letters, each with its zero byte, the last one's coming from the literal itself: 5
// bytes a name, so the size divided by 5 is their count. Keep that form when adding one. tRNS is
// left out because transparency is needed.
const png_byte kSkipped[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";

using Stop = PicturePuzzle::Stop;

struct Reading {
    const std::string* bytes = nullptr;
    size_t at = 0;
    Stop stop = Stop::None;
};

void ReadBytes(png_structp png, png_bytep out, size_t count)
{
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    // The position never passes the end, so the subtraction cannot wrap. The reason is set before
    // png_error, which does not return.
    if (reading->bytes->size() - reading->at < count) {
        reading->stop = Stop::Truncated;
        png_error(png, "truncated");
    }
    std::memcpy(out, reading->bytes->data() + reading->at, count);
    reading->at += count;
}

void Failed(png_structp png, png_const_charp)
{
    auto* reading = static_cast<Reading*>(png_get_error_ptr(png));
    // The first reason stands: a truncation noted by ReadBytes is not overwritten as damage.
    if (reading->stop == Stop::None) reading->stop = Stop::Damaged;
    png_longjmp(png, 1);
}

// Given to libpng so that its own handler does not print warnings to stderr.
void Warned(png_structp, png_const_charp) {}

// Everything libpng may jump out of; holds no object with a destructor.
bool Decode(png_structp png, png_infop info, Reading& reading, PicturePuzzle::Image& image,
            LongWork::Control& control)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &reading, ReadBytes);
    // Only the pixels and their transparency matter. Texts, profiles and
    // the rest are skipped unread: a length field of gigabytes in one of
    // them must not become an allocation of gigabytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, int(sizeof kSkipped / 5));
    png_set_chunk_malloc_max(png, kMaxChunk);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // Judged from the header, before memory for the pixels is taken.
    if (!PicturePuzzle::Fits(width, height)) {
        reading.stop = Stop::TooLarge;
        return false;
    }
    // Palettes, low-bit greys and transparency entries are widened first; with the next steps
    // every kind comes out as 8-bit RGB.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // Transparent parts show the paper; the colour is in the output's terms.
    png_color_16 white{};
    white.red = white.green = white.blue = white.gray = 255;
    png_set_background(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Rows are written width * 3 bytes apart; a longer one would run into the next row or past the
    // buffer.
    if (png_get_rowbytes(png, info) != size_t(width) * 3) {
        reading.stop = Stop::Damaged;
        return false;
    }
    image.width = int(width);
    image.height = int(height);
    image.rgb.assign(size_t(width) * height * 3, 255);
    // An interlaced PNG takes 7 passes, others 1. Each pass adds pixels to the rows of the earlier
    // ones, so the same buffer must be given again.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            if (control.Cancelled()) {
                reading.stop = Stop::Cancelled;
                return false;
            }
            png_read_row(png, &image.rgb[size_t(y) * width * 3], nullptr);
            if ((y & 63) == 0) control.Report((pass + double(y) / height) / passes);
        }
    // Reads on to the end mark, so a file cut after its last pixel is refused too.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool PngPicture::Read(const std::string& bytes, PicturePuzzle::Image& image, wxString& why,
                      LongWork::Control& control)
{
    Reading reading;
    reading.bytes = &bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, Failed, Warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool read = false;
    if (info) {
        try {
            read = Decode(png, info, reading, image, control);
        } catch (const std::bad_alloc&) {
            reading.stop = Stop::TooLarge;
        }
    }
    // Reached after success, a libpng error and a failed allocation alike, so the structures are
    // freed once, here.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (read) return true;
    image = PicturePuzzle::Image();
    why = PicturePuzzle::Refusal(reading.stop, "PNG");
    return false;
}
