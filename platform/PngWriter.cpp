#include "PngWriter.h"

#include "TSurface.h"

#include <png.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the libpng callbacks need; plain data, because libpng leaves by longjmp.
struct TPngSink {
    std::FILE* file;
    char reason[256];
};

void RecordReason(TPngSink& sink, const char* reason) {
    if (sink.reason[0] == '\0') {
        std::snprintf(sink.reason, sizeof sink.reason, "%s", reason);
    }
}

void OnPngError(png_structp png, png_const_charp message) {
    RecordReason(*static_cast<TPngSink*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Our own writer so that a failed write reports the system's reason (a full disk, say) rather
// than libpng's bare "Write Error".
void OnPngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<TPngSink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, sink->file) == length) {
        return;
    }
    RecordReason(*sink, std::strerror(errno));
    png_error(png, "write failed");
}

void OnPngFlush(png_structp png) {
    auto* sink = static_cast<TPngSink*>(png_get_io_ptr(png));
    std::fflush(sink->file);
}

// Encodes the pixels into sink.file; on failure sink.reason says why. Only plain data lives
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
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, OnPngWrite, OnPngFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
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

// The permissions a newly created file gets (mkstemp alone would give 0600).
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool WritePng(int width, int height, const TColor* pixels, const std::string& path,
              std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = "Cannot write the picture file \"" + path + "\": " + reason + ".";
        }
        return false;
    };
    if (width <= 0 || height <= 0) {
        return fail("the picture has no pixels");
    }
    assert(pixels != nullptr);

    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return fail(std::strerror(errno));
    }
    fchmod(descriptor, NewFileMode());
    TPngSink sink{fdopen(descriptor, "wb"), {}};
    if (sink.file == nullptr) {
        const int reason = errno;
        close(descriptor);
        unlink(temporary.c_str());
        return fail(std::strerror(reason));
    }

    std::vector<png_byte> row(std::size_t(width) * 3);
    bool written = EncodePng(sink, width, height, pixels, row.data());
    // A full disk may show only when the buffered data reaches the file.
    if (written && (std::fflush(sink.file) != 0 || fsync(fileno(sink.file)) != 0)) {
        RecordReason(sink, std::strerror(errno));
        written = false;
    }
    if (std::fclose(sink.file) != 0 && written) {
        RecordReason(sink, std::strerror(errno));
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
        return fail(sink.reason);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reason = errno;
        unlink(temporary.c_str());
        return fail(std::strerror(reason));
    }
    return true;
}

bool WritePng(const TSurface& surface, const std::string& path, std::string* error) {
    return WritePng(surface.Width(), surface.Height(), surface.Data(), path, error);
}
