/*
 * Checks a typed password by hashing it again and comparing the result with the stored bytes. The
 * salt is rebuilt from kind and creation date at each call, so a changed creation date makes
 * stored passwords stop matching.
 */
#include "engine/passwords.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace {

// Scheme 1: Argon2id with fixed costs (those libsodium calls interactive), 20 bytes of output.
constexpr uint8_t SchemeArgon2id = 1;
// Both costs enter the hash: changing either under the same scheme byte would make stored
// passwords fail.
constexpr unsigned long long OpsLimit = 2;
constexpr size_t MemLimit = 64u * 1024 * 1024;

std::array<uint8_t, crypto_pwhash_SALTBYTES> Salt(TPasswordKind Kind, TDateTime CreateDate) {
  // Seven letters and the kind fill bytes 0 to 7 (Edit puts 2 in byte 7); the date's raw bytes
  // fill 8 to 15.
  uint8_t input[16] = {'z', 'a', 'r', 'n', '-', 'p', 'w', static_cast<uint8_t>(Kind)};
  std::memcpy(input + 8, &CreateDate, 8);
  std::array<uint8_t, crypto_pwhash_SALTBYTES> salt{};
  crypto_generichash(salt.data(), salt.size(), input, sizeof input, nullptr, 0);
  return salt;
}

bool Hash(const AnsiString& Text, TPasswordKind Kind, TDateTime CreateDate, uint8_t* Out) {
  // A repeated sodium_init returns 1, so only a negative result is a failure.
  if (sodium_init() < 0) return false;
  const auto salt = Salt(Kind, CreateDate);
  return crypto_pwhash(Out, 20, Text.data(), Text.size(), salt.data(), OpsLimit, MemLimit,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

}  // namespace

bool PasswordEmpty(const TPasswordStore& Stored) {
  return std::all_of(Stored.begin(), Stored.end(), [](uint8_t b) { return b == 0; });
}

TPasswordStore StorePassword(const AnsiString& Text, TPasswordKind Kind, TDateTime CreateDate) {
  TPasswordStore stored{};
  if (Text.empty()) return stored;
  stored[0] = SchemeArgon2id;
  if (!Hash(Text, Kind, CreateDate, stored.data() + 1)) throw std::bad_alloc();
  return stored;
}

bool CheckPassword(const TPasswordStore& Stored, const AnsiString& Text, TPasswordKind Kind,
                   TDateTime CreateDate) {
  if (PasswordEmpty(Stored)) return Text.empty();
  if (Stored[0] != SchemeArgon2id || Text.empty()) return false;
  uint8_t hash[20];
  // A hash that cannot be computed counts as a mismatch here, whereas StorePassword throws.
  if (!Hash(Text, Kind, CreateDate, hash)) return false;
  return sodium_memcmp(hash, Stored.data() + 1, sizeof hash) == 0;
}
