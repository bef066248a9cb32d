/*
 * Pictures are written into a temporary folder and decoded again with libpng itself, so the writer
 * is judged by a reader it does not share code with. ReadPng loads the file into memory, Decode
 * runs libpng over those bytes through ReadFromMemory, and the outcome comes back as a TReadBack.
 * The tests compare its pixels with the colours that went in, look for key phrases in the error
 * text, and list the folder to see that no temporary file stays behind. Failure cases must also
 * leave whatever already stood at the target as it was.
 */
#include "PngWriter.h"

#include "TSurface.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The defaults are what a failed read returns. Pixels are filled in only for eight-bit RGB, so a
// file in another format comes back with ok set and no pixels.
struct TReadBack {
    bool ok = false;
    int width = 0;
    int height = 0;
    png_byte colorType = 0;
    png_byte bitDepth = 0;
    std::vector<TColor> pixels;
};

// ReadFromMemory moves position on only after checking the remaining bytes, so it cannot pass the
// end of bytes.
struct TMemoryInput {
    std::string bytes;
    std::size_t position = 0;
};

// A libpng read callback has to deliver exactly the length asked for or not return at all.
// png_error does not return: it jumps to the setjmp in Decode.
void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* input = static_cast<TMemoryInput*>(png_get_io_ptr(png));
    // With 10 bytes, position 8 and length 4, the 2 bytes left are too few and the read fails. The
    // subtraction cannot wrap, because position is at most the size.
    if (input->bytes.size() - input->position < length) {
        png_error(png, "file too short");
    }
    std::memcpy(data, input->bytes.data() + input->position, length);
    input->position += length;
}

// Decodes into objects owned by the caller, so that a longjmp out of libpng leaves no local of
// this function (the one that calls setjmp) half-changed.
bool Decode(TMemoryInput& input, TReadBack& result, std::vector<png_byte>& bytes,
            std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns zero at first and non-zero when a libpng error jumps back here. The calls
    // that parse the file have to follow this line, since the jump needs a filled buffer and this
    // branch frees both structures.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, ReadFromMemory);
    png_read_info(png, info);
    result.width = int(png_get_image_width(png, info));
    result.height = int(png_get_image_height(png, info));
    result.colorType = png_get_color_type(png, info);
    result.bitDepth = png_get_bit_depth(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // The buffer gets its full size before row pointers are taken into it; a later resize could
    // move it and leave them dangling.
    bytes.resize(rowBytes * result.height);
    for (int y = 0; y < result.height; ++y) {
        rows.push_back(bytes.data() + rowBytes * y);
    }
    png_read_image(png, rows.data());
    // Reads on to the end of the PNG, so a file cut off after its pixel data fails as well.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Reads a PNG file with libpng's own reader, keeping what the file says about its format.
TReadBack ReadPng(const fs::path& path) {
    TMemoryInput input;
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened leaves the string empty, and Decode then fails on its first
    // read.
    input.bytes.assign(std::istreambuf_iterator<char>(file), {});
    TReadBack result;
    std::vector<png_byte> bytes;
    std::vector<png_bytep> rows;
    if (!Decode(input, result, bytes, rows)) {
        return TReadBack{};
    }
    // Rows of this format have no padding, so the buffer can be walked as one run of triples: 37 x
    // 21 pixels are 2331 bytes and give 777 colours.
    if (result.colorType == PNG_COLOR_TYPE_RGB && result.bitDepth == 8) {
        for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
            result.pixels.push_back(RgbColor(bytes[i], bytes[i + 1], bytes[i + 2]));
        }
    }
    result.ok = true;
    return result;
}

// m_dir refers to a path held through m_folder. Members are initialised in order of declaration,
// so m_folder has to stay above it.
class PngWriterTest : public testing::Test {
protected:
    std::vector<std::string> Entries() const { return m_folder.Listing(); }

    TTempFolder m_folder;
    const fs::path& m_dir = m_folder.Path();
};

TEST_F(PngWriterTest, SurfaceRoundTripsAsEightBitRgb) {
    TSurface surface(37, 21);
    surface.SetPen(TPen::Solid(RgbColor(255, 0, 255), TPenMode::Xor));
    surface.MoveTo(0, 0);
    surface.LineTo(36, 20);
    TPicture picture(5, 4, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The factors keep each channel within a byte: red and green reach 240 at most, and
            // blue falls no lower than 255 - 4 * 3 * 10 = 135.
            picture.Set(x, y, RgbColor(x * 60, y * 80, 255 - x * y * 10));
        }
    }
    // The 5 x 4 picture covers columns 30 to 34 and rows 15 to 18, so it lies wholly inside the 37
    // x 21 surface.
    surface.CopyPicture(picture, 30, 15);

    const fs::path path = m_dir / "surface.png";
    std::string error;
    ASSERT_TRUE(WritePng(surface, path.string(), &error)) << error;
    EXPECT_TRUE(error.empty());

    const TReadBack back = ReadPng(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 21);
    EXPECT_EQ(back.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(back.bitDepth, 8);
    const std::vector<TColor> expected(surface.Data(), surface.Data() + 37 * 21);
    EXPECT_EQ(back.pixels, expected);
    EXPECT_EQ(Entries(), std::vector<std::string>{"surface.png"});
}

TEST_F(PngWriterTest, PixelBufferIgnoresTheUnusedTopByte) {
    // The first and third colours carry bits above the 24 that hold RGB; 0xFF102030 must read back
    // as 0x102030.
    const std::vector<TColor> pixels = {0xFF102030, 0x00405060, 0x12FFFFFF, 0x00000000};
    const fs::path path = m_dir / "pixels.png";
    ASSERT_TRUE(WritePng(2, 2, pixels.data(), path.string(), nullptr));
    const TReadBack back = ReadPng(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.pixels, (std::vector<TColor>{0x102030, 0x405060, 0xFFFFFF, 0x000000}));
}

TEST_F(PngWriterTest, ReplacesAnExistingFileWithoutLeavingTheTemporaryOne) {
    const fs::path path = m_dir / "picture.png";
    // The stream is a temporary, closed at the end of the statement, so the old text is on disk
    // before WritePng runs. That text is no PNG, so a successful read proves the replacement.
    std::ofstream(path) << "an older file";
    const std::vector<TColor> pixels(6, RgbColor(0, 128, 255));
    std::string error;
    ASSERT_TRUE(WritePng(3, 2, pixels.data(), path.string(), &error)) << error;
    const TReadBack back = ReadPng(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.pixels, pixels);
    EXPECT_EQ(Entries(), std::vector<std::string>{"picture.png"});
}

TEST_F(PngWriterTest, MissingFolderIsReportedWithTheFileAndTheReason) {
    const std::string path = (m_dir / "no such folder" / "picture.png").string();
    const std::vector<TColor> pixels(4, 0);
    std::string error;
    EXPECT_FALSE(WritePng(2, 2, pixels.data(), path, &error));
    EXPECT_NE(error.find("\"" + path + "\""), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(PngWriterTest, FailedRenameKeepsTheTargetAndRemovesTheTemporaryFile) {
    // A folder cannot be replaced by a file: everything is written, then the rename fails.
    const fs::path target = m_dir / "taken.png";
    fs::create_directory(target);
    const std::vector<TColor> pixels(4, 0);
    std::string error;
    EXPECT_FALSE(WritePng(2, 2, pixels.data(), target.string(), &error));
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken.png"});
}

// A pipe or a device stays what it is; replacing it with a picture file would break whatever
// uses it.
TEST_F(PngWriterTest, RefusesAPipeAndLeavesIt) {
    const fs::path pipe = m_dir / "pipe.png";
    // Opening a pipe for writing normally blocks until a reader appears, so a writer that did not
    // look at the file type first could hang here.
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    const std::vector<TColor> pixels(4, 0);
    std::string error;
    EXPECT_FALSE(WritePng(2, 2, pixels.data(), pipe.string(), &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_EQ(Entries(), std::vector<std::string>{"pipe.png"});
}

TEST_F(PngWriterTest, WritesThroughASymbolicLinkKeepingThePermissions) {
    // Two different modes are tried so that a fixed mode given to new files could not pass both
    // rounds.
    for (const fs::perms permissions : {fs::perms(0640), fs::perms(0755)}) {
        TTempFolder folder;
        const fs::path real = folder / "real.png";
        std::ofstream(real) << "an older file";
        fs::permissions(real, permissions);
        // The link's relative target is resolved from the folder holding the link, not from the
        // working directory.
        fs::create_symlink("real.png", folder / "link.png");
        const std::vector<TColor> pixels(6, RgbColor(10, 20, 30));
        std::string error;
        ASSERT_TRUE(WritePng(3, 2, pixels.data(), (folder / "link.png").string(), &error)) << error;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "link.png")));
        // No check of ok is needed: a failed read gives no pixels, which differs from the six
        // expected.
        EXPECT_EQ(ReadPng(real).pixels, pixels);
        EXPECT_EQ(fs::status(real).permissions(), permissions);
        EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"link.png", "real.png"}));
    }
}

