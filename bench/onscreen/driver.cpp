// How soon a popup is on the screen, as a user sees it: from the pointer's move onto a circle,
// made through XTest, to the popup's pixels in the X server's frame buffer, and from the move off
// it to their going; for its first show, for each show again and for each hide. Ours and the
// plain Qt program (plain.cpp) are started in turn, the order changing each round, so both meet
// the same machine and window manager; each start gives one first show and a few shows again.
//
// The pixels are read with GetImage of a small piece of the popup's text, every 0.2 ms. The
// frame buffer is what the screen shows, whatever draws it: the program, the window manager's
// frame or a compositing manager. A change is only a start (a compositor may fade a window in, a
// window manager may put it elsewhere first), so the time taken is the first look at the
// content the piece settles on, once it has not changed for a while, and that content must be the
// popup's own in its place (or, after a hide, what lay beneath). Damage events would say that
// something was drawn, not that it is the popup where it belongs, and shared memory would save
// little on 6 KB.
//
// Each program runs with xcb_count.so preloaded, which logs its requests and its waits for
// replies into a file mapped here, so the round trips between a move and the first frame are
// counted and named for both.
//
// Each ratio comes with the range in which nine in ten of its resamplings fall, the starts drawn
// again with their steps: a difference inside it is noise.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h> // after <cstdio>, which it needs
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include "bench/onscreen/xcb_log.h"

extern char** environ;

namespace {

uint64_t Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "onscreen: %s\n", message.c_str());
  std::exit(1);
}

// The place where the circle and the popup are, relative to the photograph's top-left pixel.
constexpr int kCircleX = 52 + 7, kCircleY = 63 + 11;
constexpr int kOffX = 520, kOffY = 120; // on the board, away from every circle and corridor
// A piece of the popup's read-only text, relative to its client area: the first line's start.
constexpr int kPieceX = 10, kPieceY = 70, kPieceW = 96, kPieceH = 16;
constexpr uint64_t kPoll = 200'000;         // ns between looks
constexpr uint64_t kSettled = 250'000'000;  // unchanged this long: the content it settles on
constexpr uint64_t kGiveUp = 4'000'000'000; // no settled content by then: a miss
constexpr int kRestMs = 250;                // between one step's end and the next move

// ---------------------------------------------------------------------------------------------
// The X server, as the benchmark sees it.

