// zorbitupdate: fetches a newer client (or, with one argument, a named
// file of the program folder) and puts it in place. Started by the client
// as "<program folder>/zorbitupdate [file name]".
#include <QApplication>
#include <QTimer>

#include <csignal>
#include <cstdlib>

#include "release_key.h"
#include "update_run.h"
#include "updater_window.h"

int main(int argc, char** argv) {
#ifndef _WIN32
  // Status lines go to stderr, which may be a pipe nobody reads any more.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  QApplication app(argc, argv);
  using namespace zorbitupdate;
  UpdaterWindow window;
  UpdateSetup setup;
  setup.program_folder = ProgramFolder();
  setup.data_folder = DataFolder();
  if (argc > 1) setup.argument = argv[1];
  setup.source = LoadUpdateSource(setup.data_folder);
  setup.public_key = ReleasePublicKey();
  UpdateRun run(setup, window);
  window.SetCloseGuard([&run] { return run.Cancel(); });
  int exit_code = 0;
  // A successful run closes the window; a failure stays on screen with
  // its message until the user closes it.
  QObject::connect(&run, &UpdateRun::finished, &window, [&](RunOutcome outcome, const std::string&) {
    exit_code = outcome == RunOutcome::kFailed ? 1 : 0;
    if (outcome != RunOutcome::kFailed) window.close();
  });
  window.show();
  QTimer::singleShot(0, &run, &UpdateRun::Start);
  if (const char* ms = std::getenv("ZORBIT_QUIT_AFTER_MS"); ms && *ms) {
    const int delay = std::atoi(ms);
    // A quit asked for (smoke tests) is a normal end.
    QTimer::singleShot(delay > 0 ? delay : 0, &window, [&window, &run, &exit_code] {
      run.Cancel();
      window.close();
      exit_code = 0;
    });
  }
  const int code = app.exec();
  return code != 0 ? code : exit_code;
}
