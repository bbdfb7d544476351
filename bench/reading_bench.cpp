// What reading a card description costs as it grows: descriptions of 1 000, 10 000 and 100 000
// circles, and of a list of as many items, each read into a card page and freed (as --card and
// every --watch reload do) and checked (as --check does), each in a process of its own. Printed:
// time and peak memory per circle or item and per byte of the description, and the ratio of each
// to the step before: a ratio near 1 is a cost that grows as the description does, one that
// grows with each step a cost that grows faster. Then a description of a million circles, which
// must be refused or read within seconds.
//
//   reading_bench [RUNS] [--instructions]
//
// Times and memory are medians of RUNS processes (3 unless told), less those of a page with
// nothing on it, measured the same way. Memory is the most the reading's C++ allocations held
// at once (the components, the parsed text, the lists; not the C libraries' own, such as the
// photograph's decoder), counted by this program's operator new: exact, where the process's peak
// resident size, shown beside it, moves by whole pages and the allocator's reserves. With
// --instructions the reading and the check are also counted in instructions under valgrind, once
// each: a count the same from run to run, where times on a busy machine vary.

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board_render.h"
#include "platform/application.h"
#include "platform/files.h"
#include "setupctrls/card_form.h"

// What the program's allocations hold, and the most they held since the count was last begun.
std::atomic<size_t> gHeld{0}, gMostHeld{0};

void* Allocate(std::size_t size) {
  void* memory = std::malloc(size ? size : 1);
  if (!memory) throw std::bad_alloc();
  const size_t held = gHeld += malloc_usable_size(memory);
  for (size_t most = gMostHeld; held > most && !gMostHeld.compare_exchange_weak(most, held);) {
  }
  return memory;
}

void Free(void* memory) noexcept {
  if (!memory) return;
  gHeld -= malloc_usable_size(memory);
  std::free(memory);
}

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* memory) noexcept {
  Free(memory);
}
void operator delete[](void* memory) noexcept {
  Free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  Free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  Free(memory);
}

