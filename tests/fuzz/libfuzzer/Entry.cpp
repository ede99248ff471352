// The libFuzzer entry of one target, compiled once per target with KELVANE_FUZZ_TARGET naming it.
#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const kelvane::fuzz::Target target = kelvane::fuzz::FindTarget(KELVANE_FUZZ_TARGET);
    target(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
