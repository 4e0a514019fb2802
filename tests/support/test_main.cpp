// GoogleTest main shared by the test programs. It creates a QApplication
// when the program links QtWidgets (widget tests), otherwise a
// QCoreApplication, so that timers, sockets and event loops work in tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

namespace zorbit::testing {
// Weak hook: widget test programs define it to create a QApplication.
__attribute__((weak)) std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv);
}  // namespace zorbit::testing

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer's runtime in GCC 12 (and LLVM before 17) takes a dynamic TLS
// block that starts 16 bytes past a page boundary for one with a glibc 2.18
// header, reads the allocator's chunk header in front of it as the block's
// address and size, and its tracer crashes scanning that range at exit
// ("Tracer caught signal 11"). Qt's plugins and other dlopen'ed modules have
// such blocks, so the crash came at random after a passing test. Without the
// interception the blocks are scanned as the heap memory they are, from the
// thread's DTV, and leaks are still found. ASAN_OPTIONS overrides this.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<QCoreApplication> app;
  if (zorbit::testing::MakeApplication)
    app = zorbit::testing::MakeApplication(argc, argv);
  else
    app = std::make_unique<QCoreApplication>(argc, argv);
  return RUN_ALL_TESTS();
}
