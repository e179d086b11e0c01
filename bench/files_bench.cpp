// How long the shared files take to read and write: one settings record, one note; and
// how fast GB18030 decodes text and bytes that are not text.
#include "core/formats/notefile.h"
#include "core/formats/notesizelimit.h"
#include "core/formats/settingsrecordfile.h"
#include "core/text/gb18030.h"
#include "core/time/settableclock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace {

class BenchFolder {
public:
    BenchFolder()
    {
        path = std::filesystem::temp_directory_path() / ("kivora bench " + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

void recordRead(benchmark::State &state)
{
    BenchFolder folder;
    kivora::SettingsRecordFile settings(folder.path);
    settings.write(kivora::SettingsRecord::ShowReminderNote, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.numericValue(kivora::SettingsRecord::CurrentNote));
}
BENCHMARK(recordRead);

void recordWrite(benchmark::State &state)
{
    BenchFolder folder;
    kivora::SettingsRecordFile settings(folder.path);
    int digit = 0;
    for (auto _ : state)
        settings.write(kivora::SettingsRecord::CurrentNote, 1 + (digit++ % 3));
}
BENCHMARK(recordWrite);

kivora::NoteRecord sampleNote(size_t characters)
{
    std::string text;
    while (text.size() < characters)
        text += "明天上午十点开会, remember the report.\r\n";
    return {"", text, 12640511, "宋体", 10.5f, false, false};
}

void noteLoad(benchmark::State &state)
{
    BenchFolder folder;
    kivora::SettableClock clock;
    kivora::NoteFile notes(folder.path, clock);
    kivora::NoteRecord note = sampleNote(static_cast<size_t>(state.range(0)));
    notes.save(1, note);
    for (auto _ : state)
        benchmark::DoNotOptimize(notes.load(1));
}
BENCHMARK(noteLoad)->Arg(200)->Arg(20000);

void noteSave(benchmark::State &state)
{
    BenchFolder folder;
    kivora::SettableClock clock;
    kivora::NoteFile notes(folder.path, clock);
    kivora::NoteRecord note = sampleNote(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        notes.save(1, note);
}
BENCHMARK(noteSave)->Arg(200)->Arg(20000);

std::string textBytes(size_t size)
{
    std::string bytes = *kivora::utf8ToGb18030(sampleNote(size).noteText);
    bytes.resize(size);
    return bytes;
}

// Bytes a damaged file may hold: 0xFF, which starts no character; a lead byte whose
// trail byte does not fit, among text.
std::string damagedBytes(size_t size, int kind)
{
    if (kind == 0)
        return std::string(size, '\xFF');
    std::string bytes;
    while (bytes.size() < size)
        bytes += "\xB1\xE3\x81 note \xFF";
    bytes.resize(size);
    return bytes;
}

void decodeText(benchmark::State &state)
{
    const std::string bytes = textBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kivora::gb18030ToUtf8(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(decodeText)->Arg(1 << 20)->Arg(4 << 20);

// range(1): 0 for all 0xFF, 1 for bad bytes among text.
void decodeDamaged(benchmark::State &state)
{
    const std::string bytes = damagedBytes(static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kivora::gb18030ToUtf8(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(decodeDamaged)->Args({1 << 20, 0})->Args({4 << 20, 0})->Args({1 << 20, 1})->Args({4 << 20, 1});

// A note file of 0xFF at the size limit (it never looks whole, so it is read again a few
// times, 100 ms of waiting in all), and one of 10 MB beyond it (not read).
void noteLoadDamaged(benchmark::State &state)
{
    BenchFolder folder;
    kivora::SettableClock clock;
    kivora::NoteFile notes(folder.path, clock);
    {
        std::FILE *file = std::fopen((folder.path / "note.dat").c_str(), "wb");
        const std::string bytes(static_cast<size_t>(state.range(0)), '\xFF');
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(notes.load(1));
}
BENCHMARK(noteLoadDamaged)->Arg(kivora::kNoteFileSizeLimit)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
