#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct TFileError;

// Reading and replacing whole files, for every writer and reader of the program (circuit
// files and pictures alike); the standard library and POSIX only, so that every layer can use
// it.

// The bytes of a regular file. 1 when read, 0 otherwise (`error` names the path and why).
// Anything but a regular file (a pipe, a device, a folder) is refused before it is read, and
// without waiting on it: a pipe with no writer does not hold the caller up.
int ReadWholeFile(const std::string& path, std::string& bytes, TFileError* error);

// The bytes of a regular file for reading only, mapped into memory where the system allows,
// so that they are neither copied nor held twice.
//
// Another program may cut the file short while it is mapped. The pages past the new end then
// have nothing behind them, and touching one would end the program (SIGBUS). While a file is
// mapped, such a fault inside the mapping, on any thread, puts zeros in place of the pages from
// there to the end and marks the file as not whole, so that every scan of the bytes finishes
// and the reader reports a failed read (Whole) instead. A file cut inside its last page loses
// no page, but is no longer whole either.
class TMappedFile {
public:
    TMappedFile() = default;
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    ~TMappedFile();

    std::string_view Bytes() const;
    // Lets the bytes go; Bytes() is empty afterwards.
    void Unmap();
    // 1 when every byte read so far came from the file; 0 when part of it was gone by the time
    // it was read, with `error` naming the path in the words of a read that failed.
    int Whole(const std::string& path, TFileError* error) const;

private:
    friend int MapWholeFile(const std::string& path, TMappedFile& file, TFileError* error);

    void* m_mapped = nullptr;
    std::size_t m_size = 0;
    int m_watch = -1;      // where the fault handler keeps the mapping's bounds
    int m_descriptor = -1; // the file's, while mapped
    std::string m_read;    // the bytes of a file that was read instead
};

// 0, with `error` saying that the file at the path could not be read for want of memory.
int NoMemoryFor(const std::string& path, TFileError* error);

// ReadWholeFile's checks and messages, with the bytes mapped: 1 when `file` holds them.
int MapWholeFile(const std::string& path, TMappedFile& file, TFileError* error);

// Puts the bytes in place of the regular file at the path, or creates it: they go to a new
// file in the same folder first, which replaces the target only once it is completely on
// disk, so a failure leaves the old file as it was and no new one behind (even when the
// folder was moved meanwhile). Where the file system allows, the new file has no name until
// it is complete, so that not even a process killed in the middle of the save leaves one;
// elsewhere it has a short hidden name. A file-size limit fails the save as a full disk does:
// saving ignores SIGXFSZ from then on, unless the program has its own handler for it. An existing
// file keeps its permission bits and is replaced only if the user may write it; a symbolic link
// keeps pointing at the file it names, which is the one replaced; a pipe, a device or a folder is
// refused. 1 when done, 0 otherwise (`error` names the path and why).
int ReplaceFile(const std::string& path, std::string_view bytes, TFileError* error);

// Takes the bytes of a file, one piece after another.
using TByteSink = std::function<void(std::string_view)>;

// ReplaceFile with bytes that `produce` hands to the sink it is given, piece by piece, so that
// the whole file need never be in memory. Once a write fails, the sink drops what comes after,
// and the save fails. An exception that leaves `produce` (std::bad_alloc) leaves the old file
// as it was and no new one, and goes on to the caller.
int ReplaceFileWith(const std::string& path, const std::function<void(const TByteSink&)>& produce,
                    TFileError* error);
