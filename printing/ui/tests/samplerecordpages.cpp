#include "printing/ui/tests/samplerecordpages.h"

#include <fstream>

#include "printing/printpage.h"
#include "printing/tests/samplepage.h"

struct TSampleRecordPages::TData {
  TPrintDatabase Database;
  TTestPrintDocument Document{&Database.db};
  TPrintFormDescription Form;
};

TSampleRecordPages::TSampleRecordPages() : FData(std::make_unique<TData>()) {
  if (!Available()) return;
  FillSampleDatabase(FData->Database, 12);
  SampleForm(FData->Form);
}

TSampleRecordPages::~TSampleRecordPages() = default;

bool TSampleRecordPages::Available() {
  return static_cast<bool>(std::ifstream(kNciSample));
}

TGetMetafile TSampleRecordPages::Source() {
  return [data = FData.get()](int32_t PageNo, HDC RefDC) -> TMetafile* {
    const int32_t first = (PageNo - 1) * 6 + 1;
    const auto records = RecordList({first, first + 1, first + 2, first + 3, first + 4, first + 5});
    return RenderPrintFormMetafile(RefDC, &data->Document, records.get(), &data->Form, PageNo, false)
        .release();
  };
}
