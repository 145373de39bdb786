// Times StrToInt against std::from_chars and std::strtol on the same texts. Each text is built
// once before the timed loop, for all three alike.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/SysUtils.h"

namespace {

struct BenchText {
    const char* Name;
    std::string Text; // what StrToInt gets
    std::string Digits; // what from_chars and strtol get
    int Base;
};

// from_chars and strtol take no "$" prefix, so they get the same digits without it in base 16.
const BenchText kTexts[] = {
    {"short_0", "0", "0", 10},
    {"short_42", "42", "42", 10},
    {"short_100", "100", "100", 10},
    {"short_007", "007", "007", 10},
    {"long_int32_min", "-2147483648", "-2147483648", 10},
    {"hex_int32_max", "$7FFFFFFF", "7FFFFFFF", 16},
};

void TimeStrToInt(benchmark::State& State, const BenchText& Case)
{
    std::string Text = Case.Text;
    for (auto _ : State) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop only counts
        // Lets the compiler assume the text changes, so no call is hoisted out of the loop.
        benchmark::DoNotOptimize(Text);
        int32_t Value = StrToInt(Text);
        benchmark::DoNotOptimize(Value);
    }
}

void TimeFromChars(benchmark::State& State, const BenchText& Case)
{
    std::string Text = Case.Digits;
    for (auto _ : State) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop only counts
        benchmark::DoNotOptimize(Text);
        int32_t Value = 0;
        // A constant base at each call, so from_chars gets its fastest code for base 10.
        const char* const End = Text.data() + Text.size();
        auto Result = Case.Base == 16 ? std::from_chars(Text.data(), End, Value, 16)
                                      : std::from_chars(Text.data(), End, Value, 10);
        benchmark::DoNotOptimize(Value);
        benchmark::DoNotOptimize(Result);
    }
}

void TimeStrtol(benchmark::State& State, const BenchText& Case)
{
    std::string Text = Case.Digits;
    for (auto _ : State) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop only counts
        benchmark::DoNotOptimize(Text);
        long Value = std::strtol(Text.c_str(), nullptr, Case.Base);
        benchmark::DoNotOptimize(Value);
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const BenchText& Case : kTexts) {
        const std::string Name = Case.Name;
        benchmark::RegisterBenchmark((Name + "/StrToInt").c_str(), TimeStrToInt, Case);
        benchmark::RegisterBenchmark((Name + "/from_chars").c_str(), TimeFromChars, Case);
        benchmark::RegisterBenchmark((Name + "/strtol").c_str(), TimeStrtol, Case);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
