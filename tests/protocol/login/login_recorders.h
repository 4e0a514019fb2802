/*
 * Test doubles for the login's view and connection ports, plus a connection view that ignores
 * everything but chat lines. None of them does real work: each override only stores its argument,
 * appends it to a list or bumps a counter. Tests drive LoginSession against them and then read the
 * fields to see which calls happened, how often and with what values. ChatHas gives an exact-match
 * search over the recorded chat lines.
 */
#pragma once
// Recording stand-ins for the login's two ports and a quiet connection view.
#include <string>
#include <vector>

#include "protocol/connection/connection_view.h"
#include "protocol/login/login_ports.h"

namespace zorbit::testing {

// A connection view that keeps only the chat lines.
struct QuietConnectionView : ConnectionView {
  // Lines kept in arrival order; everything else this view is told is dropped.
  std::vector<std::string> chat;
  void SetStatusText(const std::string&, StatusTone) override {}
  void SetStatusBarColour(Rgb) override {}
  void FadeStatusBar(Rgb, int) override {}
  void FadeStatusBarToScheme(int) override {}
  void AppendChatLine(const std::string& text) override { chat.push_back(text); }
  // Always reports scrolling as on, whatever SetScrollOn was given.
  bool ScrollOn() const override { return true; }
  void SetScrollOn(bool) override {}
  void ScrollChatToEnd() override {}
  void PlaySound(const std::string&) override {}
  void ShowLoginDialog() override {}
  void StartTicker() override {}
  void StopTicker() override {}
  void ClearOnlineFriends() override {}
  void SetInRoom(bool) override {}
  void CountSent(std::int64_t) override {}
  void CountReceived(std::int64_t) override {}
};

// Keeps the last value for single-value calls and counts repeated actions, so tests can check both
// the final state and how often something happened.
struct RecordingLoginView : LoginView {
  std::vector<std::string> chat;
  std::vector<std::string> status;
  std::string caption, cookie_status, cookie_window_id, cookie_window_password, cookie_window_cookie;
  std::string unlock_url, exp_details, stored_cookie;
  int red_lines = 0, dialog_closed = 0, cookie_window_closed = 0, sounds = 0, fades = 0;

  void SetCaption(const std::string& text) override { caption = text; }
  void AppendChatLine(const std::string& text, bool red) override {
    chat.push_back(text);
    // The line goes into chat either way; red_lines counts only the red ones.
    red_lines += red ? 1 : 0;
  }
  void ScrollChatToEnd() override {}
  // Every status text is kept, so status.back() is the latest.
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  void FadeStatusBarToScheme() override { ++fades; }
  void PlayConnectedSound() override { ++sounds; }
  void ShowUnlockPage(const std::string& url) override { unlock_url = url; }
  void ShowExpDetails(const std::string& cookie) override { exp_details = cookie; }
  void CloseLoginDialog() override { ++dialog_closed; }
  void SetCookieStatus(const std::string& text) override { cookie_status = text; }
  void FillCookieWindow(const std::string& id, const std::string& password) override {
    cookie_window_id = id;
    cookie_window_password = password;
    // Clears any cookie from an earlier fill, so a stale cookie is not mistaken for one from this
    // fill.
    cookie_window_cookie.clear();
  }
  void SetCookieWindowCookie(const std::string& cookie) override { cookie_window_cookie = cookie; }
  void CloseCookieWindow() override { ++cookie_window_closed; }
  void CookieChanged(const std::string& cookie) override { stored_cookie = cookie; }

  // Whole-line equality, not a substring match; false when no chat line was recorded.
  bool ChatHas(const std::string& line) const {
    for (const auto& l : chat) {
      if (l == line) return true;
    }
    return false;
  }
};

// Records what the session asks of the connection without any socket. Connect makes no connection,
// so tests feed completion packets to the session by hand.
struct RecordingLoginConnection : LoginConnection {
  struct ConnectCall {
    ConnectionMode mode;
    ConnectRequest request;
  };
  std::vector<ConnectCall> connects;
  std::vector<std::string> sent, raw, joins;
  int prepared = 0;
  // The session writes its id here through the reference that Session returns.
  SessionId session;

  void Connect(ConnectionMode mode, const ConnectRequest& request) override { connects.push_back({mode, request}); }
  void SendPacket(std::string_view bytes) override { sent.emplace_back(bytes); }
  // Raw writes are kept apart from SendPacket, so tests can tell which path a packet took.
  void WriteRaw(std::string_view bytes) override { raw.emplace_back(bytes); }
  void PrepareLogin() override { ++prepared; }
  SessionId& Session() override { return session; }
  void RequestJoinRoom(const std::string& room) override { joins.push_back(room); }
};

}  // namespace zorbit::testing
