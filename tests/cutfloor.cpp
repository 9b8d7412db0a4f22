// The floor the converter is measured against: the same job done the plainest fast way,
// with none of the number rules. Reads "X Y" lines with from_chars, writes the ".cut" lines
// with to_chars (six decimals) into one buffer, and writes it with one call.
// Usage: filtrac_cut_floor INPUT OUTPUT
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

char* Number(char* out, double v) {
  return std::to_chars(out, out + 32, v, std::chars_format::fixed, 6).ptr;
}

char* Text(char* out, const char* text) {
  while (*text) *out++ = *text++;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string output;
  const char* p = input.data();
  const char* end = p + input.size();
  double last_x = 0, last_y = 0;
  char line[256];
  while (p < end) {
    double x = 0, y = 0;
    p = std::from_chars(p, end, x).ptr;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    p = std::from_chars(p, end, y).ptr;
    while (p < end && *p != '\n') ++p;
    ++p;
    const double t = std::sqrt((x - last_x) * (x - last_x) + (y - last_y) * (y - last_y)) / 2;
    last_x = x;
    last_y = y;
    char xs[32], ys[32];
    const std::string_view xt(xs, Number(xs, x) - xs), yt(ys, Number(ys, y) - ys);
    char* o = Number(Text(line, "T:"), t);
    o = Text(o, " XG:");
    o = std::copy(xt.begin(), xt.end(), o);
    o = Text(o, " YG:");
    o = std::copy(yt.begin(), yt.end(), o);
    o = Text(o, " XD:");
    o = std::copy(xt.begin(), xt.end(), o);
    o = Text(o, " YD:");
    o = std::copy(yt.begin(), yt.end(), o);
    o = Text(o, "\r\n");
    output.append(line, o);
  }
  const int fd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return 1;
  const bool written =
      write(fd, output.data(), output.size()) == static_cast<ssize_t>(output.size());
  return close(fd) == 0 && written ? 0 : 1;
}
