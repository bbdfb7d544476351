// Writes a card's photograph, and the application icons with the program's card:
//   board_photo_gen <board.jpg> [<icon-48.png> <icon-128.png> <icon-256.png>]
//   board_photo_gen --eight-port <board.jpg>   the second card of the tests
//   board_photo_gen --two-port <board.jpg>     the card of the example card maker's program
//   board_photo_gen --sizes [--eight-port | --two-port]
//                                              prints the JPEG size at each quality, to retune
//                                              the layout's quality

#include "board_render.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>

namespace {

bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

bool WritePng(const char* path, const board::RgbImage& image) {
  const QImage view(image.Pixels.data(), image.Width, image.Height, image.Width * 3,
                    QImage::Format_RGB888);
  return view.save(QString::fromLocal8Bit(path), "PNG");
}

// The card that the option at argv[i] names; none: the program's own.
board::CardLayout CardNamed(int argc, char** argv, int i) {
  if (i < argc && std::strcmp(argv[i], "--eight-port") == 0) return board::EightPortCard();
  if (i < argc && std::strcmp(argv[i], "--two-port") == 0) return board::TwoPortCard();
  return board::FourPortCard();
}

int Run(int argc, char** argv) {
  auto flag = [&](int i, const char* name) { return i < argc && std::strcmp(argv[i], name) == 0; };
  if (flag(1, "--sizes")) {
    const board::CardLayout card = CardNamed(argc, argv, 2);
    const board::RgbImage photo = board::RenderPhoto(card);
    for (int q = 40; q <= 95; ++q)
      std::printf("%d %zu\n", q, board::EncodeJpeg(photo, q).size());
    return 0;
  }
  const bool otherCard = flag(1, "--eight-port") || flag(1, "--two-port");
  const int first = otherCard ? 2 : 1;
  if (!(argc == first + 1 || (!otherCard && argc == 5))) {
    std::fprintf(stderr,
                 "usage: %s board.jpg [icon-48.png icon-128.png icon-256.png]\n"
                 "       %s --eight-port board.jpg\n"
                 "       %s --two-port board.jpg\n",
                 argv[0], argv[0], argv[0]);
    return 2;
  }
  const board::CardLayout card = CardNamed(argc, argv, 1);
  const std::vector<std::uint8_t> jpeg = board::PhotoJpeg(card);
  if (!WriteFile(argv[first], jpeg)) {
    std::fprintf(stderr, "cannot write %s\n", argv[first]);
    return 1;
  }
  std::printf("%s: %zu bytes, quality %d\n", argv[first], jpeg.size(), card.Quality);
  const int sizes[] = {48, 128, 256};
  for (int k = 0; k < 3 && argc == 5; ++k) {
    if (!WritePng(argv[2 + k], board::RenderIcon(sizes[k]))) {
      std::fprintf(stderr, "cannot write %s\n", argv[2 + k]);
      return 1;
    }
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "board_photo_gen: %s\n", e.what());
    return 1;
  }
}
