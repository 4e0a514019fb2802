#pragma once
// The main window's side of the client session: the SessionView the
// session writes through, on TForm1 (status bar, caption, chat display,
// user lists, input box, the "Scroll" check, the sent-lines panel), the
// shell (counters, InRoom, ticker, fades) and the login dialog. It only
// moves texts between the session and widgets.
#include <QPointer>

#include <memory>
#include <string>

#include "shell/session/session_view.h"

namespace zorbit {

class ShellApp;
class TForm1;
class TForm2;
class UserStatsWindow;

class SessionWindow : public SessionView {
 public:
  explicit SessionWindow(ShellApp& shell);

  // The login dialog, once the secondary windows exist (null: none).
  void SetLoginDialog(TForm2* dialog);

  void SetStatusText(const std::string& text, bool alert) override;
  void SetStatusBarColour(Rgb colour) override;
  void FadeStatusBar(Rgb target, int steps) override;
  void FadeStatusBarToScheme(int steps) override;
  void SetCaption(const std::string& caption) override;
  void StartTicker() override;
  void StopTicker() override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  void PlaySound(const std::string& file) override;
  void ShowLoginDialog() override;
  void CloseLoginDialog() override;
  void SetCookieStatus(const std::string& text) override;
  void FillCookieWindow(const std::string& id, const std::string& password) override;
  void SetCookieWindowCookie(const std::string& cookie) override;
  void CloseCookieWindow() override;
  void SetInRoom(bool in_room) override;
  void CountSent(std::int64_t length) override;
  void CountReceived(std::int64_t length) override;
  void UserListClear() override;
  void UserListAdd(UserListId list, const std::string& name) override;
  void UserListRemove(UserListId list, const std::string& name) override;
  void UserListSetHeader(const std::string& text) override;
  void UserListUpdateItem(const std::string& name) override;
  void UserStatsClear() override;
  void UserStatsRemove(const std::string& name) override;
  void SetScrollChecked(bool checked) override;
  void ShowSentLines(int count) override;
  bool DisplayHasFocus() const override;
  void FocusInput() override;
  void SyncComposer(ComposerSettings& settings) override;

 private:
  TForm1* form() const;
  UserStatsWindow* userStats() const;
  void Fade(std::uint32_t target, int steps);

  ShellApp& shell_;
  QPointer<TForm2> login_;
};

}  // namespace zorbit
