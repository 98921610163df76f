// A throw-away TLS identity for loopback HTTPS servers in tests: an RSA key and a self-signed
// certificate for 127.0.0.1, written as PEM files.
#pragma once
#include <string>

namespace rc_test {

struct PemFiles {
  std::string certificate;
  std::string privateKey;
};

// Writes "<dir>/cert.pem" and "<dir>/key.pem"; throws when OpenSSL fails.
PemFiles writeSelfSignedCertificate(const std::string& dir);

}  // namespace rc_test
