// How the program grows with a card: generated cards with 12, 48 and 192 circles (in groups of
// four, a panel each) on photographs of 600 x 206, 1200 x 412 and 2400 x 824 pixels, each
// measured for start-up to the first complete picture (median wall time, processor time and
// peak memory over RUNS starts), `jumper-setup --check` (median wall time) and hover -> popup
// shown again (median over 200 enters in one run). Then the cost per circle and per megapixel, for
// each step of the table: a cost that rises from the first step to the second grows faster than
// linearly.
//
//   scale_driver PROBE PROGRAM FOLDER [RUNS] [--instructions]
//
// With --instructions, start-up, --check and a round of hovering (enter, popup shown, leave)
// are also counted in instructions under valgrind: a count the same from run to run, where
// times on a busy machine vary.

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board_render.h"
#include "scale_card.h"

namespace {

namespace fs = std::filesystem;

struct Size {
  int Width, Height;
  double Megapixels() const { return double(Width) * Height / 1e6; }
};
constexpr Size kSizes[] = {{600, 206}, {1200, 412}, {2400, 824}};
constexpr int kCircles[] = {12, 48, 192};
constexpr int kHoverRounds = 200;

struct Run {
  double Seconds;
  double CpuSeconds; // user and system: without the waits for the display server
  long PeakKiB;
  std::string Out, Err;
};

// Runs a program to its end, keeping its standard output (and standard error, when asked);
// fails the benchmark unless it ends well.
Run RunProgram(const std::vector<std::string>& args, bool keepErr = false) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) std::exit(1);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    if (keepErr) ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Run run{};
  // Both pipes read as they fill: neither blocks the program while the other is waited on.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  for (int open = 2; open > 0;) {
    if (::poll(fds, 2, -1) < 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !fds[k].revents) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
      if (n > 0) {
        (k == 0 ? run.Out : run.Err).append(buffer, size_t(n));
      } else {
        fds[k].fd = -1;
        --open;
      }
    }
  }
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto time = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  run.CpuSeconds = time(usage.ru_utime) + time(usage.ru_stime);
  run.PeakKiB = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s %s failed (status %d): %s%s\n", args[0].c_str(), args[1].c_str(),
                 status, run.Out.c_str(), run.Err.c_str());
    std::exit(1);
  }
  return run;
}

template <class T> T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// What is measured of one card, in the order the table shows it.
enum TMetric {
  mStart,
  mCpu,
  mPeak,
  mCheck,
  mHover,
  mStartInstructions,
  mCheckInstructions,
  mHoverInstructions,
  kMetrics
};
struct TMetricInfo {
  const char* Name;
  const char* Unit;
};
constexpr TMetricInfo kMetricInfo[kMetrics] = {
    {"start", "ms"}, {"cpu", "ms"},        {"memory", "KiB"},    {"check", "ms"},
    {"hover", "us"}, {"start", "M instr"}, {"check", "M instr"}, {"hover", "k instr"}};
using Row = std::array<double, kMetrics>;

// The instructions a program runs, counted by valgrind's callgrind: the same from run to run,
// whatever else the machine is doing.
double Instructions(std::vector<std::string> args) {
  args.insert(args.begin(),
              {"/usr/bin/valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"});
  const Run run = RunProgram(args, true);
  // The program's own count: Qt may fork a child (to start a session bus), counted apart.
  const std::string pid = run.Err.substr(0, run.Err.find("== ") + 2);
  const std::string mark = pid + " Collected : ";
  const size_t at = run.Err.find(mark);
  return at == std::string::npos ? 0 : std::atof(run.Err.c_str() + at + mark.size()) / 1e6;
}

