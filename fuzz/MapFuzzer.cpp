// Any bytes through the map reader, whole and in pieces of every size the first byte gives:
// both ways read the same pairs and stop at the same fault, every pair taken is two names of
// one family, and a refusal names its line.
#include "MapFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TOutcome {
    bool read = false;
    std::int64_t line = 0;
    std::string message;
    std::vector<std::string> pairs;
};

// Names up to I99 and G99 exist; a name of A may be paired once.
TOutcome Read(const char* bytes, std::size_t size, std::size_t piece) {
    TOutcome outcome;
    std::vector<std::string> seen;
    TMapReader reader("fuzz.map", [&](const TMapPair& pair) -> std::string {
        if (pair.a.size() < 2 || pair.b.size() < 2 || pair.a[0] != pair.b[0] ||
            pair.a.size() > 11 || pair.b.size() > 11) {
            std::abort();
        }
        if (pair.a.size() > 3) {
            return "the first name is not in A";
        }
        for (const std::string& name : seen) {
            if (name == pair.a) {
                return "the first name is paired twice";
            }
        }
        seen.push_back(pair.a);
        outcome.pairs.push_back(pair.a + ' ' + pair.b);
        return {};
    });
    bool going = true;
    for (std::size_t at = 0; at < size && going; at += piece) {
        going = reader.Feed(bytes + at, size - at < piece ? size - at : piece);
    }
    outcome.read = going && reader.Finish();
    outcome.line = reader.Error().line;
    outcome.message = reader.Error().message;
    if (!outcome.read && (outcome.line < 1 || outcome.message.empty())) {
        std::abort();
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const std::size_t piece = 1 + data[0] % 16;
    const TOutcome whole = Read(bytes, size - 1, size);
    const TOutcome pieces = Read(bytes, size - 1, piece);
    if (whole.read != pieces.read || whole.line != pieces.line || whole.message != pieces.message ||
        whole.pairs != pieces.pairs) {
        std::abort();
    }
    return 0;
}