namespace jumpersetup {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The most the allocations held over what they held when it began.
struct THeldCount {
  size_t Start = gHeld;
  THeldCount() { gMostHeld = Start; }
  size_t Most() const { return gMostHeld - Start; }
};

constexpr int kSteps[] = {1000, 10000, 100000};
constexpr int kMillion = 1000000;
constexpr int kPanels = 3; // the circles form three groups, a panel each

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// --- the descriptions ---

enum class TKind { Circles, Items };

// A page of `circles` circles in three groups over a small photograph, the groups' panels each
// with a list of two items, or (TKind::Items) one circle whose panel's list has `items` items.
// Written as the program's own descriptions are, a property a line.
std::string Description(TKind kind, int count) {
  const int circles = kind == TKind::Circles ? count : 1;
  std::ostringstream d;
  d << "object CardForm: TCardForm\n  Caption = 'Reading'\n  object BoardImage1: TBoardImage\n"
    << "    Picture = 'board.jpg'\n";
  for (int i = 0; i < circles; ++i)
    d << "    object Circle" << i << ": TBoardHighlight\n      Left = " << i % 50
      << "\n      Top = " << i % 40 << "\n      Width = 12\n      Height = 8\n"
      << "      RadioPanel = Panel" << i % kPanels << "\n      Title = 'Option " << i % kPanels
      << "'\n    end\n";
  d << "  end\n";
  for (int p = 0; p < kPanels; ++p) {
    d << "  object Panel" << p << ": TRadioPanel\n    object List" << p
      << ": TComboBox\n      Items.Strings = (\n";
    const int items = kind == TKind::Items && p == 0 ? count : 2;
    for (int i = 0; i < items; ++i)
      d << "        'Setting " << i << "'" << (i + 1 < items ? "\n" : ")\n");
    d << "    end\n  end\n";
  }
  d << "end\n";
  return d.str();
}

// A million circles, one a line, to stay within what a description file may be.
std::string MillionCircles() {
  std::string d = "object CardForm: TCardForm\n  object BoardImage1: TBoardImage\n";
  d.reserve(size_t(kMillion) * 48);
  for (int i = 0; i < kMillion; ++i)
    d += "    object C" + std::to_string(i) + ": TBoardHighlight Left = 1 end\n";
  return d + "  end\nend\n";
}

// --- one reading, in a process of its own ---

// --read FILE REPEATS: prints the seconds reading and freeing took (the median of REPEATS
// readings, so that a small one is timed as steadily as a large one) and the most a reading
// held; --check FILE REPEATS: the same of checking. Either prints the first fault, if any.
int Child(const std::string& what, const std::string& file, int repeats) {
  Application->Initialize(TWindowSystem::None);
  // What the first page of a process makes once (the class registry, the fonts, the toolkit's
  // caches) is not counted: a page with nothing on it goes first.
  const fs::path folder = fs::path(file).parent_path();
  // Read as the card's own pictures are: a picture that is not there (the photograph at twice
  // the resolution) is no picture, not an empty one.
  delete new TCardForm(nullptr, Description(TKind::Circles, 0), [&](const std::string& name) {
    return ReadFileInFolder(folder.string(), name);
  });
  std::string fault;
  std::vector<double> first, second;
  first.reserve(size_t(repeats));
  second.reserve(size_t(repeats));
  size_t mostHeld = 0;
  for (int i = 0; i < repeats; ++i) {
    const THeldCount held;
    Clock::time_point start = Clock::now();
    if (what == "--read") {
      TCardForm* page = nullptr;
      try {
        page = new TCardForm(nullptr, TCardFile{file});
      } catch (const std::exception& e) {
        fault = e.what();
      }
      first.push_back(Since(start));
      start = Clock::now();
      delete page;
      second.push_back(Since(start));
    } else {
      const std::vector<TCardFault> faults = TCardForm::Check(TCardFile{file});
      first.push_back(Since(start));
      second.push_back(0);
      // Warnings of meaning are part of the checking; only an error means it did not read.
      if (!faults.empty() && faults[0].Severity == TFaultSeverity::Error)
        fault = "line " + std::to_string(faults[0].Line) + ", column " +
                std::to_string(faults[0].Column) + ": " + faults[0].Message;
    }
    mostHeld = std::max(mostHeld, held.Most());
  }
  for (auto* times : {&first, &second})
    std::sort(times->begin(), times->end());
  std::printf("%.9f %.9f %zu\n", first[first.size() / 2], second[second.size() / 2], mostHeld);
  if (!fault.empty()) std::printf("%s\n", fault.c_str());
  DoneApplication();
  return 0;
}

struct TRun {
  double Seconds = 0, FreeSeconds = 0; // as the child measured them
  double HeldBytes = 0;                // the most its allocations held while it read
  double PeakMiB = 0;                  // the process's peak resident size
  long long Instructions = 0;
  std::string Fault;
};

std::string gSelf;

// Runs this program on one description, under valgrind when asked for its instruction count.
TRun Measure(const std::string& what, const std::string& file, int repeats,
             bool instructions = false) {
  const std::string times = std::to_string(repeats);
  int out[2];
  if (::pipe(out) != 0) std::exit(1);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    if (instructions) {
      // valgrind's summary goes to a file of its own, read below.
      ::execlp("valgrind", "valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
               ("--log-file=" + file + ".valgrind").c_str(), gSelf.c_str(), what.c_str(),
               file.c_str(), times.c_str(), nullptr);
    } else {
      ::execl(gSelf.c_str(), gSelf.c_str(), what.c_str(), file.c_str(), times.c_str(), nullptr);
    }
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, size_t(n));
  ::close(out[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "reading_bench %s %s failed (status %d): %s\n", what.c_str(), file.c_str(),
                 status, text.c_str());
    std::exit(1);
  }
  TRun run;
  std::istringstream lines(text);
  lines >> run.Seconds >> run.FreeSeconds >> run.HeldBytes;
  lines.ignore(1);
  std::getline(lines, run.Fault);
  run.PeakMiB = double(usage.ru_maxrss) / 1024;
  if (instructions) {
    std::ifstream log(file + ".valgrind");
    for (std::string line; std::getline(log, line);)
      if (const size_t at = line.find("Collected : "); at != std::string::npos)
        run.Instructions = std::atoll(line.c_str() + at + 12);
    fs::remove(file + ".valgrind");
  }
  return run;
}

