/*
 * Checks that pictures in several formats turn into crossword grids, that bad input is refused
 * with an exact message, and that crosswords survive export and re-reading. Helpers draw a small
 * RGBA buffer, encode it, and cut or damage the result. The bytes then go through
 * PicturePuzzle::Decode, which fills an Image, and that Image goes to Make, which produces a Grid
 * of cell values and a palette. Decode must succeed before Make or Proportional is worth calling,
 * so the tests assert it first. The last test leaves pictures aside and compares NonPuzzle objects
 * after a trip through text and XML.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

#include "common/TempDir.h"
#include "common/TestPictures.h"
#include "library/PicturePuzzle.h"
#include "model/NonPuzzle.h"
#include "model/XmlPuzzle.h"

namespace {

// A 60 × 40 picture: white paper (or transparent), a black rectangle over
// the cells 1..3 × 1..2 of a 6 × 4 grid.
std::vector<uint8_t> Rectangle(bool transparentPaper)
{
    std::vector<uint8_t> rgba(60 * 40 * 4, 255);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            uint8_t* p = &rgba[size_t(y * 60 + x) * 4];
            const bool ink = x >= 10 && x < 40 && y >= 10 && y < 30;
            // Ink keeps alpha 255 from the initial fill. Transparent paper gets a blue under alpha
            // 0, so a reader that merely dropped the alpha byte would hand over blue paper instead
            // of white.
            if (ink) p[0] = p[1] = p[2] = 0;
            else if (transparentPaper) p[0] = 40, p[1] = 90, p[2] = 200, p[3] = 0; // hidden colour, no alpha
        }
    return rgba;
}

// Copies three bytes of every four, so 9600 bytes of RGBA become 7200 of RGB. The length must be a
// multiple of 4, or the last copy would run past the end. Alpha is dropped, not blended, so
// callers pass opaque pictures.
std::vector<uint8_t> Rgb(const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + long(i), rgba.begin() + long(i) + 3);
    return rgb;
}

std::string Encoded(char kind, const std::vector<uint8_t>& rgba, int w, int h)
{
    switch (kind) {
    case 'p': return TestPictures::Png(w, h, rgba);
    case 'i': return TestPictures::Png(w, h, rgba, true); // interlaced
    case 'w': return TestPictures::Png(w, h, rgba, false, true); // 16 bits a channel
    case 'j': return TestPictures::Jpeg(w, h, Rgb(rgba));
    case 'r': return TestPictures::Jpeg(w, h, Rgb(rgba), 95, 12); // progressive
    // Any letter not listed above ends up here as a BMP, without an error.
    default: return TestPictures::Bmp(w, h, Rgb(rgba));
    }
}

// The same rectangle as a GIF of 6 × 4 pixels, as ImageMagick writes it.
const unsigned char kGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x06, 0x00, 0x04, 0x00, 0xf0, 0x01, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff,
    0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x49, 0x6d, 0x61, 0x67, 0x65, 0x4d, 0x61, 0x67,
    0x69, 0x63, 0x6b, 0x0e, 0x67, 0x61, 0x6d, 0x6d, 0x61, 0x3d, 0x30, 0x2e, 0x34, 0x35, 0x34, 0x35, 0x34, 0x35, 0x00,
    0x2c, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x04, 0x00, 0x00, 0x02, 0x07, 0x8c, 0x1f, 0xa0, 0xa7, 0x80, 0x58, 0x00,
    0x00, 0x3b};

// Writes the grid row by row as digits, with a bar between rows, so a failed comparison shows the
// picture itself. Values above 9 would go on into the characters after '9', starting with ':'.
std::string Cells(const PicturePuzzle::Grid& grid)
{
    std::string s;
    for (size_t i = 0; i < grid.cells.size(); ++i) {
        // The test on i keeps a bar from opening the string. For width 6 and 24 cells, bars come
        // before cells 6, 12 and 18, giving 27 characters.
        if (i && i % size_t(grid.width) == 0) s += '|';
        s += char('0' + grid.cells[i]);
    }
    return s;
}

} // namespace

// One expected string serves every format because the edges of the rectangle fall on cell borders:
// 60 × 40 pixels on a 6 × 4 grid make cells of 10 × 10, and the GIF has one pixel per cell.
TEST(PicturePuzzle, EveryKindOfPictureBecomesItsGrid)
{
    const struct {
        const char* kind;
        std::string bytes;
    } cases[] = {
        {"PNG", Encoded('p', Rectangle(false), 60, 40)},
        {"PNG with transparent paper", Encoded('p', Rectangle(true), 60, 40)},
        {"interlaced PNG with transparent paper", Encoded('i', Rectangle(true), 60, 40)},
        {"16-bit PNG with transparent paper", Encoded('w', Rectangle(true), 60, 40)},
        {"JPEG", Encoded('j', Rectangle(false), 60, 40)},
        {"progressive JPEG", Encoded('r', Rectangle(false), 60, 40)},
        {"GIF", std::string(reinterpret_cast<const char*>(kGif), sizeof kGif)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        PicturePuzzle::Image image;
        PicturePuzzle::Grid grid;
        wxString why;
        ASSERT_TRUE(PicturePuzzle::Decode(c.bytes, image, why)) << why;
        ASSERT_TRUE(PicturePuzzle::Make(image, 6, 4, 1, 128, grid, why)) << why;
        EXPECT_EQ(Cells(grid), "000000|011100|011100|000000");
        ASSERT_EQ(grid.colours.size(), 1u);
    }
    // The proportions kept: 60 × 40 with the longer side 30 is 30 × 20.
    PicturePuzzle::Image image;
    wxString why;
    // The first entry must stay a 60 × 40 picture, since the sizes expected below are worked out
    // from it: 40 * 30 / 60 = 20.
    ASSERT_TRUE(PicturePuzzle::Decode(cases[0].bytes, image, why));
    int w = 0, h = 0;
    PicturePuzzle::Proportional(image, 30, w, h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
}

TEST(PicturePuzzle, ColoursAreFoundAndThePaperStaysEmpty)
{
    // Three colour bands on white paper, 4 cells each on a 16 × 2 grid.
    const uint8_t bands[4][3] = {{255, 255, 255}, {200, 30, 30}, {30, 60, 200}, {20, 150, 40}};
    std::vector<uint8_t> rgba(64 * 8 * 4, 255);
    // Each band is 16 pixels wide and each cell 4, so x / 16 picks the band and band b fills
    // columns 4b to 4b + 3. Only three channels are written; alpha stays 255.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            for (int k = 0; k < 3; ++k) rgba[size_t(y * 64 + x) * 4 + k] = bands[x / 16][k];
    PicturePuzzle::Image image;
    PicturePuzzle::Grid grid;
    wxString why;
    ASSERT_TRUE(PicturePuzzle::Decode(Encoded('p', rgba, 64, 8), image, why));
    ASSERT_TRUE(PicturePuzzle::Make(image, 16, 2, 3, 128, grid, why)) << why;
    ASSERT_EQ(grid.colours.size(), 3u);
    // Darkest first: blue (30,60,200), green (20,150,40), red (200,30,30) by brightness.
    const std::string cells = Cells(grid);
    EXPECT_EQ(cells.substr(0, 4), "0000");
    // Characters 4 to 15 are the coloured cells of the first row; the bar at index 16 is left out,
    // or it would count as a fourth value.
    std::set<char> seen(cells.begin() + 4, cells.begin() + 16);
    EXPECT_EQ(seen.size(), 3u);
    for (int band = 1; band < 4; ++band) {
        // The first cell of each band, 4, 8 or 12, leads to its palette entry, so this check does
        // not depend on the order of the palette.
        const int colour = grid.cells[size_t(band * 4)];
        // Value 0 is paper and has no palette entry; without this stop, colour - 1 would wrap to a
        // huge index.
        ASSERT_GE(colour, 1);
        const uint32_t c = grid.colours[size_t(colour - 1)];
        // Red sits in the lowest byte, then green, then blue: (200, 30, 30) is packed as 0x1E1EC8.
        EXPECT_NEAR(int(c & 0xFF), bands[band][0], 3) << band;
        EXPECT_NEAR(int(c >> 8 & 0xFF), bands[band][1], 3) << band;
        EXPECT_NEAR(int(c >> 16 & 0xFF), bands[band][2], 3) << band;
    }
    // Fewer colours in the picture than asked: no empty colour is made up.
    ASSERT_TRUE(PicturePuzzle::Make(image, 16, 2, 9, 128, grid, why)) << why;
    EXPECT_EQ(grid.colours.size(), 3u);
}

std::string Fixture(const char* name)
{
    std::string bytes;
    // Binary mode keeps the bytes from being translated as text. A file that cannot be opened
    // yields an empty string, with no failure raised here.
    std::ifstream f(std::string(NG_SOURCE_DIR) + "/tests/data/pictures/" + name, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
    return bytes;
}

// A PNG header that says `width` × `height`, its checksum right.
std::string PngHeader(const std::string& png, uint32_t width, uint32_t height)
{
    // Eight bytes of signature, then the IHDR chunk: length at 8, type at 12, width at 16, height
    // at 20, checksum at 29. The source must hold at least these 33 bytes.
    std::string head = png.substr(0, 33);
    for (int i = 0; i < 4; ++i) {
        // PNG numbers are big-endian: 10000 is 0x2710, written as 00 00 27 10.
        head[size_t(16 + i)] = char(width >> (24 - 8 * i));
        head[size_t(20 + i)] = char(height >> (24 - 8 * i));
    }
    // The checksum covers the chunk's type and its 13 data bytes, 17 in all, but not its length.
    // It has to match, so that the size is what gets the picture refused and not a damaged header.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(head.data() + 12), 17);
    for (int i = 0; i < 4; ++i) head[size_t(29 + i)] = char(crc >> (24 - 8 * i));
    return head;
}

std::string Flipped(std::string bytes, size_t at)
{
    // XOR with a non-zero mask is sure to change the byte; the index must lie inside the string.
    bytes[at] = char(bytes[at] ^ 0x55);
    return bytes;
}

TEST(PicturePuzzle, WhatIsNotAPictureIsRefusedWithItsReason)
{
    std::string png = Encoded('p', Rectangle(false), 60, 40);
    const std::string notAPicture = "это не рисунок PNG, JPEG или GIF";
    // Two entries pin down the order of checks. The header claiming 10000 × 8000 means 80 million
    // pixels, over the limit of 50, while the data after it is still for 60 × 40. The string of
    // 'x' is no picture either, yet the reason expected is its size.
    const struct {
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"", notAPicture},
        {"title \"Домик\"\nwidth 5\n", notAPicture},
        {Fixture("pgm16.png"), notAPicture},
        {Fixture("layers.psd"), notAPicture},
        {Fixture("light.hdr"), notAPicture},
        {Fixture("paint.tga"), notAPicture},
        {Fixture("paint.bmp"), "рисунки BMP программа не читает: сохраните рисунок как PNG"},
        {png.substr(0, png.size() / 2), "файл рисунка PNG обрезан"},
        {Fixture("cut.png"), "файл рисунка PNG обрезан"},
        {Fixture("cut.jpg"), "файл рисунка JPEG обрезан"},
        {Fixture("cut.gif"), "файл рисунка GIF обрезан"},
        {Fixture("many-scans.jpg"), "в рисунке JPEG больше 200 проходов — такой файл читался бы минуты"},
        {Flipped(png, png.size() / 2), "рисунок PNG повреждён"},
        {PngHeader(png, 10000, 8000) + png.substr(33), "рисунок слишком велик (больше 50 мегапикселей)"},
        {std::string(PicturePuzzle::kMaxFileSize + 1, 'x'), "файл рисунка больше 32 МБ"},
    };
    for (const auto& c : cases) {
        PicturePuzzle::Image image;
        wxString why;
        EXPECT_FALSE(PicturePuzzle::Decode(c.bytes, image, why));
        // Prints the length and not the bytes, since one case is larger than the file limit.
        EXPECT_EQ(why.utf8_string(), c.reason) << c.bytes.size();
        EXPECT_TRUE(image.rgb.empty());
    }
    PicturePuzzle::Image image;
    PicturePuzzle::Grid grid;
    wxString why;
    ASSERT_TRUE(PicturePuzzle::Decode(png, image, why));
    // The picture is good here, so only the arguments can be refused: each row steps just outside
    // one end of a range, such as height 256 or 16 colours.
    for (auto [w, h, colours, reason] : std::vector<std::tuple<int, int, int, std::string>>{
             {0, 4, 1, "размеры сетки должны быть от 1 до 255"},
             {6, 256, 1, "размеры сетки должны быть от 1 до 255"},
             {6, 4, 0, "цветов может быть от 1 до 15"},
             {6, 4, 16, "цветов может быть от 1 до 15"}}) {
        EXPECT_FALSE(PicturePuzzle::Make(image, w, h, colours, 128, grid, why));
        EXPECT_EQ(why.utf8_string(), reason);
    }
}

// Reading that is cancelled stops with no reason to say and keeps nothing,
// whatever the kind of picture; left alone it reports how far it got.
TEST(PicturePuzzle, ReadingStopsOnCancelAndReportsProgress)
{
    const std::vector<uint8_t> rgba = Rectangle(false);
    const std::string pictures[] = {Encoded('p', rgba, 60, 40), Encoded('i', rgba, 60, 40), Encoded('j', rgba, 60, 40),
                                    Encoded('r', rgba, 60, 40),
                                    std::string(reinterpret_cast<const char*>(kGif), sizeof kGif)};
    for (const std::string& bytes : pictures) {
        PicturePuzzle::Image image;
        wxString why;
        LongWork::Control cancelled;
        // Cancelled before reading starts, so Decode has to notice it by itself. The empty reason
        // is what tells a cancelled reading from a failed one.
        cancelled.Cancel();
        EXPECT_FALSE(PicturePuzzle::Decode(bytes, image, why, cancelled)) << bytes.substr(0, 4);
        EXPECT_TRUE(why.empty()) << why;
        EXPECT_TRUE(image.rgb.empty());
        // A fresh control, as the other one is already cancelled.
        LongWork::Control control;
        EXPECT_TRUE(PicturePuzzle::Decode(bytes, image, why, control)) << why;
        EXPECT_GE(control.done(), 0) << bytes.substr(0, 4);
    }
}

// What the program writes for sharing reads back to the same crossword:
// ".non" and webpbn XML (with <clues> as the real files have them).
TEST(PicturePuzzle, ExportedFilesReadBackToTheSameCrossword)
{
    // The first source gives clues only and has quotes, < and & that XML must escape; the second
    // has two colours; the third has an empty first row, so a clue line without blocks.
    const char* const sources[] = {
        "title \"Сердце <3 & Ко\"\nby \"Читатель 'Ч'\"\nwidth 5\nheight 5\nrows\n1,1\n5\n5\n3\n1\ncolumns\n2\n4\n4\n4\n2\n",
        "title \"Флаг\"\nwidth 4\nheight 3\ncolor a #cc0000\ncolor b #0000cc\ngoal \"aabbaabb00aa\"\n",
        "title \"Пустая строка\"\nwidth 3\nheight 2\ngoal \"000111\"\n",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        NonPuzzle original;
        wxString why;
        ASSERT_TRUE(NonPuzzle::Parse(source, original, why)) << why;
        NonPuzzle viaNon;
        ASSERT_TRUE(NonPuzzle::Parse(original.NonText(), viaNon, why)) << why << "\n" << original.NonText();
        const std::string xml = XmlPuzzle::Write(original);
        EXPECT_NE(xml.find("<clues type=\"rows\">"), std::string::npos);
        EXPECT_NE(xml.find("<clues type=\"columns\">"), std::string::npos);
        std::vector<NonPuzzle> viaXml;
        ASSERT_TRUE(XmlPuzzle::Parse(xml, viaXml, why)) << why << "\n" << xml;
        // Must stop the test on failure, because viaXml[0] is used next.
        ASSERT_EQ(viaXml.size(), 1u);
        for (const NonPuzzle* back : {&viaNon, &viaXml[0]}) {
            EXPECT_EQ(back->title, original.title);
            EXPECT_EQ(back->author, original.author);
            EXPECT_EQ(back->width, original.width);
            EXPECT_EQ(back->height, original.height);
            EXPECT_EQ(back->Clues().rows, original.Clues().rows);
            EXPECT_EQ(back->Clues().columns, original.Clues().columns);
            EXPECT_EQ(back->Picture(), original.Picture());
            // Stops before the loop below asks for a colour that the copy may not have; colours
            // count from 1.
            ASSERT_EQ(back->ColourCount(), original.ColourCount());
            for (int k = 1; k <= original.ColourCount(); ++k)
                EXPECT_EQ(back->ShownColour(k), original.ShownColour(k)) << k;
        }
    }
}
