// A shared library with nothing in it that would hold it loaded (no Qt, no
// symbol shared across libraries), so a process can load and unload it.
extern "C" int mj_test_plain_library_value() { return 7; }
