// Dialog plug-ins bound to the fields of a field list by name, in every database.
#include <gtest/gtest.h>

#include "platform/rtl/dynlib.h"
#include "plugins/custdialog.h"
#include "schema/dbcontent.h"
#include "schema/tests/blocktest.h"

namespace {

AnsiString DialogPluginPath(const char* name) {
  return AnsiString(ZARN_SCHEMA_TEST_PLUGIN_DIR) + name + ".so";
}

class DialogBinding : public testing::Test {
 protected:
  // The registry is shared by the whole test program, so it is emptied on both sides of each test;
  // an entry left behind would bind fields in a later list.
  void SetUp() override { CustomWindowRegistry->Clear(); }
  void TearDown() override { CustomWindowRegistry->Clear(); }

  void Probe(const char* name) {
    const AnsiString path = DialogPluginPath(name);
    HMODULE library = LoadLibrary(path);
    ASSERT_NE(library, nullptr) << path;
    EXPECT_TRUE(ProbeWindowPlugin(library, path, 1, 1.0));
    // Binding works from what the probe put in the registry, so the handle is given back before a
    // list is bound.
    FreeLibrary(library);
  }
};

TEST_F(DialogBinding, TheButtonTextIsThePluginsOrTheDefault) {
  const struct {
    const char* Plugin;
    const char* Button;
  } cases[] = {{"tdlg_caption", "Details"}, {"tdlg_nocaption", "Click to display dialog"}};
  for (const auto& c : cases) {
    // Both variants offer a dialog for "Name", so the first one's entry has to go before the
    // second is probed.
    CustomWindowRegistry->Clear();
    Probe(c.Plugin);
    TFullDBContent list;
    TSingleBase field;
    field.FieldName = "NAME";
    field.FieldType = 6;
    list.Add(&field);
    field.FieldName = "Other";
    list.Add(&field);
    list.BindDialogPlugins();
    // Added fields start at index 3, after the three fixed ones. "NAME" matches the plug-in's
    // "Name" despite the case; "Other" at index 4 stays unbound.
    EXPECT_EQ(list.GetItem(3)->FDialogDLLName, DialogPluginPath(c.Plugin)) << c.Plugin;
    EXPECT_EQ(list.GetItem(3)->FButtonGlyph, c.Button) << c.Plugin;
    EXPECT_EQ(list.GetItem(4)->FDialogDLLName, "") << c.Plugin;
    EXPECT_EQ(list.GetItem(4)->FButtonGlyph, "") << c.Plugin;
  }
}

TEST_F(DialogBinding, ReadingABlockBindsItsFields) {
  Probe("tdlg_caption");
  TFullDBContent list;
  TSingleBase field;
  field.FieldName = "name";
  list.Add(&field);
  TMemoryStream out;
  ASSERT_GT(list.SaveToStream(out, -1, 11), 0);
  TReadStream in(StreamBytes(out));
  TFullDBContent read;
  // BindDialogPlugins is not called here: loading has to bind the fields by itself.
  EXPECT_EQ(read.LoadFromStream(in, 11), out.Size());
  EXPECT_EQ(read.GetItem(3)->FButtonGlyph, "Details");
  EXPECT_EQ(read.GetItem(0)->FButtonGlyph, "");
}

}  // namespace
