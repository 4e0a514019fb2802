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

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<QCoreApplication> app;
  if (zorbit::testing::MakeApplication)
    app = zorbit::testing::MakeApplication(argc, argv);
  else
    app = std::make_unique<QCoreApplication>(argc, argv);
  return RUN_ALL_TESTS();
}
