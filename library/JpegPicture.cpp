/*
 * Decodes a JPEG held in memory into 8-bit RGB through libjpeg. The callbacks report failure by
 * noting a Stop reason in the shared Reading and jumping back into Decode, which then returns
 * false. Read owns the decompressor, destroys it on success and on failure alike, and turns the
 * reason into the text of a refusal. Size and memory are checked after the header is read and
 * before the pixels are allocated.
 */
#include "library/JpegPicture.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <vector>

namespace {

using Stop = PicturePuzzle::Stop;

// State of one decode. The callbacks receive just the jpeg pointer, so Of casts its error manager
// back to this struct; a member placed before errors would break that cast.
struct Reading {
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    Stop stop = Stop::None;
    LongWork::Control* control = nullptr;
    std::vector<JSAMPLE> row; // a CMYK row before it becomes RGB
};

Reading& Of(j_common_ptr info)
{
    return *reinterpret_cast<Reading*>(info->err); // `errors` is the first member
}

[[noreturn]] void StopWith(j_common_ptr info, Stop stop)
{
    Reading& reading = Of(info);
    // The first reason is kept, should a second stop come before the decode has ended.
    if (reading.stop == Stop::None) reading.stop = stop;
    std::longjmp(reading.jump, 1);
}

void Failed(j_common_ptr info)
{
    StopWith(info, info->err->msg_code == JERR_OUT_OF_MEMORY ? Stop::NeedsMemory : Stop::Damaged);
}

// libjpeg goes on after these with made-up data; a damaged picture is refused instead.
void Warned(j_common_ptr info, int level)
{
    // Libjpeg passes -1 for a warning about the data and 0 or more for trace messages.
    if (level >= 0) return;
    switch (info->err->msg_code) {
    // StopWith does not return, so these cases cannot fall through into the next.
    case JWRN_JPEG_EOF: StopWith(info, Stop::Truncated);
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_TOO_MUCH_DATA: StopWith(info, Stop::Damaged);
    default: return;
    }
}

void Progressed(j_common_ptr info)
{
    Reading& reading = Of(info);
    auto* jpeg = reinterpret_cast<j_decompress_ptr>(info);
    // For a file of several scans libjpeg calls this while jpeg_start_decompress takes them in, so
    // the limit acts before the whole file has been read.
    if (jpeg->input_scan_number > JpegPicture::kMaxScans) StopWith(info, Stop::TooManyScans);
    if (reading.control->Cancelled()) StopWith(info, Stop::Cancelled);
    const jpeg_progress_mgr& p = reading.progress;
    // One pass of two done and the second at 50 of 100 reports (1 + 0.5) / 2 = 0.75. The test
    // keeps both divisors from being zero.
    if (p.total_passes > 0 && p.pass_limit > 0)
        reading.control->Report((p.completed_passes + double(p.pass_counter) / p.pass_limit) / p.total_passes);
}

// What decoding needs beside the picture itself: a progressive file keeps
// every coefficient (2 bytes each, 64 a block) of every component.
size_t Workspace(const jpeg_decompress_struct& jpeg)
{
    if (!jpeg.progressive_mode) return size_t(jpeg.image_width) * 16 * jpeg.num_components;
    // Sides are rounded up to whole blocks of 8: 1000 x 500 is 125 * 63 = 7875 blocks, and with
    // three components 3,024,000 bytes.
    const size_t blocks = (size_t(jpeg.image_width) + 7) / 8 * ((size_t(jpeg.image_height) + 7) / 8);
    return blocks * 128 * jpeg.num_components;
}

// Multiplies each colour by black: inverted samples 200 and 128 give 200 * 128 / 255 = 100, as do
// plain samples 55 and 127.
void FromCmyk(const JSAMPLE* cmyk, uint8_t* rgb, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) rgb[c] = uint8_t((inverted ? cmyk[c] : 255 - cmyk[c]) * k / 255);
    }
}

// Everything libjpeg may jump out of; holds no object with a destructor.
bool Decode(jpeg_decompress_struct& jpeg, Reading& reading, const std::string& bytes, PicturePuzzle::Image& image)
{
    // Set before the first libjpeg call, since creating the decompressor can fail too. A jump
    // lands here with 1.
    if (setjmp(reading.jump)) return false;
    jpeg_create_decompress(&jpeg);
    // Must follow jpeg_create_decompress, which clears the struct except for its error manager and
    // client data.
    jpeg.progress = &reading.progress;
    jpeg.mem->max_memory_to_use = long(PicturePuzzle::kMemoryBudget);
    jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    const JDIMENSION width = jpeg.image_width, height = jpeg.image_height;
    if (!PicturePuzzle::Fits(width, height)) StopWith(reinterpret_cast<j_common_ptr>(&jpeg), Stop::TooLarge);
    const size_t pixels = size_t(width) * height * 3;
    if (pixels + Workspace(jpeg) > PicturePuzzle::kMemoryBudget)
        StopWith(reinterpret_cast<j_common_ptr>(&jpeg), Stop::NeedsMemory);
    // Libjpeg turns YCCK into CMYK but neither into RGB, so FromCmyk does that last step.
    const bool cmyk = jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK;
    jpeg.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&jpeg);
    // The buffers below are sized from the header, so output of another shape would overrun them.
    if (jpeg.output_width != width || jpeg.output_height != height || jpeg.output_components != (cmyk ? 4 : 3))
        StopWith(reinterpret_cast<j_common_ptr>(&jpeg), Stop::Damaged);
    image.width = int(width);
    image.height = int(height);
    image.rgb.assign(pixels, 255);
    if (cmyk) reading.row.resize(size_t(width) * 4);
    while (jpeg.output_scanline < height) {
        uint8_t* out = &image.rgb[size_t(jpeg.output_scanline) * width * 3];
        // RGB rows are decoded straight into the picture; CMYK rows need a fourth byte a pixel and
        // go through reading.row.
        JSAMPROW row = cmyk ? reading.row.data() : out;
        if (jpeg_read_scanlines(&jpeg, &row, 1) != 1) StopWith(reinterpret_cast<j_common_ptr>(&jpeg), Stop::Truncated);
        if (cmyk) FromCmyk(reading.row.data(), out, width, jpeg.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&jpeg);
    return true;
}

} // namespace

bool JpegPicture::Read(const std::string& bytes, PicturePuzzle::Image& image, wxString& why,
                       LongWork::Control& control)
{
    Reading reading;
    reading.control = &control;
    jpeg_decompress_struct jpeg{};
    jpeg.err = jpeg_std_error(&reading.errors);
    reading.errors.error_exit = Failed;
    reading.errors.emit_message = Warned;
    reading.progress.progress_monitor = Progressed;
    bool read = false;
    try {
        read = Decode(jpeg, reading, bytes, image);
    } catch (const std::bad_alloc&) {
        reading.stop = Stop::NeedsMemory;
    }
    // Also reached after a jump or bad_alloc. The struct starts zeroed, so destroying it works
    // even when creation failed early.
    jpeg_destroy_decompress(&jpeg);
    if (read) return true;
    // Drops rows already decoded, so a refused picture comes back empty.
    image = PicturePuzzle::Image();
    why = PicturePuzzle::Refusal(reading.stop, "JPEG");
    return false;
}
