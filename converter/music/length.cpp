#include "converter/music/length.h"

int abclog2(int x) {
  int count = 0;
  while (x > 1) {
    x /= 2;
    ++count;
  }
  return count;
}

int dots(int length) {
  if (length % 15 == 0) return 3;
  if (length % 7 == 0) return 2;
  if (length % 3 == 0) return 1;
  return 0;
}
