/* Counts the window's presents from outside the game, so that any build (this one or
 * an older one) can be measured the same way: preloaded into the game, it counts
 * every SDL_RenderPresent and writes the count to $PROBE_FILE on SIGUSR2.
 * Built and used by bench/bench_window.sh. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <signal.h>
static long presents;
static void (*real_present)(void*);
void SDL_RenderPresent(void* r) {
    if (!real_present) real_present = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    __atomic_add_fetch(&presents, 1, __ATOMIC_RELAXED);
    real_present(r);
}
static void dump(int sig) {
    (void)sig;
    const char* f = getenv("PROBE_FILE");
    if (!f) return;
    FILE* o = fopen(f, "w");
    if (o) { fprintf(o, "%ld\n", presents); fclose(o); }
}
__attribute__((constructor)) static void init(void) { signal(SIGUSR2, dump); }
