// Writes the card photograph and the application icons:
//   board_photo_gen <board.jpg> [<icon-48.png> <icon-128.png> <icon-256.png>]
//   board_photo_gen --sizes     prints the JPEG size at each quality, to retune the layout's
//   quality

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

int Run(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--sizes") == 0) {
    const board::RgbImage photo = board::RenderPhoto(board::FourPortCard());
    for (int q = 40; q <= 95; ++q)
      std::printf("%d %zu\n", q, board::EncodeJpeg(photo, q).size());
    return 0;
  }
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: %s board.jpg [icon-48.png icon-128.png icon-256.png]\n", argv[0]);
    return 2;
  }
  const board::CardLayout card = board::FourPortCard();
  const std::vector<std::uint8_t> jpeg = board::PhotoJpeg(card);
  if (!WriteFile(argv[1], jpeg)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %zu bytes, quality %d\n", argv[1], jpeg.size(), card.Quality);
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
