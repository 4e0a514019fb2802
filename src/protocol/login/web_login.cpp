#include "protocol/login/web_login.h"

#include "platform/npos.h"
#include "protocol/login/url_encode.h"

namespace zorbit {
namespace {

constexpr std::string_view kSetCookie = "Set-Cookie";

// The text from `from` up to and including the first `end` after it; empty
// when `end` does not follow.
std::string_view UpToAndIncluding(std::string_view r, std::size_t from, char end) {
  if (from >= r.size()) return {};
  const std::size_t stop = r.find(end, from);
  if (stop == npos) return {};
  return r.substr(from, stop - from + 1);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

std::string BuildWebLoginRequest(std::string_view id, std::string_view host,
                                 std::string_view encoded_password, std::string_view done_url) {
  std::string login;
  for (char c : id) {
    if (c == '_') {
      login += "%5F";
    } else {
      login.push_back(c);
    }
  }
  std::string out =
      "GET /config/login?.tries=1&.src=chat&.last=&promo=&lg=us&.intl=us&.bypass=&.chkP=Y&.done=";
  out += UrlEncode(done_url);
  out += "&login=" + login + "&passwd=";
  out += encoded_password;
  out += " HTTP/1.1\r\n";
  out += "Accept: */*\r\n";
  out += "Accept-Language: en-us\r\n";
  out += "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.1)\r\n";
  out += "Host: " + std::string(host) + "\r\n";
  out += "Connection: close\r\n";
  out += "\r\n";
  return out;
}

std::string BuildWebLoginTunnelRequest(std::string_view host, int port) {
  const std::string h(host);
  return "CONNECT " + h + ":" + std::to_string(port) + " HTTP/1.0\r\nHost: " + h + "\r\n\r\n";
}

bool ProxyAnswerRefuses(std::string_view answer) {
  // The status code is the second word of the status line.
  const std::string_view line = answer.substr(0, answer.find('\n'));
  const std::size_t blank = line.find(' ');
  if (blank == npos) return false;
  const std::string_view code = line.substr(blank + 1, 3);
  return code == "302" || code == "403" || code == "404";
}

std::string ParseWebLoginCookie(std::string_view r) {
  std::string_view first, second, y, t;

  // First cookie: after "Set-Cookie:" and its blank, up to two characters
  // before the following "expires" (the ";" that ends the value).
  const std::size_t h1 = r.find("Set-Cookie:");
  if (h1 != npos) {
    const std::size_t start = h1 + 11 + 1;
    const std::size_t exp = start <= r.size() ? r.find("expires", start) : npos;
    if (exp != npos && exp >= start + 2) first = r.substr(start, exp - 1 - start);
  }

  // Second cookie: the second "Set-Cookie" header, past its colon and one
  // more character, up to and including the first ";".
  std::size_t second_start = npos;
  const std::size_t s1 = r.find(kSetCookie);
  const std::size_t s2 = s1 == npos ? npos : r.find(kSetCookie, s1 + kSetCookie.size());
  if (s2 != npos) {
    const std::size_t colon = r.find(':', s2);
    if (colon != npos) {
      second_start = colon + 2;
      second = UpToAndIncluding(r, second_start, ';');
    }
  }

  // Y cookie from the second cookie on; T cookie in the next header after it.
  if (second_start != npos && second_start < r.size()) {
    const std::size_t ypos = r.find("Y=v", second_start);
    if (ypos != npos) {
      y = UpToAndIncluding(r, ypos, ';');
      const std::size_t after_y = ypos + (y.empty() ? 3 : y.size());
      const std::size_t next_header = r.find(kSetCookie, after_y);
      if (next_header != npos) {
        const std::size_t tpos = r.find("T=z", next_header);
        if (tpos != npos) t = UpToAndIncluding(r, tpos, ';');
      }
    }
  }

  std::string cookie;
  cookie.reserve(first.size() + y.size() + t.size() + second.size() + 3);
  cookie.append(first).append(" ").append(y).append(" ").append(t).append(" ").append(second);
  return cookie;
}

bool IsGoodCookie(std::string_view cookie) {
  return !Trim(cookie).empty() && cookie.find("Y=v") != npos;
}

bool AnswerHeadComplete(std::string_view r) { return r.find("\r\n\r\n") != npos; }

}  // namespace zorbit
