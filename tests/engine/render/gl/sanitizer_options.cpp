// Mesa's driver is unloaded when the program ends, and the memory it still
// holds then cannot be told apart from a leak of ours: leak checking is off
// for this test program (address and undefined-behaviour checks stay on).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
