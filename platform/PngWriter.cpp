/*
 * Encodes rows of pixels as an RGB PNG in memory with libpng, then hands the finished bytes to
 * ReplaceFile in one piece. WritePng owns the byte and row buffers and calls EncodePng, whose
 * callbacks append to the bytes or record a reason and jump back to its setjmp. A failure of
 * either stage comes back as false with a message.
 */
#include "PngWriter.h"

#include "FileIo.h"
#include "PrintableText.h"
#include "TFileError.h"
#include "TSurface.h"

#include <png.h>

#include <cassert>
#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

namespace {

// What the libpng callbacks need; plain data, because libpng leaves by longjmp.
struct TPngSink {
    std::vector<png_byte>* bytes;
    // Must start out empty, since an empty string means that no reason has been recorded yet.
    char reason[256];
};

void RecordReason(TPngSink& sink, const char* reason) {
    // The first reason wins: after OnPngWrite records "not enough memory", the "write failed" that
    // png_error passes to OnPngError is ignored.
    if (sink.reason[0] == '\0') {
        std::snprintf(sink.reason, sizeof sink.reason, "%s", reason);
    }
}

void OnPngError(png_structp png, png_const_charp message) {
    RecordReason(*static_cast<TPngSink*>(png_get_error_ptr(png)), message);
    // libpng requires that an error handler does not return; this lands in EncodePng's setjmp
    // branch.
    png_longjmp(png, 1);
}

// Given instead of a null pointer, which would make libpng print its warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// No exception may cross libpng's C frames, so running out of memory becomes a libpng error.
bool Append(TPngSink& sink, png_bytep data, png_size_t length) noexcept {
    try {
        sink.bytes->insert(sink.bytes->end(), data, data + length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The picture is encoded in memory and then written as a whole, the way circuit files are.
void OnPngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<TPngSink*>(png_get_io_ptr(png));
    if (Append(*sink, data, length)) {
        return;
    }
    RecordReason(*sink, "not enough memory");
    png_error(png, "write failed");
}

// Nothing to flush in memory, but with a null pointer libpng would treat the sink as a FILE.
void OnPngFlush(png_structp) {}

// Encodes the pixels into sink.bytes; on failure sink.reason says why. Only plain data lives
// between setjmp and a longjmp out of libpng, so nothing is left undestroyed.
bool EncodePng(TPngSink& sink, int width, int height, const TColor* pixels, png_bytep row) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    if (png == nullptr) {
        RecordReason(sink, "not enough memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        RecordReason(sink, "not enough memory");
        return false;
    }
    // Reached again with a nonzero value after a libpng error. Both structures are created before
    // this point and their pointers stay unchanged after it, so they are still valid here to
    // destroy.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, OnPngWrite, OnPngFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // The cast keeps the offset from overflowing int: 50000 rows of 50000 pixels are 2.5
        // billion. Each pixel then becomes three bytes, red first, so 0xFF8000 is written as FF 80
        // 00.
        const TColor* source = pixels + std::size_t(y) * width;
        png_bytep out = row;
        for (int x = 0; x < width; ++x) {
            *out++ = png_byte(source[x] >> 16);
            *out++ = png_byte(source[x] >> 8);
            *out++ = png_byte(source[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePng(int width, int height, const TColor* pixels, const std::string& path,
              std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = "Cannot write the picture file \"" + PrintableText(path) +
                     "\": " + PrintableText(reason) + ".";
        }
        return false;
    };
    // Checked before the row buffer is sized, where a negative width would turn into a huge count.
    if (width <= 0 || height <= 0) {
        return fail("the picture has no pixels");
    }
    assert(pixels != nullptr);

    std::vector<png_byte> bytes;
    TPngSink sink{&bytes, {}};
    try {
        // Allocated here rather than in EncodePng, so that a longjmp cannot skip its destructor.
        std::vector<png_byte> row(std::size_t(width) * 3);
        if (!EncodePng(sink, width, height, pixels, row.data())) {
            return fail(sink.reason);
        }
    } catch (const std::bad_alloc&) {
        return fail("not enough memory");
    }
    TFileError written;
    // Reached only with a complete encoding, so an encoding failure leaves any file at the path
    // untouched.
    if (!ReplaceFile(path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     &written)) {
        return fail(written.message);
    }
    return true;
}

// The surface's pixels must lie row after row, top row first, with no padding between rows.
bool WritePng(const TSurface& surface, const std::string& path, std::string* error) {
    return WritePng(surface.Width(), surface.Height(), surface.Data(), path, error);
}