class X {
public:
  X() {
    m_c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_c)) Fail("cannot connect to the X server");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_root = screen->root;
    m_width = screen->width_in_pixels;
    m_height = screen->height_in_pixels;
    xcb_query_extension_reply_t* test =
        xcb_query_extension_reply(m_c, xcb_query_extension(m_c, 5, "XTEST"), nullptr);
    if (!test || !test->present) Fail("the X server has no XTEST");
    std::free(test);
  }
  ~X() { xcb_disconnect(m_c); }

  xcb_atom_t Atom(const char* name) {
    if (auto it = m_atoms.find(name); it != m_atoms.end()) return it->second;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return m_atoms[name] = atom;
  }

  std::string AtomName(xcb_atom_t atom) {
    for (const auto& [name, known] : m_atoms)
      if (known == atom) return name;
    xcb_get_atom_name_reply_t* reply =
        xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, atom), nullptr);
    std::string name = reply ? std::string(xcb_get_atom_name_name(reply),
                                           size_t(xcb_get_atom_name_name_length(reply)))
                             : std::to_string(atom);
    std::free(reply);
    m_atoms[name] = atom;
    return name;
  }

  std::vector<uint32_t> Property(xcb_window_t window, const char* name, xcb_atom_t type) {
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, window, Atom(name), type, 0, 4096), nullptr);
    if (reply && reply->format == 32) {
      auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
      values.assign(v, v + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
  }

  std::string Title(xcb_window_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 256),
        nullptr);
    std::string title;
    if (reply && reply->format == 8)
      title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return title;
  }

  bool Viewable(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
  }

  // The managed, viewable window with this title, if there is one.
  std::optional<xcb_window_t> Find(const std::string& title) {
    for (uint32_t window : Property(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
      if (Title(window) == title && Viewable(window)) return window;
    return std::nullopt;
  }
  std::optional<xcb_window_t> Await(const std::string& title, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (auto window = Find(title)) return window;
      SleepMs(50);
    }
    return std::nullopt;
  }
  bool AwaitGone(const std::string& title, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (!Find(title)) return true;
      SleepMs(50);
    }
    return false;
  }

  struct Rect {
    int x, y, w, h;
  };
  // The client area on the screen.
  Rect Client(xcb_window_t window) {
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        m_c, xcb_translate_coordinates(m_c, window, m_root, 0, 0), nullptr);
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
    Rect r{at ? at->dst_x : 0, at ? at->dst_y : 0, size ? size->width : 0, size ? size->height : 0};
    std::free(at);
    std::free(size);
    return r;
  }
  // The window manager's frame: left, right, top, bottom.
  std::vector<uint32_t> Frame(xcb_window_t window) {
    std::vector<uint32_t> f = Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (f.size() != 4) f.assign(4, 0);
    return f;
  }

  // Pixels of the screen, 0x00RRGGBB, row by row; empty when the server refuses.
  std::vector<uint32_t> Grab(int x, int y, int w, int h) {
    std::vector<uint32_t> pixels;
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(m_c,
                            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(x),
                                          int16_t(y), uint16_t(w), uint16_t(h), ~0u),
                            nullptr);
    if (reply && xcb_get_image_data_length(reply) == w * h * 4) {
      auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
      pixels.assign(data, data + size_t(w) * size_t(h));
      for (uint32_t& p : pixels)
        p &= 0xffffff;
    }
    std::free(reply);
    return pixels;
  }

  // The pointer moves there as a real one would, through the input devices.
  void MovePointer(int x, int y) {
    static xcb_extension_t xtest = {"XTEST", 0};
    struct {
      uint8_t major, minor;
      uint16_t length;
      uint8_t type, detail;
      uint8_t pad0[2];
      uint32_t time;
      xcb_window_t root;
      uint8_t pad1[8];
      int16_t x, y;
      uint8_t pad2[7];
      uint8_t device;
    } request{};
    static_assert(sizeof request == 36);
    request.type = XCB_MOTION_NOTIFY;
    request.root = m_root;
    request.x = int16_t(x);
    request.y = int16_t(y);
    const xcb_protocol_request_t kind = {.count = 2, .ext = &xtest, .opcode = 2, .isvoid = 1};
    iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_send_request(m_c, 0, parts + 2, &kind);
    xcb_flush(m_c);
  }

  // Asks the window manager to close the window, as its close button would.
  void Close(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("_NET_CLOSE_WINDOW");
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // a pager's request: no time stamp to check
    xcb_send_event(m_c, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_c);
  }

  int Width() const { return m_width; }
  int Height() const { return m_height; }

private:
  xcb_connection_t* m_c;
  xcb_window_t m_root;
  int m_width, m_height;
  std::map<std::string, xcb_atom_t> m_atoms;
};

// ---------------------------------------------------------------------------------------------
// The photograph, decoded as the program decodes it, to be found on the screen.

struct Photo {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels; // 0x00RRGGBB
};

Photo ReadPhoto(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) Fail(std::string("cannot read ") + path);
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  Photo photo;
  photo.w = int(info.output_width);
  photo.h = int(info.output_height);
  photo.pixels.resize(size_t(photo.w) * size_t(photo.h));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(&photo.pixels[size_t(info.output_scanline) * size_t(photo.w)]);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  for (uint32_t& p : photo.pixels)
    p &= 0xffffff;
  return photo;
}

// Where the photograph's top-left pixel is on the screen. Both programs centre it on the
// window's outer size below the menu bar, whose height is not known here: the rows below are
// searched for the photograph (the circles drawn over it make up the little that differs).
std::optional<std::pair<int, int>> FindPhoto(X& x, xcb_window_t window, const Photo& photo) {
  const X::Rect client = x.Client(window);
  const std::vector<uint32_t> f = x.Frame(window);
  const int outerW = client.w + int(f[0] + f[1]), outerH = client.h + int(f[2] + f[3]);
  const int left = client.x + (outerW - photo.w) / 2, top = client.y + (outerH - photo.h) / 2;
  constexpr int kSlack = 80;
  const int rows = std::min(photo.h + kSlack, x.Height() - top);
  if (left < 0 || top < 0 || left + photo.w > x.Width() || rows < photo.h) return std::nullopt;
  const std::vector<uint32_t> strip = x.Grab(left, top, photo.w, rows);
  if (strip.empty()) return std::nullopt;
  double best = 1e9;
  int bestDy = 0;
  for (int dy = 0; dy + photo.h <= rows; ++dy) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < photo.h; y += 3)
      for (int x0 = 0; x0 < photo.w; x0 += 3) {
        const uint32_t a = strip[size_t(y + dy) * size_t(photo.w) + size_t(x0)];
        const uint32_t b = photo.pixels[size_t(y) * size_t(photo.w) + size_t(x0)];
        for (int shift = 0; shift < 24; shift += 8)
          sum += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
        n += 3;
      }
    if (sum / n < best) {
      best = sum / n;
      bestDy = dy;
    }
  }
  if (best > 12) return std::nullopt; // a twentieth of the range, as the end-to-end tests take it
  return std::pair{left, top + bestDy};
}

