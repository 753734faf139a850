// Composite formatting of a text that came from elsewhere (a translation, a
// server message) over arguments of every kind.
#include "FuzzInput.h"
#include "engine/Format.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    std::vector<engine::FormatArg> args;
    args.emplace_back(in.Number<int>());
    args.emplace_back(in.Number<long long>());
    args.emplace_back(in.Number<float>());
    args.emplace_back(in.Number<double>());
    args.emplace_back((in.Byte() & 1) != 0);
    args.emplace_back(in.Piece());
    const std::string format = in.Rest();
    (void)engine::Format(format, args);
    for (const auto& arg : args) (void)engine::ToInvariantString(arg);
    return 0;
}
