// Property values and their trees as a peer sends them: built from the bytes,
// then shown, sized, compared, copied and merged the way a room does.
#include "FuzzInput.h"
#include "services/realtime/Value.h"

#include <utility>

using services::realtime::Hashtable;
using services::realtime::Key;
using services::realtime::Value;

namespace {

// The builder's own depth stops here; limits on what a peer may send are the value's.
constexpr int kBuildDepth = 256;

Key MakeKey(fuzz::Input& in) {
    if (in.Byte() & 1) return Key{in.Byte()};
    return Key{in.Piece('\0')};
}

Value Make(fuzz::Input& in, int depth) {
    switch (in.Byte() % 12) {
    case 0: return Value{};
    case 1: return Value{(in.Byte() & 1) != 0};
    case 2: return Value{in.Byte()};
    case 3: return Value{in.Number<int>()};
    case 4: return Value{in.Number<float>()};
    case 5: return Value{in.Number<double>()};
    case 6: return Value{in.Piece('\0')};
    case 7: return Value{engine::Vector3{in.Number<float>(), in.Number<float>(), in.Number<float>()}};
    case 8: return Value{engine::Quaternion{in.Number<float>(), in.Number<float>(), in.Number<float>(), in.Number<float>()}};
    case 9: {
        Value::IntArray ints(in.Byte() % 16);
        for (int& i : ints) i = in.Number<int>();
        return Value{std::move(ints)};
    }
    case 10: {
        Value::Array items;
        if (depth < kBuildDepth)
            for (int n = in.Byte() % 8; n > 0 && !in.empty(); --n) items.push_back(Make(in, depth + 1));
        return Value{std::move(items)};
    }
    default: {
        Hashtable table;
        if (depth < kBuildDepth)
            for (int n = in.Byte() % 8; n > 0 && !in.empty(); --n) {
                Key key = MakeKey(in);
                table.Set(std::move(key), Make(in, depth + 1));
            }
        return Value{std::move(table)};
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const Value first = Make(in, 0);
    const Value second = Make(in, 0);
    (void)first.ToString();
    (void)first.WireSize();
    const Value copy = first;
    FUZZ_CHECK(copy.WireSize() == first.WireSize());
    FUZZ_CHECK(copy.ToString() == first.ToString());
    (void)(first == second);

    // A change set merged into a table: no null stays behind.
    if (const auto* changes = second.If<Hashtable>()) {
        Hashtable room;
        if (const auto* table = first.If<Hashtable>()) room.Merge(*table);
        room.Merge(*changes);
        for (const auto& [key, value] : room) FUZZ_CHECK(!value.IsNull());
        (void)Value{room}.ToString();
    }
    return 0;
}
