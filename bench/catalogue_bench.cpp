// Saving one card in a catalogue of 100,000 cards, as the card editor does it: the file is
// read (to ask before replacing a card), then the card is written (read again under the
// lock, edited, written to a new file, flushed and renamed over the old one). The file lives
// in the system's temporary folder, so the flush reaches whatever device backs it.
//
//   cmake --build --preset release --target kavessa_bench
//   build/release/bin/kavessa_bench --benchmark_filter=Catalogue

#include "catalogue/catalogue.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kCards = 100000;

struct BigCatalogue {
    BigCatalogue() {
        dir = fs::temp_directory_path() / ("kavessa-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "Cards.ini";
        std::ofstream out(file, std::ios::binary);
        out << "; a large catalogue\n\n";
        for (int i = 0; i < kCards; ++i)
            out << "[Card " << i << "]\nLeft=" << 1 + i % 9 << "\nUp=" << 1 + (i / 9) % 9
                << "\nRight=A\nDown=" << 1 + (i / 81) % 9 << "\nElement=" << i % 9 << "\n\n";
    }
    ~BigCatalogue() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir, file;
};

void BM_CatalogueSaveOneCard(benchmark::State& state) {
    const BigCatalogue big;
    int round = 0;
    for (auto _ : state) {
        kav::Catalogue catalogue(big.file);
        benchmark::DoNotOptimize(catalogue.CardNames().size());
        const kav::CardEntry entry{"Card 50000", ++round % 2 ? "7" : "8", "1", "2", "3", 4};
        if (catalogue.WriteCard(entry))
            state.SkipWithError("the write was refused");
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(big.file)) / 1e6;
}
BENCHMARK(BM_CatalogueSaveOneCard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueAddOneCard(benchmark::State& state) {
    const BigCatalogue big;
    int round = 0;
    for (auto _ : state) {
        kav::Catalogue catalogue(big.file);
        const kav::CardEntry entry{"New card " + std::to_string(++round), "7", "1", "2", "3", 4};
        if (catalogue.WriteCard(entry))
            state.SkipWithError("the write was refused");
    }
}
BENCHMARK(BM_CatalogueAddOneCard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueRead(benchmark::State& state) {
    const BigCatalogue big;
    for (auto _ : state) {
        const kav::Catalogue catalogue(big.file);
        benchmark::DoNotOptimize(catalogue.CardNames().size());
    }
}
BENCHMARK(BM_CatalogueRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
