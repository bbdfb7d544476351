// Writes a card's photograph, and the application icons with the program's card (--help says
// how); --sizes prints the JPEG size at each quality, to retune a layout's quality.

#include "board_render.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

// A file that cannot be opened leaves the stream in its failed state, the write then does nothing,
// and the result is false.
bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

bool WritePng(const char* path, const board::RgbImage& image) {
  // The view borrows the pixels, so the image must outlive it. The row length is passed because
  // QImage otherwise expects rows padded to four bytes: 50 pixels take 150 bytes here, not 152.
  const QImage view(image.Pixels.data(), image.Width, image.Height, image.Width * 3,
                    QImage::Format_RGB888);
  return view.save(QString::fromLocal8Bit(path), "PNG");
}

constexpr const char* kUsage =
    "usage: board_photo_gen [--eight-port | --two-port] board.jpg\n"
    "       board_photo_gen board.jpg icon-48.png icon-128.png icon-256.png\n"
    "       board_photo_gen --sizes [--eight-port | --two-port]\n"
    "Writes a card's photograph: the program's four-port card, or with --eight-port the second\n"
    "card of the tests, or with --two-port the card of the example program; with the program's\n"
    "card, the application icons too. --sizes prints the JPEG size at each quality instead.\n";

// Every argument but the options is a file to write: a mistyped option must not become one.
int Run(int argc, char** argv) {
  // Null means that no card option was given. That differs from naming a card, since the icons go
  // with the default card alone.
  board::CardLayout (*card)() = nullptr;
  bool sizes = false;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--sizes") {
      sizes = true;
    } else if (arg == "--eight-port" || arg == "--two-port") {
      if (card) {
        std::fprintf(stderr, "board_photo_gen: one card at a time\n");
        return 2;
      }
      // Just the function is kept, so no layout is built until the whole command line has been
      // accepted.
      card = arg == "--eight-port" ? board::EightPortCard : board::TwoPortCard;
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "board_photo_gen: unknown option '%s' (--help lists the options)\n",
                   argv[i]);
      return 2;
    } else {
      // A lone "-" also lands here and counts as a file name.
      files.push_back(argv[i]);
    }
  }
  const bool icons = !card && files.size() == 4;
  // With --sizes no file may be named; otherwise one photograph, or four files without a card
  // option. Two files, or four with --two-port, end in the usage text and status 2.
  if (sizes ? !files.empty() : !(files.size() == 1 || icons)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const board::CardLayout layout = card ? card() : board::FourPortCard();
  if (sizes) {
    // One rendering serves all 56 encodings, since quality matters to the encoder alone.
    const board::RgbImage photo = board::RenderPhoto(layout);
    for (int q = 40; q <= 95; ++q)
      std::printf("%d %zu\n", q, board::EncodeJpeg(photo, q).size());
    return 0;
  }
  const std::vector<std::uint8_t> jpeg = board::PhotoJpeg(layout);
  if (!WriteFile(files[0], jpeg)) {
    std::fprintf(stderr, "cannot write %s\n", files[0]);
    return 1;
  }
  std::printf("%s: %zu bytes, quality %d\n", files[0], jpeg.size(), layout.Quality);
  // The order matches the file names after the photograph: files[1] gets 48 pixels, files[3] gets
  // 256.
  const int iconSizes[] = {48, 128, 256};
  for (int k = 0; k < 3 && icons; ++k) {
    if (!WritePng(files[1 + k], board::RenderIcon(iconSizes[k]))) {
      std::fprintf(stderr, "cannot write %s\n", files[1 + k]);
      return 1;
    }
  }
  return 0;
}

} // namespace

// Status 2 stands for a wrong command line, 1 for a failed write or an exception.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "board_photo_gen: %s\n", e.what());
    return 1;
  }
}
