#pragma once
// A throwaway Ed25519 key pair for the tests: the bundled server signs
// release notes with the seed; the tests' copy of zorbitupdate trusts the
// public key (test_release_key.cpp). Never used for a real release.
namespace zorbit::testing {

inline constexpr const char* kTestSigningSeedHex = "e52c652f5baa65d93119f9521d81847cc021e2821eee14bde38ce7dfe0052f1d";
inline constexpr const char* kTestPublicKeyHex = "4fad68256a096acedf05d8bd911adc473ca439e196780b09e968e7efef3f68c1";

}  // namespace zorbit::testing
