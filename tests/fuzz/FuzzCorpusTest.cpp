#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FuzzTargets.h"

namespace kelvane::fuzz {
namespace {

namespace fs = std::filesystem;

// Every file of the target's seed corpus and of its saved crash inputs, in name order.
std::vector<fs::path> Inputs(const std::string& target)
{
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "crashes"}) {
        const fs::path folder = fs::path(KELVANE_FUZZ_DIR) / kind / target;
        if (fs::is_directory(folder)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                if (entry.is_regular_file() && entry.path().filename() != "README.md") {
                    inputs.push_back(entry.path());
                }
            }
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class FuzzCorpus : public ::testing::TestWithParam<NamedTarget> {};

// A fault the fuzzer found once stays fixed: the target runs over every kept input (a broken promise or a
// sanitizer report aborts the test program).
TEST_P(FuzzCorpus, EveryKeptInputRunsClean)
{
    const std::vector<fs::path> inputs = Inputs(GetParam().name);
    ASSERT_FALSE(inputs.empty()) << "no seed corpus for " << GetParam().name;
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(path.string());
        GetParam().run(bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(Targets()),
                         [](const ::testing::TestParamInfo<NamedTarget>& param) { return std::string(param.param.name); });

} // namespace
} // namespace kelvane::fuzz
