// Opening a circuit file through a mapping takes what LoadFromFile takes, with the same
// records, and refuses what it refuses, in the same words: on the samples, the fixtures, the
// kept fuzz inputs, random circuits and cut and altered copies of all of them, and on paths
// that are no circuit file at all.
#include "CircuitFile.h"
#include "CircuitReader.h"
#include "CircuitText.h"
#include "TCircuit.h"
#include "TFileError.h"

#include "CircuitTestSupport.h"
#include "FileBytes.h"
#include "ReadingCorpus.h"
#include "TTempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Both ways on the file at the path: the same answer, the same message, the same circuit.
void ExpectSameLoad(const std::string& path) {
    TCircuit read;
    TFileError readError;
    const int readOk = LoadFromFile(read, path, &readError);
    TCircuit mapped;
    TFileError mapError;
    ASSERT_EQ(readOk, LoadMappedFromFile(mapped, path, &mapError));
    EXPECT_EQ(readError.Text(), mapError.Text());
    EXPECT_EQ(readError.path, mapError.path);
    EXPECT_EQ(readError.line, mapError.line);
    ExpectSameCircuit(read, mapped);
}

TEST(MappedLoadTest, TakesAndRefusesTheTextsThatReadingDoes) {
    TTempFolder folder;
    const std::string path = (folder / "circuit.vtx").string();
    int taken = 0;
    std::mt19937 rng(20261221);
    for (const TNamedText& text : ReadingCorpus(rng, 12)) {
        SCOPED_TRACE(text.name);
        WriteBytes(path, text.bytes);
        TCircuit read;
        taken += LoadFromFile(read, path, nullptr);
        ExpectSameLoad(path);
    }
    EXPECT_GT(taken, 0); // the corpus holds sound files as well as bad ones
}

TEST(MappedLoadTest, RefusesWhatIsNoCircuitFileInTheWordsOfReading) {
    TTempFolder folder;
    WriteBytes(folder / "empty.vtx", "");
    WriteBytes(folder / "words.vtx", "no circuit here\n");
    ASSERT_EQ(0, ::mkfifo((folder / "pipe.vtx").c_str(), 0600));
    for (const std::string& path :
         {(folder / "empty.vtx").string(), (folder / "words.vtx").string(),
          (folder / "missing.vtx").string(), (folder / "pipe.vtx").string(), folder.Path().string(),
          (folder / "words.vtx" / "below").string()}) {
        SCOPED_TRACE(path);
        ExpectSameLoad(path);
    }
}

} // namespace
