// Linked into every test program. The font lookup keeps its configuration
// and the fonts it matched for the life of the process (fontconfig's caches,
// filled when pango first lays out a text); the leak checker of the sanitizer
// build would report them at exit. Only allocations made inside fontconfig
// are left out: a layout or surface that the drawing code forgot to release
// is still reported. Without the leak checker the function is never called.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
