// Preloaded into a program under test (LD_PRELOAD), this library watches the
// I/O calls the program makes on its progress store (every file whose name
// starts with "progress.sqlite": the store and its journal) and can kill the
// program just before or just after one of them, as a crash or a pulled plug
// would, to show that the store survives a kill at any point.
//
//   STORE_KILL_LOG=FILE   append one line per watched call: "<n> <call> <file>"
//   STORE_KILL_AT=K       kill point K: 2n is just before call n, 2n+1 just after
//   STORE_FAIL_SYNCS=N    every sync of a watched file from the N-th on
//                         (counted from 0) fails (EIO) having done nothing,
//                         as on a disk that stopped confirming writes
//
// Watched calls: open (creating or opening the file), write, sync, rename
// and unlink, counted from 0 in the order the program makes them.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#define MAX_FDS 4096

static char watched[MAX_FDS];
static long calls;
static long killAt = -1;
static int logFd = -1;
static int ready;
static long failSyncsFrom = -1;
static long syncs;

static void Setup(void) {
  if (ready) return;
  ready = 1;
  const char* at = getenv("STORE_KILL_AT");
  if (at && *at) killAt = atol(at);
  const char* fail = getenv("STORE_FAIL_SYNCS");
  if (fail && *fail) failSyncsFrom = atol(fail);
  const char* log = getenv("STORE_KILL_LOG");
  if (log && *log) {
    int (*realOpen)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    logFd = realOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
}

static int IsStoreFile(const char* path) {
  if (!path) return 0;
  const char* base = strrchr(path, '/');
  base = base ? base + 1 : path;
  return strncmp(base, "progress.sqlite", 15) == 0;
}

static void Die(void) {
  kill(getpid(), SIGKILL);
  _exit(137);
}

// Called around every watched call: `after` is 0 before it, 1 after it.
static void Point(const char* call, const char* file, int after) {
  Setup();
  const long point = 2 * calls + after;
  if (!after && logFd >= 0) {
    char line[512];
    const int n = snprintf(line, sizeof line, "%ld %s %s\n", calls, call, file ? file : "");
    if (n > 0) {
      ssize_t ignored = write(logFd, line, (size_t)(n < (int)sizeof line ? n : (int)sizeof line - 1));
      (void)ignored;
    }
  }
  if (point == killAt) Die();
  if (after) ++calls;
}

static char paths[MAX_FDS][64];

static void Watch(int fd, const char* path) {
  if (fd < 0 || fd >= MAX_FDS) return;
  watched[fd] = 1;
  const char* base = strrchr(path, '/');
  snprintf(paths[fd], sizeof paths[fd], "%s", base ? base + 1 : path);
}

static int OpenCommon(const char* name, int dirfd, const char* path, int flags, mode_t mode, int at) {
  static int (*realOpen)(const char*, int, ...);
  static int (*realOpenat)(int, const char*, int, ...);
  if (!realOpen) realOpen = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
  if (!realOpenat) realOpenat = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
  const int store = IsStoreFile(path);
  if (store) Point(name, strrchr(path, '/') ? strrchr(path, '/') + 1 : path, 0);
  const int fd = at ? realOpenat(dirfd, path, flags, mode) : realOpen(path, flags, mode);
  if (store) {
    if (fd >= 0) Watch(fd, path);
    Point(name, path, 1);
  }
  return fd;
}

// The mode argument an open call has when it may create the file.
#define MODE_ARGUMENT(flags, mode)         \
  do {                                     \
    if ((flags) & (O_CREAT | O_TMPFILE)) { \
      va_list args;                        \
      va_start(args, flags);               \
      (mode) = (mode_t)va_arg(args, int);  \
      va_end(args);                        \
    }                                      \
  } while (0)

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_ARGUMENT(flags, mode);
  return OpenCommon("open", AT_FDCWD, path, flags, mode, 0);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_ARGUMENT(flags, mode);
  return OpenCommon("open", AT_FDCWD, path, flags, mode, 0);
}

int openat(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_ARGUMENT(flags, mode);
  return OpenCommon("open", dirfd, path, flags, mode, 1);
}

int close(int fd) {
  static int (*realClose)(int);
  if (!realClose) realClose = (int (*)(int))dlsym(RTLD_NEXT, "close");
  if (fd >= 0 && fd < MAX_FDS) watched[fd] = 0;
  return realClose(fd);
}

static int Watched(int fd) { return fd >= 0 && fd < MAX_FDS && watched[fd]; }

// A call on a file descriptor: on a watched one, a kill point before and after.
#define FD_CALL(Result, name, label, params, args)               \
  Result name params {                                           \
    static Result(*real) params;                                 \
    if (!real) real = (Result(*) params)dlsym(RTLD_NEXT, #name); \
    if (!Watched(fd)) return real args;                          \
    Point(label, paths[fd], 0);                                  \
    const Result result = real args;                             \
    Point(label, paths[fd], 1);                                  \
    return result;                                               \
  }

FD_CALL(ssize_t, write, "write", (int fd, const void* buffer, size_t size), (fd, buffer, size))
FD_CALL(ssize_t, pwrite, "write", (int fd, const void* buffer, size_t size, off_t offset), (fd, buffer, size, offset))
FD_CALL(ssize_t, pwrite64, "write", (int fd, const void* buffer, size_t size, off64_t offset),
        (fd, buffer, size, offset))
// A sync: with STORE_FAIL_SYNCS, it fails without syncing.
#define SYNC_CALL(name)                                      \
  int name(int fd) {                                         \
    static int (*real)(int);                                 \
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, #name); \
    if (!Watched(fd)) return real(fd);                       \
    Point("sync", paths[fd], 0);                             \
    int result;                                              \
    if (failSyncsFrom >= 0 && syncs++ >= failSyncsFrom) {    \
      errno = EIO;                                           \
      result = -1;                                           \
    } else {                                                 \
      result = real(fd);                                     \
    }                                                        \
    const int saved = errno;                                 \
    Point("sync", paths[fd], 1);                             \
    errno = saved;                                           \
    return result;                                           \
  }

SYNC_CALL(fsync)
SYNC_CALL(fdatasync)
FD_CALL(int, ftruncate, "truncate", (int fd, off_t length), (fd, length))

int unlink(const char* path) {
  static int (*real)(const char*);
  if (!real) real = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
  if (!IsStoreFile(path)) return real(path);
  const char* base = strrchr(path, '/') ? strrchr(path, '/') + 1 : path;
  Point("unlink", base, 0);
  const int rc = real(path);
  Point("unlink", base, 1);
  return rc;
}

int rename(const char* from, const char* to) {
  static int (*real)(const char*, const char*);
  if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  if (!IsStoreFile(from) && !IsStoreFile(to)) return real(from, to);
  const char* base = strrchr(to, '/') ? strrchr(to, '/') + 1 : to;
  Point("rename", base, 0);
  const int rc = real(from, to);
  const int saved = errno;
  Point("rename", base, 1);
  errno = saved;
  return rc;
}
