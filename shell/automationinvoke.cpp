/*
 * Carries a late-bound automation call to a typed C++ method. A client's member name becomes a
 * dispatch identifier through FindAutoMember; InvokeAutoMember then turns that identifier and the
 * call's flags into a position in the interface's member table, checks and converts the arguments,
 * and hands position and arguments to the callback it was given. The two switch functions at the
 * end take such a position, unpack the variants and call the interface. Results and written-back
 * arguments return through ForClient, and failures leave InvokeAutoMember as EOleSysError. The
 * position tables are shared by the threads and built under a lock.
 */
#include "shell/automationinvoke.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rtl/ansi.h"
#include "platform/rtl/dispatch.h"
#include "platform/rtl/sysutils.h"

namespace {

// The members' positions by dispatch identifier (those of one identifier in interface order),
// worked out once per interface: a client calling a member a million times does not walk the
// table each time. Never destroyed: a client ending with the program calls members from its own
// exit handlers.
const std::vector<std::pair<TDispID, int>>& PositionsOf(const TAutoTypeInfo& Interface) {
  // The interface called last on this thread is found without the lock.
  thread_local const TAutoTypeInfo* lastInterface = nullptr;
  // Both pointers are per thread, so the shortcut below needs no synchronisation. They stay valid
  // because no table is erased and a std::map does not move its nodes when others are inserted.
  thread_local const std::vector<std::pair<TDispID, int>>* lastTable = nullptr;
  // Only the address is compared, so an interface description must stay where it is and keep its
  // members once a call has used it: the table is not rebuilt.
  if (lastInterface == &Interface) return *lastTable;
  static std::mutex& guard = *new std::mutex;
  static auto& tables = *new std::map<const TAutoTypeInfo*, std::vector<std::pair<TDispID, int>>>;
  const std::lock_guard lock(guard);
  // Gives the existing table, or makes an empty one and sets made, so the filling below happens on
  // the first call for an interface.
  auto [table, made] = tables.try_emplace(&Interface);
  // Filled while the lock is held, so another thread cannot get a half-built table. Afterwards the
  // table is only read, which is why callers may use the returned reference without the lock.
  if (made) {
    for (size_t i = 0; i < Interface.Members.size(); ++i)
      table->second.emplace_back(Interface.Members[i].DispID, static_cast<int>(i));
    // Pairs sort by identifier, then by position. Members with identifiers 5, 3, 5 give (3,1),
    // (5,0), (5,2), so a binary search finds an identifier and its members follow in interface
    // order.
    std::sort(table->second.begin(), table->second.end());
  }
  // Remembered only after the table is complete; the next call on this thread for the same
  // interface returns before reaching the lock.
  lastInterface = &Interface;
  lastTable = &table->second;
  return table->second;
}

// The member that a call of DispID with Flags means: a property write for DISPATCH_PROPERTYPUT,
// a read when DISPATCH_PROPERTYGET is among the flags, else a method.
std::optional<int> MemberFor(const TAutoTypeInfo& Interface, TDispID DispID, std::uint16_t Flags,
                             const char*& Known) {
  // Known tells the caller why nothing was found: still null when no member has the identifier, a
  // member's name when one has it but is of another kind.
  Known = nullptr;
  const std::vector<std::pair<TDispID, int>>& positions = PositionsOf(Interface);
  // Position -1 sorts before every real position, so the search lands on the first entry of the
  // identifier. With (3,1), (5,0), (5,2) and DispID 5 it starts at (5,0) and ends after (5,2).
  for (auto at = std::lower_bound(positions.begin(), positions.end(), std::pair<TDispID, int>(DispID, -1));
       at != positions.end() && at->first == DispID; ++at) {
    const auto i = static_cast<size_t>(at->second);
    const TAutoMember& m = Interface.Members[i];
    // Set before the kind is tested, so that a call of the wrong kind can still be reported by
    // name.
    Known = m.Name;
    // Flags is a set of bits: DISPATCH_METHOD is 1, DISPATCH_PROPERTYGET 2, DISPATCH_PROPERTYPUT
    // 4. A client that cannot tell a read from a method call may send 3, which fits a Get as well
    // as a method; the first fitting member in interface order is taken. A plain 4 passes over the
    // Get and reaches the Put of the same identifier.
    const bool fits = m.Kind == TMemberKind::Put      ? (Flags & DISPATCH_PROPERTYPUT) != 0
                      : m.Kind == TMemberKind::Get    ? (Flags & DISPATCH_PROPERTYGET) != 0
                                                      : (Flags & DISPATCH_METHOD) != 0;
    if (fits) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The argument as its declared type (texts as the program's text).
Variant Converted(const Variant& Arg, TAutoType Type) {
  // A value that cannot be converted is reported by an exception, to which InvokeAutoMember adds
  // the member's name and the parameter's number.
  switch (Type) {
    case TAutoType::I4:
      return Variant(Arg.AsInteger());
    case TAutoType::R4:
      // Narrowed to single precision here, so the member sees the rounded value: 0.1 arrives as
      // about 0.10000000149.
      return Variant(static_cast<float>(Arg.AsDouble()));
    case TAutoType::Date:
      return Variant::FromDate(Arg.AsDateTime());
    case TAutoType::BStr:
      return Variant(Arg.AsString());
    case TAutoType::Bool:
      return Variant(Arg.AsBoolean());
    case TAutoType::IStrings:
      // An empty variant passes as no list given; anything else has to hold an object.
      if (!Arg.IsEmpty() && !VarDispatch(Arg)) throw EOleSysError("Type mismatch: a list object is expected");
      return Arg;
    case TAutoType::Variant:
    // No declared type to convert to: the argument is passed on as a copy.
    case TAutoType::None:
      break;
  }
  return Arg;
}

// A variant passed by reference needs no conversion either way: the member works on the client's
// own variant, so that a large array is neither copied in nor copied back.
bool InPlace(const TAutoParam& Param) {
  // Both conditions matter. An in-out parameter of a fixed type still has to be converted, and its
  // new value is copied back after the call.
  return Param.InOut && Param.Type == TAutoType::Variant;
}

// An argument the member can take as the client gave it: a variant passed by reference, or a value
// argument already of its declared type.
bool OfItsType(const Variant& Arg, const TAutoParam& Param) {
  if (InPlace(Param)) return true;
  // Other in-out arguments take the converting path even when their type already matches, since
  // only that path passes the new value through ForClient on its way back.
  if (Param.InOut) return false;
  // Just integers and booleans are recognised here. A 16-bit integer for an I4 parameter, a text,
  // a date or a variant passed by value answers false, and one such argument sends the whole call
  // down the converting path.
  return (Param.Type == TAutoType::I4 && Arg.VType() == varInteger) ||
         (Param.Type == TAutoType::Bool && Arg.VType() == varBoolean);
}

// A result or a written-back argument as the client gets it: texts as 16-bit strings. Taken by
// value, so that an array handed back is moved, not copied.
Variant ForClient(Variant Value, TAutoType Type) {
  // The counterpart of the BStr case in Converted: the program's text inside, 16-bit text outside.
  if (Type == TAutoType::BStr) return Variant(AnsiToWide(Value.AsString()));
  // A member declared without a result gives the client an empty variant, whatever the callback
  // returned.
  if (Type == TAutoType::None) return {};
  return Value;
}

}  // namespace

// Searches in interface order and ignores case. If two members share a name, the identifier of the
// first is given; a read and a write under one identifier are told apart later, by the flags.
// DispID is left untouched when the name is unknown.
bool FindAutoMember(const TAutoTypeInfo& Interface, const AnsiString& Name, TDispID& DispID) {
  for (const TAutoMember& m : Interface.Members)
    if (SameText(Name, m.Name)) {
      DispID = m.DispID;
      return true;
    }
  return false;
}

// Args holds the client's arguments in declaration order and is also the way back: in-out
// parameters are changed in it. Call receives the member's position in Interface.Members, not the
// dispatch identifier.
Variant InvokeAutoMember(const TAutoTypeInfo& Interface, TDispID DispID, std::uint16_t Flags,
                         std::vector<Variant>& Args, const TAutoMemberCall& Call) {
  try {
    const char* known = nullptr;
    const std::optional<int> index = MemberFor(Interface, DispID, Flags, known);
    // Tested before the index, because an unknown identifier leaves both unset and deserves the
    // more exact message.
    if (!known) throw EOleSysError("Member not found (dispatch identifier " + IntToStr(DispID) + ")");
    if (!index) throw EOleSysError(AnsiString(known) + ": member not found for this kind of call");
    const TAutoMember& member = Interface.Members[static_cast<size_t>(*index)];
    // The count must match exactly; there are no optional parameters. The indexing of Params below
    // and of Args in the switch functions relies on this check.
    if (Args.size() != member.Params.size())
      throw EOleSysError(AnsiString(member.Name) + ": invalid number of parameters (" + IntToStr(Args.size()) +
                         " given, " + IntToStr(member.Params.size()) + " expected)");
    // A call whose arguments need no conversion, as most calls of a client running through records,
    // passes the client's own arguments.
    bool asGiven = true;
    // Stops at the first argument that needs converting. A member without parameters keeps asGiven
    // true and so takes the short way.
    for (size_t i = 0; i < Args.size() && asGiven; ++i) asGiven = OfItsType(Args[i], member.Params[i]);
    if (asGiven) return ForClient(Call(*index, Args), member.Result);
    std::vector<Variant> converted;
    converted.reserve(Args.size());
    // The variants taken in place go back to the client however the call ends, as the member left
    // them (also when a later argument does not convert).
    struct TGiveBack {
      // Runs when the block is left, by return or by exception. It is declared after converted and
      // therefore destroyed before it, while the moved variants still exist.
      const TAutoMember& Member;
      std::vector<Variant>& From;
      std::vector<Variant>& To;
      ~TGiveBack() {
        // Counts the arguments converted so far, not those given: if the third of four fails, From
        // holds two, and only these are looked at. An array moved out of Args[0] thus returns to
        // the client although the call never took place.
        for (size_t i = 0; i < From.size(); ++i)
          if (InPlace(Member.Params[i])) To[i] = std::move(From[i]);
      }
    } giveBack{member, converted, Args};
    // Args and converted keep the same positions, which both the giving back and the write-back
    // below depend on.
    for (size_t i = 0; i < Args.size(); ++i) {
      try {
        if (InPlace(member.Params[i]))
          converted.push_back(std::move(Args[i]));
        else
          converted.push_back(Converted(Args[i], member.Params[i].Type));
      } catch (const Exception& e) {
        // Parameters are numbered from 1 for the reader of the message, so a failure at i = 0
        // reads "parameter 1".
        throw EOleSysError(AnsiString(member.Name) + ", parameter " + IntToStr(i + 1) + ": " + e.Message());
      }
    }
    // The result is made ready before the write-back, but returned after it.
    Variant result = ForClient(Call(*index, converted), member.Result);
    // Reached only if the member returned normally; after an exception these arguments keep the
    // client's values. For an in-out I4 given as the text "7", the member works on the number 7,
    // and if it sets 9 the client's variant becomes 9. Variants taken in place are skipped here,
    // as giveBack returns them.
    for (size_t i = 0; i < Args.size(); ++i)
      if (member.Params[i].InOut && !InPlace(member.Params[i]))
        Args[i] = ForClient(std::move(converted[i]), member.Params[i].Type);
    return result;
  } catch (const EOleSysError&) {
    // Comes before the general handler so that messages already naming the member or parameter go
    // out unchanged.
    throw;
  } catch (const Exception& e) {
    // The program's other exceptions keep their text but change their type, so a caller has one
    // exception type to handle.
    throw EOleSysError(e.Message());
  } catch (const std::exception& e) {
    throw EOleSysError(e.what());
  } catch (...) {
    // Whatever was thrown here carries no message that could be read, hence the fixed text.
    throw EOleSysError("Exception in automation member");
  }
}


// clang-format off
Variant CallZarnAppMember(IZarnApp& Self, int Index, std::vector<Variant>& Args) {
  // The case numbers are positions in the interface's member table, as InvokeAutoMember passes
  // them. Inserting or reordering members there means renumbering here, or calls reach the wrong
  // method. The number of arguments is not checked again. Members without a result return an empty
  // variant.
  switch (Index) {
    case 0:
      return Self.Get_Count();
    case 1:
      // An indexed property: its index arrives as an ordinary argument.
      return Self.Get_Document(Args[0].AsInteger());
    case 2:
      return Self.Get_Left();
    case 3: {
      Self.Set_Left(Args[0].AsInteger());
      return {};
    }
    case 4:
      return Self.Get_Top();
    case 5: {
      Self.Set_Top(Args[0].AsInteger());
      return {};
    }
    case 6:
      return Self.Get_Width();
    case 7: {
      Self.Set_Width(Args[0].AsInteger());
      return {};
    }
    case 8:
      return Self.Get_Height();
    case 9: {
      Self.Set_Height(Args[0].AsInteger());
      return {};
    }
    case 10:
      return Self.Get_ActiveDocument();
    case 11:
      return Self.Get_Caption();
    case 12: {
      Self.Set_Caption(Args[0].AsString());
      return {};
    }
    case 13:
      return Self.Get_DefaultFilePath();
    case 14: {
      Self.Set_DefaultFilePath(Args[0].AsString());
      return {};
    }
    case 15:
      return Self.Get_FullName();
    case 16:
      return Self.Get_Name();
    case 17:
      return Self.Get_Path();
    case 18:
      return Self.Get_StatusBar();
    case 19: {
      Self.Set_StatusBar(Args[0].AsString());
      return {};
    }
    case 20:
      return Self.Get_Visible();
    case 21: {
      Self.Set_Visible(Args[0].AsBoolean());
      return {};
    }
    case 22: {
      Self.Help(Args[0].AsString(), Args[1].AsString(), Args[2].AsInteger());
      return {};
    }
    case 23: {
      Self.Quit();
      return {};
    }
    case 24:
      return Self.OpenDocument(Args[0].AsString(), Args[1].AsString());
    case 25:
      return Self.NewDocument(Args[0].AsString());
    case 26:
      return Self.Get_Cursor();
    case 27: {
      Self.Set_Cursor(Args[0].AsInteger());
      return {};
    }
    case 28:
      return Self.Get_ActiveDocumentName();
    case 29:
      return Self.Get_InitializationDone();
    case 30:
      return Self.Get_ProgID();
    case 31:
      return Self.Get_CanRunMetaThread();
    case 32: {
      Self.Set_CanRunMetaThread(Args[0].AsBoolean());
      return {};
    }
    case 33:
      // The second argument goes on as the variant itself, with no conversion here.
      return Self.NewDocumentFields(Args[0].AsString(), Args[1]);
    case 34: {
      Self.DisplayMatch(Args[0].AsString(), Args[1].AsString(), Args[2], Args[3]);
      return {};
    }
    case 35:
      // Two texts, then three objects taken out of their variants by VarDispatch.
      return Self.getDBStructDoubles(Args[0].AsString(), Args[1].AsString(), VarDispatch(Args[2]), VarDispatch(Args[3]), VarDispatch(Args[4]));
    case 36:
      return Self.getSingleStructDouble(Args[0].AsString(), Args[1].AsString(), VarDispatch(Args[2]), VarDispatch(Args[3]));
    case 37:
      return Self.moveUnique(Args[0].AsString(), Args[1].AsString(), Args[2].AsString(), Args[3].AsString(), VarDispatch(Args[4]), VarDispatch(Args[5]));
    case 38:
      return Self.Get_WinHandle();
    case 39:
      return Self.PerformOperation(Args[0].AsInteger(), Args[1].AsString(), Args[2].AsString(), Args[3].AsInteger(), Args[4].AsInteger(), Args[5].AsInteger());
    default:
      // An unknown position is no error here: it gives an empty variant. InvokeAutoMember passes
      // only positions it found in the table.
      return {};
  }
}

// Works as CallZarnAppMember does, with case numbers following this interface's own table. In
// addition, some members hand values back through their arguments; those cases use local variables
// and store them in Args after the call.
Variant CallZarnDocMember(IZarnDoc& Self, int Index, std::vector<Variant>& Args) {
  switch (Index) {
    case 0:
      return Self.Get_Caption();
    case 1: {
      Self.Set_Caption(Args[0].AsString());
      return {};
    }
    case 2:
      return Self.Get_Width();
    case 3: {
      Self.Set_Width(Args[0].AsInteger());
      return {};
    }
    case 4:
      return Self.Get_Height();
    case 5: {
      Self.Set_Height(Args[0].AsInteger());
      return {};
    }
    case 6:
      return Self.Get_Left();
    case 7: {
      Self.Set_Left(Args[0].AsInteger());
      return {};
    }
    case 8:
      return Self.Get_Top();
    case 9: {
      Self.Set_Top(Args[0].AsInteger());
      return {};
    }
    case 10:
      return Self.Get_Application();
    case 11:
      return Self.Get_FullName();
    case 12:
      return Self.Get_Name();
    case 13:
      return Self.Get_Parent();
    case 14:
      return Self.Get_Path();
    case 15:
      return Self.Get_ReadOnly();
    case 16: {
      Self.Set_ReadOnly(Args[0].AsBoolean());
      return {};
    }
    case 17:
      return Self.Get_Saved();
    case 18:
      return Self.DisplayRecord(Args[0].AsString(), Args[1].AsString());
    case 19:
      return Self.NewRecord();
    case 20:
      return Self.Get_DatabaseCursor();
    case 21: {
      Self.Set_DatabaseCursor(Args[0].AsInteger());
      return {};
    }
    case 22: {
      Self.Print();
      return {};
    }
    case 23: {
      Self.PrintOut();
      return {};
    }
    case 24: {
      Self.PrintPreview();
      return {};
    }
    case 25: {
      Self.Save();
      return {};
    }
    case 26:
      return Self.Get_Structure();
    case 27: {
      Self.Set_Structure(Args[0]);
      return {};
    }
    case 28:
      return Self.Get_EOF();
    case 29:
      return Self.Get_BOF();
    case 30:
      return Self.Get_RecordCount();
    case 31: {
      Self.First();
      return {};
    }
    case 32: {
      Self.Prior();
      return {};
    }
    case 33: {
      Self.Next();
      return {};
    }
    case 34: {
      Self.Last();
      return {};
    }
    case 35:
      return Self.Get_Locked();
    case 36: {
      Self.Set_Locked(Args[0].AsBoolean());
      return {};
    }
    case 37:
      return Self.Get_DataFieldCount();
    case 38:
      return Self.Get_DataFieldName(Args[0].AsInteger());
    case 39: {
      // The method needs typed variables, not variants, so Args[1] to Args[5] are unpacked into
      // locals that start with the values passed in. Each local carries the number of its
      // argument; Args[0] is input only.
      auto a1 = Args[1].AsInteger();
      auto a2 = Args[2].AsInteger();
      auto a3 = Args[3].AsBoolean();
      auto a4 = Args[4].AsBoolean();
      auto a5 = Args[5].AsBoolean();
      Variant result = Self.GetFieldInfo(Args[0].AsInteger(), a1, a2, a3, a4, a5);
      // Stored only once the method has returned, so an exception leaves Args as it was. From here
      // InvokeAutoMember takes the values of in-out parameters on to the client.
      Args[1] = a1;
      Args[2] = a2;
      Args[3] = a3;
      Args[4] = a4;
      Args[5] = a5;
      return result;
    }
    case 40:
      return Self.Get_Data(Args[0].AsInteger());
    case 41: {
      Self.Set_Data(Args[0].AsInteger(), Args[1]);
      // In an indexed property write the index comes first and the new value last; Set_Bookmark
      // and Set_AsText below follow the same order.
      return {};
    }
    case 42: {
      Self.ShowField(Args[0].AsInteger(), Args[1].AsInteger(), Args[2].AsInteger());
      return {};
    }
    case 43:
      return Self.Get_Enabled();
    case 44: {
      Self.Set_Enabled(Args[0].AsBoolean());
      return {};
    }
    case 45:
      return Self.Get_ListName(Args[0].AsInteger());
    case 46:
      return Self.Get_ListItemCount(Args[0].AsString());
    case 47: {
      // Args[0] and Args[1], the list's name and a number, are input only, so the locals begin at
      // a2.
      auto a2 = Args[2].AsInteger();
      auto a3 = Args[3].AsInteger();
      auto a4 = Args[4].AsInteger();
      // A variant is read as a double; the cast gives the float variable that the method is called
      // with.
      auto a5 = static_cast<float>(Args[5].AsDouble());
      auto a6 = static_cast<float>(Args[6].AsDouble());
      auto a7 = Args[7].AsString();
      Self.GetListItemInfo(Args[0].AsString(), Args[1].AsInteger(), a2, a3, a4, a5, a6, a7);
      Args[2] = a2;
      Args[3] = a3;
      Args[4] = a4;
      Args[5] = a5;
      Args[6] = a6;
      // Stored as the program's text; ForClient makes it a 16-bit string when InvokeAutoMember
      // writes it back.
      Args[7] = a7;
      return {};
    }
    case 48:
      return Self.Get_ListItemName(Args[0].AsInteger(), Args[1].AsInteger());
    case 49:
      return Self.GetListItemID(Args[0].AsInteger(), Args[1].AsString());
    case 50:
      return Self.Get_ExportProtection();
    case 51:
      // The first two arguments are the variants in Args themselves. For a parameter declared
      // in-out Variant, that is the client's own variant, moved here and returned by giveBack.
      return Self.OverrideDataID(Args[0], Args[1], Args[2].AsInteger(), Args[3].AsBoolean(), Args[4].AsBoolean());
    case 52: {
      Self.Close();
      return {};
    }
    case 53:
      return Self.AppendData(Args[0]);
    case 54:
      return Self.FindDataID(Args[0]);
    case 55: {
      Self.ShowFragment(Args[0]);
      return {};
    }
    case 56:
      return Self.GetDataID(Args[0], Args[1].AsInteger());
    case 57:
      return Self.Get_StructureSelection();
    case 58: {
      Self.Set_StructureSelection(Args[0]);
      return {};
    }
    case 59: {
      Self.RetrieveAll();
      return {};
    }
    case 60:
      // Marked as a date explicitly, the counterpart of AsDateTime in the write below.
      return Variant::FromDate(Self.Get_EditDate());
    case 61: {
      Self.Set_EditDate(Args[0].AsDateTime());
      return {};
    }
    case 62:
      return Self.Get_LoadState();
    case 63:
      return Self.Get_Visible();
    case 64: {
      Self.Set_Visible(Args[0].AsBoolean());
      return {};
    }
    case 65:
      return Self.Get_WinHandle();
    case 66:
      return Self.Get_Bookmark(Args[0].AsInteger());
    case 67: {
      Self.Set_Bookmark(Args[0].AsInteger(), Args[1].AsBoolean());
      return {};
    }
    case 68:
      return Self.GetMetafile(Args[0].AsInteger(), Args[1].AsInteger(), Args[2].AsInteger(), Args[3].AsInteger(), Args[4].AsBoolean(), Args[5].AsBoolean(), Args[6].AsBoolean(), Args[7].AsInteger());
    case 69:
      return Self.Get_AsText(Args[0].AsInteger());
    case 70: {
      Self.Set_AsText(Args[0].AsInteger(), Args[1].AsString());
      return {};
    }
    case 71: {
      // The same pattern as GetFieldInfo, with two numbers and two texts handed back in Args[1] to
      // Args[4].
      auto a1 = Args[1].AsInteger();
      auto a2 = Args[2].AsInteger();
      auto a3 = Args[3].AsString();
      auto a4 = Args[4].AsString();
      Variant result = Self.GetFieldInfoEx(Args[0].AsInteger(), a1, a2, a3, a4);
      Args[1] = a1;
      Args[2] = a2;
      Args[3] = a3;
      Args[4] = a4;
      return result;
    }
    case 72:
      return Self.AppendRecordID(Args[0], Args[1].AsString(), Args[2].AsBoolean(), Args[3].AsBoolean(), Args[4].AsBoolean());
    case 73:
      return Self.SimilarSearch(Args[0]);
    case 74:
      return Self.Get_PhysicalEntryList();
    case 75: {
      Self.Set_PhysicalEntryList(Args[0]);
      return {};
    }
    case 76:
      return Self.Get_RFactorList();
    case 77: {
      Self.Set_RFactorList(Args[0]);
      return {};
    }
    case 78:
      return Self.ReadQuickStructure(Args[0].AsInteger(), Args[1].AsBoolean());
    case 79:
      return Self.CollectCodes(Args[0], Args[1].AsInteger(), Args[2].AsInteger());
    case 80:
      return Self.Get_PrintTemplateCount();
    case 81: {
      // Three values come back beside the result: a text and two numbers, in Args[1] to Args[3].
      auto a1 = Args[1].AsString();
      auto a2 = Args[2].AsInteger();
      auto a3 = Args[3].AsInteger();
      Variant result = Self.PrintTemplateInfo(Args[0].AsInteger(), a1, a2, a3);
      Args[1] = a1;
      Args[2] = a2;
      Args[3] = a3;
      return result;
    }
    case 82:
      return Self.GetIDForEntry(Args[0].AsInteger());
    case 83: {
      Self.StructureSearch(Args[0], Args[1].AsInteger(), Args[2].AsBoolean());
      return {};
    }
    case 84:
      return Self.Get_AutomationWarning();
    case 85: {
      Self.Set_AutomationWarning(Args[0].AsBoolean());
      return {};
    }
    case 86: {
      Self.Activate();
      return {};
    }
    case 87: {
      Self.ChangeVisibleState(Args[0].AsInteger());
      return {};
    }
    case 88: {
      Self.ForceLoadPrintDLL(Args[0].AsInteger());
      return {};
    }
    case 89: {
      Self.FreeForceLoaded();
      return {};
    }
    case 90:
      return Self.CollectCodesWithID(Args[0], Args[1].AsInteger(), Args[2].AsInteger(), Args[3].AsInteger());
    case 91: {
      Self.ClearAllBookmarks();
      return {};
    }
    case 92: {
      Self.SetBookmarks(Args[0]);
      return {};
    }
    case 93:
      return Self.CollectStructures(Args[0]);
    case 94:
      return Self.CollectAll(Args[0], Args[1], Args[2].AsInteger(), Args[3].AsInteger());
    case 95:
      return Self.ImportSDF(Args[0].AsString());
    case 96: {
      Self.RemoveSorting();
      return {};
    }
    case 97: {
      Self.ExportSDF(Args[0].AsString(), Args[1].AsBoolean(), Args[2].AsBoolean(), Args[3]);
      return {};
    }
    case 98:
      return Self.ImportSDFISIS(Args[0].AsString(), Args[1].AsInteger(), Args[2].AsInteger(), Args[3].AsBoolean(), Args[4].AsString());
    case 99:
      return Self.ExportSDFISIS(Args[0].AsString());
    case 100:
      return Self.ExportListISIS(Args[0].AsString(), Args[1].AsString());
    case 101:
      return Self.ImportList(Args[0].AsString(), Args[1].AsString());
    case 102:
      return Self.DeleteSet();
    case 103:
      return Self.InvertSet();
    case 104:
      return Self.DeleteRecord(Args[0].AsInteger());
    case 105:
      return Self.Get_DisplayProgress();
    case 106: {
      Self.Set_DisplayProgress(Args[0].AsBoolean());
      return {};
    }
    case 107:
      return Self.GetAllData(Args[0].AsInteger(), Args[1]);
    case 108:
      return Self.SetAllData(Args[0].AsInteger(), Args[1]);
    case 109: {
      Self.LockVisualUpdates(Args[0].AsBoolean());
      return {};
    }
    case 110:
      return Self.InsertFields(Args[0].AsString());
    case 111:
      return Self.InsertTableColumns(Args[0].AsString(), Args[1].AsBoolean());
    case 112: {
      Self.MultiStructureSearch(Args[0], Args[1].AsInteger(), Args[2].AsInteger(), Args[3].AsInteger(), Args[4].AsInteger(), Args[5].AsBoolean());
      return {};
    }
    case 113:
      return Self.EditDigitalFields(Args[0].AsString(), Args[1], Args[2].AsBoolean());
    case 114:
      return Self.CollectSortedStrCodes(Args[0].AsString(), Args[1].AsInteger(), Args[2].AsInteger());
    case 115:
      // Three variants go through unconverted; only the number and the flag after them are
      // unpacked.
      return Self.CollectDigitalFields(Args[0], Args[1], Args[2], Args[3].AsInteger(), Args[4].AsBoolean());
    case 116:
      return Self.LogicalRecordCount();
    case 117: {
      Self.EditTableRealStyle(Args[0].AsString(), Args[1].AsInteger());
      return {};
    }
    case 118:
      // The argument layout is that of PerformOperation in CallZarnAppMember: a number, two texts,
      // three numbers.
      return Self.PerformOperation(Args[0].AsInteger(), Args[1].AsString(), Args[2].AsString(), Args[3].AsInteger(), Args[4].AsInteger(), Args[5].AsInteger());
    case 119: {
      Self.reReadSet();
      return {};
    }
    case 120:
      return Self.maxFieldValue(Args[0].AsString());
    case 121: {
      Self.addRecord(Args[0].AsBoolean(), Args[1]);
      return {};
    }
    case 122:
      return Self.Get_modified();
    case 123: {
      Self.Set_modified(Args[0].AsBoolean());
      return {};
    }
    default:
      // As in CallZarnAppMember, a position without a case gives an empty variant, so a member
      // added to the table needs its case here too or its calls do nothing.
      return {};
  }
}
// clang-format on
