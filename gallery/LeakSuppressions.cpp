// Built into the program in the sanitizer build only (the tests run it
// there). The font lookup keeps its configuration and the fonts it matched
// for the life of the process (fontconfig's caches, filled when pango first
// lays out a text); the leak checker would report them at exit. Only
// allocations made inside fontconfig are left out: a layout or surface that
// the gallery forgot to release is still reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
// Nor is the list of suppressions that matched printed: a successful run
// writes nothing on standard error.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
