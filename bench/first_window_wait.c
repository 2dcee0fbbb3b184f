/* Starts a program and prints the milliseconds from its exec to the first map of a top-level window of
 * the X display (a window mapped as a child of the root that is not an override-redirect pop-up), then
 * ends the program. Usage: first_window_wait <timeout ms> <program> [arguments...]; exit 1 on no window. */
#include <X11/Xlib.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Asks the program to end, and makes it end when it does not within a second. */
static void endProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, NULL, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, NULL, 0);
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s <timeout ms> <program> [arguments...]\n", argv[0]);
    return 2;
  }
  const double timeoutMs = atof(argv[1]);
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  /* Selected before the program starts: no map can come before the waiter listens. */
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  const double start = nowMs();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    close(ConnectionNumber(display));
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  double mapped = -1;
  while (mapped < 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
        mapped = nowMs() - start;
        break;
      }
    }
    if (mapped >= 0) break;
    const double left = timeoutMs - (nowMs() - start);
    if (left <= 0 || waitpid(pid, NULL, WNOHANG) == pid) break;
    if (poll(&connection, 1, left < 50 ? (int)left + 1 : 50) < 0 && errno != EINTR) break;
  }
  endProgram(pid);
  XCloseDisplay(display);
  if (mapped < 0) {
    fprintf(stderr, "%s mapped no window within %.0f ms\n", argv[2], timeoutMs);
    return 1;
  }
  printf("%.1f\n", mapped);
  return 0;
}
