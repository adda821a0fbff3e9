// The reminder lines of passed notification dates: which dates count, how records are labelled, and
// where a long search gives up.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engineservices.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"
#include "schema/fielddef.h"

namespace {

// Builds small databases on disk, opens them afresh and compares the reminder lines that
// getTimerInfo gives with the expected text. Make writes the definition and one data file through
// a first engine, then returns a second engine that has to read both back; Lines turns that
// engine's answer into a plain vector. Each test supplies its dates as a function of the record
// number, which counts from 1.
class TimerInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  // A database with the fields Label (integer, named IDLabel when Labelled), Due and Review (dates,
  // warning when Warn) whose record k holds the dates Dates(k) and the label 100 + k.
  std::unique_ptr<TDBManager> Make(int32_t Records, bool Labelled, bool Warn,
                                   const std::function<std::pair<double, double>(int32_t)>& Dates) {
    // The base name is fixed, so a second Make in the same test rewrites the files of the first;
    // take the lines of the earlier database before that.
    const std::string base = d.Folder() + "/dates";
    {
      auto fields = std::make_unique<TFullDBContent>();
      for (const auto& [name, type] : std::vector<std::pair<const char*, int32_t>>{
               {Labelled ? "IDLabel" : "Label", ftv::Integer}, {"Due", ftv::Date}, {"Review", ftv::Date}}) {
        TSingleBase field;
        field.FieldName = name;
        field.FieldType = type;
        field.TypeFlag = type == ftv::Date && Warn ? tfWarnExpired : 0;
        fields->Add(&field);
      }
      TDBManager created(nullptr, nullptr, base, std::move(fields), "", false, false);
      // The field list has been moved into the engine, so the writer takes its layout from there.
      TFullEntryContent writer(created.FDBContent.get(), nullptr, 0, 0);
      File f;
      AssignFile(f, created.DataFileName(0, 0));
      Rewrite(f, 1);
      for (int32_t k = 1; k <= Records; ++k) {
        const auto [due, review] = Dates(k);
        // The three added fields follow three fixed ones, hence positions 3 to 5.
        writer.EntryContent(3)->FL[0] = 100 + k;
        writer.EntryContent(4)->FD = due;
        writer.EntryContent(5)->FD = review;
        EXPECT_GT(writer.SaveToFile(f, 0), 0);
      }
      CloseFile(f);
    }
    // With no field list passed, the definition comes from the disk. The block above has by then
    // closed the data file and destroyed the writing engine.
    return std::make_unique<TDBManager>(nullptr, nullptr, base, nullptr, "", false, false);
  }
  static std::vector<std::string> Lines(TDBManager& db) {
    TStringList lines;
    db.getTimerInfo(lines);
    std::vector<std::string> result;
    for (int32_t i = 0; i < lines.Count(); ++i) result.push_back(lines.Strings(i));
    return result;
  }

  TTestDatabase d;
};

// Counted in days from 30 December 1899, these fall in 2023 and 2119.
constexpr double kPassed = 45000, kFuture = 80000;

TEST_F(TimerInfoTest, OnlyPassedDatesAfterTenAreReported) {
  const std::vector<double> due{0, 5, 10, 10.5, kPassed, kFuture};
  auto db = Make(6, false, true, [&](int32_t k) { return std::pair{due[k - 1], 0.0}; });
  // The lower bound is exclusive: 10 gives no line, 10.5 does.
  EXPECT_EQ(Lines(*db),
            (std::vector<std::string>{"Record number: 4, field: Due, date: " + DateTimeToStr(10.5),
                                      "Record number: 5, field: Due, date: " + DateTimeToStr(kPassed)}));
  // Without the warning flag even a passed Review in every record gives no line.
  auto quiet = Make(6, false, false, [&](int32_t k) { return std::pair{due[k - 1], kPassed}; });
  EXPECT_TRUE(Lines(*quiet).empty());
}

TEST_F(TimerInfoTest, AnIDFieldLabelsTheRecords) {
  auto db = Make(2, true, true, [](int32_t k) { return std::pair{k == 2 ? kPassed : kFuture, kPassed}; });
  const std::string date = DateTimeToStr(kPassed);
  EXPECT_EQ(Lines(*db),
            (std::vector<std::string>{"101, field: Review, date: " + date, "102, field: Due, date: " + date,
                                      "102, field: Review, date: " + date}));
}

// A search that has found more than 1,000 lines in the first half gives up; the second half is read whole.
TEST_F(TimerInfoTest, ManyDatesInTheFirstHalfEndWithAndMore) {
  // Half is 1002 records, just enough to pass the limit: the early search stops after 1001 lines
  // and adds the closing one, 1002 in all.
  constexpr int32_t records = 2004;
  auto early = Make(records, false, true, [](int32_t k) {
    return std::pair{k <= records / 2 ? kPassed : kFuture, 0.0};
  });
  auto lines = Lines(*early);
  ASSERT_EQ(lines.size(), 1002u);
  EXPECT_EQ(lines.back(), "and more...");
  EXPECT_EQ(lines[1000], "Record number: 1001, field: Due, date: " + DateTimeToStr(kPassed));
  auto late = Make(records, false, true, [](int32_t k) {
    return std::pair{k > records / 2 ? kPassed : kFuture, 0.0};
  });
  lines = Lines(*late);
  // The same size as before, but now 1002 real lines, for records 1003 to 2004; only the last line
  // tells the two cases apart.
  ASSERT_EQ(lines.size(), 1002u);
  EXPECT_EQ(lines.back(), "Record number: 2004, field: Due, date: " + DateTimeToStr(kPassed));
}

}  // namespace
