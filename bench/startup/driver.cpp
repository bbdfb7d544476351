// Starts the program and the reference in turn, several times each, and reports the median wall
// time to the first complete paint, the median processor time (user and system; it leaves out the
// waits for the display server) and the median peak memory, with their ratios. On a shared machine
// one ratio moves by several hundredths from run to run, so each comes with the range in which
// nine in ten of its resamplings fall (the runs drawn again, with replacement).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

struct Sample {
  double seconds;
  double cpuSeconds;
  long peakKiB;
};

double Seconds(const timeval& t) {
  return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
}

Sample RunOnce(const char* program) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", program, status);
    std::exit(1);
  }
  return {seconds, Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss};
}

template <class T> T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Ratio {
  double value, low, high;
};

// The ratio of the medians, and the 5th and 95th percentiles of it over resamplings of the runs.
template <class T> Ratio RatioOfMedians(const std::vector<T>& ours, const std::vector<T>& theirs) {
  std::mt19937 random(12345); // the same resamplings every time: only the runs vary
  std::uniform_int_distribution<size_t> pick(0, ours.size() - 1);
  std::vector<double> ratios;
  std::vector<T> a(ours.size()), b(theirs.size());
  for (int k = 0; k < 2000; ++k) {
    for (size_t i = 0; i < a.size(); ++i)
      a[i] = ours[pick(random)];
    for (size_t i = 0; i < b.size(); ++i)
      b[i] = theirs[pick(random)];
    ratios.push_back(double(Median(a)) / double(Median(b)));
  }
  std::sort(ratios.begin(), ratios.end());
  return {double(Median(ours)) / double(Median(theirs)), ratios[ratios.size() / 20],
          ratios[ratios.size() - 1 - ratios.size() / 20]};
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM REFERENCE [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 31;
  if (runs < 1) {
    std::fprintf(stderr, "%s: RUNS must be a positive number\n", argv[0]);
    return 2;
  }
  std::vector<double> ours, theirs, oursCpu, theirsCpu;
  std::vector<long> oursMem, theirsMem;
  RunOnce(argv[1]); // warm the caches for both
  RunOnce(argv[2]);
  for (int i = 0; i < runs; ++i) {
    Sample a = RunOnce(argv[1]), b = RunOnce(argv[2]);
    ours.push_back(a.seconds);
    oursCpu.push_back(a.cpuSeconds);
    theirsCpu.push_back(b.cpuSeconds);
    oursMem.push_back(a.peakKiB);
    theirs.push_back(b.seconds);
    theirsMem.push_back(b.peakKiB);
  }
  const Ratio wall = RatioOfMedians(ours, theirs), cpu = RatioOfMedians(oursCpu, theirsCpu),
              mem = RatioOfMedians(oursMem, theirsMem);
  std::printf("start-up to the first complete picture: program %.1f ms, reference %.1f ms, "
              "ratio %.2f (%.2f-%.2f)\n",
              Median(ours) * 1e3, Median(theirs) * 1e3, wall.value, wall.low, wall.high);
  std::printf("processor time: program %.1f ms, reference %.1f ms, ratio %.2f (%.2f-%.2f)\n",
              Median(oursCpu) * 1e3, Median(theirsCpu) * 1e3, cpu.value, cpu.low, cpu.high);
  std::printf("peak memory: program %ld KiB, reference %ld KiB, ratio %.2f (%.2f-%.2f)\n",
              Median(oursMem), Median(theirsMem), mem.value, mem.low, mem.high);
  return 0;
}
