// A lobby filter as another client writes it, against one listed room.
#include "FuzzInput.h"
#include "services/realtime/SqlFilter.h"

using services::realtime::Hashtable;
using services::realtime::SqlFilter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Hashtable room{{"C0", "Desert"}, {"C1", 3}, {"C2", 1.5f}, {"C3", true}, {"C4", "it's"},
                                {std::uint8_t{255}, 8}};
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SqlFilter filter = SqlFilter::Parse(text);
    if (!filter.IsValid()) {
        FUZZ_CHECK(!filter.Error().empty());
        FUZZ_CHECK(!filter.Matches(room));
        return 0;
    }
    const bool matches = filter.Matches(room);
    // NOT of a valid filter is valid (when it still fits) and says the opposite.
    if (text.size() + 6 <= SqlFilter::kMaxLength) {
        const SqlFilter negated = SqlFilter::Parse("NOT (" + text + ")");
        if (negated.IsValid()) FUZZ_CHECK(negated.Matches(room) == !matches);
    }
    return 0;
}