// The card's folder: its photograph and description.
std::string MakeCard(const fs::path& folder, Size size, int circles) {
  const fs::path dir = folder / (std::to_string(size.Width) + "x" + std::to_string(size.Height) +
                                 "-" + std::to_string(circles));
  fs::create_directories(dir);
  const board::CardLayout card = board::GeneratedCard(size.Width, size.Height, circles);
  const std::vector<std::uint8_t> jpeg = board::PhotoJpeg(card);
  std::ofstream(dir / "board.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
  std::ofstream(dir / "card.desc") << ScaleCardDescription(card, "board.jpg");
  return (dir / "card.desc").string();
}

// The cost per step of `steps` (circles or megapixels) from the first value to the second and
// from the second to the third, for each metric measured.
void PrintSlopes(const Row (&rows)[3], const double (&steps)[3], const char* per, int metrics) {
  for (int m = 0; m < metrics; ++m) {
    const double first = (rows[1][m] - rows[0][m]) / (steps[1] - steps[0]);
    const double second = (rows[2][m] - rows[1][m]) / (steps[2] - steps[1]);
    std::printf("  %-7s %12.4f then %12.4f %s per %s (second / first %5.2f)\n", kMetricInfo[m].Name,
                first, second, kMetricInfo[m].Unit, per, first != 0 ? second / first : 0.0);
  }
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PROBE PROGRAM FOLDER [RUNS] [--instructions]\n", argv[0]);
    return 2;
  }
  const std::string probe = argv[1], program = argv[2];
  const fs::path folder = argv[3];
  int runs = 11;
  bool instructions = false;
  for (int i = 4; i < argc; ++i) {
    if (std::string(argv[i]) == "--instructions")
      instructions = true;
    else
      runs = std::max(1, std::atoi(argv[i]));
  }
  const int metrics = instructions ? kMetrics : mStartInstructions;
  Row rows[3][3];
  for (int s = 0; s < 3; ++s)
    for (int c = 0; c < 3; ++c) {
      const std::string card = MakeCard(folder, kSizes[s], kCircles[c]);
      RunProgram({probe, "start", card}); // warms the caches
      std::vector<double> start, cpu, peak, check;
      for (int r = 0; r < runs; ++r) {
        const Run run = RunProgram({probe, "start", card});
        start.push_back(run.Seconds * 1e3);
        cpu.push_back(run.CpuSeconds * 1e3);
        peak.push_back(double(run.PeakKiB));
        check.push_back(RunProgram({program, "--check", card}).Seconds * 1e3);
      }
      Row& row = rows[s][c];
      row[mStart] = Median(start);
      row[mCpu] = Median(cpu);
      row[mPeak] = Median(peak);
      row[mCheck] = Median(check);
      row[mHover] =
          std::atof(RunProgram({probe, "hover", card, std::to_string(kHoverRounds)}).Out.c_str());
      if (instructions) {
        row[mStartInstructions] = Instructions({probe, "start", card});
        row[mCheckInstructions] = Instructions({program, "--check", card});
        // A round of hovering, leaving included: what 100 more rounds add, a hundredth of it.
        row[mHoverInstructions] = (Instructions({probe, "hover", card, "101"}) -
                                   Instructions({probe, "hover", card, "1"})) *
                                  10;
      }
      std::fprintf(stderr, "measured %dx%d with %d circles\n", kSizes[s].Width, kSizes[s].Height,
                   kCircles[c]);
    }

  std::printf("%-11s %7s |", "photograph", "circles");
  for (int m = 0; m < metrics; ++m)
    std::printf(" %13s", (std::string(kMetricInfo[m].Name) + " " + kMetricInfo[m].Unit).c_str());
  std::printf("\n");
  for (int s = 0; s < 3; ++s)
    for (int c = 0; c < 3; ++c) {
      std::printf("%4dx%-6d %7d |", kSizes[s].Width, kSizes[s].Height, kCircles[c]);
      for (int m = 0; m < metrics; ++m)
        std::printf(" %13.1f", rows[s][c][m]);
      std::printf("\n");
    }

  const double circleSteps[3] = {double(kCircles[0]), double(kCircles[1]), double(kCircles[2])};
  std::printf("\nCost per circle, from 12 to 48 circles and then from 48 to 192:\n");
  for (int s = 0; s < 3; ++s) {
    std::printf(" %dx%d:\n", kSizes[s].Width, kSizes[s].Height);
    PrintSlopes(rows[s], circleSteps, "circle", metrics);
  }
  const double pixelSteps[3] = {kSizes[0].Megapixels(), kSizes[1].Megapixels(),
                                kSizes[2].Megapixels()};
  std::printf("\nCost per megapixel, from 600x206 to 1200x412 and then to 2400x824:\n");
  for (int c = 0; c < 3; ++c) {
    std::printf(" %d circles:\n", kCircles[c]);
    const Row bySize[3] = {rows[0][c], rows[1][c], rows[2][c]};
    PrintSlopes(bySize, pixelSteps, "MP", metrics);
  }
  return 0;
}
