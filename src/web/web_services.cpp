/*
 * Reads each web service's host and port from config keys named after the service, for example
 * SearchHost and SearchPort. It also formats the Host header value for an endpoint.
 */
#include "web/web_services.h"

#include "platform/profile_file.h"

namespace zorbit::web {

WebServices LoadWebServices() {
  WebServices s;
  const struct {
    const char* prefix;
    WebEndpoint* endpoint;
  } rows[] = {{"Search", &s.search},   {"PublicAddress", &s.public_address}, {"Weather", &s.weather},
              {"Dictionary", &s.dictionary}, {"Acronym", &s.acronym},     {"News", &s.news},
              {"Profile", &s.profile}, {"Picture", &s.picture},           {"Visagio", &s.visagio},
              {"Cheeta", &s.cheeta},   {"Account", &s.account}};
  for (const auto& row : rows) {
    const std::string p(row.prefix);
    LoadConfigServer(p + "Host", p + "Port", row.endpoint->host, row.endpoint->port);
  }
  return s;
}

std::string HostLine(const WebEndpoint& e) {
  return e.port == 80 ? e.host : e.host + ":" + std::to_string(e.port);
}

}  // namespace zorbit::web
