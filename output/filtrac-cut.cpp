// The command-line converter; everything but the process plumbing is in converter.cpp.
#include <iostream>
#include <new>

#include "files/filewriter.h"
#include "numbers/numberformat.h"
#include "output/converter.h"

int main(int argc, char** argv) {
  filtrac::system::SetBinaryStdout();
  // The standard streams on their own buffers: a read error on standard input (a folder, a
  // closed descriptor) then marks the stream bad instead of looking like its end.
  std::ios::sync_with_stdio(false);
  try {
    return filtrac::RunConverter(std::vector<std::string>(argv + 1, argv + argc),
                                 filtrac::SystemNumberFormat(), std::cin, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    // Memory grows only while the points are read, before any output; a replaced file stays
    // as it was in any case.
    std::cerr << "filtrac-cut: Mémoire insuffisante" << std::endl;
    return 1;
  }
}
