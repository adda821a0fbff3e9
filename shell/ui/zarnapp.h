#pragma once
// The application automation object: the running program and its main window for clients inside
// the process. It holds no state of its own, so any number of them may exist at once; each call
// reads or changes the main window and the program-wide settings.

#include <memory>
#include <vector>

#include "platform/rtl/zarnautomation.h"

class TZarnApp : public IDispatch, public IZarnApp, public std::enable_shared_from_this<TZarnApp> {
 public:
  TZarnApp();
  ~TZarnApp() override;

  bool GetIDsOfNames(const AnsiString& Name, TDispID& DispID) override;
  Variant Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) override;

  int32_t Get_Count() override;
  Variant Get_Document(int32_t DocumentIndex) override;
  int32_t Get_Left() override;
  void Set_Left(int32_t Value) override;
  int32_t Get_Top() override;
  void Set_Top(int32_t Value) override;
  int32_t Get_Width() override;
  void Set_Width(int32_t Value) override;
  int32_t Get_Height() override;
  void Set_Height(int32_t Value) override;
  Variant Get_ActiveDocument() override;
  AnsiString Get_Caption() override;
  void Set_Caption(const AnsiString& Value) override;
  AnsiString Get_DefaultFilePath() override;
  void Set_DefaultFilePath(const AnsiString& Value) override;
  AnsiString Get_FullName() override;
  AnsiString Get_Name() override;
  AnsiString Get_Path() override;
  AnsiString Get_StatusBar() override;
  void Set_StatusBar(const AnsiString& Value) override;
  bool Get_Visible() override;
  void Set_Visible(bool Value) override;
  void Help(const AnsiString& FileName, const AnsiString& HelpTopic, int32_t HelpContext) override;
  void Quit() override;
  Variant OpenDocument(const AnsiString& DocFileName, const AnsiString& DocKeyFieldName) override;
  Variant NewDocument(const AnsiString& DocFileName) override;
  int32_t Get_Cursor() override;
  void Set_Cursor(int32_t Value) override;
  AnsiString Get_ActiveDocumentName() override;
  bool Get_InitializationDone() override;
  AnsiString Get_ProgID() override;
  bool Get_CanRunMetaThread() override;
  void Set_CanRunMetaThread(bool Value) override;
  Variant NewDocumentFields(const AnsiString& DocFileName, const Variant& DocFieldData) override;
  void DisplayMatch(const AnsiString& Child1, const AnsiString& Child2, const Variant& List1,
                    const Variant& List2) override;
  bool getDBStructDoubles(const AnsiString& dbName, const AnsiString& idFieldName,
                          const std::shared_ptr<IDispatch>& dbList, const std::shared_ptr<IDispatch>& idList,
                          const std::shared_ptr<IDispatch>& dupListAll) override;
  bool getSingleStructDouble(const AnsiString& MolName, const AnsiString& idFieldName,
                             const std::shared_ptr<IDispatch>& dbList,
                             const std::shared_ptr<IDispatch>& dupListSingle) override;
  int32_t moveUnique(const AnsiString& DB1Name, const AnsiString& DB2Name, const AnsiString& ID1Name,
                     const AnsiString& ID2Name, const std::shared_ptr<IDispatch>& ID1ListAll,
                     const std::shared_ptr<IDispatch>& ID2ListAll) override;
  int32_t Get_WinHandle() override;
  int32_t PerformOperation(int32_t OperationCode, const AnsiString& StringData1, const AnsiString& StringData2,
                           int32_t IntData1, int32_t IntData2, int32_t IntData3) override;
};

// The count of living application and document objects. In automation mode (SetAutomationMode)
// the program's main thread is told to quit when it falls from above zero to zero.
int32_t LivingAutomationObjects();
void AutomationObjectMade();
void AutomationObjectGone();
void SetAutomationMode(bool Value);

// The factories of both automation objects, for getZarnObject and the document windows.
void RegisterAutomationObjects();
