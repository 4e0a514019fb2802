#pragma once
// The web look-ups of the "/" commands as pure text: which look-up a
// command's argument asks for, the request bytes for its service, and the
// result line cut out of the returned page with the service's markers.
//
// Every user text that goes into a request line (query, place, word,
// acronym) is URL-encoded, so a CR LF in it cannot start a header of its
// own. Results are plain text, cut to kMaxResultChars.
#include <optional>
#include <string>
#include <string_view>

#include "web/web_services.h"

namespace zorbit::web {

enum class LookupKind {
  kSearch,         // "/google>" query
  kPublicAddress,  // "/whatismyip"
  kUkWeather,      // "/uk weather"
  kPlaceWeather,   // "/weather>" place
  kDictionary,     // "/dictionary>" word
  kAcronym,        // "/acronym>" acronym
  kNewsHeadlines,  // "/news headlines"
  kNewsStory,      // "/headline>" digit
};

struct Lookup {
  LookupKind kind = LookupKind::kSearch;
  std::string text;    // query, place, word, acronym or story digit
  std::string own_id;  // for the "nothing found" texts
};

// The look-ups started by the line minus its leading "/", trimmed:
// "uk weather" or "weather>" place; "news headlines" or "headline>" digit;
// "dictionary>" word. Nothing for any other text.
std::optional<Lookup> WeatherLookup(std::string_view arg, std::string own_id);
std::optional<Lookup> NewsLookup(std::string_view arg);
std::optional<Lookup> DictionaryLookup(std::string_view arg, std::string own_id);

const WebEndpoint& ServiceOf(LookupKind kind, const WebServices& services);

// The whole request (head and empty line). Empty when the look-up sends
// nothing (a story number other than 1..5).
std::string LookupRequest(const Lookup& lookup, const WebServices& services);

// The result line of a complete page. For the public address: the page
// title when it names an IPv4 address, else empty.
std::string LookupResult(const Lookup& lookup, std::string_view page, const WebServices& services);

// The IPv4 address of the public-address page's title; empty when the
// title names none.
std::string PublicAddressOf(std::string_view page);

// Parsers, exposed for tests and fuzzing.
std::string SearchAddresses(std::string_view page, std::string_view own_domain, int max_results);
std::string AcronymMeanings(std::string_view page, std::string_view acronym);

}  // namespace zorbit::web
