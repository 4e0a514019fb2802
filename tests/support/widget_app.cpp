// Linked into widget test programs: the shared main then creates a
// QApplication instead of a QCoreApplication.
#include <QApplication>
#include <memory>

namespace zorbit::testing {
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
  return std::make_unique<QApplication>(argc, argv);
}
}  // namespace zorbit::testing
