// Mesa's EGL/GL driver and SDL's video start-up keep a few one-time allocations for the life
// of the process; they are not ours and would fail every sanitizer run that opens a window.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libSDL2-2.0.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n";
}