// The temporary name does not grow with the target's, so a name at the limit is written.
TEST_F(PngWriterTest, TakesANameAtTheLengthLimit) {
    // With the four characters of \".png\" the name is 255 bytes long, the usual limit for one
    // path component.
    const std::string name(251, 'n');
    const std::vector<TColor> pixels(4, RgbColor(1, 2, 3));
    std::string error;
    ASSERT_TRUE(WritePng(2, 2, pixels.data(), (m_dir / (name + ".png")).string(), &error)) << error;
    EXPECT_EQ(ReadPng(m_dir / (name + ".png")).pixels, pixels);
    EXPECT_EQ(Entries(), std::vector<std::string>{name + ".png"});
}

TEST_F(PngWriterTest, MessageShowsControlCharactersOfThePathEscaped) {
    // The folder does not exist, so the write fails and the path ends up in the message. The
    // escape character and the bell must appear there as \\x1B and \\x07, because printed raw they
    // would act on a terminal.
    const std::string path = (m_dir / "no\x1b[2J folder" / "a\a.png").string();
    const std::vector<TColor> pixels(4, 0);
    std::string error;
    EXPECT_FALSE(WritePng(2, 2, pixels.data(), path, &error));
    EXPECT_NE(error.find("no\\x1B[2J folder/a\\x07.png"), std::string::npos) << error;
    EXPECT_EQ(error.find_first_of("\x1b\a"), std::string::npos) << error;
}

// A default surface has no pixels to encode. The refusal must come without creating a file, not
// even an empty one.
TEST_F(PngWriterTest, EmptyPictureIsRefused) {
    const fs::path path = m_dir / "empty.png";
    std::string error;
    EXPECT_FALSE(WritePng(TSurface(), path.string(), &error));
    EXPECT_NE(error.find("no pixels"), std::string::npos) << error;
    EXPECT_TRUE(Entries().empty());
}

} // namespace
