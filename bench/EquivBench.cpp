// How long equiv takes, through its command function, on pairs whose answer is known: ripple-
// carry adders of XOR/AND/OR full adders against NAND-only ones (16, 32 and 64 bits), a 32-bit
// one against a copy with one gate changed, and array multipliers (8, 16 and 32 bits, the
// last about 10,000 gates a side) against a rewrite of every gate and against a copy with one
// gate changed. The files are written once, outside the timed loops. bench/equiv-vs-abc.sh
// times whole processes beside a dedicated checker.
#include "CircuitFile.h"
#include "EquivCircuits.h"
#include "RunCli.h"
#include "TCircuit.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

// The file of a circuit made once per name, removed at exit.
class TFiles {
public:
    ~TFiles() {
        for (const auto& [name, path] : m_paths) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }

    const std::string& Path(const std::string& name,
                            const std::function<std::unique_ptr<TCircuit>()>& make) {
        auto found = m_paths.find(name);
        if (found == m_paths.end()) {
            const auto path =
                std::filesystem::temp_directory_path() /
                ("voltrix-equiv-bench-" + std::to_string(::getpid()) + "-" + name + ".vtx");
            SaveToFile(*make(), path.string());
            found = m_paths.emplace(name, path.string()).first;
        }
        return found->second;
    }

private:
    std::map<std::string, std::string> m_paths;
};

TFiles& Files() {
    static TFiles files;
    return files;
}

void TimeEquiv(benchmark::State& state, const std::string& a, const std::string& b, int expected) {
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunCli({"equiv", a, b}, out, err);
        if (status != expected) {
            state.SkipWithError(("wrong answer: " + out.str() + err.str()).c_str());
            break;
        }
        benchmark::DoNotOptimize(status);
    }
}

std::string Adder(int bits, TAdderStyle style) {
    const std::string name =
        "adder" + std::to_string(bits) + (style == TAdderStyle::NandOnly ? "nand" : "xor");
    return Files().Path(name, [=] { return RippleCarryAdder(bits, style); });
}

std::string Multiplier(int bits) {
    return Files().Path("multiplier" + std::to_string(bits), [=] { return ArrayMultiplier(bits); });
}

void BM_EquivAdderNandOnly(benchmark::State& state) {
    const int bits = int(state.range(0));
    TimeEquiv(state, Adder(bits, TAdderStyle::XorAndOr), Adder(bits, TAdderStyle::NandOnly),
              kCliOk);
}
BENCHMARK(BM_EquivAdderNandOnly)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_EquivAdderOneGateChanged(benchmark::State& state) {
    const int bits = int(state.range(0));
    const std::string changed = Files().Path("adder" + std::to_string(bits) + "changed", [=] {
        return WithOneGateChanged(*RippleCarryAdder(bits, TAdderStyle::XorAndOr), 40);
    });
    TimeEquiv(state, Adder(bits, TAdderStyle::XorAndOr), changed, kCliDiffer);
}
BENCHMARK(BM_EquivAdderOneGateChanged)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_EquivMultiplierRewritten(benchmark::State& state) {
    const int bits = int(state.range(0));
    const std::string rewritten =
        Files().Path("multiplier" + std::to_string(bits) + "rewritten",
                     [=] { return Rewritten(*ArrayMultiplier(bits), 5); });
    TimeEquiv(state, Multiplier(bits), rewritten, kCliOk);
}
BENCHMARK(BM_EquivMultiplierRewritten)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_EquivMultiplierOneGateChanged(benchmark::State& state) {
    const int bits = int(state.range(0));
    const std::string changed = Files().Path("multiplier" + std::to_string(bits) + "changed", [=] {
        return WithOneGateChanged(*Rewritten(*ArrayMultiplier(bits), 5), 777);
    });
    TimeEquiv(state, Multiplier(bits), changed, kCliDiffer);
}
BENCHMARK(BM_EquivMultiplierOneGateChanged)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond);

} // namespace
