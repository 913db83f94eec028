/*
 * Turns the first picture of an in-memory GIF into RGB pixels. Read opens a giflib decoder whose
 * input comes from ReadBytes, Decode walks the records up to the first image, and Frame paints
 * that image onto a white canvas. One Reading is shared by all the steps: it holds the input
 * position and the reason for stopping. Any stop reason makes Read discard the pixels and fill in
 * the refusal text.
 */
#include "library/GifPicture.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace {

using Stop = PicturePuzzle::Stop;

// Handed to giflib as its user data, so it and the string it points to must outlive the decoder.
// The position never passes the end of the bytes, which keeps the subtraction in ReadBytes from
// wrapping.
struct Reading {
    const std::string* bytes = nullptr;
    size_t at = 0;
    bool truncated = false;
    Stop stop = Stop::None;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count)
{
    auto* reading = static_cast<Reading*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(count, 0)), reading->bytes->size() - reading->at);
    std::memcpy(out, reading->bytes->data() + reading->at, n);
    reading->at += n;
    // giflib reports a short read only as a general error; this flag lets Failure tell a file cut
    // short from a damaged one.
    if (n < size_t(count)) reading->truncated = true;
    return int(n);
}

Stop Failure(const Reading& reading)
{
    return reading.truncated ? Stop::Truncated : Stop::Damaged;
}

// The transparent index a graphic control block names, or -1.
int Transparent(GifFileType* gif, int transparent, Reading& reading)
{
    int code = 0;
    GifByteType* block = nullptr;
    bool read = DGifGetExtension(gif, &code, &block) != GIF_ERROR;
    // Byte 0 is the block's length, byte 1 its flags and byte 4 the colour index, so 4, 1, 0, 0, 7
    // gives 7. With the low flag bit clear an earlier index is dropped; other extensions leave it
    // as it was.
    if (read && code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) transparent = (block[1] & 1) ? block[4] : -1;
    while (read && block) read = DGifGetExtensionNext(gif, &block) != GIF_ERROR;
    if (!read) reading.stop = Failure(reading);
    return transparent;
}

// The first frame, placed on the screen; rows come in interlaced order when the frame says so.
void Frame(GifFileType* gif, int transparent, PicturePuzzle::Image& image, Reading& reading,
           LongWork::Control& control)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR) return void(reading.stop = Failure(reading));
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || frame.Width < 1 || frame.Height < 1) return void(reading.stop = Stop::Damaged);
    // The frame has its own size, which may exceed the screen's, so it is checked again before the
    // line buffer is allocated.
    if (!PicturePuzzle::Fits(frame.Width, frame.Height)) return void(reading.stop = Stop::TooLarge);
    std::vector<GifPixelType> line(size_t(frame.Width));
    // Interlaced rows arrive in four passes: a frame of 10 rows comes as 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    int done = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = frame.Interlace ? kStart[pass] : 0; y < frame.Height; y += frame.Interlace ? kStep[pass] : 1) {
            if (control.Cancelled()) return void(reading.stop = Stop::Cancelled);
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return void(reading.stop = Failure(reading));
            if ((done++ & 63) == 0) control.Report(double(done) / frame.Height);
            const int row = frame.Top + y;
            // Skipped only after decoding, because lines follow one another in the stream; later
            // interlaced passes may return to visible rows, so the loop goes on.
            if (row >= image.height) continue;
            for (int x = 0; x < frame.Width && frame.Left + x < image.width; ++x) {
                const int index = line[size_t(x)];
                // An index outside the colour map would read past its end; such a pixel keeps the
                // background.
                if (index == transparent || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                uint8_t* p = &image.rgb[(size_t(row) * image.width + frame.Left + x) * 3];
                p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue;
            }
        }
}

void Decode(GifFileType* gif, PicturePuzzle::Image& image, Reading& reading, LongWork::Control& control)
{
    if (gif->SWidth < 1 || gif->SHeight < 1) return void(reading.stop = Stop::Damaged);
    // Checked before the canvas is allocated from the declared size.
    if (!PicturePuzzle::Fits(gif->SWidth, gif->SHeight)) return void(reading.stop = Stop::TooLarge);
    image.width = gif->SWidth;
    image.height = gif->SHeight;
    image.rgb.assign(size_t(image.width) * image.height * 3, 255);
    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return void(reading.stop = Failure(reading));
        if (record == EXTENSION_RECORD_TYPE) transparent = Transparent(gif, transparent, reading);
        else if (record == IMAGE_DESC_RECORD_TYPE) return Frame(gif, transparent, image, reading, control);
        else return void(reading.stop = Stop::Damaged); // the end before any picture
        if (reading.stop != Stop::None) return;
    }
}

} // namespace

bool GifPicture::Read(const std::string& bytes, PicturePuzzle::Image& image, wxString& why,
                      LongWork::Control& control)
{
    Reading reading;
    reading.bytes = &bytes;
    int error = 0;
    GifFileType* gif = DGifOpen(&reading, ReadBytes, &error);
    if (!gif) reading.stop = Failure(reading);
    else {
        try {
            Decode(gif, image, reading, control);
        } catch (const std::bad_alloc&) {
            // Caught here so that the decoder is still closed below.
            reading.stop = Stop::TooLarge;
        }
        DGifCloseFile(gif, &error);
    }
    if (reading.stop == Stop::None) return true;
    image = PicturePuzzle::Image();
    why = PicturePuzzle::Refusal(reading.stop, "GIF");
    return false;
}
