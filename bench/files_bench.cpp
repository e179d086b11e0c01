// How long the shared files take to read and write: one settings record, one note.
#include "notefile.h"
#include "settableclock.h"
#include "settingsrecordfile.h"

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
