#pragma once
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace kelvane::fuzz {

// One fuzz target: takes any bytes and must neither crash nor break a promise it checks. A broken promise
// aborts with its text, which libFuzzer (or the corpus replay) reports as a crash with the input saved.
using Target = void (*)(std::string_view input);

struct NamedTarget {
    const char* name; // also the folder of its seed corpus and saved crash inputs
    Target run;
};

// catalogue, save_record, preferences, text_format, text_table, level_resume.
const std::vector<NamedTarget>& Targets();
Target FindTarget(std::string_view name);

void CatalogueTarget(std::string_view input);
void SaveRecordTarget(std::string_view input);
void PreferencesTarget(std::string_view input);
void TextFormatTarget(std::string_view input);
void TextTableTarget(std::string_view input);
void LevelResumeTarget(std::string_view input);

[[noreturn]] inline void Broken(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "fuzz: promise broken: %s (%s:%d)\n", what, file, line);
    std::abort();
}

} // namespace kelvane::fuzz

#define FUZZ_EXPECT(condition)                                                                                     \
    do {                                                                                                           \
        if (!(condition)) {                                                                                        \
            ::kelvane::fuzz::Broken(#condition, __FILE__, __LINE__);                                              \
        }                                                                                                          \
    } while (false)
