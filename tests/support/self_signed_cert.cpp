/*
 * Builds a key and a certificate in memory, signs the one with the other, then writes both out;
 * unique_ptr frees the OpenSSL objects on the throwing paths too.
 */
#include "tests/support/self_signed_cert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace rc_test {

PemFiles writeSelfSignedCertificate(const std::string& dir) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), &EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
  if (!key || !cert) throw std::runtime_error("cannot make a test certificate");
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
  // Both times are offsets from now: 0 for the start and 24 * 3600 = 86400 seconds, one day, for
  // the end.
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equal to subject makes this self-issued. The name is copied, so the CN has to be in it
  // already.
  X509_set_issuer_name(cert.get(), name);
  // The signature covers the fields set above, so signing comes after them all.
  if (!X509_sign(cert.get(), key.get(), EVP_sha256())) {
    throw std::runtime_error("cannot sign the test certificate");
  }

  PemFiles files{dir + "/cert.pem", dir + "/key.pem"};
  auto write = [](const std::string& path, auto&& writer) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    bool ok = writer(f);
    std::fclose(f);
    if (!ok) throw std::runtime_error("cannot write " + path);
  };
  write(files.certificate, [&](std::FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
  // No cipher and no passphrase: the key is stored unencrypted and loads without a prompt.
  write(files.privateKey, [&](std::FILE* f) {
    return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
  });
  return files;
}

}  // namespace rc_test
