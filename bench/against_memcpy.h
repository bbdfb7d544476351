#pragma once
// Times a piece of work against a raw memcpy of a given number of bytes, side by side in one
// loop so both see the same caches and clock. Counters: work_ns, memcpy_ns and their ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

template <class Work> void AgainstMemcpy(benchmark::State& state, size_t bytes, Work&& work) {
  using Clock = std::chrono::steady_clock;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  Clock::duration workTime{}, memcpyTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    work();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    memcpyTime += Clock::now() - t1;
    workTime += t1 - t0;
  }
  const double n = double(state.iterations());
  state.counters["work_ns"] = std::chrono::duration<double, std::nano>(workTime).count() / n;
  state.counters["memcpy_ns"] = std::chrono::duration<double, std::nano>(memcpyTime).count() / n;
  state.counters["ratio"] =
      double(workTime.count()) / double(std::max<Clock::rep>(1, memcpyTime.count()));
}
