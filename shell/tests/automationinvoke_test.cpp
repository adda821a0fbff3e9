// Calls driven by the automation description: the member by name or identifier, the kind against
// the flags, the number and conversion of the arguments, and the write-back of only the arguments
// passed by reference, texts as 16-bit strings.
#include "shell/automationinvoke.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/ansi.h"

namespace {

// GetFieldInfo (231): Index in; DataType, ArraySize, IsAssignedToAtom, IsRange, IsAutoIncrementedField
// in/out; a BOOL result. The call sees converted arguments and changes all of them.
TEST(AutomationInvoke, ConvertsTheArgumentsAndWritesBackOnlyThoseByReference) {
  const TAutoTypeInfo& doc = ZarnDocInterface();
  TDispID id = 0;
  ASSERT_TRUE(FindAutoMember(doc, "getfieldinfo", id));
  EXPECT_EQ(id, 231);
  std::vector<Variant> args{Variant(AnsiString("4")), Variant(2.0), Variant(int32_t{0}), Variant(false),
                            Variant(AnsiString("true")), Variant(int32_t{0})};
  std::vector<TVarType> seen;
  const Variant result = InvokeAutoMember(doc, id, DISPATCH_METHOD, args, [&](int Index, std::vector<Variant>& A) {
    EXPECT_STREQ(doc.Members[static_cast<size_t>(Index)].Name, "GetFieldInfo");
    for (Variant& a : A) {
      seen.push_back(a.VType());
      a = Variant(int32_t{9});
    }
    return Variant(true);
  });
  EXPECT_EQ(seen, (std::vector<TVarType>{varInteger, varInteger, varInteger, varBoolean, varBoolean, varBoolean}));
  EXPECT_EQ(args[0].AsString(), "4");  // an input stays as the client passed it
  EXPECT_EQ(args[1].AsInteger(), 9);
  EXPECT_EQ(args[5].AsInteger(), 9);
  EXPECT_TRUE(result.AsBoolean());
}

TEST(AutomationInvoke, TextResultsAndTextsByReferenceComeBackAs16BitStrings) {
  const TAutoTypeInfo& doc = ZarnDocInterface();
  // GetFieldInfoEx (256): FieldNo in; ThisID, ParentID in/out; DataGUID, DLLNameCustom BSTR in/out.
  std::vector<Variant> args{Variant(int32_t{1}), Variant(int32_t{0}), Variant(int32_t{0}),
                            Variant(AnsiToWide("a")), Variant(AnsiString("b"))};
  InvokeAutoMember(doc, 256, DISPATCH_METHOD, args, [](int, std::vector<Variant>& A) {
    EXPECT_EQ(A[3].VType(), varString);
    A[3] = Variant(AnsiString("caf\xe9"));
    return Variant(false);
  });
  EXPECT_EQ(args[3].VType(), varOleStr);
  EXPECT_EQ(args[3].AsWideString(), u"caf\u00e9");
  std::vector<Variant> none;
  const Variant name = InvokeAutoMember(ZarnAppInterface(), 211, DISPATCH_PROPERTYGET, none,
                                        [](int, std::vector<Variant>&) { return Variant(AnsiString("Zarn")); });
  EXPECT_EQ(name.VType(), varOleStr);
}

// CollectCodes (262): Data a variant in/out, then two I4 inputs. The member works on the client's
// own array, which comes back as the member left it also when the call fails, and stays the
// client's when a later argument does not convert.
TEST(AutomationInvoke, AVariantByReferenceIsTheClientsOwnHoweverTheCallEnds) {
  const TAutoTypeInfo& doc = ZarnDocInterface();
  const auto byteArray = [] {
    Variant array = VarArrayCreate({1, 4}, varByte);
    VarArrayPut(array, Variant(uint8_t{7}), {1});
    return array;
  };
  std::vector<Variant> args{byteArray(), Variant(int32_t{0}), Variant(int32_t{1})};
  void* const bytes = VarArrayLock(args[0]);
  VarArrayUnlock(args[0]);
  InvokeAutoMember(doc, 262, DISPATCH_METHOD, args, [&](int, std::vector<Variant>& A) {
    EXPECT_EQ(VarArrayLock(A[0]), bytes);
    VarArrayUnlock(A[0]);
    VarArrayPut(A[0], Variant(uint8_t{8}), {1});
    return Variant(true);
  });
  EXPECT_EQ(VarArrayGet(args[0], {1}).AsInteger(), 8);
  EXPECT_EQ(VarArrayLock(args[0]), bytes);
  VarArrayUnlock(args[0]);

  EXPECT_THROW(InvokeAutoMember(doc, 262, DISPATCH_METHOD, args,
                                [](int, std::vector<Variant>& A) -> Variant {
                                  VarArrayPut(A[0], Variant(uint8_t{9}), {1});
                                  throw EConvertError("failed");
                                }),
               EOleSysError);
  EXPECT_EQ(VarArrayGet(args[0], {1}).AsInteger(), 9);

  args = {byteArray(), Variant(AnsiString("abc")), Variant(int32_t{1})};
  EXPECT_THROW(InvokeAutoMember(doc, 262, DISPATCH_METHOD, args, [](int, std::vector<Variant>&) { return Variant(); }),
               EOleSysError);
  ASSERT_TRUE(VarIsArray(args[0]));
  EXPECT_EQ(VarArrayGet(args[0], {1}).AsInteger(), 7);
}

struct TRefusedCall {
  const char* Name;
  TDispID DispID;
  std::uint16_t Flags;
  std::vector<Variant> Args;
  const char* Text;  // a part of the error text
};

void PrintTo(const TRefusedCall& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class AutomationInvokeRefusal : public testing::TestWithParam<TRefusedCall> {};

TEST_P(AutomationInvokeRefusal, RaisesEOleSysErrorWithoutCallingTheMember) {
  std::vector<Variant> args = GetParam().Args;
  bool called = false;
  try {
    InvokeAutoMember(ZarnAppInterface(), GetParam().DispID, GetParam().Flags, args,
                     [&](int, std::vector<Variant>&) {
                       called = true;
                       return Variant();
                     });
    ADD_FAILURE() << "no error";
  } catch (const EOleSysError& e) {
    EXPECT_NE(e.Message().find(GetParam().Text), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(called);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AutomationInvokeRefusal,
    testing::Values(TRefusedCall{"UnknownIdentifier", 9999, DISPATCH_METHOD, {}, "Member not found"},
                    TRefusedCall{"WritingCount", 201, DISPATCH_PROPERTYPUT, {Variant(int32_t{1})}, "Count"},
                    TRefusedCall{"QuitAsARead", 217, DISPATCH_PROPERTYGET, {}, "Quit"},
                    TRefusedCall{"MissingArgument", 202, DISPATCH_PROPERTYGET, {}, "number of parameters"},
                    TRefusedCall{"TooManyArguments", 201, DISPATCH_PROPERTYGET, {Variant(int32_t{1})},
                                 "number of parameters"},
                    TRefusedCall{"TextForAnI4", 202, DISPATCH_PROPERTYGET, {Variant(AnsiString("abc"))},
                                 "parameter 1"},
                    TRefusedCall{"NumberForAList", 230, DISPATCH_METHOD,
                                 {Variant(AnsiString()), Variant(AnsiString()), Variant(AnsiString()),
                                  Variant(AnsiString()), Variant(int32_t{1}), Variant()},
                                 "parameter 5"}),
    [](const testing::TestParamInfo<TRefusedCall>& Info) { return std::string(Info.param.Name); });

TEST(AutomationInvoke, EveryFailureInsideAMemberBecomesEOleSysErrorWithItsText) {
  std::vector<Variant> none;
  for (int kind = 0; kind < 3; ++kind) {
    try {
      InvokeAutoMember(ZarnAppInterface(), 201, DISPATCH_PROPERTYGET, none, [kind](int, std::vector<Variant>&) -> Variant {
        if (kind == 0) throw EConvertError("bad number");
        if (kind == 1) throw std::runtime_error("bad number");
        throw 42;
      });
      ADD_FAILURE() << kind;
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.Message(), kind < 2 ? "bad number" : "Exception in automation member");
    }
  }
}

}  // namespace