uint32_t Hash(const std::vector<uint32_t>& pixels) {
  uint32_t h = 2166136261u;
  for (uint32_t p : pixels)
    h = (h ^ p) * 16777619u;
  return h;
}

// ---------------------------------------------------------------------------------------------
// One program, started with the counter preloaded.

class Program {
public:
  Program(const std::vector<std::string>& command, const std::vector<std::string>& extraEnv,
          const std::string& shim, const std::string& log, const std::string& output)
      : m_logPath(log) {
    const int fd = open(log.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ftruncate(fd, sizeof(xcblog::Log)) != 0) Fail("cannot make " + log);
    void* map = mmap(nullptr, sizeof(xcblog::Log), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED) Fail("cannot map " + log);
    m_log = static_cast<xcblog::Log*>(map);
    m_log->magic = xcblog::kMagic;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.emplace_back(*e);
    env.push_back("LD_PRELOAD=" + shim);
    env.push_back("XCB_LOG_FILE=" + log);
    for (const std::string& setting : extraEnv)
      env.push_back(setting);
    m_pid = fork();
    if (m_pid == 0) {
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      std::vector<char*> argv, envp;
      for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    if (m_pid < 0) Fail("cannot start " + command[0]);
  }
  ~Program() {
    Stop();
    munmap(m_log, sizeof(xcblog::Log));
    unlink(m_logPath.c_str());
  }
  bool Running() { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }
  // Waits for the program to end after its window was closed; ends it if it does not.
  void Stop() {
    if (m_pid <= 0) return;
    for (int i = 0; i < 100 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
      SleepMs(50);
    if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
      kill(m_pid, SIGTERM);
      SleepMs(500);
      if (waitpid(m_pid, nullptr, WNOHANG) == 0) kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    m_pid = 0;
  }
  // The events logged from `begin` to `end`.
  std::vector<xcblog::Event> Events(uint64_t begin, uint64_t end) const {
    std::vector<xcblog::Event> events;
    const uint64_t next = m_log->next.load(std::memory_order_acquire);
    const uint64_t first = next > xcblog::kCapacity ? next - xcblog::kCapacity : 0;
    for (uint64_t i = first; i < next; ++i) {
      const xcblog::Event& e = m_log->events[i % xcblog::kCapacity];
      if (e.begin >= begin && e.begin <= end) events.push_back(e);
    }
    return events;
  }

private:
  pid_t m_pid = 0;
  std::string m_logPath;
  xcblog::Log* m_log = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The measurement.

enum Step { FirstShow, ShowAgain, Hide, kSteps };
const char* const kStepNames[kSteps] = {"first show", "show again", "hide"};

// What the X connection did on the way from a move to the first frame.
struct Traffic {
  int requests = 0;
  int roundTrips = 0;
  double waitedMs = 0;
  std::vector<std::string> named;    // each round trip, with its wait
  std::vector<std::string> timeline; // every request, wait and event, from the move on
  // The program's own share, apart from the window manager's and the server's: from the
  // pointer's event coming in to the map (or unmap) going out, and from the popup's exposure
  // coming in to its first picture going out (negative when not seen).
  double toMap = -1, toPicture = -1;
};

struct Sample {
  double ms;
  Traffic traffic;
  int start; // which start of the program it came from
};

struct Results {
  std::vector<Sample> steps[kSteps];
  int misses[kSteps] = {};
};

const char* CoreRequest(uint8_t opcode) {
  static const char* const names[] = {nullptr,
                                      "CreateWindow",
                                      "ChangeWindowAttributes",
                                      "GetWindowAttributes",
                                      "DestroyWindow",
                                      "DestroySubwindows",
                                      "ChangeSaveSet",
                                      "ReparentWindow",
                                      "MapWindow",
                                      "MapSubwindows",
                                      "UnmapWindow",
                                      "UnmapSubwindows",
                                      "ConfigureWindow",
                                      "CirculateWindow",
                                      "GetGeometry",
                                      "QueryTree",
                                      "InternAtom",
                                      "GetAtomName",
                                      "ChangeProperty",
                                      "DeleteProperty",
                                      "GetProperty",
                                      "ListProperties",
                                      "SetSelectionOwner",
                                      "GetSelectionOwner",
                                      "ConvertSelection",
                                      "SendEvent",
                                      "GrabPointer",
                                      "UngrabPointer",
                                      "GrabButton",
                                      "UngrabButton",
                                      "ChangeActivePointerGrab",
                                      "GrabKeyboard",
                                      "UngrabKeyboard",
                                      "GrabKey",
                                      "UngrabKey",
                                      "AllowEvents",
                                      "GrabServer",
                                      "UngrabServer",
                                      "QueryPointer",
                                      "GetMotionEvents",
                                      "TranslateCoordinates",
                                      "WarpPointer",
                                      "SetInputFocus",
                                      "GetInputFocus",
                                      "QueryKeymap",
                                      "OpenFont",
                                      "CloseFont",
                                      "QueryFont",
                                      "QueryTextExtents",
                                      "ListFonts",
                                      "ListFontsWithInfo",
                                      "SetFontPath",
                                      "GetFontPath",
                                      "CreatePixmap",
                                      "FreePixmap",
                                      "CreateGC",
                                      "ChangeGC",
                                      "CopyGC",
                                      "SetDashes",
                                      "SetClipRectangles",
                                      "FreeGC",
                                      "ClearArea",
                                      "CopyArea",
                                      "CopyPlane",
                                      "PolyPoint",
                                      "PolyLine",
                                      "PolySegment",
                                      "PolyRectangle",
                                      "PolyArc",
                                      "FillPoly",
                                      "PolyFillRectangle",
                                      "PolyFillArc",
                                      "PutImage",
                                      "GetImage"};
  return opcode < std::size(names) && names[opcode] ? names[opcode] : nullptr;
}

// The requests of the extensions a Qt program waits on.
const char* ExtensionRequest(const std::string& extension, uint8_t opcode) {
  if (extension == "XInputExtension") {
    static const char* const names[] = {
        "XIQueryPointer",     "XIWarpPointer",      "XIChangeCursor",      "XIChangeHierarchy",
        "XISetClientPointer", "XIGetClientPointer", "XISelectEvents",      "XIQueryVersion",
        "XIQueryDevice",      "XISetFocus",         "XIGetFocus",          "XIGrabDevice",
        "XIUngrabDevice",     "XIAllowEvents",      "XIPassiveGrabDevice", "XIPassiveUngrabDevice",
        "XIListProperties",   "XIChangeProperty",   "XIDeleteProperty",    "XIGetProperty",
        "XIGetSelectedEvents"};
    if (opcode >= 40 && opcode - 40 < int(std::size(names))) return names[opcode - 40];
  }
  if (extension == "MIT-SHM") {
    static const char* const names[] = {"ShmQueryVersion", "ShmAttach",       "ShmDetach",
                                        "ShmPutImage",     "ShmGetImage",     "ShmCreatePixmap",
                                        "ShmAttachFd",     "ShmCreateSegment"};
    if (opcode < std::size(names)) return names[opcode];
  }
  return nullptr;
}

// A request as a trace would show it: its name, and the atom or name it is about.
std::string RequestName(X& x, const xcblog::Event& e) {
  if (e.extension[0]) {
    if (const char* name = ExtensionRequest(e.extension, e.opcode)) return name;
    return std::string(e.extension) + ":" + std::to_string(e.opcode);
  }
  const char* name = CoreRequest(e.opcode);
  if (!name) return e.opcode ? "request " + std::to_string(e.opcode) : "unknown request";
  if (e.opcode == 16) return std::string(name) + "(" + e.name + ")";
  if (e.atom) return std::string(name) + "(" + x.AtomName(e.atom) + ")";
  return name;
}

const char* EventName(const xcblog::Event& e) {
  static const char* const core[] = {
      "error",          "reply",          "KeyPress",         "KeyRelease",
      "ButtonPress",    "ButtonRelease",  "MotionNotify",     "EnterNotify",
      "LeaveNotify",    "FocusIn",        "FocusOut",         "KeymapNotify",
      "Expose",         "GraphicsExpose", "NoExposure",       "VisibilityNotify",
      "CreateNotify",   "DestroyNotify",  "UnmapNotify",      "MapNotify",
      "MapRequest",     "ReparentNotify", "ConfigureNotify",  "ConfigureRequest",
      "GravityNotify",  "ResizeRequest",  "CirculateNotify",  "CirculateRequest",
      "PropertyNotify", "SelectionClear", "SelectionRequest", "SelectionNotify",
      "ColormapNotify", "ClientMessage",  "MappingNotify",    "GenericEvent"};
  static const char* const input[] = {nullptr,           "XI_DeviceChanged", "XI_KeyPress",
                                      "XI_KeyRelease",   "XI_ButtonPress",   "XI_ButtonRelease",
                                      "XI_Motion",       "XI_Enter",         "XI_Leave",
                                      "XI_FocusIn",      "XI_FocusOut",      "XI_HierarchyChanged",
                                      "XI_PropertyEvent"};
  if (e.opcode == XCB_GE_GENERIC && e.atom < std::size(input) && input[e.atom])
    return input[e.atom];
  return e.opcode < std::size(core) ? core[e.opcode] : nullptr;
}

// What the connection did from the move (`begin`) to the first frame: the round trips, and
// everything in the order it happened.
Traffic Count(X& x, const std::vector<xcblog::Event>& events, uint64_t begin) {
  Traffic t;
  uint64_t pointer = 0, map = 0, expose = 0;
  for (const xcblog::Event& e : events) {
    const bool core = !e.extension[0];
    if (e.kind == xcblog::Arrived && !pointer &&
        (e.opcode == XCB_MOTION_NOTIFY || (e.opcode == XCB_GE_GENERIC && e.atom == 6)))
      pointer = e.begin;
    if (e.kind == xcblog::Sent && core && !map && pointer &&
        (e.opcode == XCB_MAP_WINDOW || e.opcode == XCB_UNMAP_WINDOW)) {
      map = e.begin;
      t.toMap = double(map - pointer) * 1e-6;
    }
    if (e.kind == xcblog::Arrived && map && !expose && e.opcode == XCB_EXPOSE) expose = e.begin;
    const bool picture =
        e.kind == xcblog::Sent && ((core && e.opcode == XCB_PUT_IMAGE) ||
                                   (std::strcmp(e.extension, "MIT-SHM") == 0 && e.opcode == 3));
    if (picture && expose && t.toPicture < 0) t.toPicture = double(e.begin - expose) * 1e-6;
    const double at = double(e.begin - begin) * 1e-6, ms = double(e.end - e.begin) * 1e-6;
    char text[160];
    if (e.kind == xcblog::Arrived) {
      const char* name = EventName(e);
      std::string what = name ? name : "event " + std::to_string(e.opcode);
      if (e.opcode == XCB_PROPERTY_NOTIFY || e.opcode == XCB_CLIENT_MESSAGE)
        what += "(" + x.AtomName(e.atom) + ")";
      std::snprintf(text, sizeof text, "+%.2f  in: %s", at, what.c_str());
      t.timeline.emplace_back(text);
      continue;
    }
    if (e.kind == xcblog::Sent) {
      ++t.requests;
      std::snprintf(text, sizeof text, "+%.2f  %s", at, RequestName(x, e).c_str());
      t.timeline.emplace_back(text);
      continue;
    }
    std::snprintf(text, sizeof text, "+%.2f  %s reply of %s%s", at,
                  e.waited ? "waited for the" : "took the", RequestName(x, e).c_str(),
                  e.waited ? "" : " (in already)");
    if (e.waited)
      std::snprintf(text + std::strlen(text), sizeof text - std::strlen(text), ": %.2f ms", ms);
    t.timeline.emplace_back(text);
    if (!e.waited) continue;
    ++t.roundTrips;
    t.waitedMs += ms;
    std::snprintf(text, sizeof text, "%s %.2f", RequestName(x, e).c_str(), ms);
    t.named.emplace_back(text);
  }
  return t;
}

// Moves the pointer and watches the piece of the screen until it settles; the time to the first
// look at what it settles on, and that content.
struct Watched {
  bool settled;
  uint64_t begin, shown;
  uint32_t content;
};
Watched MoveAndWatch(X& x, int px, int py, const X::Rect& piece) {
  const uint32_t before = Hash(x.Grab(piece.x, piece.y, piece.w, piece.h));
  uint32_t last = before;
  const uint64_t begin = Now();
  uint64_t changed = begin;
  bool moved = false;
  x.MovePointer(px, py);
  for (uint64_t look = begin + kPoll;; look += kPoll) {
    const uint64_t now = Now();
    if (look > now) std::this_thread::sleep_for(std::chrono::nanoseconds(look - now));
    const uint32_t h = Hash(x.Grab(piece.x, piece.y, piece.w, piece.h));
    const uint64_t seen = Now();
    if (h != last) {
      last = h;
      changed = seen;
      moved = true;
    }
    if (moved && seen - changed >= kSettled) return {true, begin, changed, last};
    if (seen - begin >= kGiveUp) return {false, begin, changed, last};
  }
}

struct Layout {
  int photoX, photoY;
  X::Rect piece;      // in the popup's text
  uint32_t shown = 0; // the piece while the popup is shown
  uint32_t gone = 0;  // and without it
};

const char* const kHelpTitle = "Instructions for Settings utility";

// Settings for our program alone, to try what the toolkit's own switches change:
// ONSCREEN_OURS_ENV="NAME=VALUE NAME=VALUE".
std::vector<std::string> OursEnvironment() {
  std::vector<std::string> settings;
  const char* given = std::getenv("ONSCREEN_OURS_ENV");
  for (const char* p = given ? given : ""; *p;) {
    const char* end = std::strchr(p, ' ');
    if (!end) end = p + std::strlen(p);
    if (end > p) settings.emplace_back(p, end);
    p = *end ? end + 1 : end;
  }
  return settings;
}

// A program measured: ours, the plain one, or another build of ours to compare with.
struct Contender {
  std::string name;
  std::vector<std::string> command;
  std::vector<std::string> env; // set for it alone
  bool opensHelp;               // ours opens its help window at the first start
};

// Starts the program and waits until its board is on the screen, the help window closed.
std::optional<xcb_window_t> StartUp(X& x, Program& program, const Contender& who,
                                    const Photo& photo, int& photoX, int& photoY) {
  std::optional<xcb_window_t> main = x.Await("Setup", 30);
  if (!main) return std::nullopt;
  if (who.opensHelp) {
    // It opens by itself at the first start; the user closes it.
    std::optional<xcb_window_t> help = x.Await(kHelpTitle, 20);
    if (!help) return std::nullopt;
    x.Close(*help);
    if (!x.AwaitGone(kHelpTitle, 10)) return std::nullopt;
  }
  for (int i = 0; i < 100 && program.Running(); ++i) {
    if (auto at = FindPhoto(x, *main, photo)) {
      photoX = at->first;
      photoY = at->second;
      return main;
    }
    SleepMs(100);
  }
  return std::nullopt;
}

// One start of a program: its first show, then shows again, each followed by its hide. The
// first start of each program only learns where its popup's text stands and how it looks.
bool Round(X& x, const Contender& who, const std::string& shim, const std::string& work,
           const Photo& photo, int reshows, Layout& layout, bool learn, int start,
           Results& results) {
  x.MovePointer(x.Width() - 10, x.Height() - 10); // off the board while it starts
  const std::string& name = who.name;
  Program program(who.command, who.env, shim, work + "/" + name + ".xcblog",
                  work + "/" + name + ".out");
  int photoX = 0, photoY = 0;
  std::optional<xcb_window_t> main = StartUp(x, program, who, photo, photoX, photoY);
  if (!main) {
    std::fprintf(stderr, "onscreen: %s did not show its board; it wrote:\n", name.c_str());
    if (FILE* out = std::fopen((work + "/" + name + ".out").c_str(), "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, out))
        std::fputs(line, stderr);
      std::fclose(out);
    }
    return false;
  }
  const int onX = photoX + kCircleX, onY = photoY + kCircleY;
  const int offX = photoX + kOffX, offY = photoY + kOffY;
  x.MovePointer(offX, offY);
  SleepMs(400);
  if (learn) {
    layout.photoX = photoX;
    layout.photoY = photoY;
    x.MovePointer(onX, onY);
    std::optional<xcb_window_t> popup = x.Await("Output Termination", 10);
    if (!popup) Fail(name + ": no popup at the hover");
    SleepMs(1000);
    const X::Rect client = x.Client(*popup);
    layout.piece = {client.x + kPieceX, client.y + kPieceY, kPieceW, kPieceH};
    layout.shown = Hash(x.Grab(layout.piece.x, layout.piece.y, kPieceW, kPieceH));
    std::printf("  %-5s popup's client area at %d,%d (%dx%d); the photograph at %d,%d\n",
                name.c_str(), client.x, client.y, client.w, client.h, photoX, photoY);
    x.MovePointer(offX, offY);
    if (!x.AwaitGone("Output Termination", 10)) Fail(name + ": the popup did not close");
    SleepMs(1000);
    layout.gone = Hash(x.Grab(layout.piece.x, layout.piece.y, kPieceW, kPieceH));
    if (layout.gone == layout.shown) Fail(name + ": the popup's text does not show");
  } else if (photoX != layout.photoX || photoY != layout.photoY) {
    Fail(name + ": the photograph moved since the first start");
  }
  for (int show = 0; show <= reshows; ++show) {
    for (Step step : {show == 0 ? FirstShow : ShowAgain, Hide}) {
      const bool showing = step != Hide;
      const Watched w = showing ? MoveAndWatch(x, onX, onY, layout.piece)
                                : MoveAndWatch(x, offX, offY, layout.piece);
      const bool right = w.settled && w.content == (showing ? layout.shown : layout.gone);
      if (!learn) {
        if (right)
          results.steps[step].push_back({double(w.shown - w.begin) * 1e-6,
                                         Count(x, program.Events(w.begin, w.shown), w.begin),
                                         start});
        else
          ++results.misses[step];
      }
      if (!right && showing) SleepMs(1000); // whatever came, let it go before the next step
      SleepMs(kRestMs);
    }
  }
  x.Close(*main);
  program.Stop();
  return true;
}

template <class T> T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Ratio {
  double value, low, high;
};

std::vector<double> Times(const std::vector<Sample>& samples) {
  std::vector<double> t;
  for (const Sample& s : samples)
    t.push_back(s.ms);
  return t;
}

// The samples of each start of a program together: the steps of one start share its moment on
// a busy machine, so they are drawn again as a whole, not one by one.
std::vector<std::vector<double>> ByStart(const std::vector<Sample>& samples) {
  std::map<int, std::vector<double>> starts;
  for (const Sample& s : samples)
    starts[s.start].push_back(s.ms);
  std::vector<std::vector<double>> grouped;
  for (auto& [start, times] : starts)
    grouped.push_back(std::move(times));
  return grouped;
}

// The ratio of the medians, and the 5th and 95th percentiles of it over resamplings of the
// programs' starts.
Ratio RatioOfMedians(const std::vector<Sample>& ours, const std::vector<Sample>& theirs) {
  std::mt19937 random(12345); // the same resamplings every time: only the runs vary
  const auto a = ByStart(ours), b = ByStart(theirs);
  auto redraw = [&](const std::vector<std::vector<double>>& starts) {
    std::uniform_int_distribution<size_t> pick(0, starts.size() - 1);
    std::vector<double> times;
    for (size_t i = 0; i < starts.size(); ++i) {
      const auto& start = starts[pick(random)];
      times.insert(times.end(), start.begin(), start.end());
    }
    return Median(times);
  };
  std::vector<double> ratios;
  for (int k = 0; k < 2000; ++k)
    ratios.push_back(redraw(a) / redraw(b));
  std::sort(ratios.begin(), ratios.end());
  return {Median(Times(ours)) / Median(Times(theirs)), ratios[ratios.size() / 20],
          ratios[ratios.size() - 1 - ratios.size() / 20]};
}

// The sample at the median of some measure: the round trips, to show what they were, or the
// time, to show where it went.
template <class By> const Sample& Typical(const std::vector<Sample>& samples, By by) {
  std::vector<const Sample*> sorted;
  for (const Sample& s : samples)
    sorted.push_back(&s);
  std::sort(sorted.begin(), sorted.end(),
            [&](const Sample* a, const Sample* b) { return by(*a) < by(*b); });
  return *sorted[sorted.size() / 2];
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& p : parts)
    text += (text.empty() ? "" : ", ") + p;
  return text.empty() ? "none" : text;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 8) {
    std::fprintf(stderr,
                 "usage: %s MANAGER PHOTO SHIM WORK OURS PLAIN RUNS [SHOWS-AGAIN] [SUMMARY]\n",
                 argv[0]);
    return 2;
  }
  const std::string manager = argv[1], shim = argv[3], work = argv[4];
  const Photo photo = ReadPhoto(argv[2]);
  const Contender ours{"ours", {argv[5]}, OursEnvironment(), true};
  // ONSCREEN_AGAINST=PROGRAM measures ours against another build of ours instead.
  const char* against = std::getenv("ONSCREEN_AGAINST");
  const Contender plain = against && *against ? Contender{"other", {against}, {}, true}
                                              : Contender{"plain", {argv[6], argv[2]}, {}, false};
  const int runs = std::atoi(argv[7]);
  const int reshows = argc > 8 ? std::atoi(argv[8]) : 3;
  const char* summary = argc > 9 ? argv[9] : nullptr;
  // Every request, wait and event of a typical step, for finding where the time goes.
  const bool timeline = std::getenv("ONSCREEN_TIMELINE") != nullptr;
  if (runs < 1 || reshows < 1) {
    std::fprintf(stderr, "%s: RUNS and SHOWS-AGAIN must be positive numbers\n", argv[0]);
    return 2;
  }
  X x;
  std::printf("%s:\n", manager.c_str());
  Layout oursLayout, plainLayout;
  Results oursResults, plainResults;
  if (!Round(x, ours, shim, work, photo, 1, oursLayout, true, -1, oursResults) ||
      !Round(x, plain, shim, work, photo, 1, plainLayout, true, -1, plainResults))
    return 1;
  // The photographs may stand a pixel apart (the menu bars' fonts differ); the popups may not.
  if (oursLayout.piece.x != plainLayout.piece.x || oursLayout.piece.y != plainLayout.piece.y)
    std::printf("  note: the two popups do not stand at the same place\n");
  for (int r = 0; r < runs; ++r) {
    // Each goes first in every other round.
    for (int k = 0; k < 2; ++k) {
      const bool oursNow = (r + k) % 2 == 0;
      if (!Round(x, oursNow ? ours : plain, shim, work, photo, reshows,
                 oursNow ? oursLayout : plainLayout, false, r,
                 oursNow ? oursResults : plainResults))
        return 1;
    }
  }
  FILE* table = summary ? std::fopen(summary, "a") : nullptr;
  if (table) std::fprintf(table, "| %s ", manager.c_str());
  for (int s = 0; s < kSteps; ++s) {
    const auto& a = oursResults.steps[s];
    const auto& b = plainResults.steps[s];
    if (a.empty() || b.empty()) {
      std::printf("  %-10s  too few samples (ours %zu, %s %zu)\n", kStepNames[s], a.size(),
                  plain.name.c_str(), b.size());
      if (table) std::fprintf(table, "| – | – | – ");
      continue;
    }
    const Ratio ratio = RatioOfMedians(a, b);
    std::printf("  %-10s  ours %6.2f ms  %-5s %6.2f ms  ratio %.2f (%.2f-%.2f)  "
                "[%zu and %zu samples; missed %d and %d]\n",
                kStepNames[s], Median(Times(a)), plain.name.c_str(), Median(Times(b)), ratio.value,
                ratio.low, ratio.high, a.size(), b.size(), oursResults.misses[s],
                plainResults.misses[s]);
    if (table)
      std::fprintf(table, "| %.1f ms | %.1f ms | %.2f (%.2f–%.2f) ", Median(Times(a)),
                   Median(Times(b)), ratio.value, ratio.low, ratio.high);
  }
  std::printf("  X traffic from the move to the first frame, median per step (requests, round "
              "trips, time waited for replies):\n");
  for (int s = 0; s < kSteps; ++s) {
    for (const auto* results : {&oursResults, &plainResults}) {
      const auto& samples = results->steps[s];
      if (samples.empty()) continue;
      std::vector<int> requests, trips;
      std::vector<double> waited;
      for (const Sample& sample : samples) {
        requests.push_back(sample.traffic.requests);
        trips.push_back(sample.traffic.roundTrips);
        waited.push_back(sample.traffic.waitedMs);
      }
      const Sample& typical =
          Typical(samples, [](const Sample& s) { return s.traffic.roundTrips; });
      std::printf("    %-10s %-5s %3d requests, %2d round trips, %5.2f ms waited; e.g. %s\n",
                  kStepNames[s], results == &oursResults ? "ours" : plain.name.c_str(),
                  Median(requests), Median(trips), Median(waited),
                  Joined(typical.traffic.named).c_str());
      if (table && s == ShowAgain) std::fprintf(table, "| %d ", Median(trips));
      std::vector<double> toMap, toPicture;
      for (const Sample& sample : samples) {
        if (sample.traffic.toMap >= 0) toMap.push_back(sample.traffic.toMap);
        if (sample.traffic.toPicture >= 0) toPicture.push_back(sample.traffic.toPicture);
      }
      if (!toMap.empty())
        std::printf("               the program's own part: pointer event to %s %.2f ms",
                    s == Hide ? "unmap" : "map", Median(toMap));
      if (!toPicture.empty()) std::printf(", exposure to first picture %.2f ms", Median(toPicture));
      if (!toMap.empty()) std::printf("\n");
      if (timeline) {
        const Sample& median = Typical(samples, [](const Sample& s) { return s.ms; });
        for (const std::string& line : median.traffic.timeline)
          std::printf("        %s\n", line.c_str());
        std::printf("        +%.2f  on the screen\n", median.ms);
      }
    }
  }
  if (table) {
    std::fprintf(table, "|\n");
    std::fclose(table);
  }
  return 0;
}
