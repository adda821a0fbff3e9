// The stored form of passwords and the edit and export rights they guard.
#include "engine/passwords.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/enginewindows.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/msgbox.h"

namespace {

constexpr TDateTime kCreated = 46000.25, kCreatedLater = 46001.5;

TEST(Passwords, StoredFormsAndTheirChecks) {
  const TPasswordStore empty = StorePassword("", TPasswordKind::Edit, kCreated);
  EXPECT_TRUE(PasswordEmpty(empty));
  EXPECT_TRUE(CheckPassword(empty, "", TPasswordKind::Edit, kCreated));
  EXPECT_FALSE(CheckPassword(empty, "x", TPasswordKind::Edit, kCreated));

  const TPasswordStore edit = StorePassword("Sesame", TPasswordKind::Edit, kCreated);
  EXPECT_FALSE(PasswordEmpty(edit));
  EXPECT_TRUE(CheckPassword(edit, "Sesame", TPasswordKind::Edit, kCreated));
  EXPECT_FALSE(CheckPassword(edit, "sesame", TPasswordKind::Edit, kCreated));  // another case
  EXPECT_FALSE(CheckPassword(edit, "", TPasswordKind::Edit, kCreated));
  EXPECT_FALSE(CheckPassword(edit, "Sesame", TPasswordKind::Export, kCreated));
  // A copy keeps its creation date, and so its passwords.
  EXPECT_EQ(StorePassword("Sesame", TPasswordKind::Edit, kCreated), edit);
  // Another database, another kind: other bytes for the same text.
  EXPECT_NE(StorePassword("Sesame", TPasswordKind::Edit, kCreatedLater), edit);
  EXPECT_NE(StorePassword("Sesame", TPasswordKind::Open, kCreated), edit);
  EXPECT_NE(StorePassword("Sesame", TPasswordKind::Export, kCreated), edit);
  // The text's bytes appear nowhere in the stored form.
  const std::string stored(edit.begin(), edit.end());
  EXPECT_EQ(stored.find("Ses"), std::string::npos);
}

TEST(Passwords, AFieldOfAnotherSchemeMatchesNothing) {
  TPasswordStore foreign{};
  foreign[0] = 'S';
  foreign[1] = 'e';
  EXPECT_FALSE(PasswordEmpty(foreign));
  EXPECT_FALSE(CheckPassword(foreign, "Se", TPasswordKind::Edit, kCreated));
  EXPECT_FALSE(CheckPassword(foreign, "", TPasswordKind::Edit, kCreated));
}

}  // namespace
