/* A library with one known symbol, loaded at run time by the library-loading tests. */
__attribute__((visibility("default"))) int wexa_test_plugin_answer(void) { return 42; }
