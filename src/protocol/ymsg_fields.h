#pragma once
// Field helpers for YMSG payloads (key FieldSep value FieldSep ...). Every
// YMSG handler reads packets through these; none parses on its own.
//
// They are deliberately simple text searches, and their quirks are relied on
// by the handlers and filters:
//  - FindField searches FieldSep + key, so the very first pair of a bare
//    payload is not found. Handlers read a packet through
//    YmsgPrefixedPayload() (ymsg_header.h), which puts one FieldSep in front.
//  - FindField also matches a longer key or a value that begins with the key
//    text ("1" matches "13"); handlers order their look-ups accordingly.
//  - CountOccurrences skips one character after every match, so "a" counts
//    2 in both "aaa" and "aaaa".
// None of them fails: a missing field reads as an empty string.
#include <cstddef>
#include <string>
#include <string_view>

namespace zorbit {

// The YMSG field separator, bytes 0xC0 0x80 (also YCHT's received one).
inline constexpr std::string_view kFieldSep{"\xC0\x80", 2};

// Two bytes: (n div 256) then (n mod 256). Only the low 16 bits of n count.
std::string EncodeLength16(std::size_t n);

// The value after the first FieldSep + key; see the notes above. The view
// points into `packet`.
std::string_view FindFieldView(std::string_view packet, std::string_view key);
std::string FindField(std::string_view packet, std::string_view key);

// One record of a list reply: walking field by field, at the first field
// that begins with start_key the result is FieldSep + the text from that
// field up to (not including) the next FieldSep + end_key, or to the end.
// Empty when no field begins with start_key.
std::string FieldGroup(std::string_view packet, std::string_view start_key,
                       std::string_view end_key);

// The text before the first FieldSep; empty when there is none.
std::string FirstField(std::string_view text);

// n times: drop up to and including the first FieldSep; a step on a text
// without separator drops its first byte.
std::string SkipFields(std::string_view text, std::size_t n);
std::string_view SkipFieldsView(std::string_view text, std::size_t n);

// Matches of pattern in text, letter case ignored (code page 1252), where
// each match also consumes the one character after it. 0 for an empty
// pattern.
int CountOccurrences(std::string_view text, std::string_view pattern);

}  // namespace zorbit
