#pragma once
// The web servers of the look-ups, profiles and avatars, as config.ini
// "[Servers]" names them (LoadConfigServer); each defaults to the bundled
// local server's web port.
#include <cstdint>
#include <string>

namespace zorbit::web {

struct WebEndpoint {
  std::string host = "127.0.0.1";
  std::uint16_t port = 8080;
};

struct WebServices {
  WebEndpoint search;          // SearchHost / SearchPort
  WebEndpoint public_address;  // PublicAddressHost / PublicAddressPort
  WebEndpoint weather;         // WeatherHost / WeatherPort (the WAP weather pages)
  WebEndpoint dictionary;      // DictionaryHost / DictionaryPort
  WebEndpoint acronym;         // AcronymHost / AcronymPort
  WebEndpoint news;            // NewsHost / NewsPort
  WebEndpoint profile;         // ProfileHost / ProfilePort
  WebEndpoint picture;         // PictureHost / PicturePort (profile pictures)
  WebEndpoint visagio;         // VisagioHost / VisagioPort (this client's avatars)
  WebEndpoint cheeta;          // CheetaHost / CheetaPort (the other client's avatars)
  WebEndpoint account;         // AccountHost / AccountPort ("User ID Check")
};

// The [Servers] keys of the program folder's config.ini over the defaults.
WebServices LoadWebServices();

// The value of a request's Host line: the host, with ":" + port unless 80.
std::string HostLine(const WebEndpoint& e);

}  // namespace zorbit::web
