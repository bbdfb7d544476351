// Starts the program and the reference in turn, several times each, and reports the median wall
// time to the first complete paint, the median processor time (user and system; on a busy machine
// it varies less than the wall time, but leaves out the waits for the display server) and the
// median peak memory, with their ratios.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Sample {
  double seconds;
  double cpuSeconds;
  long peakKiB;
};

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }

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

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM REFERENCE [RUNS]\n", argv[0]);
    return 2;
  }
  int runs = argc > 3 ? std::atoi(argv[3]) : 9;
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
  double t = Median(ours), tr = Median(theirs);
  double c = Median(oursCpu), cr = Median(theirsCpu);
  long m = Median(oursMem), mr = Median(theirsMem);
  std::printf(
      "start-up to the first complete picture: program %.1f ms, reference %.1f ms, ratio %.2f\n",
      t * 1e3, tr * 1e3, t / tr);
  std::printf("processor time: program %.1f ms, reference %.1f ms, ratio %.2f\n", c * 1e3, cr * 1e3, c / cr);
  std::printf("peak memory: program %ld KiB, reference %ld KiB, ratio %.2f\n", m, mr, double(m) / double(mr));
  return 0;
}
