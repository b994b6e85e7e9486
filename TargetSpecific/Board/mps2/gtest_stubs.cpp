// The file-system calls GoogleTest links even with its file-system features
// off; the board has no file system, so each fails.
#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

extern "C" int mkdir(const char*, mode_t) {
  errno = ENOSYS;
  return -1;
}
