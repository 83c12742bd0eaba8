// The binary file buffer against the protobuf library doing the same file work by itself, and
// the batch encoding against encoding its events one by one. The sides take turns in rounds
// (bench/BenchRatio.h); printed as median ratios at the end:
//   adding one event            BufferAdd / LibraryAppend         target <= 1.5
//   start-up with 1000 events   BufferStartUp / LibraryParseLoop  target <= 1.3
//   encoding 100 events         EncodeEventSeq / EncodeEventsOneByOne (no target; about 1)

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <google/protobuf/io/zero_copy_stream_impl.h>
#include <google/protobuf/util/delimited_message_util.h>

#include "bench/BenchRatio.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/DataFolder.h"
#include "game/data/buffer/BufferFileBinary.h"
#include "game/data/event.pb.h"

namespace {

using Nox::Data::Buffer::BufferContext;
using Nox::Data::Buffer::BufferFileBinary;

// Events added before the file is emptied again (outside the timing), so neither side measures a
// file that keeps growing.
constexpr int EVENTS_PER_ROUND = 1000;
constexpr int EVENTS_AT_START_UP = 1000;
constexpr int EVENTS_PER_BATCH = 100;

// A level view as the client builds it: every record the client fills, typical lengths.
event::Event TypicalEvent(int number) {
    event::Event made;
    made.set_name("level-" + std::to_string(number % 25 + 1));
    made.set_type("view");
    made.mutable_content()->set_id("level-" + std::to_string(number % 25 + 1));
    made.mutable_content()->set_type("level");
    auto* value = made.add_eventvalues();
    value->set_key("duration");
    value->set_numericvalue(12.5);
    made.mutable_time()->set_seconds(1'700'000'000 + number);
    made.mutable_time()->set_nanos(123'456'700);
    auto* client = made.mutable_client();
    client->set_id("0f8fad5b-d9cb-469f-a165-70867728950e");
    client->set_minutessincelastsession(42);
    client->set_sessioncount(7);
    auto* device = client->mutable_device();
    device->set_ua("Pim/0.1 (Linux; x86_64)");
    device->mutable_hardware()->set_manufacturer("Generic");
    device->mutable_hardware()->set_platform("x86_64");
    device->mutable_os()->set_name("Linux");
    device->mutable_os()->set_version("6.1");
    auto* product = made.mutable_product();
    product->set_name("pim");
    product->set_version("0.1.0");
    product->set_platform("linux");
    product->set_sdkname("nox-data");
    product->set_sdkversion("1.0.0");
    product->set_family("games");
    product->set_viewid("level-3");
    product->set_previousviewid("menu");
    product->set_viewtype("level");
    product->set_previousviewtype("menu");
    return made;
}

BufferContext QuietContext() {
    BufferContext context;
    context.GameTime = [] { return 0.0; };
    return context;
}

void BufferAdd(benchmark::State& state) {
    const engine::testing::TempFolder folder("pim-bench");
    const engine::platform::DataFolder dataFolder(folder.Path());
    BufferFileBinary buffer(EVENTS_PER_ROUND * 2, 3600, EVENTS_PER_ROUND * 2, 100, dataFolder,
                            QuietContext());
    const auto event = TypicalEvent(1);
    int added = 0;
    for (auto _ : state) {
        if (!buffer.Add(event)) {
            state.SkipWithError("add failed");
            break;
        }
        if (++added == EVENTS_PER_ROUND) {
            state.PauseTiming();
            buffer.ClearAll();
            added = 0;
            state.ResumeTiming();
        }
    }
}

// The same record appended to the same kind of file by the library alone: open for appending,
// write one length-delimited message, close.
void LibraryAppend(benchmark::State& state) {
    const engine::testing::TempFolder folder("pim-bench");
    const auto path = folder / "direct.bin";
    const auto event = TypicalEvent(1);
    int added = 0;
    for (auto _ : state) {
        {
            std::ofstream file(path, std::ios::binary | std::ios::app);
            if (!google::protobuf::util::SerializeDelimitedToOstream(event, &file)) {
                state.SkipWithError("write failed");
                break;
            }
        }
        if (++added == EVENTS_PER_ROUND) {
            state.PauseTiming();
            std::filesystem::resize_file(path, 0);
            added = 0;
            state.ResumeTiming();
        }
    }
}

void WriteStartUpFile(const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < EVENTS_AT_START_UP; ++i) {
        google::protobuf::util::SerializeDelimitedToOstream(TypicalEvent(i), &file);
    }
}

void BufferStartUp(benchmark::State& state) {
    const engine::testing::TempFolder folder("pim-bench");
    const engine::platform::DataFolder dataFolder(folder.Path());
    WriteStartUpFile(folder / BufferFileBinary::FILE_NAME);
    for (auto _ : state) {
        BufferFileBinary buffer(10, 60, 2 * EVENTS_AT_START_UP, 100, dataFolder, QuietContext());
        if (buffer.NumberOfEvents() != EVENTS_AT_START_UP) {
            state.SkipWithError("start-up lost events");
            break;
        }
        benchmark::DoNotOptimize(buffer);
    }
}

// The same file read by the library alone: length-delimited parses in a loop into a list.
void LibraryParseLoop(benchmark::State& state) {
    const engine::testing::TempFolder folder("pim-bench");
    const auto path = folder / "direct.bin";
    WriteStartUpFile(path);
    for (auto _ : state) {
        std::vector<event::Event> events;
        events.reserve(40);  // what the buffer reserves for a limitCount of 10
        std::ifstream file(path, std::ios::binary);
        google::protobuf::io::IstreamInputStream stream(&file);
        bool cleanEnd = false;
        while (true) {
            event::Event parsed;
            if (!google::protobuf::util::ParseDelimitedFromZeroCopyStream(&parsed, &stream,
                                                                          &cleanEnd)) {
                break;
            }
            events.push_back(std::move(parsed));
        }
        if (events.size() != EVENTS_AT_START_UP) {
            state.SkipWithError("parse lost events");
            break;
        }
        benchmark::DoNotOptimize(events);
    }
}

event::EventSeq Batch() {
    event::EventSeq batch;
    for (int i = 0; i < EVENTS_PER_BATCH; ++i) {
        *batch.add_events() = TypicalEvent(i);
    }
    batch.mutable_timesent()->set_seconds(1'700'000'100);
    return batch;
}

void EncodeEventSeq(benchmark::State& state) {
    const auto batch = Batch();
    std::string body;
    for (auto _ : state) {
        body.clear();
        batch.SerializeToString(&body);
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}

void EncodeEventsOneByOne(benchmark::State& state) {
    const auto batch = Batch();
    std::string body;
    for (auto _ : state) {
        body.clear();
        for (const auto& event : batch.events()) {
            event.AppendToString(&body);
        }
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}

}  // namespace

int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Unit = benchmark::kMicrosecond;
    bench::Comparisons comparisons(
        {
            {{"BufferAdd", BufferAdd}, {"LibraryAppend", LibraryAppend}, "adding one event", 1.5},
            {{"BufferStartUp", BufferStartUp},
             {"LibraryParseLoop", LibraryParseLoop},
             "start-up with 1000 events",
             1.3},
            {{"EncodeEventSeq", EncodeEventSeq},
             {"EncodeEventsOneByOne", EncodeEventsOneByOne},
             "encoding 100 events"},
        },
        settings);
    return comparisons.Run(argc, argv);
}
