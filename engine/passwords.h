#pragma once
// The stored form of a database's passwords: never the text. A stored field is a scheme byte and 20
// bytes of a slow password hash of the text, salted from the database's creation date and the kind
// of password, so that copies of a database keep their passwords and one text stored as two kinds
// gives different bytes. All 21 bytes zero: no password.

#include <array>
#include <cstdint>

#include "platform/rtl/types.h"

// A scheme byte and 20 bytes of the hash.
using TPasswordStore = std::array<uint8_t, 21>;

enum class TPasswordKind : uint8_t { Open = 1, Edit = 2, Export = 3 };

// No password is set.
bool PasswordEmpty(const TPasswordStore& Stored);
// The stored form of Text; an empty text gives all zero bytes.
TPasswordStore StorePassword(const AnsiString& Text, TPasswordKind Kind, TDateTime CreateDate);
// Whether Text is the stored password (case-sensitive, compared in constant time). A field of an
// unknown scheme matches nothing; an empty field matches only the empty text.
bool CheckPassword(const TPasswordStore& Stored, const AnsiString& Text, TPasswordKind Kind,
                   TDateTime CreateDate);
