// A shared library that is no automation server: the tests register it as a class's library.
extern "C" int NotAServerAnswer() {
  return 42;
}
