// HexToColor on arbitrary text. Properties: it never fails or reads past the text, alpha is
// always 255, it logs at most one error, and the colour it returns, written as text again, reads
// back as the same colour without an error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/framework/Colors.h"

namespace {

class CountingSink final : public engine::ILogSink {
public:
    void Write(const engine::LogEntry& /*entry*/) override { ++Count; }
    std::size_t Count = 0;
};

CountingSink& Sink() {
    static CountingSink* sink = nullptr;
    static const std::unique_ptr<engine::Engine> engine = [] {
        auto owned = std::make_unique<CountingSink>();
        sink = owned.get();
        engine::EngineSettings settings;
        settings.LogSink = std::move(owned);
        return std::make_unique<engine::Engine>(std::move(settings));
    }();
    return *sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Pim::Utils;
    CountingSink& sink = Sink();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    sink.Count = 0;
    const Color32 colour = Colors::HexToColor(text);
    if (colour.A != 255 || sink.Count > 1) {
        std::abort();
    }

    sink.Count = 0;
    const Color32 again = Colors::HexToColor(Colors::ColorToHex(colour));
    if (!(again == colour) || sink.Count != 0) {
        std::abort();
    }
    return 0;
}