// The median of `runs` measures: time of each part and peak memory apart.
TRun Median(const std::string& what, const std::string& file, int runs, int repeats) {
  std::vector<TRun> all;
  for (int i = 0; i < runs; ++i)
    all.push_back(Measure(what, file, repeats));
  auto median = [&](double TRun::*field) {
    std::vector<double> values;
    for (const TRun& r : all)
      values.push_back(r.*field);
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  TRun m = all.front();
  m.Seconds = median(&TRun::Seconds);
  m.FreeSeconds = median(&TRun::FreeSeconds);
  m.HeldBytes = median(&TRun::HeldBytes);
  m.PeakMiB = median(&TRun::PeakMiB);
  return m;
}

struct TStep {
  int Count;
  double Bytes;
  TRun Read, Check, ReadCount, CheckCount;
};

// What a step costs beyond a page with nothing on it, per circle or item.
struct TCost {
  double Read, Check, Memory, ReadInstructions, CheckInstructions;
};

TCost CostOf(const TStep& s, const TStep& empty) {
  const double n = s.Count;
  auto peak = [](const TStep& t) { return std::max(t.Read.HeldBytes, t.Check.HeldBytes); };
  return {(s.Read.Seconds + s.Read.FreeSeconds - empty.Read.Seconds - empty.Read.FreeSeconds) / n,
          (s.Check.Seconds - empty.Check.Seconds) / n, (peak(s) - peak(empty)) / n,
          double(s.ReadCount.Instructions - empty.ReadCount.Instructions) / n,
          double(s.CheckCount.Instructions - empty.CheckCount.Instructions) / n};
}

void Table(const char* unit, const std::vector<TStep>& steps, const TStep& empty,
           bool instructions) {
  std::printf("\n%7s %10s %8s %8s %8s %9s %8s | per one: %8s %8s %8s | per byte: %7s %7s\n", unit,
              "bytes", "read ms", "free ms", "check ms", "held MiB", "peak MiB", "read us",
              "check us", "memory B", "read ns", "memory");
  for (const TStep& s : steps) {
    const TCost c = CostOf(s, empty);
    std::printf("%7d %10.0f %8.1f %8.1f %8.1f %9.1f %8.1f |          %8.2f %8.2f %8.0f |"
                "           %7.1f %7.1f\n",
                s.Count, s.Bytes, s.Read.Seconds * 1e3, s.Read.FreeSeconds * 1e3,
                s.Check.Seconds * 1e3, std::max(s.Read.HeldBytes, s.Check.HeldBytes) / 1048576,
                std::max(s.Read.PeakMiB, s.Check.PeakMiB), c.Read * 1e6, c.Check * 1e6, c.Memory,
                c.Read * s.Count / s.Bytes * 1e9, c.Memory * s.Count / s.Bytes);
    if (instructions)
      std::printf("%7s instructions per one: read %.0f, check %.0f\n", "", c.ReadInstructions,
                  c.CheckInstructions);
  }
  // Each cost per circle or item against the step before: near 1 when it grows as the input.
  for (size_t i = 1; i < steps.size(); ++i) {
    const TCost a = CostOf(steps[i - 1], empty), b = CostOf(steps[i], empty);
    std::printf("  %d -> %d, per one: read %.2f, check %.2f, memory %.2f", steps[i - 1].Count,
                steps[i].Count, b.Read / a.Read, b.Check / a.Check, b.Memory / a.Memory);
    if (instructions)
      std::printf("; instructions read %.2f, check %.2f", b.ReadInstructions / a.ReadInstructions,
                  b.CheckInstructions / a.CheckInstructions);
    std::printf("\n");
  }
}

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  gSelf = fs::canonical("/proc/self/exe").string();
  if (argc == 4 && (std::strcmp(argv[1], "--read") == 0 || std::strcmp(argv[1], "--check") == 0))
    return Child(argv[1], argv[2], std::max(1, std::atoi(argv[3])));
  int runs = 3;
  bool instructions = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--instructions") == 0)
      instructions = true;
    else if ((runs = std::atoi(argv[i])) < 1) {
      std::fprintf(stderr, "usage: %s [RUNS] [--instructions]\n", argv[0]);
      return 2;
    }
  }

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/reading_bench.XXXXXX";
  if (!::mkdtemp(pattern.data())) return 1;
  const fs::path folder = pattern;
  board::RgbImage photo{64, 48, std::vector<std::uint8_t>(64 * 48 * 3, 128)};
  const std::vector<std::uint8_t> jpeg = board::EncodeJpeg(photo, 80);
  std::ofstream(folder / "board.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));

  auto step = [&](TKind kind, int count, const std::string& text) {
    const std::string file = (folder / "card.desc").string();
    std::ofstream(file) << text;
    // About a hundred thousand circles or items read by each process, a page with none as often
    // as one with the fewest.
    const int repeats = std::max(1, kSteps[2] / std::max(count, kSteps[0]));
    TStep s{count,
            double(text.size()),
            Median("--read", file, runs, repeats),
            Median("--check", file, runs, repeats),
            {},
            {}};
    for (const TRun* r : {&s.Read, &s.Check})
      if (!r->Fault.empty()) {
        std::fprintf(stderr, "%s of %d: %s\n", kind == TKind::Circles ? "circles" : "items", count,
                     r->Fault.c_str());
        std::exit(1);
      }
    if (instructions) {
      s.ReadCount = Measure("--read", file, 1, true);
      s.CheckCount = Measure("--check", file, 1, true);
    }
    return s;
  };
  std::printf("Reading, freeing and checking card descriptions; medians of %d runs each, less a "
              "page with nothing on it.\n",
              runs);
  const TStep empty = step(TKind::Circles, 0, Description(TKind::Circles, 0));
  std::printf("A page with nothing on it: read %.1f ms, free %.1f ms, check %.1f ms, held %.1f "
              "KiB, the process's peak %.1f MiB\n",
              empty.Read.Seconds * 1e3, empty.Read.FreeSeconds * 1e3, empty.Check.Seconds * 1e3,
              std::max(empty.Read.HeldBytes, empty.Check.HeldBytes) / 1024,
              std::max(empty.Read.PeakMiB, empty.Check.PeakMiB));
  for (TKind kind : {TKind::Circles, TKind::Items}) {
    std::vector<TStep> steps;
    for (int count : kSteps)
      steps.push_back(step(kind, count, Description(kind, count)));
    Table(kind == TKind::Circles ? "circles" : "items", steps, empty, instructions);
  }

  // A million circles: refused, or read, within seconds.
  const std::string file = (folder / "million.desc").string();
  const std::string million = MillionCircles();
  std::ofstream(file) << million;
  std::printf("\nA million circles (%.0f MB):\n", double(million.size()) / 1e6);
  for (const char* what : {"--read", "--check"}) {
    const auto start = Clock::now();
    const TRun run = Measure(what, file, 1);
    std::printf("  %s: %s in %.2f s, held %.1f MiB, peak %.1f MiB%s%s\n", what + 2,
                run.Fault.empty() ? "read" : "refused", Since(start), run.HeldBytes / 1048576,
                run.PeakMiB, run.Fault.empty() ? "" : ": ", run.Fault.c_str());
  }
  fs::remove_all(folder);
  return 0;
}
