/*
 * Rewrites the web addresses in a text to use their hosts' IPv4 addresses. ConvertAddresses walks
 * the text once, taking each address's host with AddressHost and asking the given resolver. A
 * final replacement over the whole text rewrites the address prefixes. ResolveIpv4 is a resolver
 * built on Qt's host lookup.
 */
#include "web/address_conversion.h"

#include <QHostAddress>
#include <QHostInfo>

#include "chat_text/text_helpers.h"
#include "web/web_text.h"

namespace zorbit::web {

std::string AddressHost(std::string_view address) {
  std::string_view a = address;
  if (LowerAscii(a.substr(0, 10)) == "http://www") {
    a = a.substr(std::min<std::size_t>(11, a.size()));
  } else if (LowerAscii(a.substr(0, 7)) == "http://") {
    a = a.substr(7);
  } else if (LowerAscii(a.substr(0, 4)) == "www.") {
    a = a.substr(4);
  }
  return std::string(a.substr(0, a.find('/')));
}

std::string ConvertAddresses(std::string_view text, const HostResolver& resolve) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (int n = 0; n < kMaxConvertedAddresses && pos < text.size(); ++n) {
    const std::string address = FindWebAddress(text.substr(pos), /*skipDotted=*/true);
    if (address.empty()) break;
    // The address is located again from `pos` because only its text is returned. If it is not
    // found, the loop stops and the rest is copied unchanged.
    const std::size_t at = text.find(address, pos);
    if (at == std::string_view::npos) break;
    out.append(text.substr(pos, at - pos));
    pos = at + address.size();
    const std::string host = AddressHost(address);
    const std::string ip = host.empty() ? std::string() : resolve(host);
    if (ip.empty() || !IsIpv4Address(ip)) {
      out.append(address);  // unresolved: kept as written
      continue;
    }
    const std::size_t host_at = FindNoCase(address, host);
    out.append(address.substr(0, host_at) + ip + address.substr(host_at + host.size()));
  }
  out.append(text.substr(pos));
  // Last, over the whole text: every "http://" goes and every "www." becomes
  // "http://", so a converted "http://www.host" reads "http://" + address
  // and a converted "http://host" the bare address.
  return ReplaceText(RemoveText(out, "http://"), "www.", "http://");
}

std::string ResolveIpv4(const std::string& host) {
  const QString name = QString::fromStdString(host);
  QHostAddress numeric;
  // A numeric host skips the lookup: an IPv4 literal comes back in Qt's form, and any other
  // literal gives empty.
  if (numeric.setAddress(name)) {
    return numeric.protocol() == QAbstractSocket::IPv4Protocol ? numeric.toString().toStdString() : std::string();
  }
  const QHostInfo info = QHostInfo::fromName(name);
  // Only the first IPv4 address in the lookup's order is returned. IPv6 results are passed over.
  for (const QHostAddress& a : info.addresses()) {
    if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString().toStdString();
  }
  return {};
}

}  // namespace zorbit::web
