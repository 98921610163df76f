/*
 * Turns a password into a salted PBKDF2 hash and checks a password against a stored one. Both ways
 * run the same derivation, the check with the salt kept beside the hash, so a hash is never turned
 * back into its password.
 */
#include "realm/passwords.h"

#include <array>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace realm {
namespace {

// hash_password does not store this count with its result, so changing it makes hashes already
// kept fail their check.
constexpr int kIterations = 10000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::string derive(std::string_view password, const std::string& salt) {
  std::array<unsigned char, kHashBytes> out{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), kIterations, EVP_sha256(),
                        static_cast<int>(out.size()), out.data()) != 1) {
    throw std::runtime_error("realm: password hashing failed");
  }
  return std::string(reinterpret_cast<const char*>(out.data()), out.size());
}

}  // namespace

PasswordHash hash_password(std::string_view password) {
  std::array<unsigned char, kSaltBytes> salt{};
  // A fresh salt for each call gives equal passwords different hashes.
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
    throw std::runtime_error("realm: no random salt");
  }
  PasswordHash out;
  out.salt.assign(reinterpret_cast<const char*>(salt.data()), salt.size());
  out.hash = derive(password, out.salt);
  return out;
}

bool check_password(const PasswordHash& stored, std::string_view password) {
  // The HMAC key is padded with NUL bytes, so "secret\0" would derive the hash of "secret": a
  // password holding one matches none (register refuses to make one).
  if (stored.empty() || password.find('\0') != std::string_view::npos) return false;
  const std::string candidate = derive(password, stored.salt);
  // The sizes are compared first because CRYPTO_memcmp reads that many bytes from both sides; its
  // time does not depend on where they differ.
  return candidate.size() == stored.hash.size() &&
         CRYPTO_memcmp(candidate.data(), stored.hash.data(), candidate.size()) == 0;
}

}  // namespace realm
