/*
 * Turns a stream of bytes into pairs of names, driven from a file read in pieces of 65536 bytes.
 * Feed gathers characters into m_word; a blank closes the word and a line break closes the line,
 * at which point a finished pair goes to the caller's function. This state stays in the reader
 * between calls, so a name may be split across two pieces. The first fault sets m_failed, which
 * ends the loop in Feed and makes Finish return false.
 */
#include "MapFile.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSyntax = "expected a name of A and a name of B, both I (input) or both "
                                "G (gate), such as \"I3 I1\" or \"G7 G12\"";
// "I" or "G" and at most ten digits: an identifier of 32 bits.
constexpr std::size_t kLongestName = 11;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The size test keeps out a lone letter, since all_of is true for an empty range.
bool IsName(const std::string& name) {
    return name.size() >= 2 && (name[0] == 'I' || name[0] == 'G') &&
           std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TMapReader::TMapReader(std::string path, TMapTake take) : m_take(std::move(take)) {
    m_error.path = std::move(path);
}

// m_line still counts the line being read, as EndLine moves it on only after the pair is taken.
bool TMapReader::Fail(std::string message) {
    m_error.line = m_line;
    m_error.message = std::move(message);
    m_failed = true;
    return false;
}

// Repeated blanks arrive with an empty word and count for nothing. For "G7 G12" the first call
// stores G7 in a, the second checks that the letters match and stores G12 in b; a third word
// fails.
bool TMapReader::EndWord() {
    if (m_word.empty()) {
        return true;
    }
    ++m_words;
    if (m_words > 2 || !IsName(m_word) || (m_words == 2 && m_word[0] != m_pair.a[0])) {
        return Fail(kSyntax);
    }
    (m_words == 1 ? m_pair.a : m_pair.b).swap(m_word);
    // The swap can leave an earlier line's name in m_word, which must not begin the next word.
    m_word.clear();
    return true;
}

bool TMapReader::EndLine() {
    if (!EndWord()) {
        return false;
    }
    if (m_words == 1) {
        return Fail(kSyntax);
    }
    if (m_words == 2) {
        m_pair.line = m_line;
        std::string problem = m_take(m_pair);
        if (!problem.empty()) {
            return Fail(std::move(problem));
        }
    }
    m_words = 0;
    ++m_line;
    return true;
}

bool TMapReader::Feed(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size && !m_failed; ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            EndLine();
        } else if (IsBlank(c)) {
            EndWord();
        } else if (m_word.size() == kLongestName) {
            Fail(kSyntax);
        } else {
            m_word += c;
        }
    }
    return !m_failed;
}

bool TMapReader::Finish() {
    // A map ending in a line break leaves an empty last line here, which passes as blank.
    return !m_failed && EndLine();
}

namespace {

// Closes the descriptor whichever way the reading ends.
struct TOpenFile {
    int fd;
    ~TOpenFile() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

bool Refuse(TFileError& error, const std::string& path, const std::string& message) {
    error = TFileError{path, 0, message};
    return false;
}

bool Refuse(TFileError& error, const std::string& path, const char* what, int code) {
    return Refuse(error, path, std::string(what) + ": " + std::generic_category().message(code));
}

} // namespace

bool ReadMapFile(const std::string& path, const TMapTake& take, TFileError& error) {
    // Only a regular file is read, checked before opening (opening a pipe can wait) and again
    // on the opened file.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        return Refuse(error, path, "cannot be opened", errno);
    }
    if (S_ISDIR(named.st_mode)) {
        return Refuse(error, path, "cannot be opened", EISDIR);
    }
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the path since the stat.
    const TOpenFile file{S_ISREG(named.st_mode)
                             ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                             : -1};
    struct stat opened {};
    if (S_ISREG(named.st_mode) && file.fd < 0) {
        return Refuse(error, path, "cannot be opened", errno);
    }
    // A negative descriptor here means the path was not a regular file. Device and inode must
    // match the first look, in case the path has come to name another file.
    if (file.fd < 0 || ::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        return Refuse(error, path, "cannot be opened: it is not a regular file");
    }
    TMapReader reader(path, take);
    std::vector<char> piece(std::size_t(1) << 16);
    for (;;) {
        const ssize_t got = ::read(file.fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Refuse(error, path, "could not be read", errno);
        }
        if (got == 0 ? !reader.Finish() : !reader.Feed(piece.data(), std::size_t(got))) {
            error = reader.Error();
            return false;
        }
        if (got == 0) {
            return true;
        }
    }
}
