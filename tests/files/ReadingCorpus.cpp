/*
 * Gathers the kept circuit files and six random circuits as base texts, then puts each base into
 * the result followed by its variants. One generator drives both the random circuits and the
 * alterations, so the order of these calls decides which texts a given seed yields.
 */
#include "ReadingCorpus.h"

#include "CircuitText.h"
#include "RandomCircuit.h"
#include "TCircuit.h"

#include "CircuitTestSupport.h"

#include <filesystem>
#include <string>
#include <utility>

std::vector<TNamedText> ReadingCorpus(std::mt19937& rng, int alterations) {
    const std::filesystem::path data = TestDataPath("");
    std::vector<TNamedText> bases =
        TextsInFolders({data / ".." / ".." / "samples", data, data / "fuzz", data / "drawing"});
    for (const bool loops : {false, true}) {
        for (const int gates : {1, 6, 70}) {
            TCircuit circuit;
            BuildRandom(circuit, rng, gates, loops);
            bases.push_back({"random " + std::to_string(gates) + (loops ? " with loops" : ""),
                             CircuitText(circuit, "/tmp/random.vtx")});
        }
    }
    std::vector<TNamedText> corpus;
    for (TNamedText& base : bases) {
        // Made before the base is moved into the corpus, since the move may leave its name and
        // bytes empty.
        std::vector<TNamedText> variants = CircuitVariants(base, rng, alterations);
        corpus.push_back(std::move(base));
        for (TNamedText& variant : variants) {
            corpus.push_back(std::move(variant));
        }
    }
    return corpus;
}
